"use strict";
// The accounts store: one SQLite database (better-sqlite3) in the server's data folder.
// Every change of a balance is one transaction that also writes a ledger row, so the sum of the
// balances always equals the sum of what was granted (new accounts, bonuses, control API credits).
// A hand is settled in one transaction with one ledger row per seat: a server killed during a
// hand has written nothing for it, so its bets are still in the accounts when it starts again.
//
// Login keys: a guest is one account per device id, Facebook and Google accounts one per provider
// id, e-mail accounts one per e-mail address (lower case), created only by register().
// After every committed change of a balance the listener set with onBalance() is told the account.
//
// Schema changes are new entries of MIGRATIONS (applied in order, tracked by PRAGMA user_version).
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const Database = require("better-sqlite3");
const { INT64_MAX, normal, report } = require("./exact");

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
    // The identity check: "fill" (still to fill), "review" (submitted), "approved". The days
    // (UTC, YYYY-MM-DD) of the last daily bonus and share bonus, the e-mail account's mobile
    // number, and the play statistics of the profile.
    `ALTER TABLE accounts ADD COLUMN kyc TEXT NOT NULL DEFAULT 'fill'
        CHECK (kyc IN ('fill', 'review', 'approved'));
    ALTER TABLE accounts ADD COLUMN mobile TEXT NOT NULL DEFAULT '';
    ALTER TABLE accounts ADD COLUMN bonus_day TEXT NOT NULL DEFAULT '';
    ALTER TABLE accounts ADD COLUMN share_day TEXT NOT NULL DEFAULT '';
    ALTER TABLE accounts ADD COLUMN hands_played INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE accounts ADD COLUMN biggest_won INTEGER NOT NULL DEFAULT 0;`,
    // The best hand the account won a pot with (best_hand: 0 none yet, 1 high card .. 9 straight
    // flush, 10 royal flush), and the social graph between accounts (graph.js): friendships,
    // buddy requests waiting for an answer, blocks. A friendship is one row, the two ids in
    // order (low < high); a request and a block have a direction.
    `ALTER TABLE accounts ADD COLUMN best_hand INTEGER NOT NULL DEFAULT 0;
    CREATE TABLE buddies (
        low_id TEXT NOT NULL REFERENCES accounts(id),
        high_id TEXT NOT NULL REFERENCES accounts(id),
        since TEXT NOT NULL,
        PRIMARY KEY (low_id, high_id),
        CHECK (low_id < high_id)
    );
    CREATE INDEX buddies_high ON buddies(high_id);
    CREATE TABLE buddy_requests (
        from_id TEXT NOT NULL REFERENCES accounts(id),
        to_id TEXT NOT NULL REFERENCES accounts(id),
        at TEXT NOT NULL,
        PRIMARY KEY (from_id, to_id),
        CHECK (from_id <> to_id)
    );
    CREATE INDEX buddy_requests_to ON buddy_requests(to_id);
    CREATE TABLE blocks (
        blocker_id TEXT NOT NULL REFERENCES accounts(id),
        blocked_id TEXT NOT NULL REFERENCES accounts(id),
        at TEXT NOT NULL,
        PRIMARY KEY (blocker_id, blocked_id),
        CHECK (blocker_id <> blocked_id)
    );
    CREATE INDEX blocks_blocked ON blocks(blocked_id);`,
    // The login tokens the server hands to Facebook and Google accounts, kept as SHA-256 hashes
    // (hex) only, with the login kind they are for and their expiry (ISO times, UTC).
    `CREATE TABLE login_tokens (
        hash TEXT PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id),
        kind TEXT NOT NULL,
        created_at TEXT NOT NULL,
        expires_at TEXT NOT NULL
    );
    CREATE INDEX login_tokens_account ON login_tokens(account_id);`,
    // The wallet (wallet.js): the device id of the last login (the guest's or any other kind's
    // "DeviceId"), the day (UTC) of the last free spin, the account whose refer code this one
    // redeemed, and the withdrawals of diamonds: pending until the operator pays or rejects them
    // (a rejection gives the diamonds back).
    `ALTER TABLE accounts ADD COLUMN device TEXT NOT NULL DEFAULT '';
    ALTER TABLE accounts ADD COLUMN spin_day TEXT NOT NULL DEFAULT '';
    ALTER TABLE accounts ADD COLUMN referred_by TEXT NOT NULL DEFAULT '';
    CREATE TABLE withdrawals (
        id INTEGER PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id),
        amount INTEGER NOT NULL CHECK (amount > 0),
        state TEXT NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'paid', 'rejected')),
        created_at TEXT NOT NULL,
        settled_at TEXT NOT NULL DEFAULT ''
    );
    CREATE INDEX withdrawals_account ON withdrawals(account_id);`,
    // The identity check's submissions (kyc.js): the form's texts and the names of its three
    // pictures in the private folder DATA/kyc; "rejected" puts the account back to "fill".
    // The store's orders credited (store.js): an order id is credited once.
    `CREATE TABLE kyc_submissions (
        id INTEGER PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id),
        state TEXT NOT NULL CHECK (state IN ('review', 'approved', 'rejected')),
        form TEXT NOT NULL,              -- JSON: the text fields
        files TEXT NOT NULL,             -- JSON: {"pan", "check", "aadhar"} file names
        at TEXT NOT NULL,
        decided_at TEXT NOT NULL DEFAULT ''
    );
    CREATE INDEX kyc_submissions_account ON kyc_submissions(account_id);
    CREATE TABLE store_orders (
        order_id TEXT PRIMARY KEY,
        account_id TEXT NOT NULL REFERENCES accounts(id),
        product_id TEXT NOT NULL,
        purchase_token TEXT NOT NULL,
        diamonds INTEGER NOT NULL,
        at TEXT NOT NULL
    );
    CREATE INDEX store_orders_account ON store_orders(account_id);`,
];

const KYC_STATES = ["fill", "review", "approved"];
const BAD_LOGIN = "Invalid email or password.";
// Compared against when the e-mail is unknown, so that answer takes as long as a wrong password.
const UNKNOWN_HASH = `scrypt:${"0".repeat(32)}:${"0".repeat(64)}`;

// A credit refused because the balance would pass the largest one (2^63 - 1).
class LimitError extends Error {}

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

// The e-mail check of the registration form: an at sign that is not the first character, and a
// full stop somewhere.
function plausibleEmail(email) {
    return email.indexOf("@") > 0 && email.includes(".");
}

// The registration's limits: names and passwords in characters (code points), the mobile number
// in digits.
const NAME_MAX = 30;
const EMAIL_MAX = 254;
const PASSWORD_MIN = 8;
const PASSWORD_MAX = 128;
const MOBILE = /^[0-9]{7,15}$/;
const characters = (s) => [...s].length;

const day = (date) => date.toISOString().slice(0, 10);

const LOGIN_TOKEN_DAYS = 90;
const tokenHash = (token) => crypto.createHash("sha256").update(token, "utf8").digest("hex");

// dataDir: the folder of the database file (created when missing); ":memory:" for none.
// now: the clock (a Date); the bonus days are calendar days in UTC.
// dailyBonus, shareBonus: the chips of the first login of a day and of the day's share bonus.
function createAccounts({ dataDir, now = () => new Date(), dailyBonus = 2500, shareBonus = 1000 }) {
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
        byKey: db.prepare("SELECT * FROM accounts WHERE login_key = ?").safeIntegers(true),
        byId: db.prepare("SELECT * FROM accounts WHERE id = ?").safeIntegers(true),
        insert: db.prepare(`INSERT INTO accounts
            (id, kind, login_key, name, email, fid, picture, password_hash, mobile, refer_code,
             created_at)
            VALUES (@id, @kind, @login_key, @name, @email, @fid, @picture, @password_hash, @mobile,
                    @refer_code, @created_at)`),
        login: db.prepare("UPDATE accounts SET logins = logins + 1, last_login_day = ? WHERE id = ?"),
        bonusDay: db.prepare("UPDATE accounts SET bonus_day = ? WHERE id = ?"),
        shareDay: db.prepare("UPDATE accounts SET share_day = ? WHERE id = ?"),
        kyc: db.prepare("UPDATE accounts SET kyc = ? WHERE id = ?"),
        played: db.prepare(`UPDATE accounts SET hands_played = hands_played + 1,
            biggest_won = MAX(biggest_won, ?), best_hand = MAX(best_hand, ?) WHERE id = ?`),
        name: db.prepare("UPDATE accounts SET name = ? WHERE id = ?"),
        picture: db.prepare("UPDATE accounts SET picture = ? WHERE id = ?"),
        device: db.prepare("UPDATE accounts SET device = ? WHERE id = ?"),
        balance: {
            chips: db.prepare("SELECT chips FROM accounts WHERE id = ?").pluck().safeIntegers(true),
            diamonds: db.prepare("SELECT diamonds FROM accounts WHERE id = ?").pluck().safeIntegers(true),
        },
        set: {
            chips: db.prepare("UPDATE accounts SET chips = ? WHERE id = ?"),
            diamonds: db.prepare("UPDATE accounts SET diamonds = ? WHERE id = ?"),
        },
        write: db.prepare(`INSERT INTO ledger (account_id, currency, amount, balance, reason, ref, at)
            VALUES (?, ?, ?, ?, ?, ?, ?)`),
        robots: db.prepare("SELECT id FROM accounts WHERE kind = 'robot' ORDER BY login_key"),
        count: db.prepare("SELECT COUNT(*) AS n FROM accounts"),
        // summed here, not by SQLite: sums beyond 2^63 - 1 are an error there
        balances: db.prepare("SELECT chips, diamonds FROM accounts").raw().safeIntegers(true),
        granted: db
            .prepare(`SELECT currency, amount FROM ledger
                WHERE reason IN ('grant', 'bonus', 'share', 'spin', 'redeem', 'cashout', 'refund',
                                 'purchase')`)
            .raw()
            .safeIntegers(true),
        order: db.prepare(`INSERT INTO store_orders
            (order_id, account_id, product_id, purchase_token, diamonds, at) VALUES (?, ?, ?, ?, ?, ?)`),
        ledger: db
            .prepare(`SELECT currency, amount, balance, reason, ref, at FROM ledger WHERE account_id = ?
            ORDER BY id`)
            .safeIntegers(true),
    };

    // Rows with their integers exact: numbers, or BigInts beyond 2^53 - 1 (balances can be).
    const exactRow = (row) => {
        if (!row) return row;
        for (const [k, v] of Object.entries(row)) if (typeof v === "bigint") row[k] = normal(v);
        return row;
    };
    const byId = (id) => exactRow(q.byId.get(id));
    const byKey = (key) => exactRow(q.byKey.get(key));

    // Accounts whose balance changed in the transaction under way; told to the listener once it
    // is committed, forgotten when it is rolled back.
    let changed = new Set();
    let listener = () => {};

    // Inside a transaction: change one balance and write its ledger row. The new balance is
    // worked out in BigInts and bound as one (a JS number would be bound as a REAL, and SQLite
    // turns an integer sum past 2^63 - 1 into a REAL); a credit past 2^63 - 1 is refused.
    function change(id, currency, amount, reason, ref) {
        const before = q.balance[currency].get(id);
        if (before === undefined) throw new Error(`no account ${id}`);
        const after = before + BigInt(amount);
        if (after > INT64_MAX) throw new LimitError(`The ${currency} balance cannot pass ${INT64_MAX}.`);
        if (after < 0n) throw new Error(`account ${id} would hold ${after} ${currency}`);
        q.set[currency].run(after, id);
        q.write.run(id, currency, BigInt(amount), after, reason, ref, now().toISOString());
        changed.add(id);
        return normal(after);
    }

    // fn as one transaction, the listener told of the changed balances after the commit.
    function transaction(fn) {
        const run = db.transaction(fn);
        return (...args) => {
            let result;
            try {
                result = run(...args);
            } catch (e) {
                changed = new Set();
                throw e;
            }
            const ids = changed;
            changed = new Set();
            for (const id of ids) listener(id);
            return result;
        };
    }

    // Inside a transaction.
    function create(fields, grant) {
        const id = crypto.randomBytes(12).toString("hex");
        q.insert.run({
            id,
            email: "",
            fid: "",
            picture: "1",
            password_hash: "",
            mobile: "",
            refer_code: randomReferCode(),
            created_at: now().toISOString(),
            ...fields,
        });
        for (const currency of CURRENCIES) {
            if (grant[currency] > 0) change(id, currency, grant[currency], "grant", "");
        }
        changed.delete(id); // a new account's balance is told by its login reply
        return byId(id);
    }

    // The login key and the fields of a new account, by login kind; {error} when the payload
    // lacks what identifies the account.
    function identity(kind, payload) {
        const name = text(payload.un) || `Player${randomDigits(4)}`;
        switch (kind) {
            case "guest": {
                const device = text(payload.DeviceId);
                if (!device) return { error: 'A guest login needs the device id ("DeviceId").' };
                return { key: `guest:${device}`, fields: { name: `Guest${randomDigits(4)}` } };
            }
            case "fb": {
                const fid = text(payload.fid);
                if (!fid) return { error: 'A Facebook login needs the Facebook id ("fid").' };
                return { key: `fb:${fid}`, fields: { name, email: text(payload.ue), fid } };
            }
            case "gmail": {
                const gid = text(payload.gid);
                if (!gid) return { error: 'A Google login needs the Google id ("gid").' };
                const picture = text(payload.pp) || "1";
                return { key: `gmail:${gid}`, fields: { name, email: text(payload.ue), picture } };
            }
            default:
                return { error: "Unknown login type." };
        }
    }

    // Inside a transaction: counts the login and credits the day's first login with the bonus.
    function countLogin(account) {
        const today = day(now());
        q.login.run(today, account.id);
        let bonus = 0;
        // (no bonus that would take the balance past the largest one; the login goes on)
        const fits = BigInt(account.chips) + BigInt(dailyBonus) <= INT64_MAX;
        if (dailyBonus > 0 && account.bonus_day !== today && fits) {
            change(account.id, "chips", dailyBonus, "bonus", today);
            q.bonusDay.run(today, account.id);
            bonus = dailyBonus;
        }
        return { account: byId(account.id), bonus };
    }

    const loginOnce = transaction((key, fields) => {
        const found = byKey(key);
        const account = found || create(fields, NEW_ACCOUNT);
        return { ...countLogin(account), created: !found };
    });
    const customLogin = transaction((id) => countLogin(byId(id)));

    // The server's own login tokens: 32 random bytes (base64url) handed out once; the database
    // keeps only their hash. Each lasts LOGIN_TOKEN_DAYS from its last use.
    const tokens = {
        insert: db.prepare(`INSERT INTO login_tokens (hash, account_id, kind, created_at, expires_at)
            VALUES (?, ?, ?, ?, ?)`),
        find: db.prepare("SELECT account_id, kind, expires_at FROM login_tokens WHERE hash = ?"),
        renew: db.prepare("UPDATE login_tokens SET expires_at = ? WHERE hash = ?"),
        revoke: db.prepare("DELETE FROM login_tokens WHERE account_id = ?"),
        prune: db.prepare("DELETE FROM login_tokens WHERE account_id = ? AND expires_at <= ?"),
    };
    const tokenExpiry = () => new Date(now().getTime() + LOGIN_TOKEN_DAYS * 24 * 3600 * 1000).toISOString();
    const loginTokens = {
        // A new token for the account and login kind.
        issue(id, kind) {
            const token = crypto.randomBytes(32).toString("base64url");
            db.transaction(() => {
                tokens.prune.run(id, now().toISOString());
                tokens.insert.run(tokenHash(token), id, kind, now().toISOString(), tokenExpiry());
            })();
            return token;
        },
        // {accountId, kind, expired} of a token the server handed out, else null.
        find(token) {
            const row = tokens.find.get(tokenHash(token));
            if (!row) return null;
            const expired = row.expires_at <= now().toISOString();
            return { accountId: row.account_id, kind: row.kind, expired };
        },
        // A token just used lasts its full time again.
        renew: (token) => tokens.renew.run(tokenExpiry(), tokenHash(token)),
        // Forgets every token of the account; returns how many there were.
        revoke: (id) => tokens.revoke.run(id).changes,
    };

    // Logs in; guest, Facebook and Google accounts are created on their first login.
    // Returns {account, created, bonus} (bonus: the chips credited now) or {error}.
    function login(kind, payload) {
        if (kind === "custom") {
            const account = byKey(`custom:${text(payload.ue).toLowerCase()}`);
            const password = text(payload.password);
            const ok = passwordMatches(password, account ? account.password_hash : UNKNOWN_HASH);
            if (!account || !ok || !password) return { error: BAD_LOGIN };
            return { ...customLogin(account.id), created: false };
        }
        const who = identity(kind, payload);
        if (who.error) return who;
        return loginOnce(who.key, { kind, login_key: who.key, ...who.fields });
    }

    // Logs in to an account already found by its id (a login token's account).
    // Returns {account, created: false, bonus} like login().
    function loginById(id) {
        if (!byId(id)) throw new Error(`no account ${id}`);
        return { ...customLogin(id), created: false };
    }

    // The new account and its first login, in one transaction.
    const registerOnce = transaction((fields) => ({
        ...countLogin(create(fields, NEW_ACCOUNT)),
        created: true,
    }));

    // A new e-mail account from the registration form, logged in at once: the address is trimmed
    // and unique whatever its case. Returns {account, created, bonus} as login() does, or {error}
    // with what to correct.
    function register(payload) {
        const fields = ["first_name", "last_name", "ue", "password", "mobile_no"];
        if (fields.some((f) => !text(payload[f]).trim())) {
            return {
                error: "All fields are mandatory: first name, last name, e-mail, password and mobile number.",
            };
        }
        if (payload.ult !== undefined && payload.ult !== "custom") {
            return { error: 'Registration is for e-mail accounts ("ult" "custom").' };
        }
        const firstName = payload.first_name.trim();
        const lastName = payload.last_name.trim();
        const email = payload.ue.trim();
        const mobile = payload.mobile_no.trim();
        const { password } = payload;
        for (const [name, what] of [
            [firstName, "first name"],
            [lastName, "last name"],
        ]) {
            if (characters(name) > NAME_MAX) return { error: `The ${what} can have at most ${NAME_MAX} characters.` };
        }
        if (!plausibleEmail(email) || /\s/.test(email) || email.length > EMAIL_MAX) {
            return { error: "The e-mail address is not valid." };
        }
        if (!MOBILE.test(mobile)) return { error: "The mobile number must be 7 to 15 digits, nothing else." };
        if (characters(password) < PASSWORD_MIN) {
            return { error: `The password must have at least ${PASSWORD_MIN} characters.` };
        }
        if (characters(password) > PASSWORD_MAX) {
            return { error: `The password can have at most ${PASSWORD_MAX} characters.` };
        }
        const key = `custom:${email.toLowerCase()}`;
        const taken = { error: "An account with this e-mail address already exists." };
        if (byKey(key)) return taken;
        try {
            return registerOnce({
                kind: "custom",
                login_key: key,
                name: `${firstName} ${lastName}`,
                email,
                password_hash: hashPassword(password),
                mobile,
            });
        } catch (e) {
            if (e.code === "SQLITE_CONSTRAINT_UNIQUE") return taken;
            throw e;
        }
    }

    // The share bonus, once per calendar day. Returns {chips} (the new balance) or {error}.
    const shareOnce = transaction((id) => {
        const account = byId(id);
        if (!account) throw new Error(`no account ${id}`);
        const today = day(now());
        if (account.share_day === today) {
            return { error: "You have already collected today's share bonus. Share again tomorrow." };
        }
        q.shareDay.run(today, id);
        const chips = shareBonus > 0 ? change(id, "chips", shareBonus, "share", today) : account.chips;
        return { chips };
    });

    // A store order's diamonds, once per order id, with its ledger row (reason purchase, ref the
    // order id). Returns {diamonds} (the new balance) or {replayed: true}.
    const purchaseOnce = transaction((id, { orderId, productId, token, diamonds }) => {
        try {
            q.order.run(orderId, id, productId, token, BigInt(diamonds), now().toISOString());
        } catch (e) {
            if (e.code === "SQLITE_CONSTRAINT_PRIMARYKEY" || e.code === "SQLITE_CONSTRAINT_UNIQUE") {
                return { replayed: true };
            }
            throw e;
        }
        return { diamonds: change(id, "diamonds", diamonds, "purchase", orderId) };
    });

    // A new robot account (its balances come from topping it up).
    const createRobot = transaction(() => {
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
    });

    // entries: [{id, amount, robot, rank}] signed changes of one currency (amounts as numbers or
    // BigInts); all or none are applied (a seat that neither lost nor won writes no ledger row).
    // People's statistics count the hand: rank is the hand a seat won a pot with at a showdown
    // (1 high card .. 10 royal flush; 0 or absent when it won nothing there).
    // Returns the new balances of the changed ones.
    const settle = transaction((currency, ref, entries) => {
        const balances = {};
        for (const { id, amount, robot, rank } of entries) {
            const a = BigInt(amount);
            if (a !== 0n) balances[id] = change(id, currency, a, "hand", ref);
            if (!robot) {
                q.played.run(a > 0n ? a : 0n, rank ?? 0, id);
                changed.add(id); // told even when the balance stayed: the hand is settled
            }
        }
        return balances;
    });

    return {
        login,
        loginById,
        loginTokens,
        register,
        shareBonus: shareOnce,
        get: (id) => byId(id) || null,
        // The balance in one currency, a BigInt (0n for no account).
        balance: (id, currency) => q.balance[currency].get(id) ?? 0n,
        // The account's ledger rows, oldest first, amounts exact.
        ledger: (id) => q.ledger.all(id).map(exactRow),
        // By login key: guest:<DeviceId>, fb:<fid>, gmail:<gid>, custom:<e-mail in lower case>.
        byLogin: (key) => byKey(key) || null,
        robotIds: () => q.robots.all().map((r) => r.id),
        createRobot,
        settle,
        purchase: purchaseOnce,
        // A credit or debit from outside the game (the control API); recorded as a grant.
        grant: transaction((id, currency, amount) => change(id, currency, amount, "grant", "")),
        // The display name and the picture (an avatar number or a picture's address).
        setName(id, name) {
            if (q.name.run(name, id).changes !== 1) throw new Error(`no account ${id}`);
        },
        setPicture(id, picture) {
            if (q.picture.run(picture, id).changes !== 1) throw new Error(`no account ${id}`);
        },
        // The device id of the account's last login.
        setDevice(id, device) {
            if (q.device.run(device, id).changes !== 1) throw new Error(`no account ${id}`);
        },
        // The database, for the features that keep their own tables in it (graph.js, wallet.js).
        db,
        // For the features that change balances (wallet.js): transaction(fn) makes fn one
        // transaction whose balance changes are told after the commit; change(id, currency,
        // amount, reason, ref) inside it changes one balance and writes its ledger row (a reason
        // the totals count as credited from outside: spin, redeem, cashout, refund).
        transaction,
        change,
        // Today's calendar day (UTC, YYYY-MM-DD) and the time now, by the accounts' clock.
        today: () => day(now()),
        now,
        // Moves the identity check on ("fill", "review" or "approved").
        setKyc(id, state) {
            if (!KYC_STATES.includes(state)) throw new Error(`no identity check state ${state}`);
            if (q.kyc.run(state, id).changes !== 1) throw new Error(`no account ${id}`);
        },
        // fn(accountId) after every committed change of that account's balance.
        onBalance(fn) {
            listener = fn;
        },
        // Sums over every account, and what was ever granted: equal when no chip was lost. Exact
        // integers up to 2^63 - 1, their digits as text beyond.
        totals() {
            let [accounts, chips, diamonds] = [0, 0n, 0n];
            for (const [c, d] of q.balances.iterate()) {
                accounts += 1;
                chips += c;
                diamonds += d;
            }
            const granted = { chips: 0n, diamonds: 0n };
            for (const [currency, amount] of q.granted.iterate()) granted[currency] += amount;
            return {
                accounts,
                chips: report(chips),
                diamonds: report(diamonds),
                granted: { chips: report(granted.chips), diamonds: report(granted.diamonds) },
            };
        },
        close: () => db.close(),
    };
}

module.exports = { createAccounts, LimitError, CURRENCIES, KYC_STATES, BAD_LOGIN, MIGRATIONS };
