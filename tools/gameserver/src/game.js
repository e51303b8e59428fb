"use strict";
// Game state kept in memory: accounts, and the request handlers by event code.
// A handler gets the request payload and a context with reply(); it may reply once, several
// times or not at all. New codes are added as entries of HANDLERS.
const crypto = require("crypto");

const LOGIN_KINDS = new Set(["guest", "fb", "gmail", "custom"]);
const REFER_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

function randomDigits(n) {
    let s = "";
    for (let i = 0; i < n; ++i) s += crypto.randomInt(10);
    return s;
}

function randomReferCode() {
    let s = "";
    for (let i = 0; i < 6; ++i) s += REFER_ALPHABET[crypto.randomInt(REFER_ALPHABET.length)];
    return s;
}

function text(value) {
    return typeof value === "string" ? value : "";
}

function utcDay(date) {
    return date.toISOString().slice(0, 10);
}

function createGame({ log, now = () => new Date() }) {
    const accounts = new Map(); // login key -> account record

    function accountKey(kind, payload) {
        if (kind === "custom") return `custom:${text(payload.ue).toLowerCase()}`;
        return `${kind}:${text(payload.DeviceId)}`;
    }

    function newAccount(kind, payload) {
        return {
            id: crypto.randomBytes(12).toString("hex"),
            un: kind === "guest" ? `Guest${randomDigits(4)}` : text(payload.un),
            ue: text(payload.ue),
            fid: text(payload.fid),
            pp: text(payload.pp) || "1",
            password: text(payload.password),
            chips: 50000,
            diamonds: 100,
            bonusDiamonds: 0,
            referCode: randomReferCode(),
            logins: 0,
            lastLoginDay: "",
        };
    }

    // The account as the client sees it; the key order is part of what the client is tested on.
    function accountView(account, kind) {
        return {
            _id: account.id,
            un: account.un,
            ue: account.ue,
            fid: account.fid,
            pp: account.pp,
            chips: account.chips,
            diamonds: account.diamonds,
            bonus_diamonds: account.bonusDiamonds,
            best_wining_hand: "",
            total_hands_played: 0,
            biggest_won: 0,
            kyc: false,
            fillkyc: false,
            new: account.logins === 1,
            refercode: account.referCode,
            ult: kind,
            rejoinID: "",
        };
    }

    function login(payload, ctx) {
        const kind = text(payload.ult);
        if (!LOGIN_KINDS.has(kind)) {
            return ctx.reply("error", "Unknown login type.", {});
        }
        if (kind === "custom" && !text(payload.ue)) {
            return ctx.reply("error", "Invalid email or password.", {});
        }
        const key = accountKey(kind, payload);
        let account = accounts.get(key);
        if (!account) {
            account = newAccount(kind, payload);
            accounts.set(key, account);
        } else if (kind === "custom" && account.password !== text(payload.password)) {
            log(`login refused for ${key}`);
            return ctx.reply("error", "Invalid email or password.", {});
        }
        account.logins += 1;
        const today = utcDay(now());
        const firstToday = account.lastLoginDay !== today;
        account.lastLoginDay = today;

        const view = accountView(account, kind);
        if (firstToday) view.bonus = { bonusAmount: 1000 };
        log(`login ${key} -> ${account.id}${view.new ? " (new)" : ""}`);
        ctx.reply("success", "Login successful.", view);
    }

    const HANDLERS = {
        GAME_LOGIN: login,
    };

    // request: the client's frame {"en": CODE, "data": PAYLOAD}.
    function handle(request, ctx) {
        const code = request && typeof request.en === "string" ? request.en : null;
        const handler = code && Object.hasOwn(HANDLERS, code) ? HANDLERS[code] : null;
        if (!handler) {
            log(`request ${code === null ? "without code" : code}: no handler yet`);
            return;
        }
        const payload = request.data && typeof request.data === "object" ? request.data : {};
        handler(payload, {
            ...ctx,
            reply: (status, message, data) =>
                ctx.send({ data: { status, en: code, message, data } }),
        });
    }

    return { handle };
}

module.exports = { createGame };
