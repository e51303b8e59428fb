#!/usr/bin/env node
"use strict";
// The official JavaScript client measured the same way as ours (bench/socketio_bench), in one
// process that stays up for the whole benchmark, so that it is warmed as long as ours:
// sequential round trips of "hb" with a ~100-byte payload, then a pipelined burst.
// usage: node bench-client.js URL
// Prints {"connected":true} once connected, then takes one command a line on stdin:
//   measure ROUNDS BURST   prints {"p50","p99" (microseconds),"perSecond"} on one line
//   quit
const readline = require("readline");
const { io } = require("socket.io-client");

const [url] = process.argv.slice(2);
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

// Nearest rank, as bench/BenchStats.h takes it.
function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.floor(p * (sorted.length - 1) + 0.5))];
}

async function measure(rounds, burst) {
    const samples = [];
    for (let i = 0; i < rounds; ++i) {
        const t0 = process.hrtime.bigint();
        const got = reply();
        socket.emit("hb", payload);
        await got;
        samples.push(Number(process.hrtime.bigint() - t0) / 1000);
    }
    samples.sort((a, b) => a - b);

    let left = burst;
    const done = new Promise((resolve) => {
        waiting = () => {
            if (--left === 0) resolve();
        };
    });
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < burst; ++i) socket.emit("hb", payload);
    await done;
    waiting = null;
    const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
    return { p50: percentile(samples, 0.5), p99: percentile(samples, 0.99), perSecond: burst / seconds };
}

socket.on("connect", () => {
    process.stdout.write(JSON.stringify({ connected: true }) + "\n");
    // One command at a time: the next line is read when the measurement before it is done.
    const lines = readline.createInterface({ input: process.stdin })[Symbol.asyncIterator]();
    (async () => {
        for (;;) {
            const next = await lines.next();
            const [command, rounds, burst] = next.done ? ["quit"] : next.value.trim().split(/\s+/);
            if (command !== "measure") break;
            const result = await measure(Number(rounds), Number(burst));
            process.stdout.write(JSON.stringify(result) + "\n");
        }
        socket.close();
        process.exit(0);
    })();
});
socket.on("connect_error", (e) => {
    process.stderr.write(`connect_error: ${e.message}\n`);
    process.exit(1);
});
