"use strict";
// The game: request handlers by event code, the connections and the accounts they logged in to,
// and the tables. A handler gets the request payload and a context with reply(); it may reply
// once, several times or not at all, and may return a promise. New codes are added as entries of
// HANDLERS; a code without one is answered by an error frame. After every change of a balance
// the player gets "UC".
const crypto = require("crypto");
const { Table } = require("./table");
const { decide, POLICIES } = require("./robot");
const { validateDeck } = require("./cards");
const { createPledges } = require("./pledges");
const { LimitError } = require("./accounts");
const { INT64_MAX, isAmount, subtract } = require("./exact");
const { createRoutes, installFeatures } = require("./features");

const GAME_TYPES = { free: "chips", premium: "diamonds" };
const TABLE_MODES = new Set(["Online", "CNP"]);
const ROBOT_MIN_BIG_BLINDS = 20n;
const ROBOT_GRANT_BIG_BLINDS = 100n;
const INT32_MAX = 2147483647;
const REPLACED = "Your account has logged in on another connection.";
const ROOM_REFUSED = `You cannot join this table: a win there could take your balance past ${INT64_MAX}.`;

// A statistic as the client keeps it, in 32 bits.
const int32 = (value) => (value > INT32_MAX ? INT32_MAX : Number(value));

class RequestError extends Error {}

// settings: {sits, rts, stt, pace, robotJoinMs, robotThinkMs: [min, max]} and what the
// features read (the server's settings). routes: where the features add their HTTP and
// control API routes (features.js; a set of its own when not given).
function createGame({ log, accounts, scheduler, settings, routes = createRoutes() }) {
    const connections = new Map(); // socket id -> {send, drop, accountId}
    const socketOf = new Map(); // account id -> socket id of its latest login
    const tables = new Map(); // table id -> Table
    const seated = new Map(); // account id -> Table
    const pledges = createPledges(); // what hands still in play hold of the accounts that left them
    const idleRobots = new Set(accounts.robotIds()); // robot accounts not seated anywhere
    const hooks = { event: null, handEnded: null };
    let handsPlayed = 0;

    // "UC" {chips, diamonds} to the player after each change of a balance: the accounts tell
    // every committed change, and leaving a hand in progress changes what is available. Sent
    // once the request or timer under way has sent its own frames (a login reply first).
    const balanceChanged = new Set();
    function notifyBalance(accountId) {
        if (balanceChanged.size === 0) queueMicrotask(sendBalances);
        balanceChanged.add(accountId);
    }
    function sendBalances() {
        const ids = [...balanceChanged];
        balanceChanged.clear();
        for (const id of ids) {
            if (!socketOf.has(id) || !accounts.get(id)) continue;
            sendTo(id, "UC", { chips: available(id, "chips"), diamonds: available(id, "diamonds") });
        }
    }
    accounts.onBalance(notifyBalance);

    function frame(status, en, message, data) {
        return { data: { status, en, message, data } };
    }

    function sendTo(accountId, code, data) {
        const conn = connections.get(socketOf.get(accountId));
        if (conn) conn.send(frame("success", code, "", data));
    }

    // The balance less what hands still in play hold (a number, or a BigInt beyond 2^53 - 1).
    function available(accountId, currency) {
        const held = pledges.held(accountId, currency);
        const balance = accounts.get(accountId)[currency];
        return held === 0n ? balance : subtract(balance, held);
    }

    // How much the account's balance can still grow (a BigInt).
    function room(accountId, currency) {
        return INT64_MAX - accounts.balance(accountId, currency);
    }

    const tableEnv = {
        accounts,
        scheduler,
        settings,
        send: sendTo,
        log,
        hooks: {
            available,
            room,
            decide,
            // Robots for a table, each with at least 20 big blinds: one short of them is topped up
            // to 100 big blinds (a grant, like a new account's balance).
            robots(table, count) {
                const big = table.blinds.big;
                const found = [];
                for (const id of idleRobots) {
                    if (found.length === count) break;
                    found.push(id);
                }
                while (found.length < count) found.push(accounts.createRobot().id);
                return found.map((id) => {
                    idleRobots.delete(id);
                    const robot = accounts.get(id);
                    if (robot[table.currency] < big * ROBOT_MIN_BIG_BLINDS) {
                        accounts.grant(
                            id,
                            table.currency,
                            big * ROBOT_GRANT_BIG_BLINDS - BigInt(robot[table.currency]),
                        );
                        return accounts.get(id);
                    }
                    return robot;
                });
            },
            settle(table, hand, changes) {
                const balances = accounts.settle(table.currency, hand.id, changes);
                pledges.release(hand.id);
                handsPlayed += 1;
                return balances;
            },
            handEnded(table, hand, changes) {
                if (hooks.handEnded) hooks.handEnded(table, hand, changes);
            },
            // data: as the table broadcasts it (a function builds what a viewer without a seat sees)
            event(table, code, data) {
                if (hooks.event) hooks.event(table, code, typeof data === "function" ? data(null) : data);
            },
            left(table, seat) {
                if (seated.get(seat.accountId) === table) seated.delete(seat.accountId);
                if (seat.robot) idleRobots.add(seat.accountId);
            },
            // An account left `hand` in progress, having put `amount` (a BigInt) in it.
            pledged(table, hand, accountId, amount) {
                pledges.pledge(accountId, hand.id, table.currency, amount);
            },
            voided(hand) {
                pledges.release(hand.id);
            },
            closed(table) {
                tables.delete(table.id);
                log(`table ${table.id} closed after ${table.hands} hands`);
            },
        },
    };

    function createTable(setup) {
        const id = crypto.randomBytes(12).toString("hex");
        const table = new Table({ ...setup, id }, tableEnv);
        tables.set(id, table);
        log(
            `table ${id} opened: ${setup.tm} ${setup.mode} bv ${setup.bv}, ${setup.ms} seats${setup.private ? ", private" : ""}`,
        );
        return table;
    }

    // The login reply. The identity check: "kyc" approved, "fillkyc" still to fill, neither:
    // submitted and waiting for review. Features add their keys after these (onLoginReply).
    function loginView(account, kind) {
        const table = seated.get(account.id);
        const view = {
            _id: account.id,
            un: account.name,
            ue: account.email,
            fid: account.fid,
            pp: account.picture,
            chips: available(account.id, "chips"),
            diamonds: available(account.id, "diamonds"),
            bonus_diamonds: account.bonus_diamonds,
            best_wining_hand: account.best_hand ?? 0,
            // the client keeps the statistics in 32 bits
            total_hands_played: int32(account.hands_played),
            biggest_won: int32(account.biggest_won),
            kyc: account.kyc === "approved",
            fillkyc: account.kyc === "fill",
            new: account.logins === 1,
            refercode: account.refer_code,
            ult: kind,
            rejoinID: table ? table.id : "",
        };
        for (const extend of loginReplyExtensions) extend(account, view);
        return view;
    }
    const loginReplyExtensions = [];

    // The connection of ctx now speaks for the account; an older connection of that account no
    // longer speaks for anybody.
    function bind(ctx, accountId) {
        const previous = socketOf.get(accountId);
        if (previous && previous !== ctx.socketId && connections.has(previous)) {
            Object.assign(connections.get(previous), { accountId: null, replaced: true });
        }
        Object.assign(ctx.conn, { accountId, replaced: false });
        socketOf.set(accountId, ctx.socketId);
    }

    // A credit the accounts refuse because a balance would pass the largest one: a refusal.
    function limited(fn) {
        try {
            return fn();
        } catch (e) {
            if (e instanceof LimitError) throw new RequestError(e.message);
            throw e;
        }
    }

    function whole(value, name) {
        if (!Number.isSafeInteger(value)) throw new RequestError(`"${name}" must be a whole number.`);
        return value;
    }

    function join(payload, ctx) {
        const accountId = ctx.accountId();
        const account = accounts.get(accountId);
        let table;
        if (payload.tbId !== undefined) {
            if (typeof payload.tbId !== "string") throw new RequestError('"tbId" must be text.');
            table = tables.get(payload.tbId);
            if (!table || table.closed) throw new RequestError("That table is no longer open.");
        }
        const current = seated.get(accountId);
        if (current) {
            if (table && table !== current) throw new RequestError("You are already at another table.");
            return current.rejoin(seatOrFail(accountId).seat);
        }
        if (!table) {
            const currency = GAME_TYPES[payload.game_type];
            if (!currency) throw new RequestError('"game_type" must be "free" or "premium".');
            if (payload.table_mode === "Tournament") throw new RequestError("Tournaments are not open yet.");
            if (!TABLE_MODES.has(payload.table_mode))
                throw new RequestError('"table_mode" must be "Online" or "CNP".');
            const bv = whole(payload.bv, "bv");
            if (bv <= 0) throw new RequestError('"bv" must be above 0.');
            const ms = whole(payload.ms, "ms");
            if (!settings.sits.includes(ms))
                throw new RequestError(`Tables have ${settings.sits.join(", ")} seats.`);
            const ip = payload._ip === undefined ? 0 : whole(payload._ip, "_ip");
            if (ip !== 0 && ip !== 1) throw new RequestError('"_ip" must be 0 or 1.');
            const setup = {
                tm: payload.game_type,
                currency,
                mode: payload.table_mode,
                private: ip === 1,
                bv,
                ms,
            };
            requireBalance(accountId, currency, bv);
            if (!setup.private) {
                // an open table of that kind: one with a free seat first, else one a robot can leave
                const open = [...tables.values()].filter(
                    (t) =>
                        !t.private &&
                        !t.closed &&
                        !t.robotsOnly &&
                        t.tm === setup.tm &&
                        t.mode === setup.mode &&
                        t.bv === bv &&
                        t.ms === ms,
                );
                table = open.find((t) => t.freeSeat() >= 0) || open.find((t) => t.spareRobot()) || null;
            }
            if (!table) table = createTable(setup);
        } else {
            requireBalance(accountId, table.currency, table.bv);
        }
        const stack = BigInt(available(accountId, table.currency));
        // every other stack at the table is what a win there could add to the balance
        const others = table.seats.reduce((sum, s) => (s ? sum + s.stack : sum), 0n);
        if (room(accountId, table.currency) < others) throw new RequestError(ROOM_REFUSED);
        if (!table.makeRoom()) throw new RequestError("The table is full.");
        seated.set(accountId, table);
        table.sit({ id: account.id, name: account.name, picture: account.picture }, { stack });
    }

    function requireBalance(accountId, currency, bv) {
        const need = 2n * BigInt(bv);
        if (available(accountId, currency) < need) {
            throw new RequestError(`You need at least ${need} ${currency} to join this table.`);
        }
    }

    function seatOrFail(accountId) {
        const table = seated.get(accountId);
        const seat = table && table.seatOf(accountId);
        if (!seat) throw new RequestError("You are not at a table.");
        return { table, seat };
    }

    function rejoin(payload, ctx) {
        const accountId = ctx.accountId();
        if (typeof payload._id !== "string") throw new RequestError('"_id" must be text.');
        if (payload._id !== accountId) throw new RequestError("That is not your account.");
        const { table, seat } = seatOrFail(accountId);
        table.rejoin(seat);
    }

    function leave(payload, ctx) {
        const accountId = ctx.accountId();
        const table = seated.get(accountId);
        const seat = table && table.seatOf(accountId);
        if (!seat) return ctx.reply("success", "", { uid: accountId }); // already away: nothing to undo
        try {
            table.leave(seat);
        } catch (e) {
            table.fail(e);
            throw e;
        }
        notifyBalance(accountId); // the bets of the hand are no longer available
    }

    function atTable(code) {
        return (payload, ctx) => {
            const { table, seat } = seatOrFail(ctx.accountId());
            let error;
            try {
                error = table.request(seat, code, payload);
            } catch (e) {
                table.fail(e);
                throw e;
            }
            if (error) throw new RequestError(error);
        };
    }

    // The handler table: code -> handler(payload, ctx). Codes of the table are served here;
    // every other feature adds its own (addHandlers). A code that needs a login is refused
    // before its handler runs on a connection that has none.
    const HANDLERS = {};
    const NEEDS_LOGIN = new Set();
    function addHandlers(table, { login = true } = {}) {
        for (const [code, handler] of Object.entries(table)) {
            if (Object.hasOwn(HANDLERS, code)) throw new Error(`"${code}" has two handlers`);
            HANDLERS[code] = handler;
            if (login) NEEDS_LOGIN.add(code);
        }
    }
    addHandlers({
        STAJ: join,
        RJT: rejoin,
        LT: leave,
        CALL: atTable("CALL"),
        ALLIN: atTable("ALLIN"),
        CHECK: atTable("CHECK"),
        FOLD: atTable("FOLD"),
        RML: atTable("RML"),
        COR: atTable("COR"),
    });

    // request: the client's frame {"en": CODE, "data": PAYLOAD}. A handler may return a
    // promise (a login checked with a provider): its rejection is answered like a thrown error,
    // and the connection's later requests wait for it, so each connection's replies keep the
    // order of its requests.
    function handle(request, ctx) {
        let conn = connections.get(ctx.socketId);
        if (!conn) {
            conn = { send: ctx.send, drop: ctx.drop, accountId: null, replaced: false, busy: null };
            connections.set(ctx.socketId, conn);
        }
        // (a request still waiting when its connection closed is dropped)
        const next = () => (connections.get(ctx.socketId) === conn ? dispatch(request, ctx, conn) : null);
        const run = conn.busy ? conn.busy.then(next) : dispatch(request, ctx, conn);
        if (run) {
            conn.busy = run;
            run.then(() => {
                if (conn.busy === run) conn.busy = null;
            });
        }
    }

    // Runs the request's handler; returns a promise that never rejects when it is asynchronous.
    function dispatch(request, ctx, conn) {
        const code = request && typeof request.en === "string" ? request.en : null;
        const handler = code && Object.hasOwn(HANDLERS, code) ? HANDLERS[code] : null;
        const reply = (status, message, data) => ctx.send(frame(status, code ?? "", message, data));
        if (!handler) {
            log(`request ${code === null ? "without code" : code}: not served`);
            const message =
                code === null
                    ? 'The request has no event code ("en").'
                    : `This server does not serve "${code}" requests yet.`;
            reply("error", message, {});
            return undefined;
        }
        if (
            request.data !== undefined &&
            (request.data === null || typeof request.data !== "object" || Array.isArray(request.data))
        ) {
            reply("error", "The request data must be an object.", {});
            return undefined;
        }
        const payload = request.data || {};
        const failed = (e) => {
            if (!(e instanceof RequestError)) {
                log(`request ${code} failed: ${e.stack}`);
                return reply("error", "The server could not handle the request.", {});
            }
            log(`request ${code} refused: ${e.message}`);
            reply("error", e.message, {});
        };
        try {
            if (NEEDS_LOGIN.has(code) && !conn.accountId)
                throw new RequestError(conn.replaced ? REPLACED : "Please log in first.");
            // open(): the connection is still there (an asynchronous handler checks it before
            // acting for it)
            const open = () => connections.get(ctx.socketId) === conn;
            const accountId = () => conn.accountId;
            const result = handler(payload, { ...ctx, conn, reply, open, accountId });
            if (result instanceof Promise) {
                return result.then(() => {}, failed).catch((e) => log(`request ${code}: ${e.stack}`));
            }
        } catch (e) {
            failed(e);
        }
        return undefined;
    }

    function connected(socketId, send, drop) {
        connections.set(socketId, { send, drop, accountId: null, replaced: false, busy: null });
    }

    function disconnected(socketId) {
        const conn = connections.get(socketId);
        connections.delete(socketId);
        if (!conn || !conn.accountId || socketOf.get(conn.accountId) !== socketId) return;
        socketOf.delete(conn.accountId);
        const table = seated.get(conn.accountId);
        const seat = table && table.seatOf(conn.accountId);
        if (seat) {
            log(`account ${conn.accountId} lost its connection at table ${table.id}`);
            try {
                table.disconnected(seat);
            } catch (e) {
                table.fail(e);
            }
        }
    }

    // The "seats" of a control table: [{si, stack, policy?}], distinct seat indexes of the
    // table, stacks of at least the big blind.
    function robotSeats(list, ms, bv, policy) {
        if (list === undefined) return [];
        if (!Array.isArray(list)) throw new RequestError('"seats" must be a list of {si, stack, policy}');
        const taken = new Set();
        return list.map((seat) => {
            if (seat === null || typeof seat !== "object" || Array.isArray(seat))
                throw new RequestError('"seats" must be a list of {si, stack, policy}');
            const { si, stack } = seat;
            if (!Number.isInteger(si) || si < 0 || si >= ms || taken.has(si))
                throw new RequestError(`a seat's "si" must be a free seat index from 0 to ${ms - 1}`);
            taken.add(si);
            if (!isAmount(stack) || stack < 2 * bv || stack > INT64_MAX)
                throw new RequestError(
                    `a seat's "stack" must be a whole number from ${2 * bv} to ${INT64_MAX}`,
                );
            return { si, stack, policy: policy(seat.policy, "policy") };
        });
    }

    // For the control API.
    const control = {
        createTable(body) {
            const currency = GAME_TYPES[body.game_type ?? "free"];
            if (!currency) throw new RequestError('"game_type" must be "free" or "premium"');
            const bv = body.bv ?? 100;
            const ms = body.ms ?? 9;
            if (!Number.isSafeInteger(bv) || bv <= 0)
                throw new RequestError('"bv" must be a whole number above 0');
            if (![2, 3, 4, 5, 6, 7, 8, 9].includes(ms)) throw new RequestError('"ms" must be 2 to 9');
            if (body.deck !== undefined) {
                const problem = validateDeck(body.deck);
                if (problem) throw new RequestError(problem);
            }
            if (body.seed !== undefined && !Number.isSafeInteger(body.seed))
                throw new RequestError('"seed" must be a whole number');
            const policy = (value, name) => {
                if (value !== undefined && !POLICIES.includes(value))
                    throw new RequestError(`"${name}" must be one of ${POLICIES.join(", ")}`);
                return value;
            };
            policy(body.robotPolicy, "robotPolicy");
            const seats = robotSeats(body.seats, ms, bv, policy);
            const table = createTable({
                tm: body.game_type ?? "free",
                currency,
                mode: body.table_mode ?? "Online",
                private: body._ip === 1 || body.private === true,
                bv,
                ms,
                robots: body.robots === true,
                robotsOnly: body.robotsOnly === true,
                seed: body.seed,
                deck: body.deck,
                robotPolicy: body.robotPolicy,
            });
            // Robots seated in advance, each account holding exactly its stack (a grant or
            // a debit, recorded as such).
            const accountsFor = seats.length ? tableEnv.hooks.robots(table, seats.length) : [];
            seats.forEach((seat, i) => {
                const robot = accountsFor[i];
                accounts.grant(robot.id, currency, subtract(seat.stack, robot[currency]));
                const { si: at, stack, policy: own } = seat;
                table.sit(accounts.get(robot.id), { robot: true, stack, at, policy: own });
            });
            if (table.robotsOnly) table.fillWithRobots();
            return table;
        },
        table: (id) => tables.get(id) || null,
        tables: () => [...tables.values()],
        socketOf: (accountId) => socketOf.get(accountId) || null,
        drop(accountId) {
            const conn = connections.get(socketOf.get(accountId));
            if (!conn) return false;
            conn.drop();
            return true;
        },
        setBalance(accountId, currency, value) {
            const account = accounts.get(accountId);
            if (!account) throw new RequestError(`no account ${accountId}`);
            if (seated.has(accountId)) throw new RequestError("the account is at a table");
            if (!isAmount(value) || value < 0 || value > INT64_MAX)
                throw new RequestError(`"${currency}" must be a whole number from 0 to ${INT64_MAX}`);
            const held = pledges.held(accountId, currency);
            if (value < held)
                throw new RequestError(`the account has ${held} ${currency} promised to hands in play`);
            accounts.grant(accountId, currency, subtract(value, account[currency]));
        },
        handsPlayed: () => handsPlayed,
        hooks,
        RequestError,
    };

    // What the features (signin.js, profiles.js, ...) build on.
    const core = {
        accounts,
        log,
        RequestError,
        addHandlers,
        bind,
        loginView,
        // fn(account, view) adds keys to every login reply.
        onLoginReply: (fn) => loginReplyExtensions.push(fn),
        sendTo,
        isOnline: (accountId) => socketOf.has(accountId),
        available,
        notifyBalance,
        limited,
        tableOf: (accountId) => seated.get(accountId) || null,
    };

    installFeatures({ game: core, http: routes.http, control: routes.control, settings, scheduler, log });

    return { handle, connected, disconnected, control, core, RequestError };
}

module.exports = { createGame, RequestError };
