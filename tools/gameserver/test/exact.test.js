"use strict";
// Amounts beyond 2^53 - 1: arithmetic, the JSON text written and read.
const test = require("node:test");
const assert = require("node:assert/strict");
const { add, subtract, stringify, parse } = require("../src/exact");

const BIG = 9007199254740993n; // 2^53 + 1: no JavaScript number holds it

test("sums are numbers while a number holds them exactly, BigInts beyond", () => {
    const cases = [
        [1, 2, 3],
        [9007199254740991, 1, 9007199254740992n],
        [BIG, -2, 9007199254740991],
        [BIG, BIG, 18014398509481986n],
        [-9007199254740991, -1, -9007199254740992n],
    ];
    for (const [a, b, sum] of cases) assert.equal(add(a, b), sum, `${a} + ${b}`);
    assert.equal(subtract(BIG, 2), 9007199254740991);
    assert.equal(subtract(5, BIG), -9007199254740988);
    assert.equal(subtract(-5, BIG), -9007199254740998n);
});

test("the JSON text writes BigInts as integer literals and everything else as JSON does", () => {
    const cases = [
        [{ chips: BIG, diamonds: 100 }, '{"chips":9007199254740993,"diamonds":100}'],
        [[BIG, -BIG, 1.5, null, undefined], "[9007199254740993,-9007199254740993,1.5,null,null]"],
        [
            { s: 'say "hi" é', skip: undefined, f: () => 1, n: { m: [BIG] } },
            '{"s":"say \\"hi\\" é","n":{"m":[9007199254740993]}}',
        ],
        [{ when: new Date(0), big: 1n }, '{"when":"1970-01-01T00:00:00.000Z","big":1}'],
    ];
    for (const [value, text] of cases) assert.equal(stringify(value), text);
    const plain = { a: [1, "b", true, null], c: { d: 2.5 } };
    assert.equal(stringify(plain), JSON.stringify(plain));
});

test("reading keeps integer literals beyond 2^53 - 1 and nothing else changes", () => {
    const cases = [
        ['{"chips":9007199254740993}', { chips: BIG }],
        ['{"chips":-9007199254740993,"n":9007199254740991}', { chips: -BIG, n: 9007199254740991 }],
        ['{"s":"9007199254740993","9007199254740993":1}', { s: "9007199254740993", "9007199254740993": 1 }],
        ['{"s":"a\\"9007199254740993"}', { s: 'a"9007199254740993' }],
        ['[1e400, 2.5, 9007199254740993.0]', [Infinity, 2.5, 9007199254740992]],
    ];
    for (const [text, value] of cases) assert.deepEqual(parse(text), value, text);
    for (const bad of ['{"a":012345678901234567}', '{"a":9007199254740993', "{"])
        assert.throws(() => parse(bad), SyntaxError, bad);
});
