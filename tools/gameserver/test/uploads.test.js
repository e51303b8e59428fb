"use strict";
// Profile photo uploads through a running server: the login's upload token, the form, the
// PNG checks, where the stored picture is served and where its address shows afterwards.
// The PNGs are made here by hand with zlib.
const test = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { startServer, connect } = require("./support");

// A PNG: chunks of the signature, IHDR, (PLTE), IDAT, IEND. colour: 0 grey, 2 RGB, 3 palette,
// 4 grey and alpha, 6 RGBA; rows of random pixels unless `fill` is given.
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };
const ADAM7 = [
    [0, 0, 8, 8],
    [4, 0, 8, 8],
    [0, 4, 4, 8],
    [2, 0, 4, 4],
    [0, 2, 2, 4],
    [1, 0, 2, 2],
    [0, 1, 1, 2],
];

function chunk(type, data = Buffer.alloc(0)) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, crc]);
}

// rows: only that many rows (of the first pass); raw: this image data instead.
function png(shape) {
    const { width, height, colour = 6, depth = 8, interlace = 0, palette = colour === 3 } = shape;
    const { level = 6, fill, rows, raw: given } = shape;
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([depth, colour, 0, 0, interlace], 8);
    const size = (from, length, step) => Math.ceil(Math.max(0, length - from) / step);
    const passes = interlace
        ? ADAM7.map(([x0, y0, dx, dy]) => [size(x0, width, dx), size(y0, height, dy)])
        : [[width, height]];
    const raw = [];
    for (const [w, h] of passes.slice(0, rows === undefined ? passes.length : 1)) {
        if (w === 0) continue;
        const bytes = Math.ceil((w * depth * CHANNELS[colour]) / 8);
        for (let y = 0; y < (rows ?? h); ++y) {
            const pixels = fill === undefined ? crypto.randomBytes(bytes) : Buffer.alloc(bytes, fill);
            raw.push(Buffer.from([0]), pixels);
        }
    }
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", header),
        palette ? chunk("PLTE", crypto.randomBytes(3 * 16)) : Buffer.alloc(0),
        chunk("IDAT", zlib.deflateSync(given ?? Buffer.concat(raw), { level })),
        chunk("IEND"),
    ]);
}

let server;
let devices = 0;
test.before(async () => (server = await startServer()));
test.after(async () => server && server.stop());

async function player() {
    const c = await connect(server);
    await c.login(`uploads-${process.pid}-${++devices}`);
    return c;
}

// parts: [name, value] texts and [name, bytes, filename] files, in order.
async function upload({ token, parts, body, type, method = "POST" }) {
    let form = body;
    if (parts) {
        form = new FormData();
        for (const [name, value, filename] of parts) {
            if (filename === undefined) form.append(name, value);
            else form.append(name, new Blob([value], { type: "image/png" }), filename);
        }
    }
    const headers = {};
    if (token !== undefined) headers["X-Upload-Token"] = token;
    if (type) headers["Content-Type"] = type;
    const res = await fetch(`${server.url}/upload/changeProfile`, { method, headers, body: form });
    return { status: res.status, body: await res.json() };
}

// The form as the client sends it.
const formOf = (uid, bytes, name = `${crypto.randomUUID()}.png`) => [
    ["method", "post"],
    ["pp", bytes, name],
    ["uid", uid],
];

const pictureOf = async (uid) => (await server.control("GET", `accounts?uid=${uid}`)).picture;
const stored = () => {
    const folder = path.join(server.dataDir, "pictures");
    return fs.existsSync(folder) ? fs.readdirSync(folder).sort() : [];
};

test("every login reply carries a new upload token; the latest one is the valid one", async () => {
    const a = await player();
    const first = a.account.uploadToken;
    assert.match(first, /^[A-Za-z0-9_-]{43}$/);
    const again = (await a.login(a.device)).uploadToken;
    assert.notEqual(again, first);
    const good = png({ width: 8, height: 8 });
    const stale = await upload({ token: first, parts: formOf(a.account._id, good) });
    assert.deepEqual(stale, {
        status: 401,
        body: { error: "The upload token is not valid any more. Please log in again." },
    });
    assert.equal((await upload({ token: again, parts: formOf(a.account._id, good) })).status, 200);
    a.close();
});

test("a PNG within the limits is stored, served, and becomes the picture everywhere", async () => {
    const [a, b] = [await player(), await player()];
    const token = a.account.uploadToken;
    const good = [
        ["RGBA", { width: 64, height: 48 }],
        ["grey, 1 bit, odd width", { width: 13, height: 7, colour: 0, depth: 1 }],
        ["palette, 4 bits", { width: 9, height: 9, colour: 3, depth: 4 }],
        ["RGB, 16 bits", { width: 3, height: 3, colour: 2, depth: 16 }],
        ["grey and alpha, interlaced", { width: 5, height: 3, colour: 4, interlace: 1 }],
        ["512 x 512", { width: 512, height: 512, fill: 7 }],
    ];
    let previous = null;
    for (const [what, shape] of good) {
        const bytes = png(shape);
        const { status, body } = await upload({ token, parts: formOf(a.account._id, bytes) });
        assert.equal(status, 200, `${what}: ${JSON.stringify(body)}`);
        const m = new RegExp(`^${server.url}/pictures/([0-9a-f]{32})\\.png$`).exec(body.pp);
        assert.ok(m, `${what}: ${body.pp}`);
        const served = await fetch(body.pp);
        assert.equal(served.headers.get("content-type"), "image/png");
        assert.ok(Buffer.from(await served.arrayBuffer()).equals(bytes), what);
        assert.equal(await pictureOf(a.account._id), body.pp);
        assert.ok(stored().includes(`${m[1]}.png`), what);
        if (previous) {
            assert.equal((await fetch(previous)).status, 404, "the replaced picture is still served");
            assert.ok(!stored().includes(path.basename(previous)), "the replaced picture is still kept");
        }
        previous = body.pp;
    }
    b.emit("MP", { uid: a.account._id });
    assert.equal((await b.data("MP")).pp, previous);
    a.emit("STAJ", { game_type: "free", bv: 100, _ip: 1, ms: 3, table_mode: "Online" });
    const { _id: tbId } = await a.data("GT");
    b.emit("STAJ", { tbId });
    assert.equal((await b.data("GT")).pi[0].ui.pp, previous);
    b.emit("LT", {});
    await b.data("LT", { where: (f) => f.data.uid === b.account._id });
    a.emit("LT", {});
    await a.data("LT", { where: (f) => f.data.uid === a.account._id });
    assert.equal((await a.login(a.device)).pp, previous);
    // back to a built-in avatar: the uploaded picture goes
    a.emit("UA", { AvatarImage: "3" });
    await a.data("UA");
    assert.equal((await fetch(previous)).status, 404);
    assert.ok(!stored().includes(path.basename(previous)));
    a.close();
    b.close();
});

test("an upload that is not a small real PNG of the token's account is refused and changes nothing", async () => {
    const [a, b] = [await player(), await player()];
    const token = a.account.uploadToken;
    const uid = a.account._id;
    const good = png({ width: 16, height: 16 });
    assert.equal((await upload({ token, parts: formOf(uid, good) })).status, 200);
    const before = await pictureOf(uid);
    const files = stored();

    const damaged = Buffer.from(good);
    damaged[damaged.length - 20] ^= 0xff; // inside the image data
    const junk = Buffer.concat([good.subarray(0, 33), crypto.randomBytes(200)]); // signature and IHDR
    const short = png({ width: 16, height: 16, rows: 15 });
    const noPalette = png({ width: 4, height: 4, colour: 3, depth: 8, palette: false });
    const badFilter = png({ width: 4, height: 1, raw: Buffer.concat([Buffer.from([5]), Buffer.alloc(16, 1)]) });
    const huge = png({ width: 512, height: 512, level: 0 }); // random pixels do not compress
    assert.ok(huge.length > 1024 * 1024);

    const picture = (bytes) => ({ token, parts: formOf(uid, bytes) });
    const form = (...parts) => ({ token, parts });
    const BYTES = /^The picture is larger than 1 MB\.$/;
    const PIXELS = /^The picture is larger than 512 × 512 pixels\.$/;
    const NOT_PNG = /^The picture must be a PNG image\.$/;
    const INVALID = /^The picture is not a valid PNG image \(.+\)\.$/;
    const NO_TOKEN = /^The upload needs the upload token of your login \("X-Upload-Token"\)\.$/;
    const STALE = /^The upload token is not valid any more\. Please log in again\.$/;
    const OTHER = /^The upload token is not for this account\.$/;
    const broken = '--x\r\nContent-Disposition: form-data; name="uid"\r\n\r\n';
    const cases = [
        ["too big in bytes", picture(huge), 413, BYTES],
        ["far too big", picture(Buffer.concat([huge, huge, huge])), 413, BYTES],
        ["too wide", picture(png({ width: 513, height: 2 })), 422, PIXELS],
        ["too high", picture(png({ width: 1, height: 600 })), 422, PIXELS],
        ["not a PNG", picture(Buffer.from("GIF89a\x01\x00\x01\x00")), 415, NOT_PNG],
        ["an empty file", picture(Buffer.alloc(0)), 415, NOT_PNG],
        ["a PNG header with junk", picture(junk), 422, INVALID],
        ["a damaged chunk", picture(damaged), 422, INVALID],
        ["a row short", picture(short), 422, INVALID],
        ["bytes after the end", picture(Buffer.concat([good, Buffer.from("x")])), 422, INVALID],
        ["a palette image without palette", picture(noPalette), 422, INVALID],
        ["an unknown row filter", picture(badFilter), 422, INVALID],
        ["another player's id", { token, parts: formOf(b.account._id, good) }, 403, OTHER],
        ["another player's token", { token: b.account.uploadToken, parts: formOf(uid, good) }, 403, OTHER],
        ["no token", { parts: formOf(uid, good) }, 401, NO_TOKEN],
        ["an empty token", { token: "", parts: formOf(uid, good) }, 401, NO_TOKEN],
        ["a made-up token", { token: "x".repeat(43), parts: formOf(uid, good) }, 401, STALE],
        ["no uid", form(["pp", good, "a.png"]), 400, /^The form needs the account id \("uid"\)\.$/],
        ["no file", form(["method", "post"], ["uid", uid]), 400, /^The form needs the picture \("pp"\)\.$/],
        ["the file under another name", form(["uid", uid], ["photo", good, "a.png"]), 400, /unexpected file/],
        ["two files", form(["uid", uid], ["pp", good, "a.png"], ["pp", good, "b.png"]), 400, /too many parts/],
        ["an unknown field", form(["uid", uid], ["admin", "1"], ["pp", good, "a.png"]), 400, /unexpected field/],
        ["a long field", form(["uid", uid + "x".repeat(500)], ["pp", good, "a.png"]), 400, /is too long/],
        ["not a form", { token, body: JSON.stringify({ uid }), type: "application/json" }, 415, /multipart form/],
        ["a broken form", { token, body: broken, type: "multipart/form-data; boundary=x" }, 400, /well-formed/],
        ["a GET", { token, method: "GET" }, 405, /POST/],
    ];
    for (const [what, request, status, message] of cases) {
        const answer = await upload(request);
        assert.equal(answer.status, status, `${what}: ${JSON.stringify(answer.body)}`);
        assert.deepEqual(Object.keys(answer.body), ["error"], what);
        assert.match(answer.body.error, message, what);
        assert.equal(await pictureOf(uid), before, `${what} changed the picture`);
        assert.equal(await pictureOf(b.account._id), "1", `${what} changed the other player's picture`);
        assert.deepEqual(stored(), files, `${what} left a file`);
    }
    a.close();
    b.close();
});

test("only the pictures the server made are served", async () => {
    const a = await player();
    const parts = formOf(a.account._id, png({ width: 2, height: 2 }));
    const { body } = await upload({ token: a.account.uploadToken, parts });
    const name = path.basename(new URL(body.pp).pathname);
    fs.writeFileSync(path.join(server.dataDir, "pictures", "planted.png"), "x");
    for (const route of [
        "/pictures/../accounts.db",
        "/pictures/%2e%2e/accounts.db",
        "/pictures/..%2faccounts.db",
        `/pictures/${"0".repeat(32)}.png`,
        `/pictures/${name.toUpperCase()}`,
        `/pictures/${name}/`,
        "/pictures/planted.png",
        "/pictures/",
        "/upload/changeProfileX",
    ]) {
        const res = await fetch(`${server.url}${route}`);
        assert.equal(res.status, 404, route);
        await res.arrayBuffer();
    }
    assert.equal((await fetch(`${server.url}/pictures/${name}`)).status, 200);
    a.close();
});

