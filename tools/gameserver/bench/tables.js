#!/usr/bin/env node
"use strict";
// Load benchmark: tables of 9 robots with no turn delays and no animation pauses, all in this
// one process (one core), for a few seconds per table count; prints hands per second.
// On a busy machine the process gets less than a core: handsPerCpuSecond is per second of CPU.
// usage: node bench/tables.js [SECONDS per run, 5] [TABLE COUNTS, 1,10,100,1000]
const fs = require("fs");
const os = require("os");
const path = require("path");
const { createAccounts } = require("../src/accounts");
const { createScheduler } = require("../src/clock");
const { createGame } = require("../src/game");

const seconds = Number(process.argv[2] || 5);
const counts = (process.argv[3] || "1,10,100,1000").split(",").map(Number);

async function run(tables) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gameserver-bench-"));
    const accounts = createAccounts({ dataDir: process.env.BENCH_MEMORY ? ":memory:" : dir });
    const settings = { sits: [3, 5, 9], rts: 0, stt: 15, pace: 0, robotJoinMs: 0, robotThinkMs: [0, 0] };
    const game = createGame({ log: () => {}, accounts, scheduler: createScheduler(), settings });
    let hands = 0;
    let counting = false;
    game.control.hooks.handEnded = () => {
        if (counting) hands += 1;
    };
    const created = [];
    for (let i = 0; i < tables; ++i)
        created.push(game.control.createTable({ ms: 9, bv: 100, robotsOnly: true }));
    await new Promise((r) => setTimeout(r, 500)); // warm up
    counting = true;
    const t0 = process.hrtime.bigint();
    const cpu0 = process.cpuUsage();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    counting = false;
    const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
    const cpu = process.cpuUsage(cpu0);
    for (const t of created) t.close();
    const totals = accounts.totals();
    accounts.close();
    fs.rmSync(dir, { recursive: true, force: true });
    return {
        tables,
        hands,
        handsPerSecond: Math.round(hands / elapsed),
        cpu: Number(((cpu.user + cpu.system) / 1e6 / elapsed).toFixed(2)), // share of a core used
        handsPerCpuSecond: Math.round(hands / ((cpu.user + cpu.system) / 1e6)),
        conserved: totals.chips === totals.granted.chips,
    };
}

(async () => {
    for (const n of counts) process.stdout.write(`${JSON.stringify(await run(n))}\n`);
})();
