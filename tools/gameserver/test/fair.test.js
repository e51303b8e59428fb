"use strict";
// Fair dealing: through bare Socket.IO clients at a table of a fixed deck, over whole hands,
// a showdown, an all-in before the flop, split pots, a rejoin and a player who sits down during
// a hand, no client ever receives a card before it is due (another seat's hole cards before
// they are shown, a board card before it is turned), and every showdown shows the right cards.
const test = require("node:test");
const assert = require("node:assert/strict");
const { startServer, connect } = require("./support");
const { check, SCHEMAS } = require("./schema");

let server;
let devices = 0;
test.before(async () => (server = await startServer()));
test.after(async () => server && server.stop());

async function player() {
    const c = await connect(server);
    await c.login(`fair-${process.pid}-${++devices}`);
    return c;
}

const turn = (c, si) => c.data("UTS", { where: (f) => f.data.turnSeatIndex === si });
const CODE = /"([lcfk]-(?:1[0-3]|[1-9]))"/g;
const hidden = (n) => Array(n).fill("");

// Walks through every frame the client received, in order, knowing the deck: each hand deals
// one card to each seat after the dealer, a second round, then the board. At every frame the
// client may know its own two cards, the board cards turned so far and, in the showdown, the
// cards of the seats still in; any other card code anywhere in a frame is a leak. Returns the
// number of showdowns it checked.
function audit(client, deck) {
    const me = client.account._id;
    let hand = null; // {order, holes: si -> cards, board, turned, folded, mine}
    let showdowns = 0;
    const deal = (order) => {
        const holes = new Map(order.map((si, k) => [si, [deck[k], deck[order.length + k]]]));
        const board = deck.slice(2 * order.length, 2 * order.length + 5);
        return { order, holes, board, turned: 0, folded: new Set(), mine: null };
    };
    const seen = (turned) => hand.board.slice(0, turned).concat(hidden(5 - turned));
    for (const [i, f] of client.frames.entries()) {
        if (f.status !== "success") continue;
        const where = `frame ${i} ${f.en} ${JSON.stringify(f.data)}`;
        if (SCHEMAS[f.en]) assert.deepEqual(check(f.en, f.data), [], where);
        const d = f.data;
        const allowed = new Set();
        if (f.en === "GT") {
            const mine = d.pi.find((e) => e.ui._id === me);
            const playing = d.pi.filter((e) => e.cards.length === 2).map((e) => e.si);
            hand = null;
            if (playing.length > 0) {
                const after = playing.filter((si) => si > d.cd);
                hand = deal(after.concat(playing.filter((si) => si <= d.cd)));
                hand.turned = d.dealerflip.length;
                hand.mine = mine.cards.length === 2 ? mine.si : null;
                for (const e of d.pi) if (e.s === "f") hand.folded.add(e.si);
                for (const e of d.pi) {
                    const own = e.si === hand.mine ? hand.holes.get(e.si) : hidden(2);
                    assert.deepEqual(e.cards, e.cards.length === 0 ? [] : own, where);
                }
                assert.deepEqual(d.pile, seen(hand.turned), where);
            } else {
                assert.deepEqual(d.pile, [], where);
            }
        } else if (f.en === "SDC") {
            hand = deal(d.s.map((e) => e.si));
            hand.mine = client.si(d.s);
            for (const e of d.s) {
                assert.deepEqual(e.cards, e.si === hand.mine ? hand.holes.get(e.si) : hidden(2), where);
            }
            assert.deepEqual(d.pile, hidden(5), where);
        } else if (f.en === "FOLD" && hand) {
            hand.folded.add(d.si);
        } else if (f.en === "DEALERPOT") {
            const before = hand.turned;
            hand.turned += d.dealerflip.length;
            assert.deepEqual(
                d.dealerflip,
                Array.from({ length: hand.turned - before }, (_, k) => before + k),
                where,
            );
            assert.deepEqual(d.pile, seen(hand.turned), where);
        } else if (f.en === "WD") {
            const live = hand.order.filter((si) => !hand.folded.has(si));
            const showing = live.length > 1 ? d.pi.map((e) => e.si).filter((si) => live.includes(si)) : [];
            assert.deepEqual(
                d.shown,
                showing.map((si) => ({ si, cards: hand.holes.get(si) })),
                `${where}: the seats still in show, and only they`,
            );
            for (const si of showing) for (const c of hand.holes.get(si)) allowed.add(c);
            for (const e of d.pi) {
                if (!showing.includes(e.si)) assert.deepEqual([e.status, e.player_hand], ["", []], where);
            }
            showdowns += 1;
        }
        if (hand) {
            if (hand.mine !== null) for (const c of hand.holes.get(hand.mine)) allowed.add(c);
            for (const c of hand.board.slice(0, hand.turned)) allowed.add(c);
        }
        const text = JSON.stringify(d);
        for (const [, code] of text.matchAll(CODE)) {
            assert.ok(allowed.has(code), `${where}: ${code} is not due`);
        }
        if (f.en === "WD") hand = null;
    }
    return showdowns;
}

// The client's own seat index, from the last table description it got.
function seatOf(client) {
    return () => {
        const gt = client.frames.findLast((f) => f.en === "GT" && f.status === "success");
        const mine = gt && gt.data.pi.find((e) => e.ui._id === client.account._id);
        return mine ? mine.si : null;
    };
}

async function seat(c, tbId) {
    c.emit("STAJ", { tbId });
    c.gt = await c.data("GT");
    const own = seatOf(c);
    c.si = (entries) => (entries.some((e) => e.si === own()) ? own() : null);
}

test("no client gets a card before it is due, over hands, an all-in, split pots and a rejoin", async () => {
    const [a, b, c, d] = [await player(), await player(), await player(), await player()];
    // three seats dealt from the dealer's left; the board is a straight that every seat plays
    const deck = ["f-2", "k-2", "c-2", "l-3", "k-3", "f-3", "l-5", "c-6", "f-7", "k-8", "l-9"];
    const { tbId } = await server.control("POST", "table", { bv: 1, ms: 5, deck });
    await server.control("POST", "clock", { tbId, running: false });
    for (const p of [a, b, c]) await seat(p, tbId);
    await server.control("POST", "clock", { tbId, running: true });

    // Hand 1 (dealer seat 0): B folds, A and C check it down and split the pot at the showdown.
    await turn(a, 0);
    a.emit("CALL", { bet: 2 });
    await turn(b, 1);
    b.emit("FOLD", {});
    await turn(c, 2);
    c.emit("CHECK", {});
    for (let street = 0; street < 3; ++street) {
        await turn(c, 2);
        c.emit("CHECK", {});
        await turn(a, 0);
        a.emit("CHECK", {});
    }
    for (const p of [a, b, c]) {
        assert.deepEqual((await p.data("WD")).shown, [
            { si: 2, cards: ["k-2", "k-3"] },
            { si: 0, cards: ["c-2", "f-3"] },
        ]);
    }

    // Hand 2 (dealer seat 1): all-in before the flop; the whole board turns at once.
    await turn(b, 1);
    b.emit("ALLIN", {});
    await turn(c, 2);
    c.emit("FOLD", {});
    await turn(a, 0);
    a.emit("ALLIN", {});
    for (const dealerflip of [[0, 1, 2], [3], [4], []])
        assert.deepEqual((await c.data("DEALERPOT")).dealerflip, dealerflip);
    for (const p of [a, b, c]) {
        assert.deepEqual((await p.data("WD")).shown, [
            { si: 0, cards: ["k-2", "k-3"] },
            { si: 1, cards: ["c-2", "f-3"] },
        ]);
    }

    // Hand 3 (dealer seat 2): B loses its connection after the flop and rejoins; D sits down.
    await turn(c, 2);
    c.emit("CALL", { bet: 2 });
    await turn(a, 0);
    a.emit("CALL", { bet: 1 });
    await turn(b, 1);
    b.emit("CHECK", {});
    await turn(a, 0);
    await server.control("POST", "clock", { tbId, running: false });
    await server.control("POST", "drop", { uid: b.account._id });
    await b.closed();
    const again = await connect(server);
    await again.login(b.device);
    again.emit("RJT", { _id: b.account._id });
    const rejoined = await again.data("GT");
    assert.deepEqual(
        rejoined.pi.map((e) => [e.si, e.cards]),
        [
            [0, ["", ""]],
            [1, ["k-2", "k-3"]],
            [2, ["", ""]],
        ],
    );
    assert.deepEqual(rejoined.pile, ["l-5", "c-6", "f-7", "", ""]);
    const own = seatOf(again);
    again.si = (entries) => (entries.some((e) => e.si === own()) ? own() : null);
    await seat(d, tbId);
    assert.deepEqual(
        d.gt.pi.map((e) => [e.si, e.cards]),
        [
            [0, ["", ""]],
            [1, ["", ""]],
            [2, ["", ""]],
            [3, []],
        ],
    );
    await server.control("POST", "clock", { tbId, running: true });
    for (let street = 0; street < 3; ++street) {
        a.emit("CHECK", {});
        await turn(again, 1);
        again.emit("CHECK", {});
        await turn(c, 2);
        c.emit("CHECK", {});
        if (street < 2) await turn(a, 0);
    }
    const shown = [
        { si: 0, cards: ["f-2", "l-3"] },
        { si: 1, cards: ["k-2", "k-3"] },
        { si: 2, cards: ["c-2", "f-3"] },
    ];
    for (const p of [a, again, c, d]) assert.deepEqual((await p.data("WD")).shown, shown);

    // every frame every client got, the old connection's too
    assert.deepEqual(
        [a, b, again, c, d].map((p) => audit(p, deck)),
        [3, 2, 1, 3, 1],
    );
    for (const p of [a, again, c, d]) p.close();
});
