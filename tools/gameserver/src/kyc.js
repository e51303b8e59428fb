"use strict";
// The identity check (KYC): an account's state goes "fill" -> "review" (the form is submitted)
// -> "approved", or back to "fill" when the operator rejects the submission (the login reply's
// "fillkyc" is then true again). POST /upload/fillkyc takes the multipart form with the login's
// upload token in X-Upload-Token (uploads.js): the texts of the form, each checked, and three
// real PNGs ("pan", "check", "aadhar") of at most 2 MB each. The pictures are stored under names
// made here in DATA/kyc (folder 0700, files 0600), which no route serves. Every answer is JSON
// {"msg", "status"}: 200 "success", or 4xx "error" with the reason; a refusal changes nothing.
// Control API: POST /control/kyc/approve {"uid"}, POST /control/kyc/reject {"uid"}, and
// GET /control/kyc?uid= (the state and the latest submission).
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { checkPng, readForm, Refusal, answer, drain } = require("./uploads");

const MAX_FILE = 2 * 1024 * 1024;
const MAX_SIDE = 4096;
const FILES = ["pan", "check", "aadhar"];
const UNPRINTABLE = /[\p{Cc}\p{Cs}\u2028\u2029]/u;
const NAME_MAX = 64;
const EMAIL = /^[^\s@]{1,64}@[^\s@]+\.[^\s@]+$/;

// name -> [label, check(trimmed text) -> the value kept, or null when refused]
const bounded = (value) => (value !== "" && [...value].length <= NAME_MAX && !UNPRINTABLE.test(value) ? value : null);
const pattern = (re, { upper = false } = {}) => (value) => {
    const v = upper ? value.toUpperCase() : value;
    return re.test(v) ? v : null;
};
const TEXTS = {
    first_name: ["first name", bounded],
    last_name: ["last name", bounded],
    email: ["e-mail address", (v) => (v.length <= 254 && EMAIL.test(v) ? v : null)],
    mobile: ["mobile number (10 digits)", pattern(/^[0-9]{10}$/)],
    pan_number: ["PAN number (e.g. ABCDE1234F)", pattern(/^[A-Z]{5}[0-9]{4}[A-Z]$/, { upper: true })],
    bankname: ["bank name", bounded],
    bankaccountname: ["account holder's name", bounded],
    ifsc: ["IFSC code (e.g. SBIN0001234)", pattern(/^[A-Z]{4}0[A-Z0-9]{6}$/, { upper: true })],
    bankaccountno: ["account number (9 to 18 digits)", pattern(/^[0-9]{9,18}$/)],
    bankaccounttype: ['account type ("Saving" or "Current")', (v) => (v === "Saving" || v === "Current" ? v : null)],
};
const SUBMITTED = "Your KYC details have been submitted. We will notify you once they are reviewed.";

// settings: {data (the data folder)}.
function install({ game, http, control, settings = {}, features }) {
    const { accounts, log, RequestError } = game;
    const folder = path.join(settings.data || "data", "kyc");
    const db = accounts.db;
    const q = {
        insert: db.prepare(`INSERT INTO kyc_submissions (account_id, state, form, files, at)
            VALUES (?, 'review', ?, ?, ?)`),
        latest: db.prepare("SELECT * FROM kyc_submissions WHERE account_id = ? ORDER BY id DESC LIMIT 1"),
        decide: db.prepare("UPDATE kyc_submissions SET state = ?, decided_at = ? WHERE id = ?"),
    };

    // The texts kept, each checked; a Refusal naming the first one that is missing or wrong.
    function checkTexts(texts) {
        const kept = {};
        for (const [name, [label, check]] of Object.entries(TEXTS)) {
            if (typeof texts[name] !== "string" || texts[name].trim() === "") {
                throw new Refusal(400, `The form needs the ${label} ("${name}").`);
            }
            const value = check(texts[name].trim());
            if (value === null) throw new Refusal(422, `The ${label} is not valid.`);
            kept[name] = value;
        }
        return kept;
    }

    // The three pictures written whole under names made here; their names by field.
    function store(files) {
        fs.mkdirSync(folder, { recursive: true, mode: 0o700 });
        const names = {};
        for (const field of FILES) {
            const name = `${crypto.randomBytes(16).toString("hex")}.png`;
            const file = path.join(folder, name);
            fs.writeFileSync(`${file}.part`, files[field], { mode: 0o600 });
            fs.renameSync(`${file}.part`, file);
            names[field] = name;
        }
        return names;
    }

    async function fill(req, res) {
        try {
            if (req.method !== "POST") throw new Refusal(405, "The KYC form is uploaded with POST.");
            const token = req.headers["x-upload-token"];
            if (typeof token !== "string" || token === "") {
                throw new Refusal(401, 'The upload needs the upload token of your login ("X-Upload-Token").');
            }
            const accountId = features.uploads.holder(token);
            if (!accountId) throw new Refusal(401, "The upload token is not valid any more. Please log in again.");
            if (Number(req.headers["content-length"]) > FILES.length * MAX_FILE + 64 * 1024) {
                throw new Refusal(413, "Each document picture can be at most 2 MB.");
            }
            const form = await readForm(req, {
                texts: ["uid", ...Object.keys(TEXTS)],
                files: FILES,
                fields: Object.keys(TEXTS).length + 3, // one more: an unexpected field is named
                parts: Object.keys(TEXTS).length + 3 + FILES.length + 1,
                fieldSize: 256,
                fileSize: MAX_FILE + 1,
            });
            if (typeof form.texts.uid !== "string") throw new Refusal(400, 'The form needs the account id ("uid").');
            if (form.texts.uid !== accountId) throw new Refusal(403, "The upload token is not for this account.");
            const texts = checkTexts(form.texts);
            for (const field of FILES) {
                if (!form.files[field] || form.files[field].length === 0) {
                    throw new Refusal(400, `The form needs the picture "${field}".`);
                }
                if (form.tooBig.includes(field)) throw new Refusal(413, `The picture "${field}" is larger than 2 MB.`);
                try {
                    checkPng(form.files[field], MAX_SIDE);
                } catch (e) {
                    if (e instanceof Refusal) throw new Refusal(e.status, `"${field}": ${e.message}`);
                    throw e;
                }
            }
            const account = accounts.get(accountId);
            if (!account) throw new Refusal(403, "The upload token is not for this account.");
            if (account.kyc === "review") throw new Refusal(409, "Your KYC is already under review.");
            if (account.kyc === "approved") throw new Refusal(409, "Your KYC is already approved.");
            const names = store(form.files);
            db.transaction(() => {
                q.insert.run(accountId, JSON.stringify(texts), JSON.stringify(names), new Date().toISOString());
                accounts.setKyc(accountId, "review");
            })();
            log(`kyc of ${accountId} submitted for review`);
            answer(res, 200, { msg: SUBMITTED, status: "success" });
        } catch (e) {
            if (!(e instanceof Refusal)) {
                log(`kyc upload failed: ${e.stack}`);
                return answer(res, 500, { msg: "The server could not store your KYC details.", status: "error" });
            }
            log(`kyc upload refused: ${e.message}`);
            await drain(req);
            answer(res, e.status, { msg: e.message, status: "error" });
        }
    }

    http.add("/upload/fillkyc", (req, res, url) => {
        if (url.pathname !== "/upload/fillkyc") {
            return drain(req).then(() => answer(res, 404, { msg: "There is no such upload.", status: "error" }));
        }
        fill(req, res);
    });

    // The operator's decision on the submission under review.
    function decide(body, state) {
        const uid = body.uid;
        const account = typeof uid === "string" ? accounts.get(uid) : null;
        if (!account) throw new RequestError(`no account ${uid}`);
        const submission = q.latest.get(uid);
        if (account.kyc !== "review" || !submission || submission.state !== "review") {
            throw new RequestError(`account ${uid} has no KYC submission under review`);
        }
        db.transaction(() => {
            q.decide.run(state, new Date().toISOString(), submission.id);
            accounts.setKyc(uid, state === "approved" ? "approved" : "fill");
        })();
        log(`kyc of ${uid} ${state}`);
    }
    control.add("POST kyc/approve", (body) => decide(body, "approved"));
    control.add("POST kyc/reject", (body) => decide(body, "rejected"));
    control.add("GET kyc", (body, query) => {
        const uid = query.get("uid");
        const account = uid ? accounts.get(uid) : null;
        if (!account) throw new RequestError(`no account ${uid}`);
        const s = q.latest.get(uid);
        const submission = s && { state: s.state, form: JSON.parse(s.form), files: JSON.parse(s.files) };
        return { kyc: account.kyc, submission: submission || null };
    });
}

module.exports = { name: "kyc", install };
