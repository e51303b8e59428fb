"use strict";
// Card codes through the evaluator and back, and fixed decks.
const test = require("node:test");
const assert = require("node:assert/strict");
const { rate, best, stacked, shuffled, seededRandom, validateDeck, ALL_CODES } = require("../src/cards");

test("hands are named and compared with the codes the client uses", () => {
    const cases = [
        // [holes, board, names, winners, the first hand's five cards]
        [
            [
                ["c-1", "c-5"],
                ["f-5", "k-6"],
            ],
            ["l-2", "c-3", "f-4", "k-9", "l-13"],
            ["Straight", "Straight"],
            [1],
            ["c-5", "f-4", "c-3", "l-2", "c-1"],
        ], // the ace is low in the wheel, and still "x-1"
        [
            [
                ["c-1", "c-5"],
                ["f-1", "k-5"],
            ],
            ["l-2", "c-3", "f-4", "k-9", "l-13"],
            ["Straight", "Straight"],
            [0, 1],
            null,
        ],
        [
            [
                ["l-10", "l-11"],
                ["c-1", "c-13"],
            ],
            ["l-12", "l-13", "l-1", "f-2", "k-3"],
            ["Royal Flush", "Two Pair"],
            [0],
            ["l-1", "l-13", "l-12", "l-11", "l-10"],
        ],
        [
            [
                ["c-9", "f-1"],
                ["f-9", "c-12"],
            ],
            ["l-2", "c-3", "f-7", "k-9", "l-11"],
            ["Pair", "Pair"],
            [0],
            null,
        ], // kicker
        [
            [
                ["c-1", "f-4"],
                ["f-13", "c-5"],
            ],
            ["l-9", "c-9", "f-8", "k-8", "l-2"],
            ["Two Pair", "Two Pair"],
            [0],
            null,
        ],
        [
            [
                ["l-1", "c-4"],
                ["l-12", "c-5"],
            ],
            ["l-9", "l-3", "l-8", "k-8", "l-2"],
            ["Flush", "Flush"],
            [0],
            null,
        ],
        [
            [
                ["k-4", "c-4"],
                ["l-13", "c-13"],
            ],
            ["f-4", "l-8", "c-8", "k-2", "f-13"],
            ["Full House", "Full House"],
            [1],
            null,
        ],
    ];
    for (const [holes, board, names, winners, cards] of cases) {
        const rated = rate(holes, board);
        assert.deepEqual(
            rated.map((r) => r.name),
            names,
            JSON.stringify(holes),
        );
        assert.deepEqual(best(rated, [0, 1]), winners, JSON.stringify(holes));
        if (cards) assert.deepEqual(rated[0].cards, cards);
        for (const r of rated) for (const c of r.cards) assert.ok(ALL_CODES.includes(c), c);
    }
});

test("decks: a fixed top, a seed that repeats, and refused orders", () => {
    const top = ["k-13", "l-1", "f-7"];
    const deck = stacked(top);
    assert.deepEqual(deck.slice(0, 3), top);
    assert.deepEqual([...deck].sort(), [...ALL_CODES].sort());
    assert.deepEqual(shuffled(seededRandom(7)), shuffled(seededRandom(7)));
    assert.notDeepEqual(shuffled(seededRandom(7)), shuffled(seededRandom(8)));
    assert.equal(validateDeck(top), null);
    assert.equal(validateDeck(["l-1", "l-1"]), "l-1 is in the deck twice");
    assert.equal(validateDeck(["L-1"]), '"L-1" is not a card code');
    assert.equal(validateDeck(["l-01"]), '"l-01" is not a card code');
    assert.equal(validateDeck("l-1"), "the deck must be an array of card codes");
});
