"use strict";
// Money at the tables, with the ledger and the balances after: what hands still in play hold of
// a player who left them, amounts near and beyond 2^53 through a hand and the requests, and the
// largest balance (2^63 - 1) in credits, at a table and in the totals.
const test = require("node:test");
const assert = require("node:assert/strict");
const { startServer, connect, until } = require("./support");
const { parse } = require("../src/exact");

const MAX = 9223372036854775807n;
let server;
let devices = 0;
test.before(async () => (server = await startServer({ "robot-think-ms": 0 })));
test.after(async () => server && server.stop());

// Control answers read with the exact reader (a JavaScript number cannot hold every amount).
async function exactly(srv, route) {
    const res = await fetch(`${srv.url}/control/${route}`);
    return parse(await res.text());
}

async function player(srv = server, chips) {
    const c = await connect(srv);
    await c.login(`money-${process.pid}-${++devices}`);
    if (chips !== undefined) {
        await srv.control("POST", "balance", `{"uid":"${c.account._id}","chips":${chips}}`);
        await c.data("UC");
    }
    return c;
}

const hands = async (srv, uid) =>
    (await exactly(srv, `ledger?uid=${uid}`)).rows
        .filter((r) => r.reason === "hand")
        .map((r) => [r.ref, r.amount, r.balance]);

test("two hands left in progress hold what each may take; a third table plays with the rest", async () => {
    const a = await player(server, 10000);
    const uid = a.account._id;
    const held = [];
    // Two tables of two robots that call: A (the dealer, first to act) raises to 4000 and leaves
    // while each table's clock stands, so both hands are still in play.
    for (const available of [6000, 2000]) {
        const { tbId } = await server.control("POST", "table", {
            bv: 100,
            ms: 3,
            seats: [
                { si: 1, stack: 20000, policy: "call" },
                { si: 2, stack: 20000, policy: "call" },
            ],
        });
        await server.control("POST", "clock", { tbId, running: false });
        a.emit("STAJ", { tbId });
        assert.equal((await a.data("GT")).pi[0].ui.chips, available + 4000);
        await server.control("POST", "clock", { tbId, running: true });
        await a.data("UTS", { where: (f) => f.data.turnSeatIndex === 0 });
        await server.control("POST", "clock", { tbId, running: false });
        a.emit("CALL", { bet: 4000 });
        assert.deepEqual(await a.data("CALL"), { c: 4000, chips: available, si: 0 });
        a.emit("LT", {});
        await a.data("LT");
        assert.deepEqual(await a.data("UC"), { chips: available, diamonds: 100 });
        held.push(tbId);
    }
    // what the hands hold cannot be taken away meanwhile
    await assert.rejects(
        server.control("POST", "balance", { uid, chips: 7999 }),
        /400 .*8000 chips promised to hands in play/,
    );

    // The third table: A sits down with the 2000 left, goes all-in and loses to a robot.
    const deck = ["l-1", "l-13", "c-1", "c-13", "f-3", "k-8", "l-9", "c-4", "f-6"]; // robot aces
    const { tbId: third } = await server.control("POST", "table", {
        bv: 100,
        ms: 3,
        deck,
        seats: [{ si: 1, stack: 5000, policy: "allin" }],
    });
    const robot = (await server.control("GET", `table?tbId=${third}`)).seats[1].uid;
    a.emit("STAJ", { tbId: third });
    assert.equal((await a.data("GT")).pi[0].ui.chips, 2000);
    await a.data("UTS", { where: (f) => f.data.turnSeatIndex === 0 });
    a.emit("ALLIN", {});
    const wd = await a.data("WD");
    assert.deepEqual(
        wd.pi.map((e) => [e.si, e.w, e.win]),
        [
            [1, "true", 4000],
            [0, "false", 0],
        ],
    );
    assert.deepEqual(await a.data("UC"), { chips: 0, diamonds: 100 });
    assert.deepEqual(await hands(server, robot), [[`${third}-1`, 2000, 7000]]);

    // The two hands left go on and end: each takes what it held, and nothing more.
    for (const tbId of held) await server.control("POST", "clock", { tbId, running: true });
    await until(async () => (await hands(server, uid)).length === 3);
    const rows = await hands(server, uid);
    assert.deepEqual(rows[0], [`${third}-1`, -2000, 8000]);
    assert.deepEqual(
        rows.slice(1).map(([ref, amount]) => [ref, amount]).sort(),
        held.map((tbId) => [`${tbId}-1`, -4000]).sort(),
    );
    assert.deepEqual(
        rows.slice(1).map((r) => r[2]),
        [4000, 0],
    );
    assert.equal((await server.control("GET", `accounts?uid=${uid}`)).chips, 0);
    // every announced winner was paid: each hand's rows add up to nothing, so no chip was lost
    const totals = await exactly(server, "accounts");
    assert.equal(totals.chips, totals.granted.chips);
    // and A was never told of more than it had: 10000, 6000 and 2000 while leaving, then nothing
    const told = () => a.frames.filter((f) => f.en === "UC").map((f) => f.data.chips);
    await until(() => told().length >= 5);
    assert.deepEqual(told().slice(0, 3), [10000, 6000, 2000]);
    assert.deepEqual([...new Set(told().slice(3))], [0]);
    a.close();
});

test("a heads-up hand between two stacks beyond 2^53 keeps every chip, in the requests too", async () => {
    const a = await player(server, "9007199254740993");
    const b = await player(server, "9007199254740995");
    // dealt B, A, B, A: A aces, B kings
    const deck = ["l-13", "l-1", "c-13", "c-1", "f-3", "k-8", "l-9", "c-4", "f-6"];
    const { tbId } = await server.control("POST", "table", { bv: 1, ms: 3, deck });
    await server.control("POST", "clock", { tbId, running: false });
    for (const p of [a, b]) {
        p.emit("STAJ", { tbId });
        await p.data("GT");
    }
    const gt = b.texts.find((t) => t.includes('"en":"GT"'));
    assert.match(gt, /"en":"GT".*"chips":9007199254740993,.*"chips":9007199254740995,/);
    await server.control("POST", "clock", { tbId, running: true });
    await a.data("UTS", { where: (f) => f.data.turnSeatIndex === 0 });
    a.emit("ALLIN", {});
    await b.data("UTS", { where: (f) => f.data.turnSeatIndex === 1 });
    // B raises with its whole stack, the bet written as an integer no JavaScript number holds
    b.socket.io.engine.send('2["req",{"en":"CALL","data":{"bet":9007199254740993}}]');
    await b.data("WD");
    const seen = b.texts.join("\n");
    assert.match(seen, /"en":"ALLIN","message":"","data":\{"c":9007199254740992,"chips":0,"si":0\}/);
    assert.match(seen, /"en":"CALL","message":"","data":\{"c":9007199254740993,"chips":0,"si":1\}/);
    assert.match(seen, /"en":"ADJUSTPOT","message":"","data":\[\{"si":1,"userbet":2,"pot":18014398509481986\}/);
    assert.match(seen, /"en":"WD".*\{"si":0,"w":"true","win":18014398509481986,/);
    const ref = `${tbId}-1`;
    assert.deepEqual(await hands(server, a.account._id), [[ref, 9007199254740993n, 18014398509481986n]]);
    assert.deepEqual(await hands(server, b.account._id), [[ref, -9007199254740993n, 2]]);
    const totals = await exactly(server, "accounts");
    assert.equal(totals.chips, totals.granted.chips);
    for (const p of [a, b]) {
        p.emit("LT", {});
        await p.data("LT", { where: (f) => f.data.uid === p.account._id });
        p.close();
    }
});

test("no credit takes a balance past 2^63 - 1, and totals beyond it are reported as text", async () => {
    const srv = await startServer({ "share-bonus": 1000 });
    try {
        const a = await player(srv, MAX - 999n);
        a.emit("CFSB", {});
        assert.deepEqual(await a.next("CFSB"), {
            status: "error",
            en: "CFSB",
            message: "The chips balance cannot pass 9223372036854775807.",
            data: {},
        });
        const row = await exactly(srv, `accounts?uid=${a.account._id}`);
        assert.deepEqual([row.chips, row.share_day], [MAX - 999n, ""]); // nothing changed
        const reasons = (await exactly(srv, `ledger?uid=${a.account._id}`)).rows.map((r) => r.reason);
        assert.deepEqual(reasons, ["grant", "grant", "grant"]); // the new account's two, the balance set

        // a table where A's win could pass the largest balance will not seat A
        const b = await player(srv);
        b.emit("STAJ", { game_type: "free", bv: 100, _ip: 1, ms: 3, table_mode: "Online" });
        const { _id: tbId } = await b.data("GT");
        a.emit("STAJ", { tbId });
        assert.equal(
            (await a.next("STAJ")).message,
            "You cannot join this table: a win there could take your balance past 9223372036854775807.",
        );
        b.emit("LT", {});
        await b.data("LT");

        await srv.control("POST", "balance", `{"uid":"${b.account._id}","chips":${MAX}}`);
        const totals = await (await fetch(`${srv.url}/control/accounts`)).text();
        const sum = (MAX - 999n + MAX).toString();
        const granted = `{"chips":"${sum}","diamonds":200}`;
        assert.equal(totals, `{"accounts":2,"chips":"${sum}","diamonds":200,"granted":${granted}}`);
        for (const p of [a, b]) p.close();
    } finally {
        await srv.stop();
    }
});
