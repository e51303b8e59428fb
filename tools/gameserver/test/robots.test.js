"use strict";
// Control tables with robots seated in advance (their seats and stacks chosen) and robots that
// play by a plain policy, so that a test can make a hand go the way it needs.
const test = require("node:test");
const assert = require("node:assert/strict");
const { startServer, connect, until } = require("./support");

let server;
let devices = 0;
test.before(async () => (server = await startServer({ "robot-join-ms": 100, "robot-think-ms": 0 })));
test.after(async () => server && server.stop());

async function player(balances = {}) {
    const c = await connect(server);
    await c.login(`robots-${process.pid}-${++devices}`);
    if (Object.keys(balances).length) {
        await server.control("POST", "balance", { uid: c.account._id, ...balances });
        await c.data("UC");
    }
    return c;
}

const state = (tbId) => server.control("GET", `table?tbId=${tbId}`);
const chipsOf = async (uid) => (await server.control("GET", `accounts?uid=${uid}`)).chips;

test("robots seated in advance hold their stacks and wait for a person before a hand starts", async () => {
    const { tbId } = await server.control("POST", "table", {
        bv: 100,
        ms: 5,
        seats: [
            { si: 3, stack: 6000 },
            { si: 1, stack: 200, policy: "fold" },
        ],
    });
    const before = await state(tbId);
    assert.deepEqual(
        before.seats.map((s) => s && [s.si, s.robot, s.stack, s.policy]),
        [null, [1, true, 200, "fold"], null, [3, true, 6000, "random"], null],
    );
    for (const s of before.seats.filter(Boolean)) assert.equal(await chipsOf(s.uid), s.stack);
    await new Promise((r) => setTimeout(r, 200));
    assert.equal((await state(tbId)).state, "", "robots alone started a hand");

    // A person joining sits at the first free seat, and the hand starts.
    const a = await player();
    a.emit("STAJ", { tbId });
    const gt = await a.data("GT");
    assert.deepEqual(
        gt.pi.map((e) => [e.si, e.ui.chips]),
        [
            [0, 50000],
            [1, 200],
            [3, 6000],
        ],
    );
    await a.data("RTS");
    a.emit("LT", {});
    await a.data("LT", { where: (f) => f.data.uid === a.account._id });
    a.close();
});

test("a person and two all-in robots of different stacks: the main pot, a side pot and a return", async () => {
    const a = await player({ chips: 3000 });
    // dealt seat 1, 2, 0 twice (seat 0 deals first): A aces, seat 1 kings, seat 2 seven-deuce
    const deck = ["l-13", "f-7", "l-1", "c-13", "k-2", "c-1", "f-3", "k-8", "l-9", "c-4", "f-6"];
    const { tbId } = await server.control("POST", "table", {
        bv: 100,
        ms: 3,
        deck,
        seats: [
            { si: 1, stack: 6000, policy: "allin" },
            { si: 2, stack: 10000, policy: "allin" },
        ],
    });
    const robots = (await state(tbId)).seats.slice(1).map((s) => s.uid);
    a.emit("STAJ", { tbId });
    await a.data("GT");
    await a.data("UTS", { where: (f) => f.data.turnSeatIndex === 0 });
    a.emit("ALLIN", {});
    assert.deepEqual(await a.data("ALLIN"), { c: 3000, chips: 0, si: 0 });
    assert.deepEqual(await a.data("ALLIN"), { c: 5900, chips: 0, si: 1 });
    assert.deepEqual(await a.data("ALLIN"), { c: 9800, chips: 0, si: 2 });
    assert.deepEqual(await a.data("ADJUSTPOT"), [{ si: 2, userbet: 4000, pot: 15000 }]);
    const wd = await a.data("WD");
    assert.deepEqual(
        wd.pi.map((e) => [e.si, e.w, e.win]),
        [
            [1, "true", 6000],
            [2, "false", 0],
            [0, "true", 9000],
        ],
    );
    const last = (await state(tbId)).lastHand;
    assert.deepEqual(last.pots, [
        { amount: 9000, eligible: [0, 1, 2] },
        { amount: 6000, eligible: [1, 2] },
    ]);
    assert.deepEqual(await a.data("UC"), { chips: 9000, diamonds: 100 });
    assert.deepEqual([await chipsOf(robots[0]), await chipsOf(robots[1])], [6000, 4000]);
    a.emit("LT", {});
    await a.data("LT", { where: (f) => f.data.uid === a.account._id });
    a.close();
});

// The robots' policies at a table of a person (seat 0, the first dealer) and two robots, the
// small blind (seat 1) and the big blind (seat 2). The person calls before the flop; on the
// flop the robots act first, then the person bets or goes all-in. The robots' answers, in order:
for (const { policy, person, expect } of [
    // checks when it can, calls a bet
    { policy: "call", person: "CALL", expect: ["1 CALL", "2 CHECK", "1 CHECK", "2 CHECK", "1 CALL", "2 CALL"] },
    // but folds to an all-in
    { policy: "call", person: "ALLIN", expect: ["1 CALL", "2 CHECK", "1 CHECK", "2 CHECK", "1 FOLD", "2 FOLD"] },
    // checks when it can, folds to any bet
    { policy: "fold", person: "CALL", expect: ["1 FOLD", "2 CHECK", "2 CHECK", "2 FOLD"] },
]) {
    test(`robots of the "${policy}" policy answer a ${person} on the flop as they should`, async () => {
        const a = await player();
        const { tbId } = await server.control("POST", "table", {
            bv: 100,
            ms: 3,
            seed: 7,
            robotPolicy: policy,
            seats: [
                { si: 1, stack: 20000 },
                { si: 2, stack: 20000 },
            ],
        });
        const answers = () =>
            a.frames
                .filter((f) => ["CALL", "CHECK", "FOLD", "ALLIN"].includes(f.en) && f.data.si !== 0)
                .map((f) => `${f.data.si} ${f.en}`);
        a.emit("STAJ", { tbId });
        await a.data("GT");
        await a.data("UTS", { where: (f) => f.data.turnSeatIndex === 0 });
        a.emit("CALL", { bet: 200 });
        await a.data("DEALERPOT");
        await a.data("UTS", { where: (f) => f.data.turnSeatIndex === 0 });
        a.emit(person, { bet: 400 });
        await until(() => answers().length >= expect.length);
        assert.deepEqual(answers().slice(0, expect.length), expect);
        a.emit("LT", {});
        await a.data("LT", { where: (f) => f.data.uid === a.account._id });
        a.close();
    });
}

test("the dealer button moves to the next seat in play every hand, past an empty seat", async () => {
    const [a, b] = [await player(), await player()];
    // seats 0 and 1 people, seat 2 empty, seat 3 a robot that checks or folds
    const { tbId } = await server.control("POST", "table", {
        bv: 100,
        ms: 5,
        seats: [{ si: 3, stack: 20000, policy: "fold" }],
    });
    await server.control("POST", "clock", { tbId, running: false });
    for (const p of [a, b]) {
        p.emit("STAJ", { tbId });
        await p.data("GT");
    }
    await server.control("POST", "clock", { tbId, running: true });
    // the people fold to any bet and check otherwise, so every hand ends quickly
    const dealers = [];
    let seen = 0;
    while (dealers.length < 5) {
        await until(() => a.frames.length > seen);
        const f = a.frames[seen++];
        if (f.en === "DEALER") dealers.push(f.data.cd);
        const who = f.en === "UTS" && [a, b][f.data.turnSeatIndex];
        if (who) who.emit(f.data.call ? "FOLD" : "CHECK", {});
    }
    assert.deepEqual(dealers, [0, 1, 3, 0, 1]);
    for (const p of [a, b]) {
        p.emit("LT", {});
        await p.data("LT", { where: (f) => f.data.uid === p.account._id });
        p.close();
    }
});

test("seats and policies that cannot be are refused, and no table opens", async () => {
    // (the tables of the tests before may close meanwhile: no new one may appear)
    const ids = async () => (await server.control("GET", "tables")).tables.map((t) => t.id);
    const before = new Set(await ids());
    for (const [body, message] of [
        [{ robotPolicy: "bluff" }, /robotPolicy\W+must be one of random, call, allin, fold/],
        [{ seats: [{ si: 0, stack: 1000, policy: "wild" }] }, /policy\W+must be one of/],
        [{ seats: {} }, /seats\W+must be a list/],
        [{ seats: [7] }, /seats\W+must be a list/],
        [{ ms: 3, seats: [{ si: 3, stack: 1000 }] }, /si\W+must be a free seat index from 0 to 2/],
        [{ seats: [{ si: -1, stack: 1000 }] }, /si\W+must be a free seat index/],
        [
            {
                seats: [
                    { si: 2, stack: 1000 },
                    { si: 2, stack: 1000 },
                ],
            },
            /si\W+must be a free seat index/,
        ],
        [{ bv: 100, seats: [{ si: 1, stack: 199 }] }, /stack\W+must be a whole number from 200 to 9223372036854775807/],
        [{ seats: [{ si: 1, stack: 2.5 }] }, /stack\W+must be a whole number/],
        [{ seats: [{ si: 1 }] }, /stack\W+must be a whole number/],
    ]) {
        await assert.rejects(server.control("POST", "table", body), message, JSON.stringify(body));
    }
    assert.deepEqual((await ids()).filter((id) => !before.has(id)), []);
});
