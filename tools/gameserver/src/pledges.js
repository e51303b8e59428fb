"use strict";
// Chips promised to hands still in play. A seat that leaves a hand in progress can still lose
// every chip it put in, so that much of the account's balance is held until the hand is settled
// or voided, and is not available at another table meanwhile. Each hand holds its own amount:
// leaving two hands in progress holds the sum of both, and a table can never play with more
// than the account has.
function createPledges() {
    const byAccount = new Map(); // account id -> Map hand id -> {currency, amount (BigInt)}
    const byHand = new Map(); // hand id -> Set of account ids

    return {
        pledge(accountId, handId, currency, amount) {
            if (amount <= 0n) return;
            if (!byAccount.has(accountId)) byAccount.set(accountId, new Map());
            byAccount.get(accountId).set(handId, { currency, amount });
            if (!byHand.has(handId)) byHand.set(handId, new Set());
            byHand.get(handId).add(accountId);
        },
        // The hand is settled or void: it holds nothing any more.
        release(handId) {
            for (const accountId of byHand.get(handId) || []) {
                const held = byAccount.get(accountId);
                held.delete(handId);
                if (held.size === 0) byAccount.delete(accountId);
            }
            byHand.delete(handId);
        },
        // What the account's hands in play hold in that currency (a BigInt).
        held(accountId, currency) {
            let sum = 0n;
            for (const p of byAccount.get(accountId)?.values() || []) {
                if (p.currency === currency) sum += p.amount;
            }
            return sum;
        },
    };
}

module.exports = { createPledges };
