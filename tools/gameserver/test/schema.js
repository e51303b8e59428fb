"use strict";
// The events as the client reads them: keys in order and JSON types. check(code, data) returns
// the problems found (empty when the payload matches). A key marked optional may be left out.

const CARD = /^[lcfk]-([1-9]|1[0-3])$/;
const T = {
    text: (v) => typeof v === "string",
    int: (v) => Number.isSafeInteger(v),
    // beyond 2^53 - 1 an amount is a BigInt in-process (an integer literal on the wire)
    amount: (v) => (Number.isSafeInteger(v) || typeof v === "bigint") && v >= 0,
    bool: (v) => typeof v === "boolean",
    card: (v) => typeof v === "string" && CARD.test(v),
    // a card as a seat may see it: its code, or "" before it is due
    seen: (v) => v === "" || (typeof v === "string" && CARD.test(v)),
    truth: (v) => v === "true" || v === "false",
};
const arrayOf = (type) => (v) => Array.isArray(v) && v.every((x) => check(type, x).length === 0);
const obj = (keys) => ({ keys });
const optional = (type) => ({ optional: type });

const PLAYER = obj([
    ["_id", T.text],
    ["un", T.text],
    ["si", T.int],
    ["chips", T.amount],
    ["diamonds", T.amount],
    ["pp", T.text],
]);
const UTS = obj([
    ["turnSeatIndex", T.int],
    ["initbet", T.amount],
    ["pot", T.amount],
    ["call", T.bool],
    ["allin", T.bool],
]);
const SEAT_ENTRY = obj([
    ["ui", PLAYER],
    ["si", T.int],
    ["s", (v) => ["", "cl", "c", "f", "bl"].includes(v)],
    ["cbet", T.amount],
    ["cards", (v) => arrayOf(T.seen)(v) && (v.length === 0 || v.length === 2)],
]);
const BET = obj([
    ["c", T.amount],
    ["chips", T.amount],
    ["si", T.int],
]);
const WD_ENTRY = obj([
    ["si", T.int],
    ["w", T.truth],
    ["win", T.amount],
    ["status", T.text],
    ["player_hand", arrayOf(T.card)],
    ["table_hand", arrayOf(T.card)],
]);

const SCHEMAS = {
    GT: obj([
        ["_id", T.text],
        ["tm", T.text],
        ["table_mode", T.text],
        ["min_blind", T.amount],
        ["max_blind", T.amount],
        ["bv", T.amount],
        ["ms", T.int],
        ["end_tournament_time", T.int],
        ["pi", arrayOf(SEAT_ENTRY)],
        [
            "tst",
            (v) => ["", "RoundTimerStarted", "StartDealingCard", "RoundStarted", "winnerDeclare"].includes(v),
        ],
        ["tos", T.int],
        ["ap", T.int],
        ["pile", (v) => arrayOf(T.seen)(v) && (v.length === 0 || v.length === 5)],
        ["dealerflip", arrayOf(T.int)],
        ["UTS", UTS],
        ["Timer", T.int],
        ["cd", T.int],
    ]),
    JT: obj([...PLAYER.keys, ["s", T.text]]),
    RTS: obj([
        ["min_blind", T.amount],
        ["max_blind", T.amount],
        ["RTS", T.int],
        ["bv", T.amount],
    ]),
    DEALER: obj([["cd", T.int]]),
    BLIND: arrayOf(
        obj([
            ["si", T.int],
            ["chips", T.amount],
            ["blind", T.amount],
        ]),
    ),
    SDC: obj([
        [
            "s",
            arrayOf(
                obj([
                    ["si", T.int],
                    ["cards", (v) => arrayOf(T.seen)(v) && v.length === 2],
                ]),
            ),
        ],
        ["pile", (v) => arrayOf(T.seen)(v) && v.length === 5],
    ]),
    UTS,
    CALL: BET,
    ALLIN: BET,
    CHECK: obj([["si", T.int]]),
    FOLD: obj([["si", T.int]]),
    DEALERPOT: obj([
        ["pot", T.amount],
        ["dealerflip", arrayOf(T.int)],
        ["pile", (v) => arrayOf(T.seen)(v) && v.length === 5],
    ]),
    ADJUSTPOT: arrayOf(
        obj([
            ["si", T.int],
            ["userbet", T.amount],
            ["pot", T.amount],
        ]),
    ),
    WD: obj([
        ["pi", arrayOf(WD_ENTRY)],
        [
            "shown",
            arrayOf(
                obj([
                    ["si", T.int],
                    ["cards", (v) => arrayOf(T.card)(v) && v.length === 2],
                ]),
            ),
        ],
    ]),
    LT: obj([["uid", T.text]]),
    UC: obj([
        ["chips", T.amount],
        ["diamonds", T.amount],
    ]),
    RML: obj([["MessageList", arrayOf(T.text)]]),
    GAME_LOGIN: obj([
        ["_id", (v) => T.text(v) && v !== ""],
        ["un", T.text],
        ["ue", T.text],
        ["fid", T.text],
        ["pp", T.text],
        ["chips", T.amount],
        ["diamonds", T.amount],
        ["bonus_diamonds", T.amount],
        ["best_wining_hand", T.int],
        ["total_hands_played", T.int],
        ["biggest_won", T.int],
        ["kyc", T.bool],
        ["fillkyc", T.bool],
        ["new", T.bool],
        ["refercode", T.text],
        ["ult", (v) => ["guest", "fb", "gmail", "custom"].includes(v)],
        ["rejoinID", T.text],
        ["uploadToken", (v) => T.text(v) && v.length >= 32],
        ["bonus", optional(obj([["bonusAmount", T.amount]]))],
        ["loginToken", optional(T.text)],
    ]),
    MP: obj([
        ["_id", T.text],
        ["un", T.text],
        ["pp", T.text],
        ["chips", T.amount],
        ["diamonds", T.amount],
        ["best_wining_hand", T.int],
        ["total_hands_played", T.int],
        ["biggest_won", T.int],
        ["blocked", T.bool],
        ["buddy", T.bool],
    ]),
    UMP: obj([]),
    UA: obj([]),
    AB: obj([]),
    RB: obj([]),
    BU: obj([]),
    UBU: obj([]),
    ABR: obj([
        ["s", T.text],
        ["un", T.text],
        ["pp", T.text],
    ]),
    CFSB: obj([["totalChips", (v) => typeof v === "string" && /^(0|[1-9][0-9]*)$/.test(v)]]),
    REGISTER: obj([]),
    COR: obj([
        ["si", T.int],
        ["text", T.text],
    ]),
};

function check(schema, value, where = "") {
    if (typeof schema === "string") {
        if (!SCHEMAS[schema]) return [`${schema}: no schema`];
        return check(SCHEMAS[schema], value, schema);
    }
    if (typeof schema === "function")
        return schema(value) ? [] : [`${where}: bad value ${JSON.stringify(value)}`];
    if (value === null || typeof value !== "object" || Array.isArray(value))
        return [`${where}: not an object`];
    const keys = Object.keys(value);
    const wanted = schema.keys.filter(([k, s]) => !s.optional || Object.hasOwn(value, k));
    const expected = wanted.map(([k]) => k);
    if (keys.join(",") !== expected.join(",")) return [`${where}: keys ${keys} instead of ${expected}`];
    return wanted.flatMap(([k, s]) => check(s.optional || s, value[k], `${where}.${k}`));
}

module.exports = { check, SCHEMAS };
