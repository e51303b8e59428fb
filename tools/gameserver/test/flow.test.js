"use strict";
// The table over time: turn timeouts, robots, a lost connection and rejoining, and a killed
// server giving the bets of the hand in progress back.
const test = require("node:test");
const assert = require("node:assert/strict");
const { startServer, connect, until } = require("./support");
const { check, SCHEMAS } = require("./schema");

let devices = 0;
const DECK = ["l-13", "l-1", "c-13", "c-1", "f-3", "k-8", "l-9", "c-4", "f-6"]; // A aces, B kings
// The board of DECK with its first `turned` cards turned.
const board = (turned) => DECK.slice(4, 4 + turned).concat(Array(5 - turned).fill(""));

function assertWellFormed(...clients) {
    for (const c of clients) {
        for (const f of c.frames) {
            if (f.status !== "error" && SCHEMAS[f.en])
                assert.deepEqual(check(f.en, f.data), [], `${f.en} ${JSON.stringify(f.data)}`);
        }
    }
}

async function player(server) {
    const c = await connect(server);
    await c.login(`flow-${process.pid}-${++devices}`);
    return c;
}

async function table(server, setup, players) {
    const { tbId } = await server.control("POST", "table", setup);
    await server.control("POST", "clock", { tbId, running: false });
    for (const p of players) {
        p.emit("STAJ", { tbId });
        p.gt = await p.data("GT");
    }
    await server.control("POST", "clock", { tbId, running: true });
    return tbId;
}

const turn = (c, si) => c.data("UTS", { where: (f) => f.data.turnSeatIndex === si });

test("a turn not taken in time folds", async () => {
    const server = await startServer({ stt: 1 });
    try {
        const a = await player(server);
        const b = await player(server);
        await table(server, { bv: 100, ms: 3, deck: DECK }, [a, b]);
        const started = Date.now();
        await turn(a, 0);
        assert.deepEqual(await b.data("FOLD", { ms: 3000 }), { si: 0 });
        assert.ok(Date.now() - started >= 900, "folded before the turn time was up");
        assert.deepEqual(await b.data("DEALERPOT"), { pot: 300, dealerflip: [], pile: board(0) });
        assert.deepEqual(await b.data("ADJUSTPOT"), [{ si: 1, userbet: 100, pot: 200 }]);
        const wd = await b.data("WD");
        assert.deepEqual(
            wd.pi.find((e) => e.si === 1),
            { si: 1, w: "true", win: 200, status: "", player_hand: [], table_hand: [] },
        );
        assert.deepEqual(await b.data("UC"), { chips: 50100, diamonds: 100 });
        assertWellFormed(a, b);
        a.close();
        b.close();
    } finally {
        await server.stop();
    }
});

test("robots fill the empty seats, play, and leave with the last person", async () => {
    const server = await startServer({ "robot-join-ms": 300, "robot-think-ms": "0-20" });
    try {
        const a = await player(server);
        a.emit("STAJ", { game_type: "free", bv: 10, _ip: 0, ms: 5, table_mode: "Online" });
        const gt = await a.data("GT");
        assert.equal(gt.pi.length, 1);
        const started = Date.now();
        const robots = [];
        for (let i = 0; i < 4; ++i) robots.push(await a.data("JT"));
        assert.ok(Date.now() - started >= 250, "robots came before their delay");
        assert.equal(new Set(robots.map((r) => r.si)).size, 4);
        // play three hands: check when possible, call small bets, fold to big ones
        for (let hands = 0; hands < 3; ) {
            const f = await a.next("UTS", { ms: 10000 });
            if (f.data.turnSeatIndex === gt.pi[0].si) {
                const { call, initbet, allin } = f.data;
                if (!call) a.emit("CHECK", {});
                else if (initbet <= 100 && !allin) a.emit("CALL", { bet: initbet });
                else a.emit("FOLD", {});
            }
            hands = a.frames.filter((x) => x.en === "WD").length;
        }
        assert.deepEqual(
            a.frames.filter((x) => x.status === "error"),
            [],
        );
        a.emit("LT", {});
        await a.data("LT", { where: (f) => f.data.uid === a.account._id });
        await until(async () => (await server.control("GET", "tables")).tables.length === 0);
        const totals = await server.control("GET", "accounts");
        assert.equal(totals.chips, totals.granted.chips);
        assertWellFormed(a);
        a.close();
    } finally {
        await server.stop();
    }
});

test("a lost connection keeps the seat; logging in again rejoins the hand", async () => {
    const server = await startServer();
    try {
        const a = await player(server);
        const b = await player(server);
        const tbId = await table(server, { bv: 100, ms: 3, deck: DECK }, [a, b]);
        await turn(a, 0);
        a.emit("CALL", { bet: 100 });
        await turn(b, 1);
        b.emit("CHECK", {});
        await turn(b, 1); // the flop is out
        await server.control("POST", "clock", { tbId, running: false });
        await server.control("POST", "drop", { uid: a.account._id });
        await a.closed();
        await until(async () => !(await server.control("GET", `table?tbId=${tbId}`)).seats[0].connected);

        const again = await connect(server);
        const account = await again.login(a.device);
        assert.equal(account._id, a.account._id);
        assert.equal(account.rejoinID, tbId);
        again.emit("RJT", { _id: account._id });
        const gt = await again.data("GT");
        assert.equal(gt._id, tbId);
        assert.equal(gt.tst, "RoundStarted");
        assert.equal(gt.tos, 1);
        assert.equal(gt.cd, 0);
        assert.deepEqual(gt.pile, board(3)); // the turned cards only
        assert.deepEqual(gt.dealerflip, [0, 1, 2]);
        assert.deepEqual(gt.UTS, { turnSeatIndex: 1, initbet: 200, pot: 400, call: false, allin: false });
        assert.ok(gt.Timer > 0 && gt.Timer <= 15, `Timer ${gt.Timer}`);
        assert.deepEqual(
            gt.pi.map((e) => [e.si, e.s, e.cbet, e.cards]),
            [
                [0, "cl", 0, ["l-1", "c-1"]], // its own cards back, not the other seat's
                [1, "c", 0, ["", ""]],
            ],
        );
        assert.equal(gt.pi[0].ui.chips, 49800);
        await server.control("POST", "clock", { tbId, running: true });

        b.emit("CHECK", {});
        await turn(again, 0);
        again.emit("CHECK", {});
        assert.deepEqual(await again.data("DEALERPOT"), { pot: 400, dealerflip: [3], pile: board(4) });

        // gone again: folded as soon as the turn comes
        await turn(b, 1);
        again.close();
        await until(async () => !(await server.control("GET", `table?tbId=${tbId}`)).seats[0].connected);
        b.emit("CALL", { bet: 400 });
        assert.deepEqual(await b.data("FOLD"), { si: 0 });
        assert.deepEqual(await b.data("ADJUSTPOT"), [{ si: 1, userbet: 400, pot: 400 }]);
        assert.equal((await b.data("WD")).pi.find((e) => e.si === 1).win, 400);
        assertWellFormed(a, again, b);
        b.close();
    } finally {
        await server.stop();
    }
});

test("a killed server gives the bets of the hand in progress back", async () => {
    const server = await startServer();
    try {
        const a = await player(server);
        const b = await player(server);
        const tbId = await table(server, { bv: 100, ms: 3, deck: DECK }, [a, b]);
        await turn(a, 0);
        a.emit("CALL", { bet: 1900 });
        await turn(b, 1);
        b.emit("CALL", { bet: 1800 });
        await turn(b, 1);
        const state = await server.control("GET", `table?tbId=${tbId}`);
        assert.equal(state.hand.pot, 4000);
        await server.restart(); // SIGKILL, same data folder
        const totals = await server.control("GET", "accounts");
        assert.equal(totals.chips, totals.granted.chips);
        for (const p of [a, b]) {
            const again = await connect(server);
            const account = await again.login(p.device);
            assert.equal(account.chips, 50000);
            assert.equal(account.rejoinID, "");
            again.close();
        }
    } finally {
        await server.stop();
    }
});
