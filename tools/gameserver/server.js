#!/usr/bin/env node
"use strict";
// Local game server for the Quillora client: discovery document, internet check, Socket.IO game
// transport and (with --control) the control API used by tests. Prints one JSON line on stdout
// when listening; everything else goes to stderr.
const fs = require("fs");
const path = require("path");
const http = require("http");
const https = require("https");
const { createCipher } = require("./src/cipher");
const { createProtocol } = require("./src/protocol");
const { createGame } = require("./src/game");
const { createAccounts } = require("./src/accounts");
const { createScheduler } = require("./src/clock");
const { createControl } = require("./src/control");
const { createPush } = require("./src/push");
const { createRoutes } = require("./src/features");

const USAGE = `usage: node server.js [--host 127.0.0.1] [--port 7300] [--control]
  [--config PATH] [--encrypt on|off] [--key K] [--iv V]
  [--ping-interval MS] [--ping-timeout MS] [--connect-timeout MS] [--max-payload BYTES]
  [--tls-cert FILE --tls-key FILE] [--exit-with-stdin]
  [--data DIR] [--rts SECONDS] [--stt SECONDS] [--pace FACTOR]
  [--robot-join-ms MS] [--robot-think-ms MS|MIN-MAX] [--daily-bonus CHIPS] [--share-bonus CHIPS]
  [--avatars COUNT] [--spin-prizes CHIPS,CHIPS,...] [--refer-bonus CHIPS] [--redeem-bonus CHIPS]
  [--redeem-days DAYS]`;

function log(message) {
    process.stderr.write(`${new Date().toISOString().slice(11, 23)} ${message}\n`);
}

function fail(message) {
    process.stderr.write(`${message}\n${USAGE}\n`);
    process.exit(2);
}

function parseArgs(argv) {
    const flags = new Set(["control", "exit-with-stdin"]);
    const valued = new Set(["host", "port", "config", "encrypt", "key", "iv", "ping-interval",
        "ping-timeout", "max-payload", "connect-timeout", "tls-cert", "tls-key", "data", "rts", "stt",
        "pace", "robot-join-ms", "robot-think-ms", "daily-bonus", "share-bonus", "avatars",
        "spin-prizes", "refer-bonus", "redeem-bonus", "redeem-days"]);
    const args = {};
    for (let i = 0; i < argv.length; ++i) {
        const m = /^--([a-z-]+)(?:=(.*))?$/.exec(argv[i]);
        if (!m) fail(`unexpected argument ${argv[i]}`);
        const [, name, inline] = m;
        if (name === "help") {
            process.stdout.write(`${USAGE}\n`);
            process.exit(0);
        }
        if (flags.has(name) && inline === undefined) args[name] = true;
        else if (valued.has(name)) {
            const value = inline !== undefined ? inline : argv[++i];
            if (value === undefined) fail(`--${name} needs a value`);
            args[name] = value;
        } else fail(`unknown option --${name}`);
    }
    return args;
}

function wholeNumber(args, name, fallback) {
    if (args[name] === undefined) return fallback;
    if (!/^\d+$/.test(args[name])) fail(`--${name} must be a whole number`);
    return Number(args[name]);
}

function pace(value) {
    if (value === undefined) return 1;
    if (!/^\d+(\.\d+)?$/.test(value)) fail("--pace must be a number (1: the client's animation times, 0: none)");
    return Number(value);
}

function range(value, fallback) {
    if (value === undefined) return fallback;
    const m = /^(\d+)(?:-(\d+))?$/.exec(value);
    if (!m || (m[2] !== undefined && Number(m[2]) < Number(m[1]))) fail("--robot-think-ms is MS or MIN-MAX");
    return [Number(m[1]), Number(m[2] ?? m[1])];
}

// The client's built-in avatars, "0" to "11" by default.
function avatars(args) {
    const count = wholeNumber(args, "avatars", 12);
    if (count < 1) fail("--avatars must be at least 1");
    return count;
}

// The sign-in providers of the --config file: {"google": {"issuer", "clientId"}, "facebook":
// {"graph", "appId", "appSecret"}}, every key optional (src/providers.js has the defaults).
function providers(value) {
    const keys = { google: ["issuer", "clientId"], facebook: ["graph", "appId", "appSecret"] };
    const isObject = (v) => v !== null && typeof v === "object" && !Array.isArray(v);
    if (value === undefined) return {};
    if (!isObject(value)) fail('--config: "providers" must be an object');
    for (const [name, entry] of Object.entries(value)) {
        if (!keys[name]) fail(`--config: unknown provider "${name}" (google, facebook)`);
        if (!isObject(entry)) fail(`--config: "providers.${name}" must be an object`);
        for (const [k, v] of Object.entries(entry)) {
            if (!keys[name].includes(k)) fail(`--config: unknown key "providers.${name}.${k}"`);
            if (typeof v !== "string" || v === "") fail(`--config: "providers.${name}.${k}" must be text`);
        }
    }
    return value;
}

function settings(args) {
    let encryption = { enabled: false, key: "", iv: "" };
    let config = {};
    if (args.config) {
        try {
            config = JSON.parse(fs.readFileSync(args.config, "utf8"));
            encryption = { ...encryption, ...(config.encryption || {}) };
        } catch (e) {
            fail(`cannot read --config ${args.config}: ${e.message}`);
        }
    }
    if (args.encrypt !== undefined && !["on", "off"].includes(args.encrypt)) {
        fail("--encrypt is on or off");
    }
    if (Boolean(args["tls-cert"]) !== Boolean(args["tls-key"])) {
        fail("--tls-cert and --tls-key go together");
    }
    return {
        host: args.host || "127.0.0.1",
        port: wholeNumber(args, "port", 7300),
        control: Boolean(args.control),
        exitWithStdin: Boolean(args["exit-with-stdin"]),
        encrypt: args.encrypt !== undefined ? args.encrypt === "on" : Boolean(encryption.enabled),
        key: args.key !== undefined ? args.key : String(encryption.key || ""),
        iv: args.iv !== undefined ? args.iv : String(encryption.iv || ""),
        pingInterval: wholeNumber(args, "ping-interval", undefined),
        pingTimeout: wholeNumber(args, "ping-timeout", undefined),
        connectTimeout: wholeNumber(args, "connect-timeout", undefined),
        maxPayload: wholeNumber(args, "max-payload", 1000000),
        tlsCert: args["tls-cert"],
        tlsKey: args["tls-key"],
        data: args.data || path.join(__dirname, "data"),
        rts: wholeNumber(args, "rts", 5),
        stt: wholeNumber(args, "stt", 15),
        pace: pace(args.pace),
        robotJoinMs: wholeNumber(args, "robot-join-ms", 3000),
        robotThinkMs: range(args["robot-think-ms"], [1000, 3000]),
        dailyBonus: wholeNumber(args, "daily-bonus", 2500),
        shareBonus: wholeNumber(args, "share-bonus", 1000),
        avatars: avatars(args),
        spinPrizes: spinPrizes(args, config),
        referBonus: wholeNumber(args, "refer-bonus", 5000),
        redeemBonus: wholeNumber(args, "redeem-bonus", 2500),
        redeemDays: wholeNumber(args, "redeem-days", 7),
        providers: providers(config.providers),
    };
}

// The chips of the wheel's sectors: --spin-prizes 500,1000,... or the --config file's
// "bonusAmountList"; the wallet's own list when neither is given.
function spinPrizes(args, config) {
    let list = config.bonusAmountList;
    if (args["spin-prizes"] !== undefined) list = args["spin-prizes"].split(",").map((v) => Number(v.trim()));
    if (list === undefined) return undefined;
    if (!Array.isArray(list) || list.length === 0 || !list.every((v) => Number.isSafeInteger(v) && v >= 0))
        fail("the spin prizes must be a list of whole numbers of chips");
    return list;
}

// The server's own base URL as a local client reaches it (a wildcard host as loopback).
function origin(host, port, tls) {
    const name = { "0.0.0.0": "127.0.0.1", "::": "::1" }[host] ?? host;
    return `${tls ? "https" : "http"}://${name.includes(":") ? `[${name}]` : name}:${port}`;
}

const SITS = [3, 5, 9];

// What GET /discovery answers, and the control API's changes to it.
function createDiscovery(s, tls) {
    const day = 24 * 3600 * 1000;
    const maintenanceStart = new Date(Date.now() + day).toISOString();
    const maintenanceEnd = new Date(Date.now() + day + 2 * 3600 * 1000).toISOString();
    let override = {};

    function document(req, port) {
        const wildcard = s.host === "0.0.0.0" || s.host === "::";
        let host = s.host;
        if (wildcard && req.headers.host) host = new URL(`http://${req.headers.host}`).hostname;
        return {
            host,
            port: String(port),
            proto: tls ? "https" : "http",
            config: {
                STT: s.stt,
                RTS: s.rts,
                NRT: 5,
                diamondRate: 100,
                AV: "1.0",
                IV: "1.0",
                MMSFLAG: false,
                MMSD: maintenanceStart,
                MMED: maintenanceEnd,
                MMMSG: "We are under maintenance!",
                WITHDRAWAL: true,
                STACKS: [100, 500, 1000, 5000, 10000],
                SITS,
            },
        };
    }

    return {
        set: (value) => (override = value),
        reset: () => (override = {}),
        serve(req, res, port) {
            const o = override;
            const send = () => {
                const doc = o.document ?? document(req, port);
                const body = o.body !== undefined ? o.body : JSON.stringify(doc);
                res.writeHead(o.status ?? 200, { "Content-Type": "application/json" });
                res.end(body);
            };
            if (o.delayMs > 0) setTimeout(send, o.delayMs);
            else send();
        },
    };
}

function main() {
    const s = settings(parseArgs(process.argv.slice(2)));
    let cipher = null;
    if (s.encrypt) {
        if (!s.key || !s.iv) fail("--encrypt on needs a key and an IV (--key/--iv or --config)");
        try {
            cipher = createCipher(s.key, s.iv);
        } catch (e) {
            fail(`encryption: ${e.message}`);
        }
    }
    const tls = Boolean(s.tlsCert);
    let tlsOptions = null;
    if (tls) {
        try {
            tlsOptions = { cert: fs.readFileSync(s.tlsCert), key: fs.readFileSync(s.tlsKey) };
        } catch (e) {
            fail(`cannot read the TLS files: ${e.message}`);
        }
    }

    const discovery = createDiscovery(s, tls);
    const push = createPush({ log });
    let control = null;
    const routes = createRoutes();
    const onHttp = (req, res) => {
        const url = new URL(req.url, "http://localhost");
        const route = url.pathname;
        if (req.method === "GET" && route === "/ping") {
            res.writeHead(200, { "Content-Type": "text/plain" });
            return res.end("pong");
        }
        if (req.method === "GET" && route === "/discovery") {
            return discovery.serve(req, res, server.address().port);
        }
        if (route.startsWith("/push/")) return push.handle(req, res, route.slice("/push/".length), url.searchParams);
        if (control && route.startsWith("/control/")) {
            return control.handle(req, res, route.slice("/control/".length), url.searchParams);
        }
        if (routes.serve(req, res, url)) return;
        res.writeHead(404, { "Content-Type": "text/plain" });
        res.end("not found");
    };
    const server = tls ? https.createServer(tlsOptions, onHttp) : http.createServer(onHttp);

    let accounts;
    try {
        accounts = createAccounts({
            dataDir: s.data,
            dailyBonus: s.dailyBonus,
            shareBonus: s.shareBonus,
        });
    } catch (e) {
        fail(`cannot open the accounts database in ${s.data}: ${e.message}`);
    }
    const game = createGame({
        log,
        accounts,
        scheduler: createScheduler(),
        settings: { ...s, sits: SITS, origin: () => origin(s.host, server.address().port, tls) },
        routes,
    });
    const protocol = createProtocol(server, s, {
        cipher,
        onRequest: game.handle,
        onConnect: game.connected,
        onDisconnect: game.disconnected,
        log,
    });
    if (s.control) control = createControl({
            protocol,
            discovery,
            game: game.control,
            accounts,
            notifications: push,
            log,
            routes: routes.controlRoutes(),
        });

    let closing = false;
    const shutdown = (why) => {
        if (closing) return;
        closing = true;
        log(`stopping (${why})`);
        push.close();
        protocol.close(() => {
            accounts.close();
            process.exit(0);
        });
        setTimeout(() => process.exit(0), 1000).unref();
    };
    process.on("SIGTERM", () => shutdown("SIGTERM"));
    process.on("SIGINT", () => shutdown("SIGINT"));
    if (s.exitWithStdin) {
        process.stdin.on("end", () => shutdown("stdin closed"));
        process.stdin.on("error", () => shutdown("stdin closed"));
        process.stdin.resume();
    }

    server.on("error", (e) => {
        log(`cannot listen on ${s.host}:${s.port}: ${e.message}`);
        process.exit(1);
    });
    server.listen(s.port, s.host, () => {
        const port = server.address().port;
        process.stdout.write(`${JSON.stringify({ listening: true, port, tls })}\n`);
        const extras = `${cipher ? ", encrypted" : ""}${s.control ? ", control on" : ""}`;
        log(`listening on ${tls ? "https" : "http"}://${s.host}:${port}${extras}`);
    });
}

main();
