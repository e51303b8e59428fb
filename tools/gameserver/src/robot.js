"use strict";
// How a server robot plays, by policy:
// - "random" (the usual robot): mostly calls and checks, sometimes bets, raises, folds or goes
//   all-in, a little more boldly with a pair or high cards in hand. At most two raises a round.
// - "call": checks when it can and calls any bet, but folds rather than put its whole stack in
//   or call a seat that has gone all-in; it never bets or raises.
// - "allin": goes all-in at every turn.
// - "fold": checks when it can, else folds.
// Tests and manual runs choose a plain policy to make hands go as they need.
// Amounts are BigInts, as in the hand.
const { min } = require("./exact");

function strength(cards) {
    const values = cards.map((c) => {
        const v = Number(c.split("-")[1]);
        return v === 1 ? 14 : v;
    });
    const pair = values[0] === values[1];
    return (pair ? 0.5 : 0) + (values[0] + values[1]) / 56; // about 0.1 .. 1
}

const raisesByHand = new WeakMap(); // hand -> Map "street:seat" -> raises made

// Returns {kind, amount} for the seat to act in `hand`; random() gives [0, 1).
function randomly(hand, si, random) {
    const p = hand.player(si);
    const toCall = hand.toCall(p);
    const bold = strength(p.cards);
    const r = random();
    if (!raisesByHand.has(hand)) raisesByHand.set(hand, new Map());
    const made = raisesByHand.get(hand);
    const key = `${hand.street}:${si}`;
    const raises = made.get(key) || 0;
    const raise = (amount) => {
        made.set(key, raises + 1);
        return { kind: "CALL", amount: min(p.stack, amount) };
    };
    const big = hand.blinds.big;
    const times = (k) => BigInt(1 + Math.floor(random() * k));
    if (toCall === 0n) {
        if (r < 0.02 * bold) return { kind: "ALLIN", amount: p.stack };
        if (r < 0.25 * bold + 0.05 && raises < 2) {
            return raise(big * times(4));
        }
        return { kind: "CHECK" };
    }
    if (toCall >= p.stack)
        return r < 0.3 + 0.5 * bold ? { kind: "ALLIN", amount: p.stack } : { kind: "FOLD" };
    if (r < 0.2 - 0.15 * bold) return { kind: "FOLD" };
    if (r > 0.985) return { kind: "ALLIN", amount: p.stack };
    if (r > 0.9 - 0.1 * bold && raises < 2) return raise(toCall + big * times(3));
    return { kind: "CALL", amount: toCall };
}

const POLICIES = {
    random: randomly,
    call(hand, si) {
        const p = hand.player(si);
        const toCall = hand.toCall(p);
        if (toCall === 0n) return { kind: "CHECK" };
        const allinFacing = hand.players.some((q) => q.si !== si && q.allin && !q.folded);
        if (toCall >= p.stack || allinFacing) return { kind: "FOLD" };
        return { kind: "CALL", amount: toCall };
    },
    allin: (hand, si) => ({ kind: "ALLIN", amount: hand.player(si).stack }),
    fold(hand, si) {
        const p = hand.player(si);
        return hand.currentBet > p.bet ? { kind: "FOLD" } : { kind: "CHECK" };
    },
};

// The decision of the seat to act by `policy` (a name of POLICIES; "random" when absent).
function decide(hand, si, random, policy = "random") {
    return POLICIES[policy](hand, si, random);
}

module.exports = { decide, POLICIES: Object.keys(POLICIES) };
