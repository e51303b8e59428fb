#!/usr/bin/env node
"use strict";
// Records what a player's client receives at a table of this server: every "res" frame, one
// JSON line each, {"at": seconds since the first frame, "frame": the frame as received}.
// The player is a guest who joins a control table (robots seated in advance, a fixed deck),
// plays by a plain policy, optionally loses the connection and rejoins, and leaves after the
// hands asked for. The client's tests and `quillora --table-replay` play such files back.
//
//   node record.js --out FILE [--scenario FILE.json] [--url http://127.0.0.1:PORT]
//   (RECORD_VERBOSE=1 shows the server's log)
//
// Without --url a server of its own is started (--control, a fresh data folder, --pace 1 so
// its pauses match the client's animations). The scenario (JSON) names the table and the play:
//   {"ms": 5, "bv": 100, "game_type": "free", "table_mode": "Online",
//    "deck": ["l-1", ...],                   dealt first every hand (seat after the dealer first)
//    "seed": 7,                              the rest of the deck shuffled from this seed
//    "robots": [{"si": 1, "stack": 20000, "policy": "call"}, ...],
//    "policy": "call",                       the player: call | check | fold | allin
//    "hands": 1,                             hands played before leaving
//    "drop": {"after": "SDC", "seconds": 2}, lose the connection after that frame, then rejoin
//    "rts": 3, "stt": 15, "think": 1.2}      countdown, turn time, the player's time to act
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { io } = require("socket.io-client");

function parseArgs(argv) {
    const args = {};
    for (let i = 2; i < argv.length; i += 2) {
        const key = argv[i];
        if (!key.startsWith("--") || i + 1 >= argv.length) throw new Error(`bad argument ${key}`);
        args[key.slice(2)] = argv[i + 1];
    }
    if (!args.out) throw new Error("usage: record.js --out FILE [--scenario FILE] [--url URL]");
    return args;
}

const DEFAULTS = {
    ms: 5,
    bv: 100,
    game_type: "free",
    table_mode: "Online",
    deck: [],
    seed: 1,
    robots: [],
    policy: "call",
    hands: 1,
    drop: null,
    rts: 3,
    stt: 15,
    think: 1.2,
};

async function startServer(scenario) {
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "record-"));
    const argv = [
        path.join(__dirname, "server.js"),
        ...["--port", "0", "--control", "--exit-with-stdin", "--data", dataDir],
        ...["--rts", String(scenario.rts), "--stt", String(scenario.stt), "--pace", "1"],
        ...["--robot-join-ms", "600000", "--robot-think-ms", "700-1500", "--daily-bonus", "0"],
    ];
    const log = process.env.RECORD_VERBOSE ? "inherit" : "ignore";
    const child = spawn(process.execPath, argv, { stdio: ["pipe", "pipe", log] });
    const port = await new Promise((resolve, reject) => {
        let out = "";
        child.stdout.on("data", (d) => {
            out += d;
            if (out.includes("\n")) resolve(JSON.parse(out.split("\n")[0]).port);
        });
        child.on("exit", (code) => reject(new Error(`server exited ${code}`)));
    });
    return {
        url: `http://127.0.0.1:${port}`,
        stop: () => {
            child.kill("SIGTERM");
            fs.rmSync(dataDir, { recursive: true, force: true });
        },
    };
}

async function control(url, method, route, body) {
    const res = await fetch(`${url}/control/${route}`, {
        method,
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await res.json();
    if (res.status !== 200) throw new Error(`control ${route}: ${JSON.stringify(answer)}`);
    return answer;
}

const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

// The player's answer to its turn.
function decide(policy, turn) {
    if (turn.allin) return policy === "fold" ? ["FOLD", {}] : ["ALLIN", {}];
    switch (policy) {
        case "fold":
            return turn.call ? ["FOLD", {}] : ["CHECK", {}];
        case "allin":
            return ["ALLIN", {}];
        case "check":
            return turn.call ? ["FOLD", {}] : ["CHECK", {}];
        default:
            return turn.call ? ["CALL", { bet: turn.initbet }] : ["CHECK", {}];
    }
}

async function record(args) {
    const scenario = { ...DEFAULTS };
    if (args.scenario) Object.assign(scenario, JSON.parse(fs.readFileSync(args.scenario, "utf8")));
    const server = args.url ? { url: args.url, stop: () => {} } : await startServer(scenario);
    const lines = [];
    let first = null;
    let me = null; // the player's account id
    let mySeat = -1;
    let handsDone = 0;
    let dropped = false;
    let socket = null;
    let finish;
    const finished = new Promise((r) => (finish = r));
    const device = `recorder-${process.pid}-${Date.now()}`;

    const login = (s) =>
        s.emit("req", {
            en: "GAME_LOGIN",
            data: {
                un: "Guest",
                ue: "EN",
                ult: "guest",
                det: "Android",
                DeviceId: device,
                SerialNumber: device,
                av: "1.0",
                iv: "1.0",
                firebaseTokenId: "",
            },
        });

    const { tbId } = await control(server.url, "POST", "table", {
        ms: scenario.ms,
        bv: scenario.bv,
        game_type: scenario.game_type,
        table_mode: scenario.table_mode,
        deck: scenario.deck,
        seed: scenario.seed,
        seats: scenario.robots,
        robotPolicy: "call",
    });

    function open() {
        const s = io(server.url, { transports: ["websocket"], reconnection: false, forceNew: true });
        s.on("res", (frame) => onFrame(s, frame));
        s.on("connect", () => login(s));
        return s;
    }

    function onFrame(s, frame) {
        const now = Date.now() / 1000;
        if (first === null) first = now;
        lines.push(JSON.stringify({ at: Math.round((now - first) * 1000) / 1000, frame }));
        const event = frame.data || {};
        const data = event.data;
        if (event.status === "error") {
            console.error(`record: ${event.en} failed: ${event.message}`);
            return;
        }
        switch (event.en) {
            case "GAME_LOGIN":
                me = data._id;
                if (data.rejoinID) s.emit("req", { en: "RJT", data: { _id: me } });
                else s.emit("req", { en: "STAJ", data: { tbId } });
                break;
            case "GT":
                for (const entry of data.pi || []) if (entry.ui && entry.ui._id === me) mySeat = entry.si;
                break;
            case "UTS":
                if (data.turnSeatIndex === mySeat)
                    setTimeout(() => {
                        const [en, payload] = decide(scenario.policy, data);
                        s.emit("req", { en, data: payload });
                    }, scenario.think * 1000);
                break;
            case "WD":
                if (++handsDone >= scenario.hands) setTimeout(() => s.emit("req", { en: "LT", data: {} }), 6000);
                break;
            case "LT":
                if (data.uid === me) setTimeout(finish, 1500);
                break;
        }
        if (scenario.drop && !dropped && event.en === scenario.drop.after) {
            dropped = true;
            control(server.url, "POST", "drop", { uid: me }).then(async () => {
                await sleep(scenario.drop.seconds);
                socket = open();
            });
        }
    }

    socket = open();
    const safety = setTimeout(() => finish(new Error("no end within 300 s")), 300000);
    const error = await finished;
    clearTimeout(safety);
    socket.close();
    server.stop();
    if (error) throw error;
    fs.writeFileSync(args.out, lines.join("\n") + "\n");
    console.error(`record: ${lines.length} frames, ${handsDone} hands, to ${args.out}`);
}

record(parseArgs(process.argv)).catch((e) => {
    console.error(`record: ${e.message}`);
    process.exit(1);
});
