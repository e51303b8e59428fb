"use strict";
// One hand of Texas Hold'em, without timing: the table calls begin(), then step() repeatedly;
// step() returns the next thing that happens (a turn, or a betting round ending with the pot
// collected) and act() applies a seat's action. Everything returned is the events to send, in
// order, as [code, payload] pairs with the payload keys in the order the client reads them.
//
// Dealing from the deck: one card to each seat starting left of the dealer, a second round the
// same way, then the five board cards (no burn cards), so a fixed deck decides the hand.
//
// Amounts are BigInts inside the hand (stacks, bets, pots, shares), so they stay exact at every
// size; the events carry them as numbers while a number holds them, BigInts beyond.
//
// No card is told before it is due: the deal ("SDC") is a function of the seat it goes to (its
// own two cards, "" for the others), the board goes out as "pile" with the cards turned so far
// ("" for the others), and the showdown shows the cards of the seats still in.
const { rate, best } = require("./cards");
const { normal: n, min, max } = require("./exact");

const FLIPS = [[0, 1, 2], [3], [4], []]; // board cards turned when each betting round ends

class Hand {
    // seats: [{si, stack}] of the seats dealt in; dealer: a seat index among them;
    // blinds: {small, big}; deck: 52 codes, top first. Stacks and blinds are BigInts.
    constructor({ id, seats, dealer, blinds, deck }) {
        this.id = id;
        this.players = seats
            .slice()
            .sort((a, b) => a.si - b.si)
            .map((s) => ({
                si: s.si,
                start: s.stack,
                stack: s.stack,
                bet: 0n, // this betting round
                total: 0n, // this hand
                folded: false,
                allin: false,
                acted: false,
                status: "",
                cards: [],
            }));
        this.dealer = dealer;
        this.blinds = blinds;
        this.deck = deck;
        this.pile = [];
        this.flipped = [];
        this.street = 0; // 0 pre-flop .. 3 river
        this.currentBet = 0n;
        this.collected = 0n; // chips gathered into the pot by earlier rounds
        this.turn = null; // seat index to act
        this.finished = false;
        this.results = null;
    }

    player(si) {
        return this.players.find((p) => p.si === si) || null;
    }

    // Players in seat order starting after seat `si`.
    after(si) {
        const i = this.players.findIndex((p) => p.si > si);
        const k = i < 0 ? 0 : i;
        return this.players.slice(k).concat(this.players.slice(0, k));
    }

    pot() {
        return this.collected + this.players.reduce((sum, p) => sum + p.bet, 0n);
    }

    // The board in slot order as a client may see it now: the turned cards, "" for the others.
    board() {
        return this.pile.map((code, i) => (this.flipped.includes(i) ? code : ""));
    }

    // The deal as seat `viewer` gets it (null: a viewer without a seat in the hand).
    dealt(viewer) {
        return {
            s: this.after(this.dealer).map((p) => ({ si: p.si, cards: this.cardsFor(p, viewer) })),
            pile: this.board(),
        };
    }

    // A seat's two cards as `viewer` may see them: its own, else two empty codes.
    cardsFor(p, viewer) {
        return p.si === viewer ? p.cards.slice() : p.cards.map(() => "");
    }

    live() {
        return this.players.filter((p) => !p.folded);
    }

    put(p, amount) {
        const a = min(amount, p.stack);
        p.stack -= a;
        p.bet += a;
        p.total += a;
        if (p.stack === 0n) p.allin = true;
        return a;
    }

    begin() {
        const order = this.after(this.dealer);
        const headsUp = this.players.length === 2;
        const small = headsUp ? this.player(this.dealer) : order[0];
        const big = headsUp ? order[0] : order[1];
        const blindEvents = [];
        for (const [p, amount] of [
            [small, this.blinds.small],
            [big, this.blinds.big],
        ]) {
            const put = this.put(p, amount);
            p.status = "bl";
            blindEvents.push({ si: p.si, chips: n(p.stack), blind: n(put) });
        }
        this.currentBet = max(this.blinds.big, big.bet);
        this.bigBlind = big.si;

        let next = 0;
        const dealOrder = this.after(this.dealer);
        for (let round = 0; round < 2; ++round) {
            for (const p of dealOrder) p.cards.push(this.deck[next++]);
        }
        this.pile = this.deck.slice(next, next + 5);
        this.turn = null;
        this.firstToAct = this.after(big.si);
        return [
            ["DEALER", { cd: this.dealer }],
            ["BLIND", blindEvents],
            ["SDC", (viewer) => this.dealt(viewer)],
        ];
    }

    canAct(p) {
        return !p.folded && !p.allin;
    }

    roundDone() {
        const able = this.players.filter((p) => this.canAct(p));
        if (this.live().length <= 1) return true;
        if (able.length === 0) return true;
        // one seat left that can act and nothing to answer: nobody could call a raise
        if (able.length === 1 && able[0].bet >= this.currentBet) return true;
        return able.every((p) => p.acted && p.bet === this.currentBet);
    }

    toCall(p) {
        return max(0n, this.currentBet - p.bet);
    }

    turnOptions(p) {
        const toCall = this.toCall(p);
        return {
            turnSeatIndex: p.si,
            initbet: n(toCall > 0n ? toCall : this.blinds.big),
            pot: n(this.pot()),
            call: toCall > 0n,
            allin: toCall > 0n && toCall >= p.stack,
        };
    }

    // The next step: {turn: si, events: [["UTS", ...]]}, or a betting round's end
    // {events: [DEALERPOT, ADJUSTPOT?, WD?], ended: bool}.
    step() {
        if (this.finished) throw new Error("the hand is over");
        if (!this.roundDone()) {
            const from = this.turn === null ? null : this.turn;
            const order = from === null ? this.firstToAct : this.after(from);
            const p = order.find((q) => this.canAct(q) && (!q.acted || q.bet < this.currentBet));
            this.turn = p.si;
            return { turn: p.si, events: [["UTS", this.turnOptions(p)]] };
        }
        return this.endRound();
    }

    endRound() {
        this.turn = null;
        const events = [];
        // An unmatched bet goes back to its seat.
        const sorted = this.players.slice().sort((a, b) => (b.bet > a.bet ? 1 : b.bet < a.bet ? -1 : 0));
        let returned = null;
        if (sorted.length > 1 && sorted[0].bet > sorted[1].bet) {
            const p = sorted[0];
            const excess = p.bet - sorted[1].bet;
            p.bet -= excess;
            p.total -= excess;
            p.stack += excess;
            if (p.stack > 0n) p.allin = false;
            returned = { p, excess };
        }
        const before = this.pot() + (returned ? returned.excess : 0n);
        this.collected = this.pot();
        for (const p of this.players) {
            p.bet = 0n;
            p.acted = false;
        }
        this.currentBet = 0n;

        const over = this.live().length <= 1 || this.street === 3;
        const flip = over && this.live().length <= 1 ? [] : FLIPS[this.street];
        this.flipped.push(...flip);
        events.push(["DEALERPOT", { pot: n(before), dealerflip: flip.slice(), pile: this.board() }]);
        if (returned) {
            events.push([
                "ADJUSTPOT",
                [{ si: returned.p.si, userbet: n(returned.excess), pot: n(this.collected) }],
            ]);
        }
        if (over) {
            events.push(["WD", this.showdown()]);
            this.finished = true;
            return { events, ended: true };
        }
        this.street += 1;
        this.firstToAct = this.after(this.dealer);
        return { events, ended: false };
    }

    // Pots from the contributions, each shared by the best live hands eligible for it.
    showdown() {
        const live = this.live();
        const order = this.after(this.dealer); // odd chips go to the first winners after the dealer
        const won = new Map(this.players.map((p) => [p.si, 0n]));
        let rated = null;
        const shown = live.length > 1;
        if (shown) {
            // only the hands still in play are rated
            const live = rate(
                this.live().map((p) => p.cards),
                this.pile,
            );
            rated = this.players.map((p) => (p.folded ? null : live.shift()));
        }

        const levels = [...new Set(live.map((p) => p.total))].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
        let previous = 0n;
        const pots = [];
        levels.forEach((level, k) => {
            let amount = 0n;
            const last = k === levels.length - 1; // the last pot takes the rest
            for (const p of this.players) {
                amount += max(0n, (last ? p.total : min(p.total, level)) - previous);
            }
            previous = level;
            const eligible = live.filter((p) => p.total >= level);
            if (amount > 0n) pots.push({ amount, eligible });
        });
        for (const pot of pots) {
            let winners = pot.eligible;
            if (shown && winners.length > 1) {
                const idx = best(
                    rated,
                    winners.map((p) => this.players.indexOf(p)),
                );
                winners = idx.map((i) => this.players[i]);
            }
            winners = order.filter((p) => winners.includes(p));
            const count = BigInt(winners.length);
            const share = pot.amount / count; // amounts are positive: rounded down
            let odd = pot.amount - share * count;
            for (const w of winners) {
                won.set(w.si, won.get(w.si) + share + (odd > 0n ? 1n : 0n));
                odd -= 1n;
            }
        }
        for (const p of this.players) p.stack += won.get(p.si);
        this.pots = pots.map((p) => ({ amount: n(p.amount), eligible: p.eligible.map((q) => q.si) }));
        // rank: the rated hand of a seat that showed (see cards.js rate), 0 for the others
        this.results = this.players.map((p, i) => ({
            si: p.si,
            start: p.start,
            stack: p.stack,
            won: won.get(p.si),
            rank: shown && !p.folded ? rated[i].rank : 0,
        }));

        // Only the cards of seats that show and turned board cards are named; a hand won because
        // everybody else folded shows nobody.
        const turned = this.board();
        return {
            pi: order.map((p) => {
                const i = this.players.indexOf(p);
                const r = shown && !p.folded ? rated[i] : null;
                const cards = r ? r.cards : [];
                return {
                    si: p.si,
                    w: won.get(p.si) > 0n ? "true" : "false",
                    win: n(won.get(p.si)),
                    status: r ? r.name : "",
                    player_hand: cards.filter((c) => p.cards.includes(c)),
                    table_hand: cards.filter((c) => turned.includes(c)),
                };
            }),
            shown: shown
                ? order.filter((p) => !p.folded).map((p) => ({ si: p.si, cards: p.cards.slice() }))
                : [],
        };
    }

    // A seat that left or lost its connection while another seat is to act.
    foldOut(si) {
        const p = this.player(si);
        if (!p || p.folded || this.finished) return [];
        p.folded = true;
        p.status = "f";
        return [["FOLD", { si }]];
    }

    // kind: FOLD, CHECK, CALL (amount: chips put in now, a BigInt) or ALLIN. Returns {error} or
    // {events}.
    act(si, kind, amount) {
        if (this.finished || this.turn === null) return { error: "No one is to act now." };
        if (si !== this.turn) return { error: "It is not your turn." };
        const p = this.player(si);
        const toCall = this.toCall(p);
        let events;
        if (kind === "FOLD") {
            p.folded = true;
            p.status = "f";
            events = [["FOLD", { si }]];
        } else if (kind === "CHECK") {
            if (toCall > 0n) return { error: `You cannot check: ${toCall} to call.` };
            p.status = "c";
            events = [["CHECK", { si }]];
        } else {
            let put;
            if (kind === "ALLIN") {
                put = p.stack;
            } else {
                if (amount > p.stack)
                    return { error: `The bet of ${amount} is above your balance of ${p.stack}.` };
                if (amount < min(toCall, p.stack)) {
                    return { error: `The bet of ${amount} is below the call of ${toCall}.` };
                }
                put = amount;
            }
            this.put(p, put);
            if (p.bet > this.currentBet) {
                this.currentBet = p.bet;
                for (const q of this.players) if (q !== p) q.acted = false;
            }
            p.status = put === 0n ? "c" : "cl";
            events = [[kind, { c: n(put), chips: n(p.stack), si }]];
        }
        p.acted = true;
        return { events };
    }
}

module.exports = { Hand };
