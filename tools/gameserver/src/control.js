"use strict";
// Control API for tests and manual runs: JSON in and out under /control/, loopback callers only.
// Each POST answers {"ok": true}; GETs answer the data asked for.

const { KYC_STATES } = require("./accounts");
const exact = require("./exact");

const MAX_BODY = 64 * 1024 * 1024;
const MAX_PUSH_COUNT = 100000;

class BadRequest extends Error {}

function isLoopback(address) {
    return /^(127\.|::1$|::ffff:127\.)/.test(address || "");
}

function flag(body, name) {
    if (typeof body[name] !== "boolean") throw new BadRequest(`"${name}" must be true or false`);
    return body[name];
}

function tableId(body) {
    if (typeof body.tbId !== "string") throw new BadRequest('"tbId" must be a table id');
    return body.tbId;
}

// routes: the features' own routes, {"METHOD name": fn(body, query)}.
function createControl({ protocol, discovery, game, accounts, notifications, log, routes = {} }) {
    function table(id) {
        const t = game.table(id);
        if (!t) throw new BadRequest(`no table ${id}`);
        return t;
    }

    function account(uid) {
        if (typeof uid !== "string" || !accounts.get(uid)) throw new BadRequest(`no account ${uid}`);
        return uid;
    }

    // Runs a game operation, turning its refusals into 400 answers.
    function guarded(fn) {
        return (body, query) => {
            try {
                return fn(body, query);
            } catch (e) {
                if (e instanceof game.RequestError || e.name === "RequestError") throw new BadRequest(e.message);
                throw e;
            }
        };
    }

    function push(body) {
        if (body.frame !== undefined) {
            const count = body.count === undefined ? 1 : body.count;
            if (!Number.isInteger(count) || count < 1 || count > MAX_PUSH_COUNT)
                throw new BadRequest(`"count" must be a whole number from 1 to ${MAX_PUSH_COUNT}`);
            return protocol.pushFrame(body.frame, count);
        }
        if (typeof body.event === "string") {
            return protocol.pushEvent(body.event, body.payload ?? {});
        }
        if (typeof body.raw === "string") return protocol.pushRaw(body.raw);
        if (body.binary === true) return protocol.pushRaw(Buffer.from([0x01, 0x02, 0x03, 0x04]));
        if (Number.isInteger(body.size) && body.size > 0) {
            return protocol.pushPadded(body.size, typeof body.en === "string" ? body.en : "PAD");
        }
        throw new BadRequest('push needs "frame", "event", "raw", "binary" or "size"');
    }

    function setDiscovery(body) {
        const known = ["document", "status", "body", "delayMs"];
        const unknown = Object.keys(body).filter((k) => !known.includes(k));
        if (unknown.length) throw new BadRequest(`unknown discovery field ${unknown[0]}`);
        const { status, delayMs } = body;
        if (status !== undefined && !(Number.isInteger(status) && status >= 200 && status <= 599)) {
            throw new BadRequest('"status" must be an HTTP status');
        }
        if (body.body !== undefined && typeof body.body !== "string") {
            throw new BadRequest('"body" must be text');
        }
        if (delayMs !== undefined && !(Number.isInteger(delayMs) && delayMs >= 0)) {
            throw new BadRequest('"delayMs" must be a whole number of milliseconds');
        }
        discovery.set(body);
    }

    // A data message to one registration's streams ("token") or to every stream ("all": true).
    function notify(body) {
        if ((body.token === undefined) === (body.all !== true)) {
            throw new BadRequest('notify needs either "token" or "all": true');
        }
        if (body.token !== undefined && typeof body.token !== "string") throw new BadRequest('"token" must be text');
        try {
            return { ok: true, delivered: notifications.send(body.token, body.data) };
        } catch (e) {
            if (e instanceof notifications.PushError) throw new BadRequest(e.message);
            throw e;
        }
    }

    const ROUTES = {
        "GET state": () => protocol.state(),
        "GET received": () => ({ frames: protocol.received() }),
        "POST clear": () => protocol.clearReceived(),
        "POST push": push,
        "POST pings": (body) => protocol.setSwitch("pings", flag(body, "enabled")),
        "POST hb": (body) => protocol.setSwitch("answerHb", flag(body, "answer")),
        "POST reject": (body) => {
            const enabled = flag(body, "enabled");
            const message = typeof body.message === "string" ? body.message : "Connection refused";
            protocol.setSwitch("reject", enabled ? { message, data: body.data } : null);
        },
        "POST up": (body) => protocol.setSwitch("up", flag(body, "enabled")),
        "POST disconnect": () => protocol.disconnectAll(),
        "POST kill": () => protocol.killAll(),
        "POST discovery": setDiscovery,
        "POST table": guarded((body) => ({ ok: true, tbId: game.createTable(body).id })),
        "GET tables": () => ({ tables: game.tables().map((t) => t.snapshot()) }),
        "GET table": (body, query) => table(query.get("tbId")).snapshot(),
        "POST clock": (body) => {
            const t = table(tableId(body));
            if (flag(body, "running")) t.clock.resume();
            else t.clock.pause();
        },
        "POST drop": (body) => {
            if (!game.drop(account(body.uid))) throw new BadRequest(`account ${body.uid} has no connection`);
        },
        "GET accounts": (body, query) => {
            const uid = query.get("uid");
            if (uid) return accounts.get(account(uid));
            const login = query.get("login");
            if (login !== null) {
                const row = accounts.byLogin(login);
                if (!row) throw new BadRequest(`no account with the login ${login}`);
                return row;
            }
            return accounts.totals();
        },
        "GET ledger": (body, query) => ({ rows: accounts.ledger(account(query.get("uid"))) }),
        "POST balance": guarded((body) => {
            const uid = account(body.uid);
            for (const currency of ["chips", "diamonds"]) {
                if (body[currency] !== undefined) game.setBalance(uid, currency, body[currency]);
            }
        }),
        "POST kyc": (body) => {
            const uid = account(body.uid);
            if (!KYC_STATES.includes(body.state))
                throw new BadRequest(`"state" must be one of ${KYC_STATES.join(", ")}`);
            accounts.setKyc(uid, body.state);
        },
        "POST notify": notify,
        "GET push": () => ({ registrations: notifications.registrations() }),
        "POST reset": () => {
            protocol.reset();
            discovery.reset();
        },
    };

    for (const [name, fn] of Object.entries(routes)) {
        if (Object.hasOwn(ROUTES, name)) throw new Error(`control route ${name} defined twice`);
        ROUTES[name] = guarded(fn);
    }

    function answer(res, status, value) {
        const body = exact.stringify(value);
        res.writeHead(status, {
            "Content-Type": "application/json",
            "Content-Length": Buffer.byteLength(body),
        });
        res.end(body);
    }

    // name: the path after /control/.
    function handle(req, res, name, query = new URLSearchParams()) {
        if (!isLoopback(req.socket.remoteAddress)) {
            return answer(res, 403, { ok: false, error: "loopback only" });
        }
        const route = ROUTES[`${req.method} ${name}`];
        if (!route) {
            const error = `no control ${req.method} /control/${name}`;
            return answer(res, 404, { ok: false, error });
        }

        const chunks = [];
        let length = 0;
        req.on("data", (chunk) => {
            length += chunk.length;
            if (length > MAX_BODY) req.destroy();
            else chunks.push(chunk);
        });
        req.on("end", () => {
            try {
                const text = Buffer.concat(chunks).toString("utf8");
                let body = {};
                if (text.trim() !== "") {
                    try {
                        body = exact.parse(text); // balances beyond 2^53 stay exact
                    } catch (e) {
                        throw new BadRequest(`bad JSON: ${e.message}`);
                    }
                }
                if (body === null || typeof body !== "object" || Array.isArray(body)) {
                    throw new BadRequest("the body must be a JSON object");
                }
                const result = route(body, query);
                log(`control ${req.method} ${name}`);
                answer(res, 200, result && typeof result === "object" ? result : { ok: true });
            } catch (e) {
                if (!(e instanceof BadRequest)) log(`control ${name} failed: ${e.message}`);
                answer(res, 400, { ok: false, error: e.message });
            }
        });
    }

    return { handle };
}

module.exports = { createControl };
