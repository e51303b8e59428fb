"use strict";
// Diamond packs bought in the app store, and a stand-in of the store on the server's port.
//
// The stand-in signs its purchases as Google Play does: "originalJson" (orderId, packageName,
// productId, purchaseTime, purchaseState, purchaseToken, quantity) and "signature", the Base64
// of its SHA1withRSA signature, made with an RSA key made at start. Its public key:
// GET /store/google/key -> {"publicKey": Base64 DER}. A purchase: POST /store/google/purchase
// {"productId", "developerPayload"?} -> the purchase record as the billing service reports it
// (the "Purchase" of "HP"), or 4xx {"error"}; POST /control/store/next {"fail"?, "delayMs"?,
// "purchaseState"?} sets what the next one does; POST /control/store/buy {"productId",
// "purchaseState"?} answers a purchase at once; POST /control/store/void {"token"} voids one.
//
// "HP" credits a purchase once its signature verifies with the stand-in's key, its token was
// issued by the stand-in for that order and product, its product is the "PlanId", its state is
// purchased (0) and its order id was never credited. The diamonds are those of the server's own
// pack table, never the client's "diamond": one transaction with a ledger row (reason purchase,
// ref the order id); the player then gets "UC". Any refusal is an error frame "HP".
const crypto = require("crypto");

// [product id, diamonds, bonus percent, price in rupees]
const PACKS = [
    ["quillorapack1", 50, 0, 10],
    ["quillorapack2", 100, 0, 20],
    ["quillorapack3", 500, 5, 99],
    ["quillorapack4", 1000, 10, 199],
    ["quillorapack5", 2500, 15, 449],
    ["quillorapack6", 5000, 20, 899],
    ["quillorapack7", 10000, 25, 1799],
];
// A pack's diamonds with its bonus (the bonus rounded toward zero).
const credited = ([, amount, extra]) => amount + Math.trunc((amount * extra) / 100);
const PURCHASED = 0;
const MAX_BODY = 16 * 1024;

// settings: {packageName}.
function install({ game, http, control, settings = {} }) {
    const { accounts, log, RequestError } = game;
    const packageName = settings.packageName || "com.quillora.poker";
    const { privateKey, publicKey } = crypto.generateKeyPairSync("rsa", { modulusLength: 2048 });
    const publicKeyText = publicKey.export({ type: "spki", format: "der" }).toString("base64");
    const issued = new Map(); // purchase token -> {orderId, productId}
    let next = {}; // what the next purchase of the stand-in does
    let orders = 0;

    function sign(text) {
        return crypto.sign("sha1", Buffer.from(text, "utf8"), privateKey).toString("base64");
    }

    // A new purchase of the stand-in, in the shape of the billing service's record.
    function purchase(productId, { purchaseState = PURCHASED, developerPayload = "" } = {}) {
        if (!PACKS.some(([id]) => id === productId)) throw new RequestError(`no product "${productId}"`);
        if (![0, 1, 2].includes(purchaseState)) throw new RequestError('"purchaseState" is 0, 1 or 2');
        orders += 1;
        const group = (from, to) => crypto.randomInt(from, to);
        const orderId = `GPA.${3300 + orders}-${group(1000, 10000)}-${group(1000, 10000)}-${group(1e4, 1e5)}`;
        const token = crypto.randomBytes(24).toString("base64url");
        const purchaseTime = Date.now();
        const originalJson = JSON.stringify({
            orderId,
            packageName,
            productId,
            purchaseTime,
            purchaseState,
            purchaseToken: token,
            quantity: 1,
            acknowledged: false,
        });
        issued.set(token, { orderId, productId });
        return {
            itemType: "inapp",
            orderId,
            packageName,
            sku: productId,
            purchaseTime,
            purchaseState,
            developerPayload,
            token,
            originalJson,
            signature: sign(originalJson),
            appstoreName: "com.google.play",
            receipt: originalJson,
        };
    }

    function reply(res, status, value) {
        const body = JSON.stringify(value);
        res.writeHead(status, { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(body) });
        res.end(body);
    }

    http.add("/store/google/", (req, res, url) => {
        if (url.pathname === "/store/google/key" && req.method === "GET") {
            return reply(res, 200, { publicKey: publicKeyText });
        }
        if (url.pathname !== "/store/google/purchase" || req.method !== "POST") {
            return reply(res, 404, { error: "There is no such store address." });
        }
        const chunks = [];
        let length = 0;
        req.on("data", (c) => {
            length += c.length;
            if (length > MAX_BODY) req.destroy();
            else chunks.push(c);
        });
        req.on("end", () => {
            const { fail = false, delayMs = 0, purchaseState } = next;
            next = {};
            const answer = () => {
                let body;
                try {
                    body = JSON.parse(Buffer.concat(chunks).toString("utf8"));
                } catch {
                    return reply(res, 400, { error: "The purchase request must be JSON." });
                }
                if (fail) return reply(res, 402, { error: "The purchase failed." });
                try {
                    const devPayload = typeof body.developerPayload === "string" ? body.developerPayload : "";
                    reply(res, 200, purchase(body.productId, { purchaseState, developerPayload: devPayload }));
                } catch (e) {
                    if (!(e instanceof RequestError)) throw e;
                    reply(res, 400, { error: e.message });
                }
            };
            if (delayMs > 0) setTimeout(answer, delayMs);
            else answer();
        });
    });

    control.add("POST store/next", (body) => {
        const { fail = false, delayMs = 0, purchaseState = PURCHASED } = body;
        if (typeof fail !== "boolean") throw new RequestError('"fail" must be true or false');
        if (!Number.isInteger(delayMs) || delayMs < 0 || delayMs > 600000)
            throw new RequestError('"delayMs" must be a whole number of milliseconds');
        if (![0, 1, 2].includes(purchaseState)) throw new RequestError('"purchaseState" is 0, 1 or 2');
        next = { fail, delayMs, purchaseState };
    });
    // A purchase the store voided (refunded before it was credited): its token is no longer known.
    control.add("POST store/void", (body) => {
        if (typeof body.token !== "string" || !issued.delete(body.token)) {
            throw new RequestError("the store issued no purchase with that token");
        }
    });
    control.add("POST store/buy", (body) =>
        purchase(body.productId, { purchaseState: body.purchaseState ?? PURCHASED }),
    );

    // The purchase record of "HP": an object (or its JSON text).
    function record(value) {
        let p = value;
        if (typeof p === "string") {
            try {
                p = JSON.parse(p);
            } catch {
                p = null;
            }
        }
        if (p === null || typeof p !== "object" || Array.isArray(p)) {
            throw new RequestError('The purchase ("Purchase") must be the store\'s purchase record.');
        }
        if (typeof p.originalJson !== "string" || typeof p.signature !== "string") {
            throw new RequestError("The purchase record has no signed data.");
        }
        return p;
    }

    function verified(p) {
        let ok = false;
        try {
            const signature = Buffer.from(p.signature, "base64");
            ok = crypto.verify("sha1", Buffer.from(p.originalJson, "utf8"), publicKey, signature);
        } catch {
            ok = false;
        }
        if (!ok) throw new RequestError("The purchase could not be verified with the store.");
        try {
            const data = JSON.parse(p.originalJson);
            if (data && typeof data === "object") return data;
        } catch {
            // refused below
        }
        throw new RequestError("The purchase could not be verified with the store.");
    }

    function buyPack(payload, ctx) {
        const accountId = ctx.accountId();
        if (typeof payload.PlanId !== "string") throw new RequestError('The pack ("PlanId") must be text.');
        const pack = PACKS.find(([id]) => id === payload.PlanId);
        if (!pack) throw new RequestError("There is no such diamond pack.");
        const data = verified(record(payload.Purchase));
        const known = typeof data.purchaseToken === "string" ? issued.get(data.purchaseToken) : undefined;
        if (!known || known.orderId !== data.orderId || known.productId !== data.productId) {
            throw new RequestError("The store does not know this purchase.");
        }
        if (data.productId !== payload.PlanId) throw new RequestError("The purchase is not for this pack.");
        if (data.purchaseState !== PURCHASED) throw new RequestError("The purchase is not complete yet.");
        const diamonds = credited(pack);
        const done = accounts.purchase(accountId, {
            orderId: data.orderId,
            productId: data.productId,
            token: data.purchaseToken,
            diamonds,
        });
        if (done.replayed) throw new RequestError("This purchase has already been credited.");
        log(`purchase ${data.orderId} of ${accountId}: ${data.productId}, ${diamonds} diamonds`);
    }

    game.addHandlers({ HP: buyPack });
    const packs = PACKS.map((p) => ({ productId: p[0], amount: p[1], extra: p[2], price: p[3], diamonds: credited(p) }));
    return { packs };
}

module.exports = { name: "store", install, PACKS };
