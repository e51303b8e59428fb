"use strict";
// Amounts of chips and diamonds are 64-bit integers. Up to 2^53 - 1 they are plain numbers, above
// that BigInts; these helpers keep them exact: arithmetic on either, JSON text with every digit
// (a number, never a string, never in exponent form), and JSON reading that keeps big integer
// literals.

const SAFE = BigInt(Number.MAX_SAFE_INTEGER);
const INT64_MAX = 2n ** 63n - 1n; // the largest balance

// A BigInt as a number when the number holds it exactly; anything else unchanged.
function normal(value) {
    if (typeof value !== "bigint") return value;
    return value <= SAFE && value >= -SAFE ? Number(value) : value;
}

const isAmount = (value) => Number.isSafeInteger(value) || typeof value === "bigint";

function add(a, b) {
    if (typeof a === "number" && typeof b === "number" && Number.isSafeInteger(a + b)) return a + b;
    return normal(BigInt(a) + BigInt(b));
}

const subtract = (a, b) => add(a, -b);

// The smaller and the larger of two BigInts.
const min = (a, b) => (a < b ? a : b);
const max = (a, b) => (a > b ? a : b);

// A total for a report: an exact JSON integer up to 2^63 - 1, its digits as text beyond.
const report = (value) => (value > INT64_MAX ? value.toString() : normal(value));

// JSON text of plain data in which BigInts are written as integer literals.
function stringify(value) {
    try {
        return JSON.stringify(value);
    } catch (e) {
        if (!(e instanceof TypeError)) throw e;
        return write(value); // a BigInt somewhere in it
    }
}

function write(value) {
    if (typeof value === "bigint") return value.toString();
    if (value === null || typeof value !== "object") return JSON.stringify(value) ?? "null";
    if (typeof value.toJSON === "function") return write(value.toJSON());
    if (Array.isArray(value)) return `[${value.map(write).join(",")}]`;
    const members = [];
    for (const [key, item] of Object.entries(value)) {
        if (item === undefined || typeof item === "function" || typeof item === "symbol") continue;
        members.push(`${JSON.stringify(key)}:${write(item)}`);
    }
    return `{${members.join(",")}}`;
}

// Strings first, so that digits inside them are never taken for numbers.
const TOKENS = /"(?:[^"\\]|\\.)*"|-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?/g;
const MARK = "\u0000integer:";

// JSON.parse, except that integer literals beyond 2^53 - 1 become BigInts.
function parse(text) {
    let marked = false;
    const kept = text.replace(TOKENS, (token) => {
        if (!/^-?[1-9]\d*$/.test(token) || Number.isSafeInteger(Number(token))) return token;
        marked = true;
        return `"\\u0000integer:${token}"`;
    });
    if (!marked) return JSON.parse(text);
    return JSON.parse(kept, (key, value) =>
        typeof value === "string" && value.startsWith(MARK) ? BigInt(value.slice(MARK.length)) : value,
    );
}

module.exports = { INT64_MAX, normal, isAmount, add, subtract, min, max, report, stringify, parse };
