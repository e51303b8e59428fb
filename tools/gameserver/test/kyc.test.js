"use strict";
// The identity check through a running server: the "fillkyc" upload with the login's upload
// token, its refusals, the stored documents, and the operator's approval and rejection.
const test = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { startServer, connect } = require("./support");

function chunk(type, data = Buffer.alloc(0)) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, crc]);
}

// An RGBA PNG of random pixels (random pixels barely compress: 512 x 512 is about 1 MB).
function png(width, height) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([8, 6, 0, 0, 0], 8);
    const rows = [];
    for (let y = 0; y < height; ++y) rows.push(Buffer.from([0]), crypto.randomBytes(width * 4));
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", header),
        chunk("IDAT", zlib.deflateSync(Buffer.concat(rows), { level: 0 })),
        chunk("IEND"),
    ]);
}
const JPEG = Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), crypto.randomBytes(200), Buffer.from([0xff, 0xd9])]);

let server;
let devices = 0;
test.before(async () => (server = await startServer()));
test.after(async () => server && server.stop());

async function player() {
    const c = await connect(server);
    await c.login(`kyc-${process.pid}-${++devices}`);
    return c;
}

const TEXTS = {
    first_name: "Asha",
    last_name: "Verma",
    email: "asha@example.com",
    mobile: "9876543210",
    pan_number: "ABCDE1234F",
    bankname: "State Bank",
    bankaccountname: "Asha Verma",
    ifsc: "SBIN0001234",
    bankaccountno: "123456789012",
    bankaccounttype: "Saving",
};

// The form as the client sends it: "method", the three files (one name), "uid", the texts.
function formOf(uid, { texts = {}, files = {} } = {}) {
    const form = new FormData();
    form.append("method", "post");
    const name = `${crypto.randomUUID()}.png`;
    for (const field of ["pan", "check", "aadhar"]) {
        const bytes = field in files ? files[field] : png(16, 16);
        if (bytes !== null) form.append(field, new Blob([bytes], { type: "image/png" }), name);
    }
    if (uid !== null) form.append("uid", uid);
    for (const [k, v] of Object.entries({ ...TEXTS, ...texts })) if (v !== null) form.append(k, v);
    return form;
}

async function fill(token, body) {
    const headers = token === undefined ? {} : { "X-Upload-Token": token };
    const res = await fetch(`${server.url}/upload/fillkyc`, { method: "POST", headers, body });
    return { status: res.status, body: await res.json() };
}

const kycOf = (uid) => server.control("GET", `kyc?uid=${uid}`);
const folder = () => path.join(server.dataDir, "kyc");
const stored = () => (fs.existsSync(folder()) ? fs.readdirSync(folder()).sort() : []);

test("the refusals of the form: each answered 4xx with its reason, nothing stored or changed", async () => {
    const a = await player();
    const b = await player();
    const uid = a.account._id;
    const token = a.account.uploadToken;
    const big = png(800, 700); // about 2.2 MB
    assert.ok(big.length > 2 * 1024 * 1024);
    const cases = [
        ["no token", undefined, formOf(uid), 401, /upload token/],
        ["an unknown token", "x".repeat(43), formOf(uid), 401, /not valid any more/],
        ["another account's uid", token, formOf(b.account._id), 403, /not for this account/],
        ["no uid", token, formOf(null), 400, /"uid"/],
        ["a JPEG named .png", token, formOf(uid, { files: { check: JPEG } }), 415, /"check": The picture must be a PNG/],
        ["a cut-off PNG", token, formOf(uid, { files: { pan: png(8, 8).subarray(0, 50) } }), 422, /"pan"/],
        ["a picture over 2 MB", token, formOf(uid, { files: { aadhar: big } }), 413, /"aadhar" is larger than 2 MB/],
        ["a missing picture", token, formOf(uid, { files: { aadhar: null } }), 400, /picture "aadhar"/],
        ["a bad PAN", token, formOf(uid, { texts: { pan_number: "ABCD12345F" } }), 422, /PAN number/],
        ["a bad IFSC", token, formOf(uid, { texts: { ifsc: "SBIN1001234" } }), 422, /IFSC/],
        ["a 9-digit mobile", token, formOf(uid, { texts: { mobile: "987654321" } }), 422, /mobile/],
        ["a mobile with letters", token, formOf(uid, { texts: { mobile: "98765432ab" } }), 422, /mobile/],
        ["an 8-digit account", token, formOf(uid, { texts: { bankaccountno: "12345678" } }), 422, /account number/],
        ["a 19-digit account", token, formOf(uid, { texts: { bankaccountno: "1".repeat(19) } }), 422, /account number/],
        ["a bad e-mail", token, formOf(uid, { texts: { email: "asha.example.com" } }), 422, /e-mail/],
        ["an empty first name", token, formOf(uid, { texts: { first_name: "  " } }), 400, /first name/],
        ["no last name", token, formOf(uid, { texts: { last_name: null } }), 400, /last name/],
        ["a long bank name", token, formOf(uid, { texts: { bankname: "B".repeat(65) } }), 422, /bank name/],
        ["a holder with a control character", token, formOf(uid, { texts: { bankaccountname: "A\u0007B" } }), 422, /holder/],
        ["an unknown account type", token, formOf(uid, { texts: { bankaccounttype: "Savings" } }), 422, /account type/],
        ["an unexpected field", token, (() => { const f = formOf(uid); f.append("x", "1"); return f; })(), 400, /"x"/],
        ["not a form", token, JSON.stringify(TEXTS), 415, /multipart/],
    ];
    for (const [what, t, body, status, message] of cases) {
        const got = await fill(t, body);
        assert.equal(got.status, status, `${what}: ${JSON.stringify(got.body)}`);
        assert.equal(got.body.status, "error", what);
        assert.match(got.body.msg, message, what);
    }
    assert.deepEqual(stored(), []);
    assert.deepEqual(await kycOf(uid), { kyc: "fill", submission: null });
    a.close();
    b.close();
});

test("fill -> review -> rejected (fill again) -> review -> approved, as the login replies tell it", async () => {
    const a = await player();
    const uid = a.account._id;
    assert.deepEqual([a.account.kyc, a.account.fillkyc], [false, true]);

    const sent = await fill(a.account.uploadToken, formOf(uid, { texts: { pan_number: " abcde1234f " } }));
    assert.equal(sent.status, 200);
    assert.equal(sent.body.status, "success");
    assert.match(sent.body.msg, /submitted/);
    const first = await kycOf(uid);
    assert.equal(first.kyc, "review");
    assert.equal(first.submission.form.pan_number, "ABCDE1234F");
    assert.deepEqual(first.submission.form.bankaccounttype, "Saving");
    let view = await a.login(a.device);
    assert.deepEqual([view.kyc, view.fillkyc], [false, false]);

    const again = await fill(view.uploadToken, formOf(uid));
    assert.deepEqual([again.status, again.body.msg], [409, "Your KYC is already under review."]);

    await server.control("POST", "kyc/reject", { uid });
    view = await a.login(a.device);
    assert.deepEqual([view.kyc, view.fillkyc], [false, true]);
    await assert.rejects(server.control("POST", "kyc/reject", { uid }), /no KYC submission under review/);
    await assert.rejects(server.control("POST", "kyc/approve", { uid }), /no KYC submission under review/);

    assert.equal((await fill(view.uploadToken, formOf(uid, { texts: { bankaccounttype: "Current" } }))).status, 200);
    await server.control("POST", "kyc/approve", { uid });
    view = await a.login(a.device);
    assert.deepEqual([view.kyc, view.fillkyc], [true, false]);
    const last = await kycOf(uid);
    assert.deepEqual([last.kyc, last.submission.state, last.submission.form.bankaccounttype], ["approved", "approved", "Current"]);
    const refused = await fill(view.uploadToken, formOf(uid));
    assert.deepEqual([refused.status, refused.body.msg], [409, "Your KYC is already approved."]);
    await assert.rejects(server.control("POST", "kyc/approve", { uid: "nobody" }), /no account/);
    a.close();
});

test("the documents are stored as sent, 0600 in a private folder, and no address serves them", async () => {
    const a = await player();
    const uid = a.account._id;
    const files = { pan: png(512, 512), check: png(20, 10), aadhar: png(10, 20) };
    assert.equal((await fill(a.account.uploadToken, formOf(uid, { files }))).status, 200);
    const names = (await kycOf(uid)).submission.files;
    assert.equal(fs.statSync(folder()).mode & 0o777, 0o700);
    for (const field of ["pan", "check", "aadhar"]) {
        assert.match(names[field], /^[0-9a-f]{32}\.png$/);
        const file = path.join(folder(), names[field]);
        assert.equal(fs.statSync(file).mode & 0o777, 0o600, field);
        assert.ok(fs.readFileSync(file).equals(files[field]), field);
        for (const address of [`/kyc/${names[field]}`, `/pictures/${names[field]}`, `/upload/kyc/${names[field]}`, `/data/kyc/${names[field]}`]) {
            const res = await fetch(`${server.url}${address}`);
            assert.equal(res.status, 404, address);
            assert.ok(!Buffer.from(await res.arrayBuffer()).equals(files[field]), address);
        }
    }
    for (const name of Object.values(names)) assert.ok(stored().includes(name));
    assert.ok(!stored().some((n) => n.endsWith(".part")));
    a.close();
});
