#!/usr/bin/env node
"use strict";
// The official JavaScript client measured the same way as ours (bench/socketio_bench):
// sequential round trips of "hb" with a ~100-byte payload, then a pipelined burst.
// usage: node bench-client.js URL ROUNDS BURST   (prints one JSON line)
const { io } = require("socket.io-client");

const [url, rounds = "5000", burst = "20000"] = process.argv.slice(2);
const base = url.replace(/\/socket\.io\/.*$/, "");
const payload = {
    en: "CALL",
    data: { bet: 1234567890123, si: 3, tbId: "5f2b8c1e9a7d4e3f2a1b0c9d", text: "raise" },
};

const socket = io(base, { transports: ["websocket"], reconnection: false });
let waiting = null;
socket.on("hb", () => {
    if (waiting) waiting();
});
const reply = () => new Promise((resolve) => (waiting = resolve));

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

socket.on("connect", async () => {
    const warmup = 500;
    const samples = [];
    for (let i = 0; i < warmup + Number(rounds); ++i) {
        const t0 = process.hrtime.bigint();
        const got = reply();
        socket.emit("hb", payload);
        await got;
        if (i >= warmup) samples.push(Number(process.hrtime.bigint() - t0) / 1000);
    }
    samples.sort((a, b) => a - b);

    const n = Number(burst);
    let left = n;
    const done = new Promise((resolve) => {
        waiting = () => {
            if (--left === 0) resolve();
        };
    });
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; ++i) socket.emit("hb", payload);
    await done;
    const seconds = Number(process.hrtime.bigint() - t0) / 1e9;

    process.stdout.write(
        JSON.stringify({ p50: percentile(samples, 50), p99: percentile(samples, 99), perSecond: n / seconds }) + "\n",
    );
    socket.close();
    process.exit(0);
});
socket.on("connect_error", (e) => {
    process.stderr.write(`connect_error: ${e.message}\n`);
    process.exit(1);
});
