"use strict";
// Push notifications for the client: a registration gives a device its token, the device keeps a
// stream of Server-Sent Events open for it, and data messages (maps of text to text, such as a
// tournament's "GameOver") go to one token or to every open stream.
//
//   POST /push/register   {"device": ID}  ->  {"token": T}   (the same token for the same device)
//   GET  /push/stream?token=T             ->  text/event-stream: "data: {...}\n\n" per message,
//                                             ": keep-alive" comments between them; 404 for a
//                                             token the server does not know (register again)
//
// Tokens live as long as the server runs; a restarted server knows none, and its devices
// register again.
const crypto = require("crypto");

const MAX_BODY = 16 * 1024;
const MAX_DEVICE = 200;
const MAX_MESSAGE = 64 * 1024;

class PushError extends Error {}

// A data message: a JSON object whose values are all texts, of a bounded size.
function checkData(data) {
    if (data === null || typeof data !== "object" || Array.isArray(data)) {
        throw new PushError('"data" must be an object of texts');
    }
    for (const [key, value] of Object.entries(data)) {
        if (typeof value !== "string") throw new PushError(`"data.${key}" must be text`);
    }
    const text = JSON.stringify(data);
    if (Buffer.byteLength(text) > MAX_MESSAGE) throw new PushError(`"data" is over ${MAX_MESSAGE} bytes`);
    return text;
}

function createPush({ log, keepAliveMs = 15000 }) {
    const tokens = new Map(); // token -> { device, streams: Set<ServerResponse> }
    const devices = new Map(); // device -> token

    function register(device) {
        if (typeof device !== "string" || device === "" || device.length > MAX_DEVICE) {
            throw new PushError(`"device" must be a text of 1 to ${MAX_DEVICE} characters`);
        }
        let token = devices.get(device);
        if (!token) {
            token = crypto.randomBytes(24).toString("base64url");
            devices.set(device, token);
            tokens.set(token, { device, streams: new Set() });
            log(`push: registered ${device}`);
        }
        return token;
    }

    function write(res, text) {
        res.write(`data: ${text}\n\n`);
    }

    // Sends a data message to one token's streams, or to every stream when token is undefined.
    // Answers how many streams it was written to.
    function send(token, data) {
        const text = checkData(data);
        let targets;
        if (token === undefined) {
            targets = [...tokens.values()];
        } else {
            const entry = tokens.get(token);
            if (!entry) throw new PushError(`no registration for token ${token}`);
            targets = [entry];
        }
        let delivered = 0;
        for (const entry of targets) {
            for (const res of entry.streams) {
                write(res, text);
                ++delivered;
            }
        }
        log(`push: ${data.type ?? "message"} to ${delivered} stream(s)`);
        return delivered;
    }

    function answer(res, status, value) {
        const body = JSON.stringify(value);
        res.writeHead(status, { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(body) });
        res.end(body);
    }

    function openStream(req, res, token) {
        const entry = tokens.get(token);
        if (!entry) return answer(res, 404, { ok: false, error: "unknown token" });
        res.writeHead(200, {
            "Content-Type": "text/event-stream",
            "Cache-Control": "no-cache",
            Connection: "keep-alive",
        });
        res.write(": open\n\n");
        entry.streams.add(res);
        const keepAlive = setInterval(() => res.write(": keep-alive\n\n"), keepAliveMs);
        keepAlive.unref();
        req.socket.setKeepAlive(true);
        const done = () => {
            clearInterval(keepAlive);
            entry.streams.delete(res);
        };
        res.on("close", done);
    }

    // name: the path after /push/.
    function handle(req, res, name, query) {
        if (req.method === "GET" && name === "stream") return openStream(req, res, query.get("token") ?? "");
        if (req.method !== "POST" || name !== "register") {
            return answer(res, 404, { ok: false, error: `no push ${req.method} /push/${name}` });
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
                let body;
                try {
                    body = JSON.parse(Buffer.concat(chunks).toString("utf8"));
                } catch (e) {
                    throw new PushError(`bad JSON: ${e.message}`);
                }
                answer(res, 200, { token: register(body?.device) });
            } catch (e) {
                if (!(e instanceof PushError)) throw e;
                answer(res, 400, { ok: false, error: e.message });
            }
        });
    }

    function registrations() {
        return [...tokens.entries()].map(([token, e]) => ({ device: e.device, token, streams: e.streams.size }));
    }

    // Ends every stream (the server is stopping).
    function close() {
        for (const entry of tokens.values()) {
            for (const res of entry.streams) res.end();
        }
    }

    return { handle, send, registrations, close, PushError };
}

module.exports = { createPush, PushError };
