"use strict";
// Socket.IO side of the server: the "req"/"res"/"hb" events, encryption of frames, recording of
// every incoming packet as it arrived (the WebSocket text frame, e.g. 42["req",{...}]), and the
// switches the control API turns (pings, heartbeat answers, refusals, outages, pushes,
// disconnects).
const { Server } = require("socket.io");
// The packet parser of the socket.io package in use (a dependency of it, not of ours).
const socketIoParser = require(
    require.resolve("socket.io-parser", { paths: [require.resolve("socket.io")] }),
);
const { stringify, parse } = require("./exact");

// Socket.IO's packet encoder with a JSON writer that writes BigInt amounts as exact integers.
class ExactEncoder extends socketIoParser.Encoder {
    encodeAsString(packet) {
        const head = super.encodeAsString({ ...packet, data: undefined });
        return packet.data == null ? head : head + stringify(packet.data);
    }
}
// And its decoder with a JSON reader that keeps integers beyond 2^53 - 1 exact (BigInts).
class ExactDecoder extends socketIoParser.Decoder {
    tryParse(str) {
        try {
            return parse(str);
        } catch (_) {
            return undefined;
        }
    }
}
const PARSER = { ...socketIoParser, Encoder: ExactEncoder, Decoder: ExactDecoder };

const DEFAULT_SWITCHES = Object.freeze({
    pings: true, // Engine.IO pings sent to clients
    answerHb: true, // "hb" answered with "hb"
    reject: null, // {message, data} while namespace connections are refused
    up: true, // false: new connections refused at the HTTP upgrade
});

const MAX_RECORDED = 100000;

// Splits a Socket.IO packet text: type digit, optional attachment count, optional namespace,
// optional ack id, then JSON. Returns the event name and arguments of (binary) event packets.
function parsePacket(text) {
    const m = /^([0-6])(?:\d+-)?(?:\/[^,]*,)?\d*([\s\S]*)$/.exec(text);
    if (!m || (m[1] !== "2" && m[1] !== "5")) return { event: null, args: null };
    try {
        const value = JSON.parse(m[2]);
        if (Array.isArray(value) && typeof value[0] === "string") {
            return { event: value[0], args: value.slice(1) };
        }
    } catch (_) {
        // not JSON: recorded with its raw text only
    }
    return { event: null, args: null };
}

function createProtocol(httpServer, options, { cipher, onRequest, onConnect, onDisconnect, log }) {
    let switches = { ...DEFAULT_SWITCHES };
    // The recorded packets, oldest first; the first `dropped` of them are past the limit and
    // no longer count. They are cut off in one go once as many as the limit have piled up, so a
    // packet costs the same however long the server has run (an Array.shift per packet would
    // move the whole record every time).
    let received = [];
    let dropped = 0;
    const recorded = () => (dropped ? received.slice(dropped) : received);
    const clearRecorded = () => {
        received = [];
        dropped = 0;
    };
    function keep(entry) {
        received.push(entry);
        if (received.length - dropped <= MAX_RECORDED) return;
        if (++dropped < MAX_RECORDED) return;
        received = received.slice(dropped);
        dropped = 0;
    }

    const serverOptions = {
        transports: ["websocket"],
        parser: PARSER,
        maxHttpBufferSize: options.maxPayload,
        allowRequest: (req, callback) => callback(switches.up ? null : "outage", switches.up),
    };
    for (const name of ["pingInterval", "pingTimeout", "connectTimeout"]) {
        if (options[name] !== undefined) serverOptions[name] = options[name];
    }
    const io = new Server(httpServer, serverOptions);
    const engineClients = () => Object.values(io.engine.clients);

    function wrap(frame) {
        return cipher ? { data: cipher.encrypt(stringify(frame)) } : frame;
    }

    // data: an Engine.IO message as Engine.IO hands it on (text without its "4", or bytes).
    function record(data) {
        if (typeof data !== "string") {
            const binary = Buffer.from(data).toString("base64");
            keep({ event: null, raw: null, decrypted: null, binary });
            return;
        }
        const { event, args } = parsePacket(data);
        let decrypted = null;
        if (cipher && args && args[0] && typeof args[0].data === "string") {
            try {
                decrypted = cipher.decrypt(args[0].data);
            } catch (_) {
                // left null; the request handler logs the failure
            }
        }
        keep({ event, raw: `4${data}`, decrypted });
    }

    // Engine.IO (v4) has no switch for its pings. Each engine socket arms pingIntervalTimer once
    // at open (schedulePing) and re-arms it with refresh() on every pong; a sent ping arms
    // pingTimeoutTimer, which closes the socket when no pong comes in time. Stopping clears and
    // drops both timers: no ping is sent, the server never drops the client for a missing pong,
    // and a pong still in flight finds no timer to refresh. Starting arms a fresh interval timer.
    function stopPings(conn) {
        clearTimeout(conn.pingIntervalTimer);
        clearTimeout(conn.pingTimeoutTimer);
        conn.pingIntervalTimer = null;
        conn.pingTimeoutTimer = null;
    }

    function startPings(conn) {
        if (conn.readyState === "open" && conn.pingIntervalTimer === null) conn.schedulePing();
    }

    io.engine.on("connection", (conn) => {
        conn.prependListener("data", record); // before Socket.IO decodes it
        if (!switches.pings) stopPings(conn); // its first ping was scheduled at open
        log(`open ${conn.id} from ${conn.remoteAddress}`);
        conn.once("close", (reason) => log(`close ${conn.id}: ${reason}`));
    });

    io.use((socket, next) => {
        if (!switches.reject) return next();
        const error = new Error(switches.reject.message);
        if (switches.reject.data !== undefined) error.data = switches.reject.data;
        log(`refused ${socket.id}: ${switches.reject.message}`);
        next(error);
    });

    const send = (socket) => (f) => socket.emit("res", wrap(f));
    // Ends the client's TCP connection without a close frame, as a lost network would.
    const drop = (socket) => () => socket.conn.transport.socket?.terminate?.() ?? socket.conn.close();

    io.on("connection", (socket) => {
        log(`connect ${socket.id}`);
        if (onConnect) onConnect(socket.id, send(socket), drop(socket));
        socket.on("req", (arg) => handleRequest(socket, arg));
        socket.on("hb", () => {
            if (switches.answerHb) socket.emit("hb", {});
        });
        socket.on("disconnect", (reason) => {
            log(`disconnect ${socket.id}: ${reason}`);
            if (onDisconnect) onDisconnect(socket.id);
        });
    });

    function handleRequest(socket, arg) {
        let frame = arg;
        if (cipher) {
            if (!arg || typeof arg.data !== "string") {
                log("req dropped: not encrypted");
                return;
            }
            try {
                frame = parse(cipher.decrypt(arg.data));
            } catch (e) {
                log(`req dropped: ${e.message}`);
                return;
            }
        }
        if (!frame || typeof frame !== "object" || Array.isArray(frame)) {
            log("req dropped: not an object");
            return;
        }
        onRequest(frame, { socketId: socket.id, send: send(socket), drop: drop(socket) });
    }

    // A valid server frame whose message pads the WebSocket text frame to at least `size` bytes.
    function paddedFrame(size, en) {
        const frameFor = (n) => ({
            data: { status: "success", en, message: "x".repeat(n), data: {} },
        });
        const length = (n) => Buffer.byteLength(`42${JSON.stringify(["res", wrap(frameFor(n))])}`);
        let n = 0;
        for (let l = length(n); l < size; l = length(n)) {
            n += Math.max(1, Math.floor(((size - l) * 3) / 4)); // Base64 grows 4 for 3
        }
        return frameFor(n);
    }

    return {
        state: () => ({
            clients: io.of("/").sockets.size,
            connections: io.engine.clientsCount,
            received: received.length - dropped,
        }),
        received: recorded,
        clearReceived: clearRecorded,
        setSwitch(name, value) {
            switches[name] = value;
            if (name === "pings") engineClients().forEach(value ? startPings : stopPings);
        },
        // count copies of the frame back to back (the key and IV are fixed: one envelope serves all).
        pushFrame(frame, count = 1) {
            const payload = wrap(frame);
            for (let i = 0; i < count; ++i) io.emit("res", payload);
        },
        pushEvent: (event, payload) => io.emit(event, payload),
        pushPadded: (size, en) => io.emit("res", wrap(paddedFrame(size, en))),
        // Text or bytes straight onto each WebSocket, as one frame, bypassing Engine.IO framing.
        pushRaw: (data) => engineClients().forEach((conn) => conn.transport.socket.send(data)),
        disconnectAll: () => io.disconnectSockets(true),
        killAll: () => engineClients().forEach((conn) => conn.transport.socket.terminate()),
        reset() {
            switches = { ...DEFAULT_SWITCHES };
            engineClients().forEach(startPings);
            clearRecorded();
        },
        close: (callback) => io.close(callback),
    };
}

module.exports = { createProtocol };
