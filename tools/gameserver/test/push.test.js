"use strict";
// Push notifications: registration tokens, the event stream, and the control API's data
// messages to one token or to every stream.
const test = require("node:test");
const assert = require("node:assert/strict");
const { startServer, until } = require("./support");

const GAME_OVER = {
    type: "GameOver",
    scores: JSON.stringify([{ _id: "u1", username: "Ann", pp: "3", wining_amount: "9007199254740993" }]),
    tournament_list_id: "T-42",
    total_player_played: "12",
    tournament_name: "Sunday Special",
    tournament_type: "diamonds",
};

async function register(server, device) {
    const res = await fetch(`${server.url}/push/register`, { method: "POST", body: JSON.stringify({ device }) });
    return { status: res.status, body: await res.json() };
}

// An open event stream: messages are the parsed "data:" lines, in arrival order.
async function openStream(server, token) {
    const controller = new AbortController();
    const res = await fetch(`${server.url}/push/stream?token=${encodeURIComponent(token)}`, {
        signal: controller.signal,
    });
    const stream = { status: res.status, messages: [], close: () => controller.abort() };
    if (res.status !== 200) return stream;
    assert.match(res.headers.get("content-type"), /^text\/event-stream/);
    const reader = res.body.getReader();
    const decoder = new TextDecoder();
    let buffer = "";
    (async () => {
        try {
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                buffer += decoder.decode(value, { stream: true });
                let end;
                while ((end = buffer.indexOf("\n\n")) >= 0) {
                    const event = buffer.slice(0, end);
                    buffer = buffer.slice(end + 2);
                    for (const line of event.split("\n"))
                        if (line.startsWith("data: ")) stream.messages.push(JSON.parse(line.slice(6)));
                }
            }
        } catch {
            // aborted
        }
    })();
    return stream;
}

// The stream is counted by the server once it is open.
async function streamsOf(server, token) {
    const { registrations } = await server.control("GET", "push");
    return registrations.find((r) => r.token === token)?.streams ?? 0;
}

test("a device keeps its token; another device gets another; bad registrations are refused", async () => {
    const server = await startServer();
    try {
        const a = await register(server, "device-A");
        assert.equal(a.status, 200);
        assert.match(a.body.token, /^[A-Za-z0-9_-]{32}$/);
        assert.deepEqual(await register(server, "device-A"), a);
        const b = await register(server, "device-B");
        assert.notEqual(b.body.token, a.body.token);

        for (const device of [undefined, "", 7, "x".repeat(201)]) {
            const r = await register(server, device);
            assert.equal(r.status, 400, `device ${JSON.stringify(device)}`);
            assert.match(r.body.error, /"device" must be a text/);
        }
        const bad = await fetch(`${server.url}/push/register`, { method: "POST", body: "{not json" });
        assert.equal(bad.status, 400);
        assert.equal((await openStream(server, "no-such-token")).status, 404);
        const { registrations } = await server.control("GET", "push");
        assert.deepEqual(
            registrations.map((r) => r.device),
            ["device-A", "device-B"],
        );
    } finally {
        await server.stop();
    }
});

test("a message to a token reaches only its streams; a message to all reaches every stream", async () => {
    const server = await startServer();
    const streams = [];
    const settle = async (condition) => {
        for (let i = 0; i < 250 && !(await condition()); ++i) await new Promise((r) => setTimeout(r, 20));
    };
    try {
        const a = (await register(server, "device-A")).body.token;
        const b = (await register(server, "device-B")).body.token;
        const a1 = await openStream(server, a);
        const a2 = await openStream(server, a); // a second stream of the same registration
        const b1 = await openStream(server, b);
        streams.push(a1, a2, b1);
        await settle(async () => (await streamsOf(server, a)) === 2 && (await streamsOf(server, b)) === 1);

        const one = await server.control("POST", "notify", { token: a, data: GAME_OVER });
        assert.deepEqual(one, { ok: true, delivered: 2 });
        await until(() => a1.messages.length === 1 && a2.messages.length === 1);
        assert.deepEqual(a1.messages[0], GAME_OVER);
        assert.deepEqual(a2.messages[0], GAME_OVER);

        const all = await server.control("POST", "notify", { all: true, data: { type: "Hello", text: "ü ♠" } });
        assert.equal(all.delivered, 3);
        await until(() => b1.messages.length === 1 && a1.messages.length === 2);
        assert.deepEqual(b1.messages, [{ type: "Hello", text: "ü ♠" }]);

        // A closed stream is no longer written to.
        b1.close();
        await settle(async () => (await streamsOf(server, b)) === 0);
        assert.equal((await server.control("POST", "notify", { token: b, data: { type: "x" } })).delivered, 0);
    } finally {
        for (const s of streams) s.close();
        await server.stop();
    }
});

test("notify refuses what is not a data message for a known target", async () => {
    const server = await startServer();
    try {
        const token = (await register(server, "device-A")).body.token;
        const cases = [
            [{ data: GAME_OVER }, /400 .*either .*token.* or .*all.*: true/],
            [{ token, all: true, data: GAME_OVER }, /400 .*either .*token.* or .*all.*: true/],
            [{ token: 5, data: GAME_OVER }, /400 .*token.* must be text/],
            [{ token: "unknown", data: GAME_OVER }, /400 .*no registration for token unknown/],
            [{ token }, /400 .*data.* must be an object of texts/],
            [{ token, data: ["GameOver"] }, /400 .*data.* must be an object of texts/],
            [{ token, data: { type: "GameOver", total_player_played: 12 } }, /400 .*data.total_player_played.* must be text/],
            [{ all: true, data: { type: "x".repeat(70000) } }, /400 .*data.* is over 65536 bytes/],
        ];
        for (const [body, error] of cases) {
            await assert.rejects(server.control("POST", "notify", body), error, JSON.stringify(body).slice(0, 80));
        }
    } finally {
        await server.stop();
    }
});

test("a restarted server knows no token: the device registers again", async () => {
    const server = await startServer();
    try {
        const before = (await register(server, "device-A")).body.token;
        await server.restart();
        assert.equal((await openStream(server, before)).status, 404);
        const after = (await register(server, "device-A")).body.token;
        assert.notEqual(after, before);
        const s = await openStream(server, after);
        assert.equal(s.status, 200);
        s.close();
    } finally {
        await server.stop();
    }
});
