"use strict";
// The accounts store: one SQLite database (better-sqlite3) in the server's data folder.
// Every change of a balance is one transaction that also writes a ledger row, so the sum of the
// balances always equals the sum of what was granted (new accounts, control API credits).
// A hand is settled in one transaction with one ledger row per seat: a server killed during a
// hand has written nothing for it, so its bets are still in the accounts when it starts again.
//
// Schema changes are new entries of MIGRATIONS (applied in order, tracked by PRAGMA user_version).
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const Database = require("better-sqlite3");

const CURRENCIES = ["chips", "diamonds"];
const NEW_ACCOUNT = { chips: 50000, diamonds: 100 };
const REFER_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

const MIGRATIONS = [
    `CREATE TABLE accounts (
        id TEXT PRIMARY KEY,
        kind TEXT NOT NULL,              -- guest, fb, gmail, custom, robot
        login_key TEXT NOT NULL UNIQUE,  -- kind:device id, kind:e-mail, robot:n
        name TEXT NOT NULL,
        email TEXT NOT NULL DEFAULT '',
        fid TEXT NOT NULL DEFAULT '',
        picture TEXT NOT NULL DEFAULT '1',
        password_hash TEXT NOT NULL DEFAULT '',
        chips INTEGER NOT NULL DEFAULT 0 CHECK (chips >= 0),
        diamonds INTEGER NOT NULL DEFAULT 0 CHECK (diamonds >= 0),
        bonus_diamonds INTEGER NOT NULL DEFAULT 0,
        refer_code TEXT NOT NULL,
        logins INTEGER NOT NULL DEFAULT 0,
        last_login_day TEXT NOT NULL DEFAULT '',
        created_at TEXT NOT NULL
    );
    CREATE TABLE ledger (
        id INTEGER PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id),
        currency TEXT NOT NULL CHECK (currency IN ('chips', 'diamonds')),
        amount INTEGER NOT NULL,         -- signed change
        balance INTEGER NOT NULL,        -- balance after the change
        reason TEXT NOT NULL,            -- grant, hand
        ref TEXT NOT NULL DEFAULT '',    -- the hand id for reason hand
        at TEXT NOT NULL
    );
    CREATE INDEX ledger_account ON ledger(account_id);`,
];

function text(value) {
    return typeof value === "string" ? value : "";
}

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

function hashPassword(password) {
    const salt = crypto.randomBytes(16).toString("hex");
    return `scrypt:${salt}:${crypto.scryptSync(password, salt, 32).toString("hex")}`;
}

function passwordMatches(password, stored) {
    const [scheme, salt, hash] = stored.split(":");
    if (scheme !== "scrypt" || !salt || !hash) return false;
    const actual = crypto.scryptSync(password, salt, 32);
    const expected = Buffer.from(hash, "hex");
    return expected.length === actual.length && crypto.timingSafeEqual(actual, expected);
}

// dataDir: the folder of the database file (created when missing); ":memory:" for none.
function createAccounts({ dataDir, now = () => new Date() }) {
    let file = ":memory:";
    if (dataDir !== ":memory:") {
        fs.mkdirSync(dataDir, { recursive: true });
        file = path.join(dataDir, "accounts.db");
    }
    const db = new Database(file);
    db.pragma("journal_mode = WAL");
    db.pragma("synchronous = NORMAL"); // a killed process loses nothing committed
    db.pragma("foreign_keys = ON");
    const version = db.pragma("user_version", { simple: true });
    for (let v = version; v < MIGRATIONS.length; ++v) {
        db.transaction(() => {
            db.exec(MIGRATIONS[v]);
            db.pragma(`user_version = ${v + 1}`);
        })();
    }

    const q = {
        byKey: db.prepare("SELECT * FROM accounts WHERE login_key = ?"),
        byId: db.prepare("SELECT * FROM accounts WHERE id = ?"),
        insert: db.prepare(`INSERT INTO accounts
            (id, kind, login_key, name, email, fid, picture, password_hash, refer_code, created_at)
            VALUES (@id, @kind, @login_key, @name, @email, @fid, @picture, @password_hash,
                    @refer_code, @created_at)`),
        login: db.prepare("UPDATE accounts SET logins = logins + 1, last_login_day = ? WHERE id = ?"),
        add: {
            chips: db.prepare("UPDATE accounts SET chips = chips + ? WHERE id = ? RETURNING chips AS b"),
            diamonds: db.prepare(
                "UPDATE accounts SET diamonds = diamonds + ? WHERE id = ? RETURNING diamonds AS b",
            ),
        },
        ledger: db.prepare(`INSERT INTO ledger (account_id, currency, amount, balance, reason, ref, at)
            VALUES (?, ?, ?, ?, ?, ?, ?)`),
        robots: db.prepare("SELECT id FROM accounts WHERE kind = 'robot' ORDER BY login_key"),
        count: db.prepare("SELECT COUNT(*) AS n FROM accounts"),
        totals: db.prepare(`SELECT COALESCE(SUM(chips), 0) AS chips,
            COALESCE(SUM(diamonds), 0) AS diamonds, COUNT(*) AS accounts FROM accounts`),
        granted: db.prepare(`SELECT currency, COALESCE(SUM(amount), 0) AS total FROM ledger
            WHERE reason = 'grant' GROUP BY currency`),
    };

    // Inside a transaction: change one balance and write its ledger row.
    function change(id, currency, amount, reason, ref) {
        const row = q.add[currency].get(amount, id);
        if (!row) throw new Error(`no account ${id}`);
        q.ledger.run(id, currency, amount, row.b, reason, ref, now().toISOString());
        return row.b;
    }

    const create = db.transaction((fields, grant) => {
        const id = crypto.randomBytes(12).toString("hex");
        q.insert.run({
            id,
            email: "",
            fid: "",
            picture: "1",
            password_hash: "",
            refer_code: randomReferCode(),
            created_at: now().toISOString(),
            ...fields,
        });
        for (const currency of CURRENCIES) {
            if (grant[currency] > 0) change(id, currency, grant[currency], "grant", "");
        }
        return q.byId.get(id);
    });

    // Logs in (creating the account on a first login). Returns {account, created} or {error}.
    function login(kind, payload) {
        const key =
            kind === "custom"
                ? `custom:${text(payload.ue).toLowerCase()}`
                : `${kind}:${text(payload.DeviceId)}`;
        let account = q.byKey.get(key);
        let created = false;
        if (!account) {
            account = create(
                {
                    kind,
                    login_key: key,
                    name: kind === "guest" ? `Guest${randomDigits(4)}` : text(payload.un),
                    email: text(payload.ue),
                    fid: text(payload.fid),
                    picture: text(payload.pp) || "1",
                    password_hash: kind === "custom" ? hashPassword(text(payload.password)) : "",
                },
                NEW_ACCOUNT,
            );
            created = true;
        } else if (kind === "custom" && !passwordMatches(text(payload.password), account.password_hash)) {
            return { error: "Invalid email or password." };
        }
        const today = now().toISOString().slice(0, 10);
        const firstToday = account.last_login_day !== today;
        q.login.run(today, account.id);
        return { account: q.byId.get(account.id), created, firstToday };
    }

    // A new robot account (its balances come from topping it up).
    function createRobot() {
        const n = q.count.get().n;
        return create(
            {
                kind: "robot",
                login_key: `robot:${n}`,
                name: `Robot${1000 + n}`,
                picture: String(1 + (n % 10)),
            },
            {},
        );
    }

    // entries: [{id, amount}] signed changes of one currency; all or none are applied (a seat
    // that neither lost nor won writes nothing). Returns the new balances of the changed ones.
    const settle = db.transaction((currency, ref, entries) => {
        const balances = {};
        for (const { id, amount } of entries) {
            if (amount !== 0) balances[id] = change(id, currency, amount, "hand", ref);
        }
        return balances;
    });

    return {
        login,
        get: (id) => q.byId.get(id) || null,
        robotIds: () => q.robots.all().map((r) => r.id),
        createRobot,
        settle: (currency, ref, entries) => settle(currency, ref, entries),
        // A credit or debit from outside the game (the control API); recorded as a grant.
        grant: db.transaction((id, currency, amount) => change(id, currency, amount, "grant", "")),
        // Sums over every account, and what was ever granted: equal when no chip was lost.
        totals() {
            const t = q.totals.get();
            const granted = { chips: 0, diamonds: 0 };
            for (const row of q.granted.all()) granted[row.currency] = row.total;
            return { accounts: t.accounts, chips: t.chips, diamonds: t.diamonds, granted };
        },
        close: () => db.close(),
    };
}

module.exports = { createAccounts, CURRENCIES };
