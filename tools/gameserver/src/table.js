"use strict";
// One table: its seats, the hand in progress and the timing around it (countdown, turns, pauses
// that leave the client time for its animations), robots, chat, and the table description "GT".
// A seat's stack is its account's balance in the table currency (a BigInt, as every amount of a
// hand); each hand is settled in the accounts store in one transaction when it ends.
// Every socket gets only the cards it may see: an event payload that is a function is built for
// each seat it goes to (see hand.js).
const { Hand } = require("./hand");
const { normal: n, isAmount } = require("./exact");
const { shuffled, stacked, seededRandom } = require("./cards");
const { createClock } = require("./clock");

// Pauses for the client's animations at pace 1 (milliseconds): dealing (a card every 0.1 s, each
// flying 0.4 s, then 1 s), gathering the bets and turning cards, and declaring the winners
// (2.5 s, then 3 s for each winner, then the leftover pot).
const PAUSES = { deal: 1400, perCard: 100, street: 2000, showdown: 2500, perWinner: 3000, next: 1000 };
const MAX_CHAT = 50;

class Table {
    // setup: {id, tm ("free"/"premium"), currency, mode ("Online"/"CNP"), private, bv, ms,
    //        robots (fill empty seats), robotsOnly, robotPolicy (how its robots play, see
    //        robot.js), seed, deck}
    // env: {accounts, scheduler, settings, send(accountId, code, data), log, hooks}
    constructor(setup, env) {
        Object.assign(this, {
            id: setup.id,
            tm: setup.tm,
            currency: setup.currency,
            mode: setup.mode,
            private: Boolean(setup.private),
            bv: setup.bv,
            ms: setup.ms,
            robots: setup.robots !== false,
            robotsOnly: Boolean(setup.robotsOnly),
            robotPolicy: setup.robotPolicy || "random",
            blinds: { small: BigInt(setup.bv), big: 2n * BigInt(setup.bv) },
        });
        this.env = env;
        this.settings = env.settings;
        this.clock = createClock(env.scheduler, (e) => this.fail(e));
        this.random = setup.seed !== undefined ? seededRandom(setup.seed) : Math.random;
        this.deckRandom = setup.seed !== undefined ? seededRandom(setup.seed ^ 0x5eed) : null;
        this.deckTop = setup.deck || null;
        this.seats = new Array(this.ms).fill(null);
        this.state = ""; // "", RoundTimerStarted, StartDealingCard, RoundStarted, winnerDeclare
        this.hand = null;
        this.handSeats = null; // si -> {accountId, robot} of the hand in progress
        this.dealer = -1;
        this.hands = 0;
        this.chat = [];
        this.timer = null; // the next step of the table
        this.turnTimer = null;
        this.fillTimer = null;
        this.stateTimer = null; // what "Timer" counts down in the description
        this.lastTurn = null;
        this.closed = false;
    }

    people() {
        return this.seats.filter((s) => s && !s.robot);
    }

    seatOf(accountId) {
        return this.seats.find((s) => s && s.accountId === accountId) || null;
    }

    // A seat free for a newcomer: empty and not held by a player who left during this hand.
    freeSeat() {
        for (let si = 0; si < this.ms; ++si) {
            if (this.seats[si] === null && !(this.handSeats && this.handSeats.has(si))) return si;
        }
        return -1;
    }

    // A robot that is not playing the hand in progress, to give its seat to a person.
    spareRobot() {
        return this.seats.find((s) => s && s.robot && !this.inHand(s)) || null;
    }

    // Frees a seat for a person when only robots hold them; false when none can be freed.
    makeRoom() {
        if (this.freeSeat() >= 0) return true;
        const robot = this.spareRobot();
        if (!robot) return false;
        this.remove(robot);
        return this.freeSeat() >= 0;
    }

    // A person's seat whose connection is up: frames go to it.
    hears(seat) {
        return seat && !seat.robot && seat.connected;
    }

    send(seat, code, data) {
        if (this.hears(seat)) this.env.send(seat.accountId, code, data);
    }

    // data: the payload, or a function of the seat index of the viewer in the hand (null for a
    // viewer without a seat in it) that builds each one's payload.
    broadcast(code, data, except = null) {
        for (const seat of this.seats) {
            if (seat === except || !this.hears(seat)) continue;
            this.env.send(seat.accountId, code, typeof data === "function" ? data(this.viewerOf(seat)) : data);
        }
        this.env.hooks.event(this, code, data);
    }

    // The seat index under which `seat` sees the hand in progress: its own, or null when it
    // plays no part in it.
    viewerOf(seat) {
        return seat && this.inHand(seat) ? seat.si : null;
    }

    after(ms, fn) {
        return this.clock.after(ms * this.settings.pace, fn);
    }

    // account: {id, name, picture, chips, diamonds}; stack: what the seat plays with (an amount);
    // at: the seat index wanted (the first free one when absent); policy: a robot's own way to
    // play.
    sit(account, { robot = false, stack, at, policy }) {
        const si = at === undefined ? this.freeSeat() : at;
        if (si < 0 || this.seats[si] !== null) return null;
        const seat = {
            si,
            accountId: account.id,
            name: account.name,
            picture: account.picture,
            robot,
            policy: robot ? policy || this.robotPolicy : null,
            stack: BigInt(stack),
            connected: true,
        };
        this.seats[si] = seat;
        this.send(seat, "GT", this.description(seat));
        this.broadcast("JT", this.playerObject(seat), seat);
        if (!robot && this.robots && this.fillTimer === null) {
            this.fillTimer = this.clock.after(this.settings.robotJoinMs, () => {
                this.fillTimer = null;
                this.fillWithRobots();
            });
        }
        this.maybeStart();
        return seat;
    }

    fillWithRobots() {
        if (this.closed || (this.people().length === 0 && !this.robotsOnly)) return;
        const free = [];
        for (let si = 0; si < this.ms; ++si) if (this.seats[si] === null) free.push(si);
        if (free.length === 0) return;
        for (const account of this.env.hooks.robots(this, free.length)) {
            this.sit(account, { robot: true, stack: account[this.currency] });
        }
    }

    maybeStart() {
        if (this.state !== "" || this.closed) return;
        // Robots seated in advance wait for a person, unless the table is for robots only.
        if (this.people().length === 0 && !this.robotsOnly) return;
        if (this.playable().length < 2) return;
        this.state = "RoundTimerStarted";
        const rts = this.settings.rts;
        this.broadcast("RTS", { min_blind: this.bv, max_blind: n(this.blinds.big), RTS: rts, bv: this.bv });
        this.timer = this.clock.after(rts * 1000, () => this.startHand());
        this.stateTimer = this.timer;
    }

    playable() {
        return this.seats.filter((s) => s && s.stack >= this.blinds.big);
    }

    deck() {
        const random = this.deckRandom || undefined;
        return this.deckTop ? stacked(this.deckTop, random) : shuffled(random);
    }

    startHand() {
        this.timer = null;
        // Seat stacks are the accounts' balances: set when sitting down, kept by each settlement.
        // A seat whose win could take its balance past the largest one sits this hand out.
        const candidates = this.playable();
        const total = candidates.reduce((sum, s) => sum + s.stack, 0n);
        const players = candidates.filter((s) => {
            const fits = this.env.hooks.room(s.accountId, this.currency) >= total - s.stack;
            if (!fits) this.env.log(`table ${this.id}: seat ${s.si} sits out, a win could pass 2^63 - 1`);
            return fits;
        });
        if (players.length < 2) {
            this.state = "";
            return;
        }
        const sis = players.map((s) => s.si);
        this.dealer = sis.find((si) => si > this.dealer) ?? sis[0];
        this.hands += 1;
        this.hand = new Hand({
            id: `${this.id}-${this.hands}`,
            seats: players.map((s) => ({ si: s.si, stack: s.stack })),
            dealer: this.dealer,
            blinds: this.blinds,
            deck: this.deck(),
        });
        this.handSeats = new Map(players.map((s) => [s.si, { accountId: s.accountId, robot: s.robot }]));
        this.state = "StartDealingCard";
        for (const [code, data] of this.hand.begin()) this.broadcast(code, data);
        this.syncStacks();
        this.timer = this.after(PAUSES.deal + PAUSES.perCard * 2 * players.length, () => {
            this.state = "RoundStarted";
            this.proceed();
        });
    }

    syncStacks() {
        for (const p of this.hand.players) {
            const seat = this.seats[p.si];
            if (seat && seat.accountId === this.handSeats.get(p.si).accountId) seat.stack = p.stack;
        }
    }

    proceed() {
        this.timer = null;
        const step = this.hand.step();
        for (const [code, data] of step.events) this.broadcast(code, data);
        if (step.turn !== undefined) {
            this.lastTurn = step.events[0][1];
            return this.startTurn(step.turn);
        }
        this.lastTurn = null;
        this.syncStacks();
        if (step.ended) return this.endHand();
        this.timer = this.after(PAUSES.street, () => this.proceed());
    }

    startTurn(si) {
        const seat = this.seats[si];
        const owner = this.handSeats.get(si);
        const present = seat && seat.accountId === owner.accountId;
        if (!present || (!seat.robot && !seat.connected)) {
            // left or lost the connection: folded at once
            this.timer = this.clock.after(0, () => this.apply(si, "FOLD"));
            return;
        }
        this.turnTimer = this.clock.after(this.settings.stt * 1000, () => {
            this.turnTimer = null;
            this.env.log(`table ${this.id}: seat ${si} timed out`);
            this.apply(si, "FOLD");
        });
        this.stateTimer = this.turnTimer;
        if (seat.robot) {
            const [lo, hi] = this.settings.robotThinkMs;
            const delay = lo + Math.floor(this.random() * (hi - lo + 1));
            this.timer = this.clock.after(delay, () => {
                const { kind, amount } = this.env.hooks.decide(this.hand, si, this.random, seat.policy);
                this.apply(si, kind, amount);
            });
        }
    }

    // A seat's action; returns an error message or null.
    apply(si, kind, amount) {
        if (!this.hand || this.hand.finished) return "No hand is being played.";
        const result = this.hand.act(si, kind, amount);
        if (result.error) return result.error;
        this.clock.cancel(this.turnTimer);
        this.clock.cancel(this.timer);
        this.turnTimer = null;
        for (const [code, data] of result.events) this.broadcast(code, data);
        this.syncStacks();
        this.proceed();
        return null;
    }

    // A person's request at this table; returns an error message or null.
    request(seat, code, payload) {
        if (code === "RML") {
            this.send(seat, "RML", { MessageList: this.chat.slice() });
            return null;
        }
        if (code === "COR") {
            if (typeof payload.text !== "string") return "The message must be text.";
            const text = payload.text.slice(0, 200);
            this.chat.push(`${seat.name}: ${text}`);
            if (this.chat.length > MAX_CHAT) this.chat.shift();
            this.broadcast("COR", { si: seat.si, text });
            return null;
        }
        if (!this.hand || this.hand.finished || this.state !== "RoundStarted") {
            return "No hand is being played.";
        }
        const owner = this.handSeats.get(seat.si);
        if (!owner || owner.accountId !== seat.accountId) return "You are not playing this hand.";
        if (code === "CALL") {
            const bet = payload.bet;
            if (!isAmount(bet) || bet < 0) return "The bet must be a whole number of chips.";
            return this.apply(seat.si, "CALL", BigInt(bet));
        }
        return this.apply(seat.si, code, 0);
    }

    endHand() {
        const hand = this.hand;
        this.lastHand = hand;
        this.state = "winnerDeclare";
        const changes = [];
        for (const r of hand.results) {
            const owner = this.handSeats.get(r.si);
            // the hand it won a pot with, for its statistics
            const rank = r.won > 0n ? r.rank : 0;
            changes.push({ id: owner.accountId, amount: r.stack - r.start, robot: owner.robot, si: r.si, rank });
        }
        this.env.hooks.settle(this, hand, changes);
        for (const c of changes) {
            const seat = this.seats[c.si];
            if (seat && seat.accountId === c.id) seat.stack = hand.player(c.si).stack;
        }
        if (this.env.hooks.handEnded) this.env.hooks.handEnded(this, hand, changes);
        const winners = hand.results.filter((r) => r.won > 0).length;
        this.timer = this.after(PAUSES.showdown + PAUSES.perWinner * winners + PAUSES.next, () =>
            this.afterHand(),
        );
    }

    afterHand() {
        this.timer = null;
        this.hand = null;
        this.handSeats = null;
        this.state = "";
        // Seats that cannot pay the big blind leave.
        for (const seat of this.seats) {
            if (seat && seat.stack < this.blinds.big) this.remove(seat);
        }
        if (this.people().length === 0 && !this.robotsOnly) return this.close();
        if (this.robotsOnly || (this.robots && this.fillTimer === null)) this.fillWithRobots();
        this.maybeStart();
    }

    remove(seat) {
        this.broadcast("LT", { uid: seat.accountId });
        this.seats[seat.si] = null;
        this.env.hooks.left(this, seat);
    }

    // A person leaves (LT). Their part in a hand in progress is folded and settled with the hand.
    leave(seat) {
        const inHand =
            this.hand && !this.hand.finished && this.handSeats.get(seat.si)?.accountId === seat.accountId;
        this.send(seat, "LT", { uid: seat.accountId });
        this.seats[seat.si] = null;
        this.broadcast("LT", { uid: seat.accountId });
        // what the hand may still take from the account: every chip the seat put in
        if (inHand) this.env.hooks.pledged(this, this.hand, seat.accountId, this.hand.player(seat.si).total);
        this.env.hooks.left(this, seat);
        if (inHand) this.foldOut(seat.si);
        if (this.people().length === 0 && !this.robotsOnly && (!this.hand || this.hand.finished))
            this.close();
    }

    disconnected(seat) {
        seat.connected = false;
        if (this.hand && !this.hand.finished && this.hand.turn === seat.si && this.state === "RoundStarted") {
            this.apply(seat.si, "FOLD");
        }
    }

    foldOut(si) {
        if (this.state !== "RoundStarted" && this.state !== "StartDealingCard") {
            // dealt in but the betting has not started: fold when the turn comes
            return;
        }
        if (this.hand.turn === si) return this.apply(si, "FOLD");
        const events = this.hand.foldOut(si);
        for (const [code, data] of events) this.broadcast(code, data);
        if (this.state === "RoundStarted" && this.hand.turn !== null && this.hand.roundDone()) {
            this.clock.cancel(this.turnTimer);
            this.clock.cancel(this.timer);
            this.turnTimer = null;
            this.proceed();
        }
    }

    rejoin(seat) {
        seat.connected = true;
        this.send(seat, "GT", this.description(seat));
    }

    // A fault in the table's own logic: the hand in progress is void (nothing of it was written),
    // the people are sent away and the table closes; the server goes on.
    fail(error) {
        this.env.log(`table ${this.id} failed: ${error.stack || error}`);
        if (this.closed) return;
        for (const seat of this.seats) if (seat) this.send(seat, "LT", { uid: seat.accountId });
        if (this.handSeats && this.hand && !this.hand.finished) this.env.hooks.voided(this.hand);
        this.close();
    }

    close() {
        this.closed = true;
        this.clock.stop();
        for (const seat of this.seats) {
            if (seat) {
                this.seats[seat.si] = null;
                this.env.hooks.left(this, seat);
            }
        }
        this.env.hooks.closed(this);
    }

    playerObject(seat) {
        const account = this.env.accounts.get(seat.accountId);
        return {
            _id: seat.accountId,
            un: seat.name,
            si: seat.si,
            chips: this.currency === "chips" ? n(seat.stack) : account.chips,
            diamonds: this.currency === "diamonds" ? n(seat.stack) : account.diamonds,
            pp: seat.picture,
            s: this.seatStatus(seat),
        };
    }

    inHand(seat) {
        if (!this.hand || this.hand.finished) return null;
        const owner = this.handSeats.get(seat.si);
        return owner && owner.accountId === seat.accountId ? this.hand.player(seat.si) : null;
    }

    seatStatus(seat) {
        const p = this.inHand(seat);
        return p ? p.status : "";
    }

    // The table description for the seat `viewer`, a hand in progress included: its own cards,
    // "" for the other seats' and for the board cards not turned yet.
    description(viewer) {
        const hand = this.hand && !this.hand.finished ? this.hand : null;
        const own = this.viewerOf(viewer);
        const pi = this.seats
            .filter((s) => s)
            .map((seat) => {
                const { s, ...ui } = this.playerObject(seat);
                const p = this.inHand(seat);
                return { ui, si: seat.si, s, cbet: p ? n(p.bet) : 0, cards: p ? hand.cardsFor(p, own) : [] };
            });
        const turnActive = hand && hand.turn !== null && this.lastTurn;
        const timerMs = this.clock.remaining(this.stateTimer);
        return {
            _id: this.id,
            tm: this.tm,
            table_mode: this.mode,
            min_blind: this.bv,
            max_blind: n(this.blinds.big),
            bv: this.bv,
            ms: this.ms,
            end_tournament_time: 0,
            pi,
            tst: this.state,
            tos: turnActive ? hand.turn : -1,
            ap: this.seats.filter((s) => s).length,
            pile: hand ? hand.board() : [],
            dealerflip: hand ? hand.flipped.slice() : [],
            UTS: turnActive
                ? { ...this.lastTurn }
                : { turnSeatIndex: -1, initbet: 0, pot: hand ? n(hand.pot()) : 0, call: false, allin: false },
            Timer: this.state === "RoundTimerStarted" || turnActive ? Math.ceil(timerMs / 1000) : 0,
            cd: this.state === "" ? -1 : this.dealer,
        };
    }

    // Everything about the table, for the control API.
    snapshot() {
        const describe = (hand) =>
            hand && {
                id: hand.id,
                street: hand.street,
                turn: hand.turn,
                pot: n(hand.pot()),
                pile: hand.pile,
                flipped: hand.flipped,
                finished: hand.finished,
                players: hand.players.map((p) => ({
                    si: p.si,
                    stack: n(p.stack),
                    bet: n(p.bet),
                    total: n(p.total),
                    folded: p.folded,
                    allin: p.allin,
                    status: p.status,
                    cards: p.cards,
                })),
                pots: hand.pots || null,
            };
        return {
            id: this.id,
            tm: this.tm,
            currency: this.currency,
            mode: this.mode,
            private: this.private,
            bv: this.bv,
            ms: this.ms,
            state: this.state,
            paused: this.clock.paused,
            hands: this.hands,
            dealer: this.dealer,
            seats: this.seats.map((s) =>
                s
                    ? {
                          si: s.si,
                          uid: s.accountId,
                          un: s.name,
                          robot: s.robot,
                          policy: s.policy,
                          connected: s.connected,
                          stack: n(s.stack),
                      }
                    : null,
            ),
            hand: describe(this.hand),
            lastHand: describe(this.lastHand || null),
            chat: this.chat.slice(),
        };
    }
}

module.exports = { Table, PAUSES };
