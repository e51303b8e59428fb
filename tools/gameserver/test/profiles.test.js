"use strict";
// Profiles through a running server: "MP" for any player, the name ("UMP") and the built-in
// avatar ("UA") and where they show afterwards (login reply, "MP", "GT", "JT"), and the
// statistics the tables keep (hands played, biggest win, best winning hand).
const test = require("node:test");
const assert = require("node:assert/strict");
const { createAccounts } = require("../src/accounts");
const { rate } = require("../src/cards");
const { check } = require("./schema");
const { startServer, connect, until } = require("./support");

let server;
let devices = 0;
test.before(async () => (server = await startServer()));
test.after(async () => server && server.stop());

async function player() {
    const c = await connect(server);
    await c.login(`profiles-${process.pid}-${++devices}`);
    return c;
}

// A request that must succeed: its reply's data.
async function ok(c, code, payload) {
    c.emit(code, payload);
    return c.data(code);
}

async function profile(c, uid) {
    const data = await ok(c, "MP", { uid });
    assert.deepEqual(check("MP", data), [], JSON.stringify(data));
    return data;
}

async function leave(c) {
    c.emit("LT", {});
    await c.data("LT", { where: (f) => f.data.uid === c.account._id });
}

const PRIVATE = { game_type: "free", bv: 100, _ip: 1, ms: 3, table_mode: "Online" };

test("MP answers any player's profile; an unknown or missing id is refused", async () => {
    const [a, b] = [await player(), await player()];
    await server.control("POST", "balance", { uid: b.account._id, chips: 1234, diamonds: 56 });
    assert.deepEqual(await profile(a, b.account._id), {
        _id: b.account._id,
        un: b.account.un,
        pp: "1",
        chips: 1234,
        diamonds: 56,
        best_wining_hand: 0,
        total_hands_played: 0,
        biggest_won: 0,
        blocked: false,
        buddy: false,
    });
    assert.equal((await profile(a, a.account._id)).chips, 50000);
    for (const [uid, message] of [
        ["0123456789abcdef01234567", "There is no player with that id."],
        ["", "There is no player with that id."],
        [7, 'The player id ("uid") must be text.'],
        [undefined, 'The player id ("uid") must be text.'],
    ]) {
        const f = await a.request("MP", uid === undefined ? {} : { uid });
        assert.deepEqual([f.status, f.message], ["error", message], JSON.stringify(uid));
    }
    a.close();
    b.close();
});

test("UMP takes a trimmed name of 3 to 16 characters without control characters", async () => {
    const a = await player();
    const original = a.account.un;
    const LENGTH = "A name has 3 to 16 characters.";
    const CONTROL = "A name cannot contain control characters.";
    const cases = [
        ["  Ann Lee  ", "Ann Lee"],
        ["Zoë", "Zoë"],
        ["\u{1F600}\u{1F600}\u{1F600}", "\u{1F600}\u{1F600}\u{1F600}"], // three characters, six UTF-16 units
        ["ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"],
        ["\u{1F600}".repeat(16), "\u{1F600}".repeat(16)],
        ["Al", LENGTH],
        ["   Al   ", LENGTH],
        ["", LENGTH],
        ["ABCDEFGHIJKLMNOPQ", LENGTH],
        ["\u{1F600}".repeat(17), LENGTH],
        ["Ann\u0000Lee", CONTROL],
        ["Ann\nLee", CONTROL],
        ["Ann\tLee", CONTROL],
        ["Ann\u007fLee", CONTROL],
        ["Ann\u2028Lee", CONTROL],
        ["Ann\ud800Lee", CONTROL], // a lone surrogate
        [42, 'The name ("un") must be text.'],
        [null, 'The name ("un") must be text.'],
    ];
    let name = original;
    for (const [un, outcome] of cases) {
        const f = await a.request("UMP", { un });
        const accepted = f.status === "success";
        if (accepted) {
            assert.deepEqual(f.data, {});
            name = outcome;
        } else assert.equal(f.message, outcome, JSON.stringify(un));
        const refusal = [LENGTH, CONTROL, 'The name ("un") must be text.'].includes(outcome);
        assert.equal(accepted, !refusal, JSON.stringify(un));
        assert.equal((await profile(a, a.account._id)).un, name, JSON.stringify(un));
    }
    a.close();
});

test("a new name and avatar show in the login reply, MP, and the GT and JT of later joins", async () => {
    const [a, b] = [await player(), await player()];
    a.emit("STAJ", PRIVATE);
    const { _id: tbId } = await a.data("GT");
    // renamed while seated, and before joining
    await ok(a, "UMP", { un: "Seated Sam" });
    await ok(a, "UA", { AvatarImage: "7" });
    await ok(b, "UMP", { un: "Late Lou" });
    await ok(b, "UA", { AvatarImage: "0" });
    b.emit("STAJ", { tbId });
    const gt = await b.data("GT");
    assert.deepEqual(
        gt.pi.map((e) => [e.ui.un, e.ui.pp]),
        [
            ["Seated Sam", "7"],
            ["Late Lou", "0"],
        ],
    );
    const jt = await a.data("JT");
    assert.deepEqual([jt.un, jt.pp], ["Late Lou", "0"]);
    // a seated player asking again gets the table with the new name
    a.emit("STAJ", PRIVATE);
    assert.equal((await a.data("GT")).pi[0].ui.un, "Seated Sam");
    const mp = await profile(b, a.account._id);
    assert.deepEqual([mp.un, mp.pp], ["Seated Sam", "7"]);
    await leave(a);
    await leave(b);
    const again = await a.login(a.device);
    assert.deepEqual([again.un, again.pp], ["Seated Sam", "7"]);
    a.close();
    b.close();
});

test("UA takes only the number of a built-in avatar; a refused one changes nothing", async () => {
    const a = await player();
    const REFUSED = "Choose one of the built-in avatars, 0 to 11.";
    let picture = "1";
    for (const [value, ok] of [
        ["0", true],
        ["11", true],
        ["5", true],
        ["12", false],
        ["-1", false],
        ["01", false],
        ["", false],
        ["1.5", false],
        [" 3", false],
        ["http://example.com/a.png", false],
        [3, false],
        [null, false],
    ]) {
        const f = await a.request("UA", { AvatarImage: value });
        assert.equal(f.status, ok ? "success" : "error", JSON.stringify(value));
        if (ok) picture = value;
        else assert.equal(f.message, REFUSED);
        assert.equal((await profile(a, a.account._id)).pp, picture, JSON.stringify(value));
    }
    assert.equal((await a.login(a.device)).pp, "5");
    a.close();

    // the count of built-in avatars is the server's setting
    const small = await startServer({ avatars: 3 });
    try {
        const c = await connect(small);
        await c.login("profiles-small");
        assert.equal((await c.request("UA", { AvatarImage: "2" })).status, "success");
        const refused = await c.request("UA", { AvatarImage: "3" });
        assert.equal(refused.message, "Choose one of the built-in avatars, 0 to 2.");
        c.close();
    } finally {
        await small.stop();
    }
});

test("a played hand counts in both players' statistics; the best hand counts only for a win", async () => {
    const [a, b] = [await player(), await player()];
    // dealt seat 1 (b), seat 0 (a) twice: a two aces, b two kings; the board brings the other
    // two aces: a four of a kind against b's two pair
    const deck = ["l-13", "l-1", "c-13", "c-1", "f-1", "k-1", "l-5", "c-9", "f-7"];
    const { tbId } = await server.control("POST", "table", { bv: 100, ms: 3, deck });
    a.emit("STAJ", { tbId });
    await a.data("GT");
    b.emit("STAJ", { tbId });
    await b.data("GT");
    // both call or check to the showdown
    let seen = 0;
    for (;;) {
        await until(() => a.frames.length > seen);
        const f = a.frames[seen++];
        if (f.en === "WD") break;
        if (f.en === "UTS") {
            const who = [a, b][f.data.turnSeatIndex];
            who.emit(f.data.call ? "CALL" : "CHECK", f.data.call ? { bet: f.data.initbet } : {});
        }
    }
    const wd = a.frames[seen - 1].data;
    assert.deepEqual(
        wd.pi.map((e) => [e.si, e.w, e.status]),
        [
            [1, "false", "Two Pair"],
            [0, "true", "Four of a Kind"],
        ],
    );
    await a.data("UC");
    await b.data("UC");
    const stats = (p) => [p.total_hands_played, p.biggest_won, p.best_wining_hand];
    assert.deepEqual(stats(await profile(b, a.account._id)), [1, 200, 8]);
    assert.deepEqual(stats(await profile(a, b.account._id)), [1, 0, 0]);
    // the next hand has begun; leaving it folds a, b wins it without a showdown
    await until(() => a.frames.slice(seen).some((f) => f.en === "UTS"));
    await leave(a);
    await leave(b);
    const row = () => server.control("GET", `accounts?uid=${a.account._id}`);
    await until(async () => (await row()).hands_played === 2);
    assert.deepEqual(stats(await a.login(a.device)), [2, 200, 8]);
    assert.equal((await profile(a, b.account._id)).best_wining_hand, 0, "a win without a showdown has no hand");
    a.close();
    b.close();
});

test("the best winning hand is the best rank ever won with: 1 high card .. 10 royal flush", () => {
    const ranks = [
        [["l-1", "l-13"], ["l-12", "l-11", "l-10", "c-2", "f-3"], 10],
        [["l-9", "l-13"], ["l-12", "l-11", "l-10", "c-2", "f-3"], 9],
        [["l-1", "c-1"], ["f-1", "k-1", "l-5", "c-9", "f-7"], 8],
        [["l-1", "c-1"], ["f-1", "k-5", "l-5", "c-9", "f-7"], 7],
        [["l-2", "c-5"], ["f-9", "k-11", "l-13", "c-8", "f-4"], 1],
    ];
    for (const [hole, board, rank] of ranks) assert.equal(rate([hole], board)[0].rank, rank, hole.join());
    const accounts = createAccounts({ dataDir: ":memory:" });
    const id = accounts.login("guest", { DeviceId: "best" }).account.id;
    const robot = accounts.createRobot().id;
    accounts.grant(robot, "chips", 10000);
    const hand = (ref, amount, rank) =>
        accounts.settle("chips", ref, [
            { id, amount, robot: false, rank },
            { id: robot, amount: -amount, robot: true, rank: 0 },
        ]);
    const best = () => accounts.get(id).best_hand;
    hand("h1", 300, 3);
    assert.equal(best(), 3);
    hand("h2", 100, 8);
    hand("h3", 500, 2); // a bigger win with a weaker hand
    assert.equal(best(), 8);
    hand("h4", 100); // won without a showdown
    assert.equal(best(), 8);
    assert.deepEqual([accounts.get(id).hands_played, accounts.get(id).biggest_won], [4, 500]);
    accounts.close();
});
