"use strict";
// Profile photo uploads. Every login reply carries "uploadToken": random, kept in memory as its
// SHA-256 digest, bound to the account, valid for a day or until the account's next login.
// POST /upload/changeProfile takes a multipart form ("method", the file "pp", "uid") with the
// token in the header X-Upload-Token; a real PNG of at most 1 MB and 512 x 512 pixels is stored
// in DATA/pictures under a name made here, becomes the account's picture, and is served at
// GET /pictures/<name>.png. Anything else is answered 4xx {"error": TEXT} and changes nothing.
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const busboy = require("busboy");

const MAX_BYTES = 1024 * 1024;
const MAX_SIDE = 512;
const TOKEN_MS = 24 * 3600 * 1000;
const NAME = /^\/pictures\/([0-9a-f]{32})\.png$/;
const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
// colour type -> [channels, allowed bit depths]
const COLOUR = {
    0: [1, [1, 2, 4, 8, 16]],
    2: [3, [8, 16]],
    3: [1, [1, 2, 4, 8]],
    4: [2, [8, 16]],
    6: [4, [8, 16]],
};
// Adam7: [x start, y start, x step, y step] of the seven passes
const ADAM7 = [
    [0, 0, 8, 8],
    [4, 0, 8, 8],
    [0, 4, 4, 8],
    [2, 0, 4, 4],
    [0, 2, 2, 4],
    [1, 0, 2, 2],
    [0, 1, 1, 2],
];

class Refusal extends Error {
    constructor(status, message) {
        super(message);
        this.status = status;
    }
}

const NOT_PNG = "The picture must be a PNG image.";
const broken = (why) => new Refusal(422, `The picture is not a valid PNG image (${why}).`);

// The bytes of the inflated image data of a PNG of this header.
function imageBytes({ width, height, depth, channels, interlace }) {
    const row = (w) => (w === 0 ? 0 : 1 + Math.ceil((w * depth * channels) / 8));
    if (!interlace) return { rows: [[height, row(width)]] };
    return {
        rows: ADAM7.map(([x0, y0, dx, dy]) => {
            const w = Math.ceil(Math.max(0, width - x0) / dx);
            const h = Math.ceil(Math.max(0, height - y0) / dy);
            return w === 0 ? [0, 0] : [h, row(w)];
        }),
    };
}

// Checks that `bytes` is a whole PNG of at most maxSide x maxSide pixels whose image data
// decodes to what its header says. Returns {width, height}; throws a Refusal.
function checkPng(bytes, maxSide = MAX_SIDE) {
    if (bytes.length < SIGNATURE.length || !bytes.subarray(0, 8).equals(SIGNATURE)) {
        throw new Refusal(415, NOT_PNG);
    }
    let at = 8;
    let header = null;
    let palette = false;
    const data = [];
    let idatDone = false;
    for (;;) {
        if (at + 12 > bytes.length) throw broken("it ends before its last chunk");
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString("latin1", at + 4, at + 8);
        if (!/^[A-Za-z]{4}$/.test(type)) throw broken("a chunk has no valid type");
        if (length > 0x7fffffff || at + 12 + length > bytes.length) throw broken(`its ${type} chunk is cut off`);
        const body = bytes.subarray(at + 8, at + 8 + length);
        const crc = bytes.readUInt32BE(at + 8 + length);
        const crc32 = zlib.crc32(bytes.subarray(at + 4, at + 8 + length));
        if (crc32 !== crc) throw broken(`its ${type} chunk is damaged`);
        at += 12 + length;
        if (!header && type !== "IHDR") throw broken("it does not start with its header");
        if (type !== "IDAT" && data.length > 0) idatDone = true;
        if (type === "IHDR") {
            if (header) throw broken("it has two headers");
            if (length !== 13) throw broken("its header has the wrong size");
            const [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
            const [depth, colour, compression, filter, interlace] = body.subarray(8, 13);
            const kind = COLOUR[colour];
            if (!kind || !kind[1].includes(depth)) throw broken("its colour type or bit depth is not one PNG has");
            if (compression !== 0 || filter !== 0 || interlace > 1) {
                throw broken("its header names unknown methods");
            }
            if (width === 0 || height === 0) throw broken("it has no pixels");
            if (width > maxSide || height > maxSide) {
                throw new Refusal(422, `The picture is larger than ${maxSide} × ${maxSide} pixels.`);
            }
            header = { width, height, depth, colour, channels: kind[0], interlace };
        } else if (type === "PLTE") {
            if (data.length > 0) throw broken("its palette comes after the image data");
            if (length === 0 || length % 3 !== 0 || length > 768) throw broken("its palette has the wrong size");
            palette = true;
        } else if (type === "IDAT") {
            if (idatDone) throw broken("its image data is split");
            data.push(body);
        } else if (type === "IEND") {
            if (at !== bytes.length) throw broken("there are bytes after its end");
            break;
        } else if (type[0] === type[0].toUpperCase()) {
            throw broken(`it has an unknown critical chunk ${type}`);
        }
    }
    if (header.colour === 3 && !palette) throw broken("its palette is missing");
    if (data.length === 0) throw broken("it has no image data");
    const { rows } = imageBytes(header);
    const expected = rows.reduce((sum, [h, w]) => sum + h * w, 0);
    let pixels;
    try {
        pixels = zlib.inflateSync(Buffer.concat(data), { maxOutputLength: expected + 1 });
    } catch (e) {
        throw broken("its image data does not decompress");
    }
    if (pixels.length !== expected) throw broken("its image data does not match its size");
    let offset = 0;
    for (const [h, w] of rows) {
        for (let y = 0; y < h; ++y, offset += w) {
            if (pixels[offset] > 4) throw broken("a row names an unknown filter");
        }
    }
    return { width: header.width, height: header.height };
}

const MAX_DRAINED = 8 * 1024 * 1024;

function answer(res, status, value) {
    const body = JSON.stringify(value);
    res.writeHead(status, { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(body) });
    res.end(body);
}

// Reads the rest of a request that is refused, so that its sender gets to read the answer;
// a sender of more than 8 MB is cut off.
function drain(req) {
    return new Promise((resolve) => {
        if (req.complete) return resolve();
        let length = 0;
        req.on("data", (chunk) => {
            length += chunk.length;
            if (length > MAX_DRAINED) req.destroy();
        });
        req.on("end", resolve);
        req.on("close", resolve);
        req.resume();
    });
}

// A multipart form read whole with busboy within limits: {texts: {name: value}, files: {name:
// Buffer}, tooBig: [names of the files cut at fileSize]}, or a Refusal for a form out of bounds
// (not multipart, too many parts, a field too long, a field or file it does not expect or has
// twice). spec: {texts, files (the names expected; "method" is always allowed and ignored),
// fields, parts (busboy's counts, "method" included), fieldSize, fileSize}.
function readForm(req, spec) {
    return new Promise((resolve, reject) => {
        let form;
        try {
            form = busboy({
                headers: req.headers,
                limits: {
                    files: spec.files.length,
                    fields: spec.fields,
                    parts: spec.parts,
                    fieldSize: spec.fieldSize,
                    fileSize: spec.fileSize,
                    headerPairs: 16,
                },
            });
        } catch {
            return reject(new Refusal(415, "The upload must be a multipart form (multipart/form-data)."));
        }
        const found = { texts: {}, files: {}, tooBig: [] };
        let problem = null;
        let reading = 0; // file streams not ended yet
        let parsed = false;
        const done = () => {
            if (parsed && reading === 0) problem ? reject(problem) : resolve(found);
        };
        const refuse = (status, message) => (problem ??= new Refusal(status, message));
        form.on("field", (name, value, info) => {
            if (info.nameTruncated || info.valueTruncated) return refuse(400, "A field of the form is too long.");
            if (name === "method") return;
            if (!spec.texts.includes(name)) return refuse(400, `The form has an unexpected field "${name}".`);
            if (Object.hasOwn(found.texts, name)) return refuse(400, `The form has the field "${name}" twice.`);
            found.texts[name] = value;
        });
        form.on("file", (name, stream) => {
            if (!spec.files.includes(name) || Object.hasOwn(found.files, name)) {
                refuse(400, `The form has an unexpected file "${name}".`);
                return stream.resume();
            }
            const chunks = [];
            reading += 1;
            stream.on("data", (chunk) => chunks.push(chunk));
            stream.on("limit", () => found.tooBig.push(name));
            stream.on("end", () => {
                found.files[name] = Buffer.concat(chunks);
                reading -= 1;
                done();
            });
        });
        const tooMany = () => refuse(400, "The form has too many parts.");
        form.on("partsLimit", tooMany); // (told when one more part has come)
        form.on("filesLimit", tooMany);
        form.on("fieldsLimit", tooMany);
        form.on("error", () => reject(new Refusal(400, "The upload is not a well-formed multipart form.")));
        form.on("close", () => {
            parsed = true;
            done();
        });
        req.pipe(form);
    });
}

// The profile photo's form: "method", "uid" and the picture "pp".
const PHOTO_FORM = { texts: ["uid"], files: ["pp"], fields: 2, parts: 4, fieldSize: 128, fileSize: MAX_BYTES + 1 };

// settings: {data (the data folder), host}. now: the clock in milliseconds.
function install({ game, http, settings = {}, features, now = Date.now }) {
    const { accounts, log } = game;
    const folder = path.join(settings.data || "data", "pictures");
    const tokens = new Map(); // SHA-256 of a token -> {accountId, expires}
    const latest = new Map(); // account id -> digest of its token
    const digest = (token) => crypto.createHash("sha256").update(token).digest("hex");

    // A new token for the account; its older one is no longer valid.
    function issue(accountId) {
        const token = crypto.randomBytes(32).toString("base64url");
        const key = digest(token);
        tokens.delete(latest.get(accountId));
        tokens.set(key, { accountId, expires: now() + TOKEN_MS });
        latest.set(accountId, key);
        return token;
    }

    // The account of a token, or null.
    function holder(token) {
        const key = digest(token);
        const entry = tokens.get(key);
        if (!entry) return null;
        if (entry.expires <= now()) {
            tokens.delete(key);
            if (latest.get(entry.accountId) === key) latest.delete(entry.accountId);
            return null;
        }
        return entry.accountId;
    }

    game.onLoginReply((account, view) => {
        view.uploadToken = issue(account.id);
    });

    // The address the client reaches this server at: its own scheme, host and port.
    function origin(req) {
        const scheme = req.socket.encrypted ? "https" : "http";
        let host = settings.host || req.socket.localAddress;
        if (host === "0.0.0.0" || host === "::") {
            try {
                host = new URL(`http://${req.headers.host}`).hostname;
            } catch {
                host = req.socket.localAddress;
            }
        }
        if (host.includes(":") && !host.startsWith("[")) host = `[${host}]`;
        return `${scheme}://${host}:${req.socket.localPort}`;
    }

    // A new picture file: its name (32 hex digits), written whole before it is named.
    function store(bytes) {
        fs.mkdirSync(folder, { recursive: true });
        const name = crypto.randomBytes(16).toString("hex");
        const file = path.join(folder, `${name}.png`);
        const partial = `${file}.part`;
        fs.writeFileSync(partial, bytes);
        fs.renameSync(partial, file);
        return name;
    }

    // The file of a picture address this server made, or null.
    function ownFile(picture) {
        const m = /^https?:\/\/[^/]+(\/pictures\/[0-9a-f]{32}\.png)$/.exec(picture);
        return m ? path.join(folder, path.basename(m[1])) : null;
    }

    async function upload(req, res) {
        try {
            if (req.method !== "POST") throw new Refusal(405, "Pictures are uploaded with POST.");
            const token = req.headers["x-upload-token"];
            if (typeof token !== "string" || token === "") {
                throw new Refusal(401, 'The upload needs the upload token of your login ("X-Upload-Token").');
            }
            const accountId = holder(token);
            if (!accountId) throw new Refusal(401, "The upload token is not valid any more. Please log in again.");
            if (Number(req.headers["content-length"]) > MAX_BYTES + 64 * 1024) {
                throw new Refusal(413, "The picture is larger than 1 MB.");
            }
            const form = await readForm(req, PHOTO_FORM);
            const uid = form.texts.uid;
            const file = form.files.pp;
            if (uid === undefined) throw new Refusal(400, 'The form needs the account id ("uid").');
            if (uid !== accountId) throw new Refusal(403, "The upload token is not for this account.");
            if (file === undefined) throw new Refusal(400, 'The form needs the picture ("pp").');
            if (form.tooBig.length) throw new Refusal(413, "The picture is larger than 1 MB.");
            const { width, height } = checkPng(file);
            if (!accounts.get(accountId)) throw new Refusal(403, "The upload token is not for this account.");
            const name = store(file);
            const address = `${origin(req)}/pictures/${name}.png`;
            features.profiles.setPicture(accountId, address);
            log(`picture of ${accountId}: ${name}.png, ${width} x ${height}, ${file.length} bytes`);
            answer(res, 200, { pp: address });
        } catch (e) {
            if (!(e instanceof Refusal)) {
                log(`upload failed: ${e.stack}`);
                return answer(res, 500, { error: "The server could not store the picture." });
            }
            log(`upload refused: ${e.message}`);
            await drain(req);
            answer(res, e.status, { error: e.message });
        }
    }

    // Only names this module made reach the filesystem.
    function picture(req, res, url) {
        const m = NAME.exec(url.pathname);
        if ((req.method !== "GET" && req.method !== "HEAD") || !m) {
            res.writeHead(404, { "Content-Type": "text/plain" });
            return res.end("not found");
        }
        fs.readFile(path.join(folder, `${m[1]}.png`), (error, bytes) => {
            if (error) {
                res.writeHead(404, { "Content-Type": "text/plain" });
                return res.end("not found");
            }
            res.writeHead(200, {
                "Content-Type": "image/png",
                "Content-Length": bytes.length,
                "Cache-Control": "public, max-age=31536000, immutable",
            });
            res.end(req.method === "HEAD" ? undefined : bytes);
        });
    }

    // A picture file no account shows any more goes (an account's picture is its own).
    features.profiles.onReplaced((picture) => {
        const file = ownFile(picture);
        if (file) fs.rmSync(file, { force: true });
    });

    http.add("/upload/changeProfile", (req, res, url) => {
        if (url.pathname !== "/upload/changeProfile") {
            return drain(req).then(() => answer(res, 404, { error: "There is no such upload." }));
        }
        upload(req, res);
    });
    http.add("/pictures/", picture);

    // For the other uploads (kyc.js): the account of an upload token, or null.
    return { holder };
}

module.exports = { name: "uploads", install, checkPng, readForm, Refusal, answer, drain, MAX_BYTES, MAX_SIDE };
