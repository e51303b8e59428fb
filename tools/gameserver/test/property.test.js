"use strict";
// Robot-only tables of 3, 5 and 9 seats played in-process on a virtual clock: chips are
// conserved, every hand ends, and every event matches what the client reads.
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { createAccounts } = require("../src/accounts");
const { createScheduler } = require("../src/clock");
const { createGame } = require("../src/game");
const { check } = require("./schema");

const HANDS = Number(process.env.PROPERTY_HANDS || 10000);

test(`${HANDS} robot hands at 3, 5 and 9 seats`, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gameserver-property-"));
    const accounts = createAccounts({ dataDir: dir });
    const scheduler = createScheduler({ virtual: true });
    const settings = { sits: [3, 5, 9], rts: 0, stt: 15, pace: 0, robotJoinMs: 0, robotThinkMs: [0, 0] };
    const game = createGame({ log: () => {}, accounts, scheduler, settings });

    const problems = [];
    const perTable = new Map(); // table id -> {started, ended, put, paid}
    let hands = 0;
    let events = 0;
    game.control.hooks.event = (table, code, data) => {
        for (const p of check(code, data)) if (problems.length < 20) problems.push(`${table.ms} seats: ${p}`);
        // now and then the description a person joining now would get
        if (++events % 97 === 0) {
            const viewer = table.seats.find((s) => s);
            for (const p of check("GT", table.description(viewer)))
                if (problems.length < 20) problems.push(`GT: ${p}`);
        }
        const t = perTable.get(table.id);
        // what a viewer without a seat in the hand sees: no hole card, only the turned board
        const hand = table.hand;
        const due = new Set(hand ? hand.flipped.map((i) => hand.pile[i]) : []);
        if (code === "WD") for (const s of data.shown) for (const c of s.cards) due.add(c);
        for (const [c] of JSON.stringify(data).matchAll(/[lcfk]-\d+/g))
            if (!due.has(c) && problems.length < 20) problems.push(`${code} tells ${c} before it is due`);
        if (code === "SDC") {
            assert.equal(t.started, t.ended, "a hand started before the last one ended");
            t.started += 1;
        }
        if (code === "ADJUSTPOT") for (const r of data) t.returned += r.userbet;
        if (code === "WD") {
            t.ended += 1;
            t.won = data.pi.reduce((sum, e) => sum + e.win, 0);
        }
    };
    game.control.hooks.handEnded = (table, hand, changes) => {
        hands += 1;
        // what the seats lost is what the others won (the hand's amounts are BigInts)
        assert.equal(
            changes.reduce((sum, c) => sum + c.amount, 0n),
            0n,
            `hand ${hand.id} is not zero-sum`,
        );
        const put = hand.players.reduce((sum, p) => sum + p.total, 0n);
        // nobody wins more than the pots they were in: of each seat, at most what they put in
        for (const r of hand.results) {
            const p = hand.player(r.si);
            if (p.folded) assert.equal(r.won, 0n, `hand ${hand.id}: a folded seat won`);
            const cap = hand.players.reduce((sum, q) => sum + (q.total < p.total ? q.total : p.total), 0n);
            assert.ok(r.won <= cap, `hand ${hand.id}: seat ${r.si} won ${r.won} of at most ${cap}`);
        }
        const paid = BigInt(perTable.get(table.id).won);
        assert.equal(paid, put, `hand ${hand.id}: pots paid out differ from bets`);
        if (hands % 500 === 0) {
            const t = accounts.totals();
            assert.equal(t.chips, t.granted.chips, "chips were created or lost");
        }
    };

    const tables = [3, 5, 9].map((ms, i) =>
        game.control.createTable({ ms, bv: [10, 100, 1000][i], robotsOnly: true, seed: 1000 + i }),
    );
    for (const t of tables) perTable.set(t.id, { started: 0, ended: 0, returned: 0, won: 0 });
    scheduler.run(() => hands >= HANDS);

    assert.deepEqual(problems, []);
    assert.ok(hands >= HANDS);
    for (const t of tables) {
        const counts = perTable.get(t.id);
        assert.ok(counts.ended >= HANDS / 6, `the ${t.ms}-seat table played only ${counts.ended} hands`);
        assert.ok(counts.started - counts.ended <= 1);
    }
    const totals = accounts.totals();
    assert.equal(totals.chips, totals.granted.chips);
    accounts.close();
    fs.rmSync(dir, { recursive: true, force: true });
});
