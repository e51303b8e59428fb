"use strict";
// Diamond packs through a running server: the store stand-in's signed purchases, "HP" crediting
// only what verifies, once, with the server's own pack amounts, and the ledger afterwards.
const test = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("crypto");
const { startServer, connect } = require("./support");

let server;
let devices = 0;
test.before(async () => (server = await startServer()));
test.after(async () => server && server.stop());

async function player() {
    const c = await connect(server);
    await c.login(`store-${process.pid}-${++devices}`);
    return c;
}

const buy = (productId, extra = {}) => server.control("POST", "store/buy", { productId, ...extra });
const hp = (PlanId, Purchase, diamond = 1100) => ({ StoreType: "diamond_store", det: "Android", PlanId, Purchase, diamond });
const ledgerOf = async (uid) => (await server.control("GET", `ledger?uid=${uid}`)).rows;
const diamondsOf = async (uid) => (await server.control("GET", `accounts?uid=${uid}`)).diamonds;

test("a good purchase credits the server's pack amount once, whatever the client's diamond says", async () => {
    const a = await player();
    const uid = a.account._id;
    const purchase = await buy("quillorapack4"); // 1000 diamonds + 10 %
    assert.equal(purchase.sku, "quillorapack4");
    assert.equal(JSON.parse(purchase.originalJson).purchaseToken, purchase.token);

    a.emit("HP", hp("quillorapack4", purchase, 999999));
    assert.equal((await a.data("UC")).diamonds, 100 + 1100);
    assert.equal(await diamondsOf(uid), 1200);
    const rows = (await ledgerOf(uid)).filter((r) => r.reason === "purchase");
    assert.deepEqual(
        rows.map(({ currency, amount, balance, ref }) => ({ currency, amount, balance, ref })),
        [{ currency: "diamonds", amount: 1100, balance: 1200, ref: purchase.orderId }],
    );

    // the same order again, even as JSON text and on another account: refused
    const replay = await a.request("HP", hp("quillorapack4", JSON.stringify(purchase)));
    assert.deepEqual([replay.status, replay.message], ["error", "This purchase has already been credited."]);
    const b = await player();
    const stolen = await b.request("HP", hp("quillorapack4", purchase));
    assert.equal(stolen.message, "This purchase has already been credited.");
    assert.equal(await diamondsOf(uid), 1200);
    assert.equal(await diamondsOf(b.account._id), 100);
    assert.equal((await ledgerOf(uid)).filter((r) => r.reason === "purchase").length, 1);

    // what was bought counts as granted: the sums still balance
    const totals = await server.control("GET", "accounts");
    assert.equal(totals.diamonds, totals.granted.diamonds);

    // a pack without bonus, and a client that claims less: the pack's own amount
    a.emit("HP", hp("quillorapack2", await buy("quillorapack2"), 1));
    assert.equal((await a.data("UC")).diamonds, 1300);
    a.close();
    b.close();
});

test("refused purchases: each an error frame, no balance or ledger change", async () => {
    const a = await player();
    const uid = a.account._id;
    const good = await buy("quillorapack3");
    const other = crypto.generateKeyPairSync("rsa", { modulusLength: 2048 }).privateKey;
    const signWith = (key, text) => crypto.sign("sha1", Buffer.from(text), key).toString("base64");
    const forgedJson = good.originalJson.replace('"quillorapack3"', '"quillorapack7"');
    const madeUp = JSON.stringify({ ...JSON.parse(good.originalJson), purchaseToken: "made-up", orderId: "GPA.1" });
    const voided = await buy("quillorapack3");
    await server.control("POST", "store/void", { token: voided.token });
    await assert.rejects(server.control("POST", "store/void", { token: voided.token }), /no purchase/);
    const cases = [
        ["a voided purchase", hp("quillorapack3", voided), "The store does not know this purchase."],
        ["a changed record", hp("quillorapack7", { ...good, originalJson: forgedJson }), /could not be verified/],
        ["another key's signature", hp("quillorapack3", { ...good, signature: signWith(other, good.originalJson) }), /could not be verified/],
        ["an unknown token", hp("quillorapack3", { ...good, originalJson: madeUp, signature: signWith(other, madeUp) }), /could not be verified/],
        ["no signature", hp("quillorapack3", { ...good, signature: "" }), /could not be verified/],
        ["the wrong sku", hp("quillorapack5", good), "The purchase is not for this pack."],
        ["an unknown pack", hp("quillorapack9", good), "There is no such diamond pack."],
        ["no record", hp("quillorapack3", null), /purchase record/],
        ["a pending purchase", hp("quillorapack3", await buy("quillorapack3", { purchaseState: 2 })), "The purchase is not complete yet."],
        ["a cancelled purchase", hp("quillorapack3", await buy("quillorapack3", { purchaseState: 1 })), "The purchase is not complete yet."],
    ];
    for (const [what, payload, message] of cases) {
        const f = await a.request("HP", payload);
        assert.equal(f.status, "error", what);
        if (typeof message === "string") assert.equal(f.message, message, what);
        else assert.match(f.message, message, what);
    }
    assert.equal(await diamondsOf(uid), 100);
    assert.deepEqual((await ledgerOf(uid)).filter((r) => r.reason === "purchase"), []);
    assert.ok(!a.codes().includes("UC"));
    // the good one still credits afterwards: 500 + 5 %
    a.emit("HP", hp("quillorapack3", good));
    assert.equal((await a.data("UC")).diamonds, 625);
    a.close();
});

test("the stand-in over HTTP: its key verifies its purchases; a purchase can be made to fail or wait", async () => {
    const post = (body) =>
        fetch(`${server.url}/store/google/purchase`, { method: "POST", body: JSON.stringify(body) });
    const { publicKey } = await (await fetch(`${server.url}/store/google/key`)).json();
    assert.equal(publicKey.length, 392);
    const res = await post({ productId: "quillorapack1" });
    assert.equal(res.status, 200);
    const p = await res.json();
    const key = crypto.createPublicKey({ key: Buffer.from(publicKey, "base64"), format: "der", type: "spki" });
    assert.ok(crypto.verify("sha1", Buffer.from(p.originalJson), key, Buffer.from(p.signature, "base64")));

    await server.control("POST", "store/next", { fail: true });
    const failed = await post({ productId: "quillorapack1" });
    assert.deepEqual([failed.status, await failed.json()], [402, { error: "The purchase failed." }]);
    assert.equal((await post({ productId: "quillorapack1" })).status, 200); // only the next one

    await server.control("POST", "store/next", { delayMs: 300 });
    let slowDone = false;
    const slow = post({ productId: "quillorapack2" }).then((r) => ((slowDone = true), r));
    const quick = await post({ productId: "quillorapack2" }); // not held up by the slow one
    assert.equal(quick.status, 200);
    assert.equal(slowDone, false);
    assert.equal((await slow).status, 200);
    assert.equal((await post({ productId: "nothing" })).status, 400);
});
