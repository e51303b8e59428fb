"use strict";
// The control API's frame push: one frame or a counted burst, plain and encrypted, and the
// counts it refuses.
const test = require("node:test");
const assert = require("node:assert/strict");
const { startServer, connect, until } = require("./support");
const { createCipher } = require("../src/cipher");

const KEY = "0123456789abcdef";
const IV = "fedcba9876543210";
const FRAME = { data: { status: "success", en: "TUT" } };

for (const encrypt of [false, true]) {
    test(`a pushed frame reaches every client count times, ${encrypt ? "encrypted" : "plain"}`, async () => {
        const server = await startServer(encrypt ? { encrypt: "on", key: KEY, iv: IV } : {});
        const clients = [await connect(server), await connect(server)];
        try {
            const cipher = createCipher(KEY, IV);
            const open = (f) => (encrypt ? JSON.parse(cipher.decrypt(f)) : { data: f });
            let expected = 0;
            for (const count of [undefined, 1, 3, 10000]) {
                await server.control("POST", "push", count === undefined ? { frame: FRAME } : { frame: FRAME, count });
                expected += count ?? 1;
                for (const c of clients) await until(() => c.frames.length >= expected);
            }
            // Nothing more comes after the last burst.
            await new Promise((r) => setTimeout(r, 200));
            for (const c of clients) {
                assert.equal(c.frames.length, expected);
                for (const f of c.frames) assert.deepEqual(open(f), FRAME);
            }
        } finally {
            clients.forEach((c) => c.close());
            await server.stop();
        }
    });
}

test("a push with a bad count is refused and sends nothing", async () => {
    const server = await startServer();
    const client = await connect(server);
    try {
        for (const count of [0, -1, 2.5, 100001, "3", null, true]) {
            await assert.rejects(
                server.control("POST", "push", { frame: FRAME, count }),
                /400 .*count.* must be a whole number from 1 to 100000/,
                `count ${JSON.stringify(count)}`,
            );
        }
        await server.control("POST", "push", { frame: FRAME, count: 100000 });
        await until(() => client.frames.length === 100000);
    } finally {
        client.close();
        await server.stop();
    }
});
