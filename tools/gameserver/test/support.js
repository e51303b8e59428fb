"use strict";
// The server as a child process (with its control API and a fresh data folder) and bare
// clients of the official Socket.IO package, for the tests.
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { io } = require("socket.io-client");

const SERVER = path.join(__dirname, "..", "server.js");
const SAFETY_MS = 5000;

// args: extra server options, e.g. {stt: 1}; each becomes --name value.
async function startServer(args = {}) {
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "gameserver-test-"));
    // No daily bonus unless a test asks for it: a fresh account holds exactly 50,000 chips.
    const options = {
        rts: 0,
        stt: 15,
        pace: 0,
        "robot-join-ms": 60000,
        "robot-think-ms": 0,
        "daily-bonus": 0,
        ...args,
    };
    const argv = [SERVER, "--port", "0", "--control", "--exit-with-stdin", "--data", dataDir];
    for (const [k, v] of Object.entries(options)) argv.push(`--${k}`, String(v));
    const server = { dataDir, log: "", port: 0 };

    async function spawnOnce(port) {
        argv[2] = String(port);
        const child = spawn(process.execPath, argv, { stdio: ["pipe", "pipe", "pipe"] });
        child.stderr.on("data", (d) => (server.log += d));
        server.child = child;
        server.port = await new Promise((resolve, reject) => {
            let out = "";
            const timer = setTimeout(() => reject(new Error(`no listening line\n${server.log}`)), 15000);
            child.stdout.on("data", (d) => {
                out += d;
                const line = out.split("\n")[0];
                if (out.includes("\n")) {
                    clearTimeout(timer);
                    resolve(JSON.parse(line).port);
                }
            });
            child.on("exit", (code) => reject(new Error(`server exited ${code}\n${server.log}`)));
        });
        server.url = `http://127.0.0.1:${server.port}`;
    }

    // body: an object, or the JSON text itself (for numbers JavaScript cannot hold).
    server.control = async (method, route, body) => {
        const res = await fetch(`${server.url}/control/${route}`, {
            method,
            body: body === undefined || typeof body === "string" ? body : JSON.stringify(body),
        });
        const answer = await res.json();
        if (res.status !== 200)
            throw new Error(`control ${method} ${route}: ${res.status} ${JSON.stringify(answer)}`);
        return answer;
    };
    server.kill9 = async () => {
        const exited = new Promise((r) => server.child.once("exit", r));
        server.child.kill("SIGKILL");
        await exited;
    };
    server.restart = async () => {
        await server.kill9();
        await spawnOnce(0);
    };
    server.stop = async () => {
        if (server.child.exitCode === null && server.child.signalCode === null) {
            const exited = new Promise((r) => server.child.once("exit", r));
            server.child.kill("SIGTERM");
            await exited;
        }
        fs.rmSync(dataDir, { recursive: true, force: true });
    };
    await spawnOnce(0);
    return server;
}

// A client that keeps every "res" frame; next(code) takes the first one of that code not taken.
async function connect(server) {
    const socket = io(server.url, { transports: ["websocket"], reconnection: false, forceNew: true });
    const frames = [];
    const texts = []; // the "res" packets as they arrived, e.g. 42["res",{...}]
    const taken = new Set();
    let wake = null;
    socket.io.on("open", () =>
        socket.io.engine.on("data", (d) => {
            if (typeof d === "string" && d.startsWith('2["res"')) texts.push(`4${d}`);
        }),
    );
    socket.on("res", (f) => {
        frames.push(f.data);
        if (wake) wake();
    });
    await new Promise((resolve, reject) => {
        socket.once("connect", resolve);
        socket.once("connect_error", reject);
    });
    const client = {
        socket,
        frames,
        texts,
        emit: (en, data) => socket.emit("req", { en, data }),
        // The next frame with this code (and matching `where`), success or error.
        async next(en, { where = () => true, ms = SAFETY_MS } = {}) {
            const deadline = Date.now() + ms;
            for (;;) {
                const i = frames.findIndex((f, k) => !taken.has(k) && f.en === en && where(f));
                if (i >= 0) {
                    taken.add(i);
                    return frames[i];
                }
                const left = deadline - Date.now();
                if (left <= 0) {
                    const seen = frames.map((f) => `${f.status === "error" ? "!" : ""}${f.en}`).join(" ");
                    throw new Error(`no ${en} within ${ms} ms; received: ${seen}`);
                }
                await new Promise((resolve) => {
                    const t = setTimeout(resolve, left);
                    wake = () => {
                        clearTimeout(t);
                        resolve();
                    };
                });
            }
        },
        async data(en, options) {
            const f = await client.next(en, options);
            if (f.status === "error") throw new Error(`${en} failed: ${f.message}`);
            return f.data;
        },
        async request(en, data, answer = en) {
            client.emit(en, data);
            return client.next(answer);
        },
        async login(deviceId) {
            client.device = deviceId;
            client.emit("GAME_LOGIN", {
                un: "Guest",
                ue: "EN",
                ult: "guest",
                det: "Android",
                DeviceId: deviceId,
                SerialNumber: deviceId,
                av: "1.0",
                iv: "1.0",
                firebaseTokenId: "",
            });
            client.account = await client.data("GAME_LOGIN");
            return client.account;
        },
        codes: () => frames.map((f) => f.en),
        closed: () =>
            new Promise((resolve) => (socket.connected ? socket.once("disconnect", resolve) : resolve())),
        close: () => socket.close(),
    };
    return client;
}

// Resolves with the first truthy value of `fn` (polled every 20 ms); throws after `ms`.
async function until(fn, ms = 5000) {
    const deadline = Date.now() + ms;
    for (;;) {
        const value = await fn();
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`not within ${ms} ms`);
        await new Promise((r) => setTimeout(r, 20));
    }
}

module.exports = { startServer, connect, until };
