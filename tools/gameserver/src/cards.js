"use strict";
// Cards as the client names them ("l-1" … "k-13", suit letter, dash, value 1..13 with 1 the ace),
// decks (shuffled by a seed or given in order), and hand rating by pokersolver.
const crypto = require("crypto");
const { Hand } = require("pokersolver");

const SUITS = ["l", "c", "f", "k"];
const SOLVER_SUIT = { l: "s", c: "c", f: "h", k: "d" };
const SUIT_OF_SOLVER = { s: "l", c: "c", h: "f", d: "k" };
const SOLVER_VALUE = { 1: "A", 10: "T", 11: "J", 12: "Q", 13: "K" };
const VALUE_OF_SOLVER = { A: 1, 1: 1, T: 10, J: 11, Q: 12, K: 13 };

const ALL_CODES = SUITS.flatMap((s) => Array.from({ length: 13 }, (_, i) => `${s}-${i + 1}`));
const CODE_SET = new Set(ALL_CODES);

function isCode(code) {
    return CODE_SET.has(code);
}

function toSolver(code) {
    const [suit, value] = code.split("-");
    return `${SOLVER_VALUE[value] || value}${SOLVER_SUIT[suit]}`;
}

function fromSolver(card) {
    const value = VALUE_OF_SOLVER[card.value] || Number(card.value);
    return `${SUIT_OF_SOLVER[card.suit]}-${value}`;
}

// A small seeded generator (mulberry32) for reproducible decks.
function seededRandom(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// A shuffled deck; `random` returns [0, 1) (the default is the crypto source).
function shuffled(random) {
    const deck = ALL_CODES.slice();
    for (let k = deck.length - 1; k > 0; --k) {
        const j = random ? Math.floor(random() * (k + 1)) : crypto.randomInt(k + 1);
        [deck[k], deck[j]] = [deck[j], deck[k]];
    }
    return deck;
}

// A deck that starts with `top` (distinct codes) and goes on with the other cards shuffled.
function stacked(top, random) {
    const used = new Set(top);
    return top.concat(shuffled(random).filter((c) => !used.has(c)));
}

function validateDeck(top) {
    if (!Array.isArray(top)) return "the deck must be an array of card codes";
    const seen = new Set();
    for (const code of top) {
        if (!isCode(code)) return `${JSON.stringify(code)} is not a card code`;
        if (seen.has(code)) return `${code} is in the deck twice`;
        seen.add(code);
    }
    return null;
}

// Rates each hand of `holes` (arrays of two codes) with the board (five codes).
// Returns per hand {solved, name, rank, cards (the five codes of the hand)}; rank: 1 high card,
// 2 one pair .. 9 straight flush, 10 royal flush.
function rate(holes, board) {
    return holes.map((hole) => {
        const solved = Hand.solve(hole.concat(board).map(toSolver));
        const royal = solved.descr === "Royal Flush";
        const name = royal ? "Royal Flush" : solved.name;
        return { solved, name, rank: royal ? 10 : solved.rank, cards: solved.cards.map(fromSolver) };
    });
}

// contenders: indexes into rated (entries that are not null).
function best(rated, contenders) {
    const hands = contenders.map((i) => rated[i].solved);
    const winning = new Set(Hand.winners(hands));
    return contenders.filter((i, k) => winning.has(hands[k]));
}

module.exports = { ALL_CODES, isCode, seededRandom, shuffled, stacked, validateDeck, rate, best };
