"use strict";
// Hands played through bare Socket.IO clients on fixed decks, and the table around them:
// joining, private tables, validation, timeouts, reconnecting, leaving, chat and a killed server.
const test = require("node:test");
const assert = require("node:assert/strict");
const { startServer, connect } = require("./support");
const { check, SCHEMAS } = require("./schema");

let server;
let devices = 0;
test.before(async () => (server = await startServer()));
test.after(async () => server && server.stop());

// Every table event a client received matches the keys and types the client reads.
function assertWellFormed(...clients) {
    for (const c of clients) {
        for (const f of c.frames) {
            if (f.status !== "error" && SCHEMAS[f.en])
                assert.deepEqual(check(f.en, f.data), [], `${f.en} ${JSON.stringify(f.data)}`);
        }
    }
}

async function player(srv = server, balances = {}) {
    const c = await connect(srv);
    await c.login(`device-${process.pid}-${++devices}`);
    if (Object.keys(balances).length) {
        await srv.control("POST", "balance", { uid: c.account._id, ...balances });
        const { chips, diamonds } = c.account;
        assert.deepEqual(await c.data("UC"), { chips, diamonds, ...balances });
    }
    return c;
}

// Seats the players in order (seat 0, 1, ...) at a new table while its clock stands, so the
// first hand starts with all of them; the first hand's dealer is seat 0.
async function table(setup, players, srv = server) {
    const { tbId } = await srv.control("POST", "table", setup);
    await srv.control("POST", "clock", { tbId, running: false });
    for (const p of players) {
        p.emit("STAJ", { tbId });
        p.gt = await p.data("GT");
    }
    await srv.control("POST", "clock", { tbId, running: true });
    return tbId;
}

async function turn(c, si) {
    return c.data("UTS", { where: (f) => f.data.turnSeatIndex === si });
}

const ranked = (pi) => Object.fromEntries(pi.map((e) => [e.si, e]));

// The board of a fixed deck dealt to `seats` seats, with its first `turned` cards turned.
const pile = (deck, seats, turned) =>
    deck.slice(2 * seats, 2 * seats + turned).concat(Array(5 - turned).fill(""));

test("a heads-up hand to the showdown", async () => {
    const a = await player();
    const b = await player();
    // dealt B, A, B, A, then the board: A holds aces, B kings
    const deck = ["l-13", "l-1", "c-13", "c-1", "f-3", "k-8", "l-9", "c-4", "f-6"];
    const tbId = await table({ bv: 100, ms: 3, deck }, [a, b]);
    assert.equal(a.gt._id, tbId);
    assert.equal(a.gt.pi.length, 1);
    assert.equal(b.gt.pi.length, 2);
    assert.deepEqual(await a.data("JT"), {
        _id: b.account._id,
        un: b.account.un,
        si: 1,
        chips: 50000,
        diamonds: 100,
        pp: "1",
        s: "",
    });

    assert.deepEqual(await a.data("RTS"), { min_blind: 100, max_blind: 200, RTS: 0, bv: 100 });
    assert.deepEqual(await a.data("DEALER"), { cd: 0 });
    assert.deepEqual(await a.data("BLIND"), [
        { si: 0, chips: 49900, blind: 100 },
        { si: 1, chips: 49800, blind: 200 },
    ]);
    // each seat gets its own cards, and no board card before it is turned
    assert.deepEqual(await b.data("SDC"), {
        s: [
            { si: 1, cards: ["l-13", "c-13"] },
            { si: 0, cards: ["", ""] },
        ],
        pile: pile(deck, 2, 0),
    });
    assert.deepEqual(await a.data("SDC"), {
        s: [
            { si: 1, cards: ["", ""] },
            { si: 0, cards: ["l-1", "c-1"] },
        ],
        pile: pile(deck, 2, 0),
    });

    assert.deepEqual(await turn(a, 0), {
        turnSeatIndex: 0,
        initbet: 100,
        pot: 300,
        call: true,
        allin: false,
    });
    a.emit("CALL", { bet: 100 });
    assert.deepEqual(await b.data("CALL"), { c: 100, chips: 49800, si: 0 });
    assert.deepEqual(await turn(b, 1), {
        turnSeatIndex: 1,
        initbet: 200,
        pot: 400,
        call: false,
        allin: false,
    });
    b.emit("CHECK", {});
    assert.deepEqual(await a.data("CHECK"), { si: 1 });
    assert.deepEqual(await a.data("DEALERPOT"), { pot: 400, dealerflip: [0, 1, 2], pile: pile(deck, 2, 3) });
    for (const [flip, turned] of [
        [[3], 4],
        [[4], 5],
    ]) {
        await turn(b, 1); // after the flop the seat after the dealer speaks first
        b.emit("CHECK", {});
        await turn(a, 0);
        a.emit("CHECK", {});
        const collected = { pot: 400, dealerflip: flip, pile: pile(deck, 2, turned) };
        assert.deepEqual(await a.data("DEALERPOT"), collected);
    }
    await turn(b, 1);
    b.emit("CALL", { bet: 200 });
    assert.deepEqual(await turn(a, 0), {
        turnSeatIndex: 0,
        initbet: 200,
        pot: 600,
        call: true,
        allin: false,
    });
    a.emit("CALL", { bet: 200 });
    assert.deepEqual(await a.data("DEALERPOT"), { pot: 800, dealerflip: [], pile: deck.slice(4) });

    const wd = await b.data("WD");
    assert.deepEqual(
        wd.pi.map((e) => e.si),
        [1, 0],
    );
    const r = ranked(wd.pi);
    assert.equal(r[0].w, "true");
    assert.equal(r[0].win, 800);
    assert.equal(r[0].status, "Pair");
    assert.deepEqual(r[0].player_hand.sort(), ["c-1", "l-1"]);
    assert.deepEqual(r[0].table_hand.sort(), ["f-6", "k-8", "l-9"]);
    assert.equal(r[1].w, "false");
    assert.equal(r[1].win, 0);
    assert.deepEqual(wd.shown, [
        { si: 1, cards: ["l-13", "c-13"] },
        { si: 0, cards: ["l-1", "c-1"] },
    ]);

    assert.deepEqual(await a.data("UC"), { chips: 50400, diamonds: 100 });
    assert.deepEqual(await b.data("UC"), { chips: 49600, diamonds: 100 });
    const stored = await server.control("GET", `accounts?uid=${a.account._id}`);
    assert.equal(stored.chips, 50400);
    assertWellFormed(a, b);
    a.close();
    b.close();
});

test("three all-in stacks and a covering call: a main pot and two side pots", async () => {
    const a = await player(server, { chips: 1000 });
    const b = await player(server, { chips: 3000 });
    const c = await player(server, { chips: 6000 });
    const d = await player(server, { chips: 10000 });
    // dealt B, C, D, A twice: A aces, B kings, C queens, D seven-deuce
    const deck = [
        "l-13",
        "f-12",
        "k-7",
        "l-1",
        "c-13",
        "k-12",
        "k-2",
        "c-1",
        "f-3",
        "k-8",
        "l-9",
        "c-4",
        "f-6",
    ];
    await table({ bv: 100, ms: 5, deck }, [a, b, c, d]);
    await turn(d, 3); // after the big blind (seat 2)
    d.emit("CALL", { bet: 200 });
    await turn(a, 0);
    a.emit("ALLIN", { bet: 1 }); // the amount carried does not matter: the whole stack plays
    assert.deepEqual(await d.data("ALLIN"), { c: 1000, chips: 0, si: 0 });
    await turn(b, 1);
    b.emit("ALLIN", { bet: 3000 });
    assert.deepEqual(await d.data("ALLIN"), { c: 2900, chips: 0, si: 1 });
    await turn(c, 2);
    c.emit("ALLIN", {});
    assert.deepEqual(await d.data("ALLIN"), { c: 5800, chips: 0, si: 2 });
    assert.deepEqual(await turn(d, 3), {
        turnSeatIndex: 3,
        initbet: 5800,
        pot: 10200,
        call: true,
        allin: false,
    });
    d.emit("CALL", { bet: 5800 });

    // nobody can bet any more: the board runs out
    for (const [dealerflip, turned] of [
        [[0, 1, 2], 3],
        [[3], 4],
        [[4], 5],
        [[], 5],
    ])
        assert.deepEqual(await d.data("DEALERPOT"), { pot: 16000, dealerflip, pile: pile(deck, 4, turned) });
    const r = ranked((await a.data("WD")).pi);
    assert.deepEqual([r[0].win, r[1].win, r[2].win, r[3].win], [4000, 6000, 6000, 0]);
    assert.deepEqual([r[0].w, r[1].w, r[2].w, r[3].w], ["true", "true", "true", "false"]);
    const state = await server.control("GET", `table?tbId=${a.gt._id}`);
    assert.deepEqual(state.lastHand.pots, [
        { amount: 4000, eligible: [0, 1, 2, 3] },
        { amount: 6000, eligible: [1, 2, 3] },
        { amount: 6000, eligible: [2, 3] },
    ]);
    assert.deepEqual(await a.data("UC"), { chips: 4000, diamonds: 100 });
    assert.deepEqual(await d.data("UC"), { chips: 4000, diamonds: 100 });
    assertWellFormed(a, b, c, d);
    for (const p of [a, b, c, d]) p.close();
});

test("a tied pot is split with the odd chip to the first winner after the dealer", async () => {
    const a = await player();
    const b = await player();
    const c = await player();
    // dealt B, C, A twice; the board is a straight that A and C both play
    const deck = ["f-2", "k-2", "c-2", "l-3", "k-3", "f-3", "l-5", "c-6", "f-7", "k-8", "l-9"];
    const tbId = await table({ bv: 1, ms: 3, deck }, [a, b, c]);
    await turn(a, 0);
    a.emit("CALL", { bet: 2 });
    await turn(b, 1);
    b.emit("FOLD", {});
    assert.deepEqual(await a.data("FOLD"), { si: 1 });
    await turn(c, 2);
    c.emit("CHECK", {});
    assert.deepEqual(await a.data("DEALERPOT"), { pot: 5, dealerflip: [0, 1, 2], pile: pile(deck, 3, 3) });
    for (let i = 0; i < 3; ++i) {
        await turn(c, 2);
        c.emit("CHECK", {});
        await turn(a, 0);
        a.emit("CHECK", {});
    }
    const wd = await b.data("WD");
    assert.deepEqual(
        wd.pi.map((e) => e.si),
        [1, 2, 0],
    );
    const r = ranked(wd.pi);
    assert.deepEqual([r[0].win, r[1].win, r[2].win], [2, 0, 3]);
    assert.deepEqual([r[0].status, r[2].status], ["Straight", "Straight"]);
    assert.deepEqual(r[2].player_hand, []);
    assert.deepEqual(r[2].table_hand.sort(), ["c-6", "f-7", "k-8", "l-5", "l-9"]);
    assert.deepEqual(await a.data("UC"), { chips: 50000, diamonds: 100 });
    assert.deepEqual(await b.data("UC"), { chips: 49999, diamonds: 100 });
    assert.deepEqual(await c.data("UC"), { chips: 50001, diamonds: 100 });
    // one ledger row for each seat whose balance changed: A put in 2 and won 2 back
    for (const [p, rows] of [
        [a, []],
        [b, [{ currency: "chips", amount: -1, balance: 49999, reason: "hand", ref: `${tbId}-1` }]],
        [c, [{ currency: "chips", amount: 1, balance: 50001, reason: "hand", ref: `${tbId}-1` }]],
    ]) {
        const ledger = await server.control("GET", `ledger?uid=${p.account._id}`);
        const hands = ledger.rows.filter((r) => r.reason === "hand").map(({ at, ...r }) => r);
        assert.deepEqual(hands, rows, p.account._id);
    }
    assertWellFormed(a, b, c);
    for (const p of [a, b, c]) p.close();
});

test("bad requests get an error frame and the hand goes on", async () => {
    const a = await player();
    const b = await player(server, { chips: 1000 });
    const outsider = await player();
    const anonymous = await connect(server);
    const deck = ["l-13", "l-1", "c-13", "c-1", "f-3", "k-8", "l-9", "c-4", "f-6"];
    await table({ bv: 100, ms: 3, deck }, [a, b]);
    await turn(a, 0);
    const cases = [
        [b, "CHECK", {}, "It is not your turn."],
        [b, "FOLD", {}, "It is not your turn."],
        [a, "CHECK", {}, "You cannot check: 100 to call."],
        [a, "CALL", { bet: 99 }, "The bet of 99 is below the call of 100."],
        [a, "CALL", { bet: 50001 }, "The bet of 50001 is above your balance of 49900."],
        [a, "CALL", { bet: "100" }, "The bet must be a whole number of chips."],
        [a, "CALL", { bet: 100.5 }, "The bet must be a whole number of chips."],
        [a, "CALL", {}, "The bet must be a whole number of chips."],
        [a, "COR", { text: 5 }, "The message must be text."],
        [a, "CALL", [100], "The request data must be an object."],
        [outsider, "CALL", { bet: 100 }, "You are not at a table."],
        [outsider, "RML", {}, "You are not at a table."],
        [outsider, "RJT", { _id: outsider.account._id }, "You are not at a table."],
        [outsider, "RJT", { _id: a.account._id }, "That is not your account."],
        [outsider, "STAJ", { tbId: "nope" }, "That table is no longer open."],
        [
            outsider,
            "STAJ",
            { game_type: "gold", bv: 100, _ip: 0, ms: 3, table_mode: "Online" },
            '"game_type" must be "free" or "premium".',
        ],
        [
            outsider,
            "STAJ",
            { game_type: "free", bv: "100", _ip: 0, ms: 3, table_mode: "Online" },
            '"bv" must be a whole number.',
        ],
        [
            outsider,
            "STAJ",
            { game_type: "free", bv: 100, _ip: 0, ms: 4, table_mode: "Online" },
            "Tables have 3, 5, 9 seats.",
        ],
        [
            outsider,
            "STAJ",
            { game_type: "free", bv: 100, _ip: 2, ms: 3, table_mode: "Online" },
            '"_ip" must be 0 or 1.',
        ],
        [
            outsider,
            "STAJ",
            { game_type: "free", bv: 100, _ip: 0, ms: 3, table_mode: "Casino" },
            '"table_mode" must be "Online" or "CNP".',
        ],
        [
            outsider,
            "STAJ",
            { game_type: "free", bv: 25001, _ip: 0, ms: 3, table_mode: "Online" },
            "You need at least 50002 chips to join this table.",
        ],
        [
            outsider,
            "STAJ",
            { game_type: "premium", bv: 100, _ip: 0, ms: 3, table_mode: "Online" },
            "You need at least 200 diamonds to join this table.",
        ],
        [
            anonymous,
            "STAJ",
            { game_type: "free", bv: 100, _ip: 0, ms: 3, table_mode: "Online" },
            "Please log in first.",
        ],
        [anonymous, "CALL", { bet: 100 }, "Please log in first."],
    ];
    for (const [who, en, data, message] of cases) {
        const reply = await who.request(en, data);
        assert.deepEqual(reply, { status: "error", en, message, data: {} }, `${en} ${JSON.stringify(data)}`);
    }
    // the hand goes on: A raises, B goes all-in for less than the raise with whatever amount
    a.emit("CALL", { bet: 1900 });
    assert.deepEqual(await b.data("CALL"), { c: 1900, chips: 48000, si: 0 });
    assert.deepEqual(await turn(b, 1), {
        turnSeatIndex: 1,
        initbet: 1800,
        pot: 2200,
        call: true,
        allin: true,
    });
    b.emit("ALLIN", { bet: 999999 });
    assert.deepEqual(await a.data("ALLIN"), { c: 800, chips: 0, si: 1 });
    assert.deepEqual(await a.data("DEALERPOT"), { pot: 3000, dealerflip: [0, 1, 2], pile: pile(deck, 2, 3) });
    assert.deepEqual(await a.data("ADJUSTPOT"), [{ si: 0, userbet: 1000, pot: 2000 }]);
    assert.equal(ranked((await a.data("WD")).pi)[0].win, 2000);
    assert.deepEqual(await a.data("UC"), { chips: 51000, diamonds: 100 });
    // B cannot pay the big blind any more and leaves the table
    assert.deepEqual(await a.data("LT"), { uid: b.account._id });
    assertWellFormed(a, b);
    for (const p of [a, b, outsider, anonymous]) p.close();
});

test("after a login on a new connection the older one is refused and acts for nobody", async () => {
    const a = await player();
    const b = await player();
    const deck = ["l-13", "l-1", "c-13", "c-1", "f-3", "k-8", "l-9", "c-4", "f-6"];
    const tbId = await table({ bv: 100, ms: 3, deck }, [a, b]);
    await turn(a, 0);
    const now = await connect(server);
    await now.login(a.device);
    const refused = "Your account has logged in on another connection.";
    const cases = [
        ["CALL", { bet: 100 }],
        ["ALLIN", {}],
        ["CHECK", {}],
        ["FOLD", {}],
        ["COR", { text: "not me" }],
        ["RML", {}],
        ["RJT", { _id: a.account._id }],
        ["STAJ", { tbId }],
        ["LT", {}],
        ["CFSB", {}],
    ];
    for (const [en, data] of cases) {
        assert.deepEqual(await a.request(en, data), { status: "error", en, message: refused, data: {} }, en);
    }
    // nothing happened for anybody: the seat is still A's and still to act, on the new connection
    const state = await server.control("GET", `table?tbId=${tbId}`);
    assert.deepEqual([state.seats[0].uid, state.hand.turn, state.chat], [a.account._id, 0, []]);
    assert.equal((await server.control("GET", `accounts?uid=${a.account._id}`)).share_day, "");
    now.emit("CALL", { bet: 100 });
    assert.deepEqual(await b.data("CALL"), { c: 100, chips: 49800, si: 0 });
    assert.deepEqual(
        b.frames.filter((f) => ["COR", "LT", "FOLD", "ALLIN", "CHECK"].includes(f.en)),
        [],
    );
    // the older connection hears nothing of the table any more; logging in again takes it back
    assert.equal(a.frames.filter((f) => f.en === "CALL" && f.status === "success").length, 0);
    assert.equal((await a.login(a.device))._id, a.account._id);
    assert.equal((await now.request("RML", {})).message, refused);
    for (const p of [a, b, now]) p.close();
});

test("private tables are never shared; an invitation joins one", async () => {
    const stake = { game_type: "premium", bv: 5, ms: 5, table_mode: "Online" };
    const a = await player();
    const b = await player();
    const c = await player();
    a.emit("STAJ", { ...stake, _ip: 1 });
    const ta = await a.data("GT");
    b.emit("STAJ", { ...stake, _ip: 1 });
    const tb = await b.data("GT");
    c.emit("STAJ", { ...stake, _ip: 0 });
    const tc = await c.data("GT");
    assert.equal(new Set([ta._id, tb._id, tc._id]).size, 3);
    for (const gt of [ta, tb, tc]) {
        assert.equal(gt.pi.length, 1);
        assert.equal(gt.tm, "premium");
        assert.equal(gt.tst, "");
        assert.equal(gt.cd, -1);
    }
    // B leaves its own table and follows A's invitation
    assert.deepEqual(await b.request("LT", {}), {
        status: "success",
        en: "LT",
        message: "",
        data: { uid: b.account._id },
    });
    b.emit("STAJ", { tbId: ta._id });
    const joined = await b.data("GT");
    assert.equal(joined._id, ta._id);
    assert.equal((await a.data("JT"))._id, b.account._id);
    assertWellFormed(a, b, c);
    for (const p of [a, b, c]) p.close();
});

test("the table chat: a message reaches every seat and the list keeps it", async () => {
    const a = await player();
    const b = await player();
    const tbId = await table({ bv: 100, ms: 3 }, [a, b]);
    await server.control("POST", "clock", { tbId, running: false });
    assert.deepEqual((await a.request("RML", {})).data, { MessageList: [] });
    a.emit("COR", { text: "Nice hand" });
    for (const p of [a, b]) assert.deepEqual(await p.data("COR"), { si: 0, text: "Nice hand" });
    assert.deepEqual((await b.request("RML", {})).data, { MessageList: [`${a.account.un}: Nice hand`] });
    await server.control("POST", "clock", { tbId, running: true });
    assertWellFormed(a, b);
    a.close();
    b.close();
});

test("leaving during a hand folds the seat; its bets stay in the pot and are settled with the hand", async () => {
    const a = await player();
    const b = await player();
    const c = await player();
    const deck = ["l-13", "c-13", "l-1", "c-12", "k-13", "c-1", "f-3", "k-8", "l-9", "c-4", "f-6"];
    const tbId = await table({ bv: 100, ms: 3, deck }, [a, b, c]);
    await turn(a, 0);
    a.emit("CALL", { bet: 1000 }); // a raise
    await turn(b, 1);
    a.emit("LT", {});
    assert.deepEqual(await a.data("LT"), { uid: a.account._id });
    assert.deepEqual(await a.data("UC"), { chips: 49000, diamonds: 100 }); // the bet is promised to the hand
    assert.deepEqual(await b.data("LT"), { uid: a.account._id });
    // A can sit elsewhere meanwhile, with what is not in the hand
    a.emit("STAJ", { game_type: "free", bv: 24500, _ip: 1, ms: 3, table_mode: "Online" });
    assert.equal((await a.data("GT")).pi[0].ui.chips, 49000);
    a.emit("LT", {});
    await a.data("LT");
    b.emit("CALL", { bet: 900 });
    await turn(c, 2);
    c.emit("CALL", { bet: 800 });
    assert.deepEqual(await c.data("DEALERPOT"), { pot: 3000, dealerflip: [0, 1, 2], pile: pile(deck, 3, 3) });
    for (let i = 0; i < 3; ++i) {
        await turn(b, 1);
        b.emit("CHECK", {});
        await turn(c, 2);
        c.emit("CHECK", {});
    }
    const wd = ranked((await c.data("WD")).pi);
    assert.equal(wd[0].w, "false");
    assert.equal(wd[1].win + wd[2].win, 3000);
    const stored = await server.control("GET", `accounts?uid=${a.account._id}`);
    assert.equal(stored.chips, 49000);
    const state = await server.control("GET", `table?tbId=${tbId}`);
    assert.deepEqual(
        state.seats.map((s) => s && s.uid),
        [null, b.account._id, c.account._id],
    );
    const totals = await server.control("GET", "accounts");
    assert.equal(totals.chips, totals.granted.chips);
    assertWellFormed(a, b, c);
    for (const p of [a, b, c]) p.close();
});
