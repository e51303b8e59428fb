"use strict";
// Accounts through the request handlers, in-process on a clock the tests set: the four login
// kinds, e-mail registration, the identity check flags, the daily and share bonuses, "UC" after
// balance changes, the answer to requests the server does not serve, and the reply types.
// The last test runs the server as a child process and kills it between two requests.
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const Database = require("better-sqlite3");
const { createAccounts, BAD_LOGIN, MIGRATIONS } = require("../src/accounts");
const { createScheduler } = require("../src/clock");
const { createGame } = require("../src/game");
const { stringify } = require("../src/exact");
const { check, SCHEMAS } = require("./schema");
const { startServer, connect } = require("./support");

const SETTINGS = { sits: [3, 5, 9], rts: 0, stt: 15, pace: 0, robotJoinMs: 60000, robotThinkMs: [0, 0] };
const HOUR = 3600 * 1000;
const error = (en, message) => ({ status: "error", en, message, data: {} });
const success = (en, data, message = "") => ({ status: "success", en, message, data });

// A game on an in-memory database and a clock that only moves when the test moves it.
function world({ dailyBonus = 2500, shareBonus = 1000, at = "2026-03-01T10:00:00Z" } = {}) {
    let time = Date.parse(at);
    const now = () => new Date(time);
    const accounts = createAccounts({ dataDir: ":memory:", now, dailyBonus, shareBonus });
    const scheduler = createScheduler({ virtual: true });
    const game = createGame({ log: () => {}, accounts, scheduler, settings: SETTINGS });
    let sockets = 0;
    return {
        accounts,
        game,
        later: (ms) => (time += ms),
        // A connection; request() answers the frames it got for one request (a "UC" included).
        client() {
            const socketId = `socket-${++sockets}`;
            const frames = [];
            const send = (f) => frames.push(f.data);
            game.connected(socketId, send, () => {});
            return {
                frames,
                async request(en, data) {
                    const from = frames.length;
                    game.handle(data === undefined ? { en } : { en, data }, { socketId, send, drop() {} });
                    await new Promise(setImmediate); // the balance updates go out after the reply
                    return frames.slice(from);
                },
            };
        },
    };
}

const DEVICE = (id) => ({ det: "Android", DeviceId: id, SerialNumber: id, av: "1.0", iv: "1.0" });
const LOGIN = {
    guest: (device) => ({ un: "Guest", ue: "EN", ult: "guest", ...DEVICE(device), firebaseTokenId: "" }),
    fb: (device, fid, un = "Fay") => ({
        un,
        ue: "fay@example.com",
        fid,
        ult: "fb",
        ...DEVICE(device),
        firebaseTokenId: "",
    }),
    gmail: (device, gid, pp = "https://example.com/g.png") => ({
        un: "Gil",
        ue: "gil@example.com",
        pp,
        gid,
        ult: "gmail",
        ...DEVICE(device),
        firebaseTokenId: "",
    }),
    custom: (ue, password) => ({
        un: "",
        ue,
        password,
        ult: "custom",
        ...DEVICE("device-mail"),
        firebaseTokenId: "",
    }),
};
const REGISTRATION = {
    first_name: "Ada",
    last_name: "Lovelace",
    ue: "Ada@Example.com",
    password: "analytical engine",
    mobile_no: "9876543210",
    ult: "custom",
    ...DEVICE("device-mail"),
};

// Every frame is well formed: success replies match what the client reads, errors say why.
function assertWellFormed(frames) {
    for (const f of frames) {
        assert.equal(typeof f.message, "string");
        if (f.status === "error") assert.ok(f.message.length > 0, `${f.en}: an error without a message`);
        else if (SCHEMAS[f.en])
            assert.deepEqual(check(f.en, f.data), [], `${f.en} ${stringify(f.data)}`);
    }
}

async function login(client, payload) {
    const frames = await client.request("GAME_LOGIN", payload);
    assertWellFormed(frames);
    assert.equal(frames[0].en, "GAME_LOGIN");
    return { reply: frames[0], account: frames[0].data, after: frames.slice(1) };
}

test("each login kind finds its account by what identifies it, never by another kind's key", async () => {
    const w = world();
    const c = w.client();
    // Guests through the login request; Facebook and Google accounts in the store, by the
    // provider id a login has verified (the requests themselves: signin.test.js).
    const id = async (payload) =>
        payload.ult === "guest"
            ? (await login(c, payload)).account._id
            : w.accounts.login(payload.ult, payload).account.id;
    const cases = [
        ["guest, same device", LOGIN.guest("d1"), LOGIN.guest("d1"), true],
        ["guest, other device", LOGIN.guest("d1"), LOGIN.guest("d2"), false],
        ["facebook, same id on two devices", LOGIN.fb("d1", "F1"), LOGIN.fb("d2", "F1", "Fay B"), true],
        ["facebook, other id on one device", LOGIN.fb("d1", "F1"), LOGIN.fb("d1", "F2"), false],
        ["google, same id on two devices", LOGIN.gmail("d1", "G1"), LOGIN.gmail("d2", "G1"), true],
        ["google, other id on one device", LOGIN.gmail("d1", "G1"), LOGIN.gmail("d1", "G2"), false],
        ["guest and facebook on one device", LOGIN.guest("d1"), LOGIN.fb("d1", "F1"), false],
        ["facebook and google with one id", LOGIN.fb("d1", "X"), LOGIN.gmail("d1", "X"), false],
    ];
    for (const [name, first, second, same] of cases) {
        assert.equal((await id(first)) === (await id(second)), same, name);
    }
    const fb = w.accounts.byLogin("fb:F1");
    assert.deepEqual([fb.name, fb.fid, fb.kind], ["Fay", "F1", "fb"]);
    const google = w.accounts.login("gmail", LOGIN.gmail("d9", "G3", "https://example.com/me.png"));
    assert.deepEqual(
        [google.account.picture, google.account.kind, google.created],
        ["https://example.com/me.png", "gmail", true],
    );
    const guest = (await login(c, LOGIN.guest("d7"))).account;
    assert.match(guest.un, /^Guest[0-9]{4}$/);
});

test("a login without what identifies the account is refused and creates nothing", async () => {
    const w = world();
    const c = w.client();
    const without = (payload, key, value) => {
        const p = { ...payload };
        if (value === undefined) delete p[key];
        else p[key] = value;
        return p;
    };
    const cases = [
        [without(LOGIN.guest("d1"), "DeviceId"), 'A guest login needs the device id ("DeviceId").'],
        [without(LOGIN.guest("d1"), "DeviceId", ""), 'A guest login needs the device id ("DeviceId").'],
        [without(LOGIN.fb("d1", "F1"), "fid"), 'A Facebook login needs the Facebook id ("fid").'],
        [without(LOGIN.fb("d1", "F1"), "fid", ""), 'A Facebook login needs the Facebook id ("fid").'],
        [without(LOGIN.gmail("d1", "G1"), "gid"), 'A Google login needs the Google id ("gid").'],
        [without(LOGIN.gmail("d1", "G1"), "gid", 42), 'A Google login needs the Google id ("gid").'],
        [without(LOGIN.guest("d1"), "ult", "insta"), "Unknown login type."],
        [without(LOGIN.guest("d1"), "ult"), "Unknown login type."],
        [LOGIN.custom("nobody@example.com", "secret"), BAD_LOGIN],
    ];
    for (const [payload, message] of cases) {
        const frames = await c.request("GAME_LOGIN", payload);
        assert.deepEqual(frames, [error("GAME_LOGIN", message)], JSON.stringify(payload));
    }
    assert.equal(w.accounts.totals().accounts, 0);
    assert.equal((await c.request("CFSB", {}))[0].message, "Please log in first.");
});

test("e-mail accounts come from registering and are checked at login", async () => {
    const w = world();
    const c = w.client();
    const registered = await c.request("REGISTER", REGISTRATION);
    assert.deepEqual(registered[0], success("REGISTER", {}, "Registration successful."));
    // registering logs the connection in (test/register.test.js)
    assert.deepEqual([registered[1].en, registered[1].data.ult, registered[1].data.new], ["GAME_LOGIN", "custom", true]);

    const again = await c.request("REGISTER", { ...REGISTRATION, ue: "ada@EXAMPLE.com", first_name: "Eve" });
    assert.deepEqual(again, [error("REGISTER", "An account with this e-mail address already exists.")]);
    assert.equal(w.accounts.totals().accounts, 1);

    // unknown e-mail and wrong password get the same answer
    for (const [ue, password] of [
        ["ada@example.com", "analytical"],
        ["ada@example.com", ""],
        ["ada@example.org", "analytical engine"],
        ["", ""],
    ]) {
        const frames = await c.request("GAME_LOGIN", LOGIN.custom(ue, password));
        assert.deepEqual(frames, [error("GAME_LOGIN", BAD_LOGIN)], `${ue} ${password}`);
    }
    const { account } = await login(c, LOGIN.custom("ADA@example.COM", "analytical engine"));
    assert.deepEqual(
        [account.un, account.ue, account.ult, account.chips, account.diamonds, account.new],
        ["Ada Lovelace", "Ada@Example.com", "custom", 52500, 100, false],
    );
    const row = w.accounts.get(account._id);
    assert.match(row.password_hash, /^scrypt:[0-9a-f]{32}:[0-9a-f]{64}$/);
    assert.equal(row.mobile, "9876543210");
    // the same password gets another salt
    await c.request("REGISTER", { ...REGISTRATION, ue: "bob@example.com" });
    const bob = (await login(c, LOGIN.custom("bob@example.com", "analytical engine"))).account;
    assert.notEqual(w.accounts.get(bob._id).password_hash, row.password_hash);
});

test("a new account's identity check is still to fill; its state is kept in the database", async () => {
    const w = world();
    const c = w.client();
    const flags = async () => {
        const { account } = await login(c, LOGIN.guest("d1"));
        return { kyc: account.kyc, fillkyc: account.fillkyc, id: account._id };
    };
    const first = await flags();
    assert.deepEqual([first.kyc, first.fillkyc], [false, true]);
    for (const [state, kyc, fillkyc] of [
        ["review", false, false],
        ["approved", true, false],
        ["fill", false, true],
    ]) {
        w.accounts.setKyc(first.id, state);
        assert.deepEqual(await flags(), { kyc, fillkyc, id: first.id }, state);
    }
    assert.throws(() => w.accounts.setKyc(first.id, "waiting"), /no identity check state/);
    assert.throws(() => w.accounts.setKyc("nobody", "review"), /no account/);
});

test("the daily bonus is credited on the first login of each calendar day (UTC)", async () => {
    const w = world({ at: "2026-03-01T23:00:00Z" });
    const c = w.client();
    const first = await login(c, LOGIN.guest("d1"));
    assert.deepEqual(first.account.bonus, { bonusAmount: 2500 });
    assert.equal(first.account.chips, 52500);
    assert.deepEqual(first.after, [success("UC", { chips: 52500, diamonds: 100 })]);

    w.later(HOUR - 1000); // 23:59:59, the same day
    const second = await login(c, LOGIN.guest("d1"));
    assert.equal("bonus" in second.account, false);
    assert.equal(second.account.chips, 52500);
    assert.deepEqual(second.after, []);

    w.later(2000); // 00:00:01 the next day
    const next = await login(c, LOGIN.guest("d1"));
    assert.deepEqual(next.account.bonus, { bonusAmount: 2500 });
    assert.equal(next.account.chips, 55000);
    // each bonus is a ledger row: the balances still add up to what was credited
    const totals = w.accounts.totals();
    assert.equal(totals.chips, 55000);
    assert.equal(totals.granted.chips, 55000);

    // no bonus that would take the balance past 2^63 - 1: the login goes on without it
    const full = 2n ** 63n - 1n - 2499n;
    w.game.control.setBalance(next.account._id, "chips", full);
    w.later(24 * HOUR);
    const capped = await login(c, LOGIN.guest("d1"));
    assert.deepEqual([capped.account.chips, "bonus" in capped.account], [full, false]);
    assert.equal(w.accounts.get(next.account._id).chips, full);

    const off = world({ dailyBonus: 0 });
    const d = off.client();
    for (let day = 0; day < 2; ++day, off.later(24 * HOUR)) {
        const { account, after } = await login(d, LOGIN.guest("d1"));
        assert.equal("bonus" in account, false);
        assert.equal(account.chips, 50000);
        assert.deepEqual(after, []);
    }
});

test("the share bonus is credited once a day and answered with the new balance as text", async () => {
    const w = world({ dailyBonus: 0, shareBonus: 1500 });
    const c = w.client();
    await login(c, LOGIN.guest("d1"));
    const frames = await c.request("CFSB", {});
    assertWellFormed(frames);
    assert.deepEqual(frames, [
        success("CFSB", { totalChips: "51500" }),
        success("UC", { chips: 51500, diamonds: 100 }),
    ]);
    w.later(10 * HOUR);
    assert.deepEqual(await c.request("CFSB", {}), [
        error("CFSB", "You have already collected today's share bonus. Share again tomorrow."),
    ]);
    w.later(14 * HOUR);
    assert.deepEqual((await c.request("CFSB"))[0].data, { totalChips: "53000" });
    assert.equal(w.accounts.totals().granted.chips, 53000);
});

test('"UC" follows a balance set through the control API, on the player\'s latest connection', async () => {
    const w = world({ dailyBonus: 0 });
    const old = w.client();
    const { account } = await login(old, LOGIN.guest("d1"));
    const c = w.client();
    await login(c, LOGIN.guest("d1"));
    w.game.control.setBalance(account._id, "diamonds", 9007199254740991);
    await new Promise(setImmediate);
    assert.deepEqual(c.frames.at(-1).data, { chips: 50000, diamonds: 9007199254740991 });
    assert.equal(old.frames.filter((f) => f.en === "UC").length, 0);
    const { account: again } = await login(c, LOGIN.guest("d1"));
    assert.equal(again.diamonds, 9007199254740991);
});

test("a settled hand counts in each person's statistics and sends each person UC", async () => {
    const w = world({ dailyBonus: 0 });
    const [a, b] = [w.client(), w.client()];
    const idA = (await login(a, LOGIN.guest("a"))).account._id;
    const idB = (await login(b, LOGIN.guest("b"))).account._id;
    const robot = w.accounts.createRobot().id;
    w.game.control.setBalance(idB, "chips", 5e9);
    w.game.control.setBalance(robot, "chips", 5e9);
    await new Promise(setImmediate);
    const hand = (ref, amountA, amountB) =>
        w.accounts.settle("chips", ref, [
            { id: idA, amount: amountA, robot: false },
            { id: idB, amount: amountB, robot: false },
            { id: robot, amount: -amountA - amountB, robot: true },
        ]);
    hand("h1", 400, -400);
    hand("h2", 0, 0); // nobody's balance moved: still a hand played, still told
    await new Promise(setImmediate);
    const updates = (c) => c.frames.filter((f) => f.en === "UC").map((f) => f.data.chips);
    assert.deepEqual(updates(a), [50400]); // one update for both hands, sent after them
    assert.deepEqual(updates(b), [5e9, 5e9 - 400]);
    const stats = async (c, device) => {
        const { account } = await login(c, LOGIN.guest(device));
        return [account.total_hands_played, account.biggest_won];
    };
    assert.deepEqual(await stats(a, "a"), [2, 400]);
    assert.deepEqual(await stats(b, "b"), [2, 0]);
    hand("h3", 0, 3e9); // a win beyond 32 bits is sent as the largest number they hold
    assert.deepEqual(await stats(b, "b"), [3, 2147483647]);
    assert.equal(w.accounts.get(robot).hands_played, 0);
});

test("a balance beyond 2^53 - 1 stays exact through a table and its settlement", async () => {
    const BIG = 9007199254740993n;
    const w = world({ dailyBonus: 0 });
    const c = w.client();
    const id = (await login(c, LOGIN.guest("big"))).account._id;
    const robot = w.accounts.createRobot().id;
    w.game.control.setBalance(robot, "chips", 1000);
    w.game.control.setBalance(id, "chips", BIG);
    await new Promise(setImmediate);
    assert.equal(stringify(c.frames.at(-1)), stringify(success("UC", { chips: BIG, diamonds: 100 })));
    assert.match(stringify(c.frames.at(-1)), /"chips":9007199254740993,/);
    const [gt] = await c.request("STAJ", { game_type: "free", bv: 100, _ip: 1, ms: 3, table_mode: "Online" });
    assert.equal(gt.data.pi[0].ui.chips, BIG); // the table plays with the whole balance
    w.accounts.settle("chips", "h1", [
        { id, amount: 400, robot: false },
        { id: robot, amount: -400, robot: true },
    ]);
    assert.equal(w.accounts.get(id).chips, BIG + 400n);
    const totals = w.accounts.totals();
    assert.equal(totals.chips, totals.granted.chips);
    const tooBig = () => w.game.control.setBalance(robot, "diamonds", 2n ** 63n);
    assert.throws(tooBig, /from 0 to 9223372036854775807/);
});

test("a database of the first schema is brought up to date and keeps its accounts", async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gameserver-migrate-"));
    try {
        const old = new Database(path.join(dir, "accounts.db"));
        old.exec(MIGRATIONS[0]);
        old.pragma("user_version = 1");
        old.prepare(`INSERT INTO accounts (id, kind, login_key, name, chips, diamonds, refer_code,
            created_at) VALUES ('old1', 'guest', 'guest:d-old', 'Guest1', 1234, 5, 'ABCDEF', '')`).run();
        old.close();
        const accounts = createAccounts({ dataDir: dir, dailyBonus: 10 });
        const scheduler = createScheduler({ virtual: true });
        const game = createGame({ log: () => {}, accounts, scheduler, settings: SETTINGS });
        const frames = [];
        const ctx = { socketId: "s", send: (f) => frames.push(f.data), drop() {} };
        game.connected("s", ctx.send, ctx.drop);
        game.handle({ en: "GAME_LOGIN", data: LOGIN.guest("d-old") }, ctx);
        const account = frames[0].data;
        assert.deepEqual(check("GAME_LOGIN", account), []);
        assert.deepEqual(
            [account._id, account.chips, account.diamonds, account.kyc, account.fillkyc, account.bonus],
            ["old1", 1244, 5, false, true, { bonusAmount: 10 }],
        );
        await new Promise(setImmediate);
        assert.deepEqual(frames[1], success("UC", { chips: 1244, diamonds: 5 }));
        accounts.close();
        const db = new Database(path.join(dir, "accounts.db"));
        assert.equal(db.pragma("user_version", { simple: true }), MIGRATIONS.length);
        db.close();
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
});

test("every request the server does not serve gets an error frame saying so", async () => {
    const w = world();
    const c = w.client();
    await login(c, LOGIN.guest("d1"));
    for (const code of ["TOURNAMENTLIST", "BL", "TUC", "gt"]) {
        const frames = await c.request(code, {});
        assert.deepEqual(frames, [error(code, `This server does not serve "${code}" requests yet.`)]);
    }
    for (const request of [{}, { en: 7, data: {} }]) {
        const frames = [];
        w.game.handle(request, { socketId: "socket-x", send: (f) => frames.push(f.data), drop() {} });
        assert.deepEqual(frames, [error("", 'The request has no event code ("en").')]);
    }
});

test("the reply checks catch a wrong key or type", () => {
    const reply = {
        _id: "abc",
        un: "Guest1234",
        ue: "EN",
        fid: "",
        pp: "1",
        chips: 50000,
        diamonds: 100,
        bonus_diamonds: 0,
        best_wining_hand: 0,
        total_hands_played: 0,
        biggest_won: 0,
        kyc: false,
        fillkyc: true,
        new: true,
        refercode: "AB12CD",
        ult: "guest",
        rejoinID: "",
        uploadToken: "hDV0c3Rva2VuLW9mLXRoZS1sb2dpbi1yZXBseQ",
    };
    assert.deepEqual(check("GAME_LOGIN", reply), []);
    assert.deepEqual(check("GAME_LOGIN", { ...reply, bonus: { bonusAmount: 2500 } }), []);
    const wrong = [
        ["best_wining_hand", ""],
        ["total_hands_played", 1.5],
        ["chips", "50000"],
        ["diamonds", -1],
        ["kyc", "false"],
        ["fillkyc", 1],
        ["new", null],
        ["_id", ""],
        ["rejoinID", null],
        ["refercode", 7],
        ["ult", "insta"],
        ["bonus", { bonusAmount: "2500" }],
        ["bonus", 2500],
        ["uploadToken", ""],
    ];
    for (const [key, value] of wrong) {
        const problems = check("GAME_LOGIN", { ...reply, [key]: value });
        assert.notDeepEqual(problems, [], `${key} ${JSON.stringify(value)}`);
    }
    const { rejoinID, uploadToken, ...missing } = reply;
    assert.notDeepEqual(check("GAME_LOGIN", { ...missing, rejoinID }), [], "no upload token");
    missing.uploadToken = uploadToken;
    assert.notDeepEqual(check("GAME_LOGIN", missing), []);
    assert.notDeepEqual(check("GAME_LOGIN", { rejoinID, ...missing }), [], "keys out of order");
    for (const totalChips of [51000, "", "-1", "1e5", "051000"])
        assert.notDeepEqual(check("CFSB", { totalChips }), [], JSON.stringify(totalChips));
});

test("an amount beyond 2^53 - 1 goes exact from the control API to the replies and the database", async () => {
    const server = await startServer({ "share-bonus": 1000 });
    try {
        const c = await connect(server);
        const account = await c.login("device-big");
        await server.control("POST", "balance", `{"uid":"${account._id}","chips":9007199254740993}`);
        await c.next("UC");
        c.emit("CFSB", {});
        assert.deepEqual(await c.data("CFSB"), { totalChips: "9007199254741993" });
        await c.next("UC");
        const updates = c.texts.filter((t) => t.includes('"en":"UC"'));
        assert.match(updates[0], /"data":\{"chips":9007199254740993,"diamonds":100\}/);
        assert.match(updates[1], /"data":\{"chips":9007199254741993,"diamonds":100\}/);
        const row = await fetch(`${server.url}/control/accounts?uid=${account._id}`);
        assert.match(await row.text(), /"chips":9007199254741993,"diamonds":100,/);
        c.close();
        await server.restart();
        const again = await connect(server);
        await again.login("device-big");
        assert.match(again.texts[0], /"en":"GAME_LOGIN".*"chips":9007199254741993,"diamonds":100,/);
        again.close();
    } finally {
        await server.stop();
    }
});

test("balances survive a kill -9 between two requests", async () => {
    const server = await startServer({ "daily-bonus": 2500, "share-bonus": 1000 });
    try {
        let c = await connect(server);
        const account = await c.login("device-durable");
        const row = await server.control("GET", "accounts?login=guest:device-durable");
        assert.equal(row.id, account._id);
        await assert.rejects(server.control("GET", "accounts?login=guest:nobody"), /400 .*no account/);
        assert.equal(account.chips, 52500);
        assert.equal(account.fillkyc, true);
        c.emit("CFSB", {});
        assert.deepEqual(await c.data("CFSB"), { totalChips: "53500" });
        await server.control("POST", "balance", { uid: account._id, diamonds: 777 });
        assert.deepEqual(await c.data("UC", { where: (f) => f.data.diamonds === 777 }), {
            chips: 53500,
            diamonds: 777,
        });
        await server.control("POST", "kyc", { uid: account._id, state: "approved" });
        await assert.rejects(
            server.control("POST", "kyc", { uid: account._id, state: "waiting" }),
            /400 .*state.* must be one of fill, review, approved/,
        );
        await server.restart(); // SIGKILL, the same data folder
        c = await connect(server);
        const again = await c.login("device-durable");
        assert.deepEqual(
            [again._id, again.chips, again.diamonds, "bonus" in again, again.kyc, again.fillkyc],
            [account._id, 53500, 777, false, true, false],
        );
        c.emit("CFSB", {});
        assert.equal((await c.next("CFSB")).status, "error"); // the day's share bonus is taken
        const totals = await server.control("GET", "accounts");
        assert.equal(totals.chips, totals.granted.chips);
        c.close();
    } finally {
        await server.stop();
    }
});
