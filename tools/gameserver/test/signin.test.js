"use strict";
// Facebook and Google logins the server can trust: the provider's token checked with the provider
// (a table of good and bad tokens), accounts keyed by the id the token proves, the server's own
// login tokens (a restart, a revocation, another kind, expiry), that no token reaches the log or
// the database file, and the order of replies when a login is checked asynchronously.
const test = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const jose = require("jose");
const { createAccounts } = require("../src/accounts");
const { createScheduler } = require("../src/clock");
const { createGame } = require("../src/game");
const { check } = require("./schema");
const { startServer, connect } = require("./support");
const { signIn, GOOGLE_CLIENT } = require("./oauth");

const UNVERIFIED = "Your sign-in could not be verified. Please sign in again.";
const ANN = { id: "ann-google-1", name: "Ann Archer", email: "ann@example.com" };
const BEN = { id: "ben-google-2", name: "Ben Brook", email: "ben@example.com" };
const FAY = { id: "fay-facebook-1", name: "Fay Field", email: "fay@example.com" };

const device = (id) => ({ det: "Android", DeviceId: id, SerialNumber: id, av: "1.0", iv: "1.0" });
// The client's payloads, "token" last; what they claim besides the id is not the provider's.
const gmail = (gid, token, dev = "device-1") => ({
    un: "Claimed Name",
    ue: "claimed@example.com",
    pp: "https://example.com/claimed.png",
    gid,
    ult: "gmail",
    ...device(dev),
    firebaseTokenId: "",
    token,
});
const fb = (fid, token, dev = "device-1") => ({
    un: "Claimed Name",
    ue: "claimed@example.com",
    fid,
    ult: "fb",
    ...device(dev),
    firebaseTokenId: "",
    token,
});

async function withServer(fn, args) {
    const server = await startServer(args);
    try {
        await fn(server);
    } finally {
        await server.stop();
    }
}

async function login(server, payload) {
    const c = await connect(server);
    try {
        return await c.request("GAME_LOGIN", payload);
    } finally {
        c.close();
    }
}

async function accountOf(server, key) {
    const res = await fetch(`${server.url}/control/accounts?login=${encodeURIComponent(key)}`);
    return res.status === 200 ? res.json() : null;
}

// An ID token of our own making with the claims of the stand-in's.
async function forged(server, claims, { header = {} } = {}) {
    const { privateKey } = await jose.generateKeyPair("RS256");
    const jwks = await (await fetch(`${server.url}/oauth/google/jwks`)).json();
    const now = Math.floor(Date.now() / 1000);
    return new jose.SignJWT({ name: "Mallory", email: "m@example.com", ...claims })
        .setProtectedHeader({ alg: "RS256", kid: jwks.keys[0].kid, ...header })
        .setIssuer(`${server.url}/oauth/google`)
        .setAudience(GOOGLE_CLIENT)
        .setIssuedAt(now)
        .setExpirationTime(now + 600)
        .sign(privateKey);
}

// An ID token without a signature ("alg": "none").
const unsigned = (server, claims) =>
    new jose.UnsecuredJWT(claims)
        .setIssuer(`${server.url}/oauth/google`)
        .setAudience(GOOGLE_CLIENT)
        .setExpirationTime("10m")
        .encode();

test("a provider login is accepted only with a token the provider stands behind", async () => {
    await withServer(async (server) => {
        const google = async (identity, client) => (await signIn(server, "google", { identity, client })).id_token;
        const facebook = async (identity, client) =>
            (await signIn(server, "facebook", { identity, client })).access_token;
        const cases = [
            ["google, good", async () => gmail(ANN.id, await google(ANN)), true],
            ["google, forged with another key", async () => gmail(BEN.id, await forged(server, { sub: BEN.id })), false],
            ["google, unsigned", async () => gmail(BEN.id, unsigned(server, { sub: BEN.id })), false],
            ["google, expired", async () => gmail(BEN.id, await google({ ...BEN, expiresIn: -60 })), false],
            ["google, for another client", async () => gmail(BEN.id, await google(BEN, "other.apps.local")), false],
            ["google, of another user", async () => gmail(BEN.id, await google(ANN)), false],
            ["google, a Facebook token", async () => gmail(BEN.id, await facebook({ ...FAY, id: BEN.id })), false],
            ["google, garbage", async () => gmail(BEN.id, "not.a.token"), false],
            ["google, no token", async () => gmail(BEN.id, undefined), false],
            ["google, token not text", async () => gmail(BEN.id, 12345), false],
            ["facebook, good", async () => fb(FAY.id, await facebook(FAY)), true],
            ["facebook, of another app", async () => fb("fb-2", await facebook({ ...FAY, id: "fb-2" }, "2000000000000002")), false],
            ["facebook, expired", async () => fb("fb-3", await facebook({ ...FAY, id: "fb-3", expiresIn: -60 })), false],
            ["facebook, of another user", async () => fb("fb-4", await facebook(FAY)), false],
            ["facebook, unknown", async () => fb("fb-5", "EAAnothing"), false],
            ["facebook, a Google ID token", async () => fb("fb-6", await google({ ...ANN, id: "fb-6" })), false],
        ];
        for (const [name, payload, accepted] of cases) {
            const p = await payload();
            const reply = await login(server, p);
            const key = `${p.ult}:${p.ult === "fb" ? p.fid : p.gid}`;
            if (accepted) {
                assert.equal(reply.status, "success", `${name}: ${reply.message}`);
                assert.deepEqual(check("GAME_LOGIN", reply.data), [], name);
                assert.match(reply.data.loginToken, /^[A-Za-z0-9_-]{43}$/, name);
                assert.ok(await accountOf(server, key), name);
            } else {
                assert.deepEqual(reply, { status: "error", en: "GAME_LOGIN", message: UNVERIFIED, data: {} }, name);
                assert.equal(await accountOf(server, key), null, `${name}: an account was made`);
            }
        }
        // each refusal is logged with its reason
        const reasons = [
            /signature verification failed/,
            /"exp" claim timestamp check failed/,
            /unexpected "aud"/,
            /of app 2000000000000002/,
            /a token of ann-google-1, the payload names ben-google-2/,
            /no token/,
        ];
        for (const reason of reasons) {
            const line = new RegExp(`login refused \\((gmail|fb)\\): .*${reason.source}`);
            assert.match(server.log, line, String(reason));
        }
    });
});

test("the account is the provider's user the token proves, from any device; its profile is the provider's", async () => {
    await withServer(async (server) => {
        const token = (await signIn(server, "google", { identity: ANN })).id_token;
        const first = await login(server, gmail(ANN.id, token, "phone"));
        const again = (await signIn(server, "google", { identity: { ...ANN, name: "Ann Renamed" } })).id_token;
        const second = await login(server, gmail(ANN.id, again, "tablet"));
        assert.equal(second.data._id, first.data._id);
        // name, e-mail and picture come from the verified token, not the payload
        assert.deepEqual(
            [first.data.un, first.data.ue, first.data.pp, first.data.new],
            [ANN.name, ANN.email, `${server.url}/oauth/google/picture/${ANN.id}.png`, true],
        );
        assert.deepEqual([second.data.un, second.data.new], [ANN.name, false]);
        const picture = await fetch(second.data.pp);
        assert.equal(picture.headers.get("content-type"), "image/png");

        // the same token with the payload naming another user is refused and logs in nobody
        const other = await login(server, gmail(BEN.id, again, "tablet"));
        assert.equal(other.message, UNVERIFIED);
        assert.equal(await accountOf(server, `gmail:${BEN.id}`), null);

        // Facebook: keyed by the id of "me", one account from two devices
        const ids = [];
        for (const dev of ["phone", "tablet"]) {
            const fbToken = (await signIn(server, "facebook", { identity: FAY })).access_token;
            const reply = await login(server, fb(FAY.id, fbToken, dev));
            assert.deepEqual([reply.data.un, reply.data.ue, reply.data.fid], [FAY.name, FAY.email, FAY.id]);
            ids.push(reply.data._id);
        }
        assert.equal(ids[0], ids[1]);
        assert.equal((await server.control("GET", "accounts")).accounts, 2);
    });
});

test("a login token serves the next logins of its kind, after a restart too, until it is revoked", async () => {
    await withServer(async (server) => {
        const idToken = (await signIn(server, "google", { identity: ANN })).id_token;
        const first = await login(server, gmail(ANN.id, idToken));
        const { loginToken } = first.data;

        const again = await login(server, gmail(ANN.id, loginToken, "tablet"));
        assert.equal(again.status, "success", again.message);
        assert.deepEqual([again.data._id, again.data.loginToken], [first.data._id, loginToken]);

        await server.restart(); // kill -9, the same database
        const restarted = await login(server, gmail(ANN.id, loginToken));
        assert.equal(restarted.status, "success", restarted.message);
        assert.equal(restarted.data._id, first.data._id);

        // for another kind, or naming another user: refused
        const fbToken = (await signIn(server, "facebook", { identity: FAY })).access_token;
        const fbLogin = (await login(server, fb(FAY.id, fbToken))).data;
        const refusals = [
            ["a Facebook login token in a Google login", gmail(FAY.id, fbLogin.loginToken)],
            ["a Google login token in a Facebook login", fb(ANN.id, loginToken)],
            ["a login token of another user", gmail(BEN.id, loginToken)],
        ];
        for (const [name, payload] of refusals) {
            assert.equal((await login(server, payload)).message, UNVERIFIED, name);
        }
        assert.match(server.log, /login refused \(gmail\): a login token of a fb login/);

        assert.deepEqual(await server.control("POST", "revoke", { uid: first.data._id }), { ok: true, revoked: 1 });
        const revoked = await login(server, gmail(ANN.id, loginToken));
        assert.equal(revoked.message, UNVERIFIED);
        // the Facebook account keeps its own
        assert.equal((await login(server, fb(FAY.id, fbLogin.loginToken))).status, "success");
        await assert.rejects(server.control("POST", "revoke", { uid: "nobody" }), /400 .*no account nobody/);
    });
});

test("no token reaches the server's log or its database file", async () => {
    await withServer(async (server) => {
        const google = await signIn(server, "google", { identity: ANN });
        const facebook = await signIn(server, "facebook", { identity: FAY });
        const tokens = [google.id_token, google.access_token, facebook.access_token];
        const replies = [
            await login(server, gmail(ANN.id, google.id_token)),
            await login(server, fb(FAY.id, facebook.access_token)),
        ];
        for (const r of replies) tokens.push(r.data.loginToken);
        // refused ones too
        await login(server, gmail(BEN.id, google.id_token));
        await login(server, fb("someone", "EAAforgedTokenOfNobodyAtAll"));
        tokens.push("EAAforgedTokenOfNobodyAtAll");
        await login(server, gmail(ANN.id, tokens[3]));
        // every file of the data folder, before and after a clean stop (its write-ahead log too)
        const dir = server.dataDir;
        const read = () => fs.readdirSync(dir).map((f) => fs.readFileSync(path.join(dir, f)));
        const files = read();
        const exited = new Promise((r) => server.child.once("exit", r));
        server.child.kill("SIGTERM");
        await exited;
        files.push(...read());
        for (const token of tokens) {
            assert.ok(token && token.length > 20);
            assert.equal(server.log.includes(token), false, "a token in the log");
            for (const file of files) assert.equal(file.includes(token), false, "a token in the database");
        }
        // what the database keeps of a login token is its hash
        const hash = crypto.createHash("sha256").update(tokens[3]).digest("hex");
        assert.ok(files.some((f) => f.includes(hash)));
    });
});

test("the providers the server checks with come from its --config file", async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gameserver-providers-"));
    const config = (name, providers) => {
        const file = path.join(dir, name);
        fs.writeFileSync(file, JSON.stringify({ providers }));
        return file;
    };
    const secret = "shared-app-secret";
    const a = await startServer({ config: config("a.json", { facebook: { appSecret: secret } }) });
    try {
        // b checks with a's stand-ins: a's tokens pass, its own stand-in's do not (another issuer,
        // another app secret)
        const b = await startServer({
            config: config("b.json", {
                google: { issuer: `${a.url}/oauth/google` },
                facebook: { graph: `${a.url}/oauth/facebook/`, appSecret: secret },
            }),
        });
        try {
            const fromA = await signIn(a, "google", { identity: ANN });
            assert.equal((await login(b, gmail(ANN.id, fromA.id_token))).status, "success");
            const fbFromA = await signIn(a, "facebook", { identity: FAY });
            assert.equal((await login(b, fb(FAY.id, fbFromA.access_token))).status, "success");
            const own = await signIn(b, "google", { identity: BEN });
            assert.equal((await login(b, gmail(BEN.id, own.id_token))).message, UNVERIFIED);
            assert.match(b.log, /login refused \(gmail\): .*no applicable key/); // b's own key
        } finally {
            await b.stop();
        }
        // a provider that does not answer
        const c = await startServer({
            config: config("c.json", { google: { issuer: "http://127.0.0.1:9/oauth/google" } }),
        });
        try {
            const reply = await login(c, gmail(ANN.id, (await signIn(a, "google", { identity: ANN })).id_token));
            assert.equal(reply.message, "The sign-in service could not be reached. Please try again.");
        } finally {
            await c.stop();
        }
        await assert.rejects(startServer({ config: config("d.json", { google: { clientID: "x" } }) }), /exited 2/);
    } finally {
        await a.stop();
        fs.rmSync(dir, { recursive: true, force: true });
    }
});

// In-process, on a clock the test moves: expiry of login tokens and the order of the replies.
function world({ dailyBonus = 0 } = {}) {
    let time = Date.parse("2026-03-01T10:00:00Z");
    const accounts = createAccounts({ dataDir: ":memory:", now: () => new Date(time), dailyBonus });
    const settings = { sits: [3, 5, 9], rts: 0, stt: 15, pace: 0, robotJoinMs: 60000, robotThinkMs: [0, 0] };
    const logged = [];
    const scheduler = createScheduler({ virtual: true });
    const game = createGame({ log: (m) => logged.push(m), accounts, scheduler, settings });
    const frames = [];
    const ctx = { socketId: "s1", send: (f) => frames.push(f.data), drop() {} };
    game.connected("s1", ctx.send, ctx.drop);
    return {
        accounts,
        game,
        frames,
        logged,
        later: (ms) => (time += ms),
        send: (en, data) => game.handle({ en, data }, ctx),
        settle: () => new Promise(setImmediate),
    };
}

test("a login token lasts 90 days from its last use", async () => {
    const w = world();
    const account = w.accounts.login("fb", { fid: "F1", un: "Fay" }).account;
    const token = w.accounts.loginTokens.issue(account.id, "fb");
    const DAY = 24 * 3600 * 1000;
    const attempt = async () => {
        w.send("GAME_LOGIN", fb("F1", token));
        await w.settle();
        return w.frames.at(-1);
    };
    w.later(89 * DAY);
    assert.equal((await attempt()).status, "success");
    w.later(89 * DAY); // 89 days after its last use
    assert.equal((await attempt()).status, "success");
    w.later(90 * DAY);
    assert.equal((await attempt()).message, UNVERIFIED);
    assert.match(w.logged.at(-1), /an expired login token/);
});

test("a login checked with the provider answers before its UC and before the connection's later requests", async () => {
    await withServer(
        async (server) => {
            const { id_token: token } = await signIn(server, "google", { identity: ANN });
            const c = await connect(server);
            c.emit("GAME_LOGIN", gmail(ANN.id, token));
            c.emit("CFSB", {}); // needs the login, sent while the login is being checked
            await c.next("UC", { where: (f) => f.data.chips === 53500 });
            assert.deepEqual(
                c.frames.map((f) => [f.en, f.status]),
                [
                    ["GAME_LOGIN", "success"],
                    ["UC", "success"],
                    ["CFSB", "success"],
                    ["UC", "success"],
                ],
            );
            assert.deepEqual(c.frames[0].data.bonus, { bonusAmount: 2500 });
            c.close();
        },
        { "daily-bonus": 2500, "share-bonus": 1000 },
    );
});

test("a handler's rejected promise is answered like a thrown error", async () => {
    const w = world();
    const { RequestError } = w.game;
    w.game.core.addHandlers(
        {
            LATER_REFUSED: async () => {
                await null;
                throw new RequestError("Not now.");
            },
            LATER_BROKEN: async () => {
                await null;
                throw new Error("a bug");
            },
            LATER_FINE: async (payload, ctx) => {
                await null;
                ctx.reply("success", "", { fine: true });
            },
        },
        { login: false },
    );
    for (const en of ["LATER_REFUSED", "LATER_BROKEN", "LATER_FINE"]) w.send(en, {});
    await w.settle();
    assert.deepEqual(w.frames, [
        { status: "error", en: "LATER_REFUSED", message: "Not now.", data: {} },
        { status: "error", en: "LATER_BROKEN", message: "The server could not handle the request.", data: {} },
        { status: "success", en: "LATER_FINE", message: "", data: { fine: true } },
    ]);
    assert.ok(w.logged.some((m) => m.startsWith("request LATER_BROKEN failed: Error: a bug")));
});
