// TLS servers for the certificate tests: one HTTPS + Socket.IO listener on 127.0.0.1 per
// certificate, all in one process.
//
//   node tls-server.js NAME CERT KEY [NAME CERT KEY ...]
//
// CERT may hold a chain (the server's certificate first). Each listener answers GET /ping
// with "pong" and accepts Socket.IO connections (WebSocket transport); GET /seen on any of
// them answers how many /ping requests each listener has received, {"NAME":count,...}. When all listen it
// prints one line, {"listening":true,"ports":{"NAME":port,...}}; it stops when stdin closes.
// Weak keys and digests are allowed on this side (security level 0): refusing them is the
// client's job.
"use strict";

const fs = require("fs");
const https = require("https");
const path = require("path");
const { Server } = require(path.join(__dirname, "../../tools/gameserver/node_modules/socket.io"));

const args = process.argv.slice(2);
if (args.length === 0 || args.length % 3 !== 0) {
    process.stderr.write("usage: node tls-server.js NAME CERT KEY [NAME CERT KEY ...]\n");
    process.exit(2);
}

const ports = {};
const seen = {};
let pending = args.length / 3;
for (let i = 0; i < args.length; i += 3) {
    const [name, cert, key] = args.slice(i, i + 3);
    const server = https.createServer(
        { cert: fs.readFileSync(cert), key: fs.readFileSync(key), ciphers: "DEFAULT@SECLEVEL=0" },
        (req, res) => {
            const target = req.url.split("?")[0];
            if (req.method === "GET" && target === "/seen") {
                res.writeHead(200, { "Content-Type": "application/json" });
                res.end(JSON.stringify(seen));
                return;
            }
            if (req.method === "GET" && target === "/ping") {
                seen[name] = (seen[name] || 0) + 1;
                res.writeHead(200, { "Content-Type": "text/plain" });
                res.end("pong");
                return;
            }
            res.writeHead(404);
            res.end();
        });
    // A handshake the client refuses is not an error here.
    server.on("tlsClientError", () => {});
    new Server(server, { transports: ["websocket"] });
    server.listen(0, "127.0.0.1", () => {
        ports[name] = server.address().port;
        if (--pending === 0) process.stdout.write(`${JSON.stringify({ listening: true, ports })}\n`);
    });
}

process.stdin.on("end", () => process.exit(0));
process.stdin.resume();
