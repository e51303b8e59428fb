"use strict";
// The wallet: the free spin of the day ("SPIN", the server draws the sector and pays it), the
// refer code a new account redeems ("REDEEM", both accounts credited) and the withdrawal of
// diamonds ("CASHOUT", a pending withdrawal the operator pays or rejects through the control
// API). Each balance change is one accounts transaction with a ledger row per change.
const crypto = require("crypto");

// The wheel's sectors, sector k centred at k × 45 degrees: the chips each pays.
const SPIN_PRIZES = [500, 1000, 250, 5000, 750, 2000, 100, 10000];
const REFER_BONUS = 5000; // chips to the account whose code was redeemed
const REDEEM_BONUS = 2500; // chips to the new account that redeemed it
const REDEEM_DAYS = 7; // an account can redeem a code until it is this many days old
const REDEEM_ATTEMPTS = 5; // "REDEEM" requests per account ...
const REDEEM_WINDOW_MS = 60 * 1000; // ... in this time
const CASHOUT_STEP = 5; // a withdrawal is a whole multiple of this many diamonds, at least one
const DAY_MS = 24 * 3600 * 1000;

const SPUN = "You have already spun the wheel today. Come back tomorrow for another spin.";
const REDEEM = {
    type: 'The refer code ("refercode") must be text.',
    empty: "Please enter a refer code.",
    unknown: "There is no player with that refer code.",
    own: "You cannot redeem your own refer code.",
    again: "You have already redeemed a refer code.",
    old: (days) => `Refer codes can be redeemed only in the first ${days} days of a new account.`,
    device: "A refer code from a player on this device cannot be redeemed.",
    busy: "Too many attempts. Please wait a minute and try again.",
};
const CASHOUT = {
    guest: "Guest accounts cannot withdraw. Please log in with Facebook, Google or e-mail.",
    kyc: "Your KYC details must be approved before you can withdraw.",
    amount: `The amount ("amount") must be a whole number of diamonds, a multiple of ${CASHOUT_STEP}, at least ${CASHOUT_STEP}.`,
    balance: "You cannot withdraw more diamonds than you have won (bonus diamonds cannot be withdrawn).",
};

// settings: spinPrizes (list of chips), referBonus, redeemBonus (chips), redeemDays.
function install({ game, control, settings = {} }) {
    const { accounts, log, RequestError } = game;
    const prizes = settings.spinPrizes ?? SPIN_PRIZES;
    const referBonus = settings.referBonus ?? REFER_BONUS;
    const redeemBonus = settings.redeemBonus ?? REDEEM_BONUS;
    const redeemDays = settings.redeemDays ?? REDEEM_DAYS;
    const db = accounts.db;
    const q = {
        spinDay: db.prepare("UPDATE accounts SET spin_day = ? WHERE id = ?"),
        byCode: db.prepare("SELECT id FROM accounts WHERE upper(refer_code) = ?").pluck(),
        referred: db.prepare("UPDATE accounts SET referred_by = ? WHERE id = ?"),
        withdraw: db.prepare("INSERT INTO withdrawals (account_id, amount, created_at) VALUES (?, ?, ?)"),
        withdrawal: db.prepare("SELECT * FROM withdrawals WHERE id = ?"),
        settle: db.prepare("UPDATE withdrawals SET state = ?, settled_at = ? WHERE id = ? AND state = 'pending'"),
        all: db.prepare("SELECT * FROM withdrawals ORDER BY id"),
        bonusDiamonds: db.prepare("UPDATE accounts SET bonus_diamonds = ? WHERE id = ?"),
        of: db.prepare("SELECT * FROM withdrawals WHERE account_id = ? ORDER BY id"),
    };

    // The spin: one a calendar day; the sector drawn and its prize paid in one transaction.
    const spinOnce = accounts.transaction((id, sector) => {
        const today = accounts.today();
        if (accounts.get(id).spin_day === today) return { error: SPUN };
        q.spinDay.run(today, id);
        const amount = prizes[sector];
        if (amount > 0) accounts.change(id, "chips", amount, "spin", String(sector));
        return { sector, amount };
    });

    function spin(payload, ctx) {
        if (prizes.length === 0) throw new RequestError("The wheel has no prizes.");
        const result = game.limited(() => spinOnce(ctx.accountId(), crypto.randomInt(prizes.length)));
        if (result.error) throw new RequestError(result.error);
        log(`spin -> ${ctx.accountId()}: sector ${result.sector}, ${result.amount} chips`);
        ctx.reply("success", "", result);
    }

    // The devices an account was used on: its last login's, and a guest's own.
    function devices(account) {
        const found = new Set([account.device]);
        if (account.kind === "guest") found.add(account.login_key.slice("guest:".length));
        found.delete("");
        return found;
    }

    // Both credits and the mark that the account redeemed a code, in one transaction; the
    // checks in it too, so two requests at once cannot both redeem.
    const redeemOnce = accounts.transaction((id, code) => {
        const account = accounts.get(id);
        const referrerId = q.byCode.get(code);
        // (robots have codes too, never handed to anybody)
        if (!referrerId || accounts.get(referrerId).kind === "robot") return { error: REDEEM.unknown };
        if (referrerId === id) return { error: REDEEM.own };
        if (account.referred_by !== "") return { error: REDEEM.again };
        if (accounts.now() - new Date(account.created_at) >= redeemDays * DAY_MS) return { error: REDEEM.old(redeemDays) };
        const referrer = accounts.get(referrerId);
        const mine = devices(account);
        if ([...devices(referrer)].some((d) => mine.has(d))) return { error: REDEEM.device };
        q.referred.run(referrerId, id);
        if (redeemBonus > 0) accounts.change(id, "chips", redeemBonus, "redeem", referrerId);
        if (referBonus > 0) accounts.change(referrerId, "chips", referBonus, "redeem", id);
        return { referrer };
    });

    const attempts = new Map(); // account id -> times (ms) of its recent "REDEEM" requests
    function redeem(payload, ctx) {
        const id = ctx.accountId();
        const now = Date.now();
        const recent = (attempts.get(id) ?? []).filter((t) => now - t < REDEEM_WINDOW_MS);
        if (recent.length >= REDEEM_ATTEMPTS) throw new RequestError(REDEEM.busy);
        recent.push(now);
        attempts.set(id, recent);
        if (typeof payload.refercode !== "string") throw new RequestError(REDEEM.type);
        const code = payload.refercode.trim().toUpperCase();
        if (code === "") throw new RequestError(REDEEM.empty);
        const result = game.limited(() => redeemOnce(id, code));
        if (result.error) throw new RequestError(result.error);
        log(`redeem -> ${id}: code of ${result.referrer.id}`);
        ctx.reply(
            "success",
            `Refer code redeemed: you get ${redeemBonus} chips and ${result.referrer.name} gets ${referBonus} chips.`,
            {},
        );
    }

    // The check of the amount and the balance, the debit and the pending withdrawal, in one
    // transaction. held: the diamonds hands still in play hold of the account.
    const cashoutOnce = accounts.transaction((id, amount, held) => {
        const account = accounts.get(id);
        const free = BigInt(account.diamonds) - held - BigInt(account.bonus_diamonds);
        if (BigInt(amount) > free) return { error: CASHOUT.balance };
        const { lastInsertRowid } = q.withdraw.run(id, amount, accounts.now().toISOString());
        accounts.change(id, "diamonds", -amount, "cashout", String(lastInsertRowid));
        return { withdrawal: Number(lastInsertRowid) };
    });

    function cashout(payload, ctx) {
        const id = ctx.accountId();
        const account = accounts.get(id);
        if (account.kind === "guest") throw new RequestError(CASHOUT.guest);
        if (account.kyc !== "approved") throw new RequestError(CASHOUT.kyc);
        const { amount } = payload;
        if (!Number.isSafeInteger(amount) || amount < CASHOUT_STEP || amount % CASHOUT_STEP !== 0) {
            throw new RequestError(CASHOUT.amount);
        }
        const held = BigInt(account.diamonds) - BigInt(game.available(id, "diamonds"));
        const result = cashoutOnce(id, amount, held);
        if (result.error) throw new RequestError(result.error);
        log(`cashout -> ${id}: ${amount} diamonds, withdrawal ${result.withdrawal}`);
        ctx.reply(
            "success",
            `Your withdrawal of ${amount} diamonds is requested. It will be paid after review.`,
            {},
        );
    }

    game.addHandlers({ SPIN: spin, REDEEM: redeem, CASHOUT: cashout });

    // The operator's side: the withdrawals, and paying or rejecting a pending one (a rejection
    // gives the diamonds back, in one transaction with the new state).
    const view = (w) => ({ ...w, amount: Number(w.amount) });
    const settleOnce = accounts.transaction((id, state) => {
        const w = q.withdrawal.get(id);
        if (!w) throw new RequestError(`no withdrawal ${id}`);
        if (q.settle.run(state, accounts.now().toISOString(), id).changes !== 1) {
            throw new RequestError(`withdrawal ${id} is already ${w.state}`);
        }
        if (state === "rejected") accounts.change(w.account_id, "diamonds", w.amount, "refund", String(id));
        return view(q.withdrawal.get(id));
    });
    const withdrawalId = (body) => {
        if (!Number.isSafeInteger(body.id)) throw new RequestError('"id" must be a withdrawal id');
        return body.id;
    };
    control.add("GET withdrawals", (body, query) => {
        const uid = query.get("uid");
        return { withdrawals: (uid ? q.of.all(uid) : q.all.all()).map(view) };
    });
    control.add("POST withdrawals/pay", (body) => ({ withdrawal: settleOnce(withdrawalId(body), "paid") }));
    // How many of the account's diamonds are bonus diamonds (not to be withdrawn).
    control.add("POST bonus-diamonds", (body) => {
        const n = body.bonus_diamonds;
        if (!Number.isSafeInteger(n) || n < 0) throw new RequestError('"bonus_diamonds" must be a whole number');
        if (q.bonusDiamonds.run(n, String(body.uid)).changes !== 1) throw new RequestError(`no account ${body.uid}`);
    });
    control.add("POST withdrawals/reject", (body) => ({
        withdrawal: settleOnce(withdrawalId(body), "rejected"),
    }));
}

module.exports = { name: "wallet", install, SPIN_PRIZES, REDEEM, CASHOUT, SPUN };
