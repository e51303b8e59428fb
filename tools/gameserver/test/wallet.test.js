"use strict";
// The wallet through a running server: the day's spin drawn and paid by the server ("SPIN"),
// redeeming a refer code ("REDEEM") and withdrawing diamonds ("CASHOUT") with the operator's
// side of the withdrawals (control API). Each change shows in the ledger, "UC" and the totals.
const test = require("node:test");
const assert = require("node:assert/strict");
const { SPUN, REDEEM, CASHOUT } = require("../src/wallet");
const { startServer, connect } = require("./support");

// Prizes that tell the sectors apart.
const PRIZES = [7, 11, 13, 17, 19, 23, 29, 31];
let server;
let devices = 0;
test.before(async () => (server = await startServer({ "spin-prizes": PRIZES.join(",") })));
test.after(async () => server && server.stop());

async function guest(device = `wallet-${process.pid}-${++devices}`) {
    const c = await connect(server);
    await c.login(device);
    return c;
}

const PASSWORD = "difference engine";
const DEVICE = { det: "Android", SerialNumber: "s", av: "1.0", iv: "1.0", firebaseTokenId: "" };
// A new e-mail account logged in on its own connection (and the e-mail to log in again with).
async function member(device = `wallet-mail-${process.pid}-${++devices}`) {
    const c = await connect(server);
    const ue = `m${process.pid}-${++devices}@example.com`;
    c.emit("REGISTER", {
        first_name: "Ada",
        last_name: "Byron",
        ue,
        password: PASSWORD,
        mobile_no: "9876543210",
        ult: "custom",
        DeviceId: device,
        ...DEVICE,
    });
    await c.data("REGISTER");
    c.account = await c.data("GAME_LOGIN");
    c.ue = ue;
    return c;
}

const ledger = async (uid) => (await server.control("GET", `ledger?uid=${uid}`)).rows;
const account = (uid) => server.control("GET", `accounts?uid=${uid}`);
const sum = (rows, currency) => rows.filter((r) => r.currency === currency).reduce((s, r) => s + r.amount, 0);
const refusal = (f) => [f.status, f.message];

async function balancedTotals() {
    const totals = await server.control("GET", "accounts");
    assert.equal(totals.chips, totals.granted.chips);
    assert.equal(totals.diamonds, totals.granted.diamonds);
}

test("SPIN pays the sector it drew, once a day", async () => {
    const c = await guest();
    const first = await c.request("SPIN", {});
    assert.equal(first.status, "success", first.message);
    const { sector, amount } = first.data;
    assert.deepEqual(Object.keys(first.data), ["sector", "amount"]);
    assert.ok(Number.isInteger(sector) && sector >= 0 && sector < PRIZES.length);
    assert.equal(amount, PRIZES[sector]);
    assert.deepEqual(await c.data("UC"), { chips: 50000 + amount, diamonds: 100 });
    const last = (await ledger(c.account._id)).at(-1);
    assert.deepEqual([last.reason, last.ref, last.amount, last.balance], ["spin", String(sector), amount, 50000 + amount]);

    assert.deepEqual(refusal(await c.request("SPIN", {})), ["error", SPUN]);
    assert.equal((await account(c.account._id)).chips, 50000 + amount, "the second spin paid nothing");
    assert.equal((await ledger(c.account._id)).length, 3, "grants of chips and diamonds, one spin");
    await balancedTotals();
    c.close();
});

test("REDEEM credits both accounts once; each refusal says why and changes nothing", async () => {
    const referrer = await guest();
    const a = await guest();
    const code = referrer.account.refercode;
    for (const [payload, message] of [
        [{}, REDEEM.type],
        [{ refercode: 12 }, REDEEM.type],
        [{ refercode: "   " }, REDEEM.empty],
    ]) {
        assert.deepEqual(refusal(await a.request("REDEEM", payload)), ["error", message], JSON.stringify(payload));
    }
    // (a fresh account for each batch of attempts: five a minute)
    const b = await guest();
    for (const [refercode, message] of [
        ["ZZZZZZZ", REDEEM.unknown],
        [` ${b.account.refercode.toLowerCase()} `, REDEEM.own],
    ]) {
        assert.deepEqual(refusal(await b.request("REDEEM", { refercode })), ["error", message], refercode);
    }
    assert.equal((await ledger(b.account._id)).length, 2, "no refusal wrote to the ledger");

    const ok = await b.request("REDEEM", { refercode: `  ${code.toLowerCase()}\t` });
    assert.equal(ok.status, "success", ok.message);
    assert.equal(ok.message, `Refer code redeemed: you get 2500 chips and ${referrer.account.un} gets 5000 chips.`);
    assert.deepEqual(await b.data("UC"), { chips: 52500, diamonds: 100 });
    assert.deepEqual(await referrer.data("UC"), { chips: 55000, diamonds: 100 });
    const [mine, theirs] = [(await ledger(b.account._id)).at(-1), (await ledger(referrer.account._id)).at(-1)];
    assert.deepEqual([mine.reason, mine.ref, mine.amount], ["redeem", referrer.account._id, 2500]);
    assert.deepEqual([theirs.reason, theirs.ref, theirs.amount], ["redeem", b.account._id, 5000]);

    assert.deepEqual(refusal(await b.request("REDEEM", { refercode: a.account.refercode })), ["error", REDEEM.again]);
    assert.equal((await account(a.account._id)).chips, 50000);
    await balancedTotals();
    for (const c of [referrer, a, b]) c.close();
});

test("REDEEM refuses a referrer on the same device", async () => {
    const device = `wallet-shared-${process.pid}`;
    const referrer = await guest(device);
    const other = await member(device); // registered on the guest's device
    // the e-mail account logs in again on that device
    other.emit("GAME_LOGIN", { un: "", ue: other.ue, password: PASSWORD, ult: "custom", DeviceId: device, ...DEVICE });
    await other.data("GAME_LOGIN");
    const f = await other.request("REDEEM", { refercode: referrer.account.refercode });
    assert.deepEqual(refusal(f), ["error", REDEEM.device]);
    assert.equal((await account(referrer.account._id)).chips, 50000);
    referrer.close();
    other.close();
});

test("REDEEM allows five attempts a minute", async () => {
    const referrer = await guest();
    const c = await guest();
    for (let i = 0; i < 5; ++i) {
        assert.deepEqual(refusal(await c.request("REDEEM", { refercode: "NOSUCH" })), ["error", REDEEM.unknown]);
    }
    const f = await c.request("REDEEM", { refercode: referrer.account.refercode });
    assert.deepEqual(refusal(f), ["error", REDEEM.busy]);
    assert.equal((await account(c.account._id)).referred_by, "");
    referrer.close();
    c.close();
});

test("REDEEM refuses an account older than the redeem days", async () => {
    const old = await startServer({ "redeem-days": 0 });
    try {
        const [referrer, c] = [await connect(old), await connect(old)];
        await referrer.login("old-referrer");
        await c.login("old-newcomer");
        const f = await c.request("REDEEM", { refercode: referrer.account.refercode });
        assert.deepEqual(refusal(f), ["error", REDEEM.old(0)]);
        referrer.close();
        c.close();
    } finally {
        await old.stop();
    }
});

// An e-mail account with approved KYC holding `diamonds`, `bonus` of them bonus diamonds.
async function approved(diamonds, bonus = 0) {
    const c = await member();
    const uid = c.account._id;
    await server.control("POST", "kyc", { uid, state: "approved" });
    await server.control("POST", "balance", { uid, diamonds });
    await server.control("POST", "bonus-diamonds", { uid, bonus_diamonds: bonus });
    return c;
}

test("CASHOUT refuses guests, unapproved accounts, bad amounts and bonus diamonds", async () => {
    const g = await guest();
    await server.control("POST", "kyc", { uid: g.account._id, state: "approved" });
    assert.deepEqual(refusal(await g.request("CASHOUT", { amount: 10 })), ["error", CASHOUT.guest]);
    const pending = await member();
    await server.control("POST", "kyc", { uid: pending.account._id, state: "review" });
    assert.deepEqual(refusal(await pending.request("CASHOUT", { amount: 10 })), ["error", CASHOUT.kyc]);

    const c = await approved(100, 30); // 70 can be withdrawn
    for (const [amount, message] of [
        [0, CASHOUT.amount],
        [7, CASHOUT.amount],
        [-5, CASHOUT.amount],
        [12.5, CASHOUT.amount],
        ["10", CASHOUT.amount],
        [undefined, CASHOUT.amount],
        [75, CASHOUT.balance],
        [105, CASHOUT.balance],
    ]) {
        const f = await c.request("CASHOUT", amount === undefined ? {} : { amount });
        assert.deepEqual(refusal(f), ["error", message], String(amount));
    }
    const uid = c.account._id;
    assert.equal((await account(uid)).diamonds, 100, "no refusal took a diamond");
    assert.deepEqual((await server.control("GET", `withdrawals?uid=${uid}`)).withdrawals, []);

    const ok = await c.request("CASHOUT", { amount: 70 });
    assert.deepEqual(ok, {
        status: "success",
        en: "CASHOUT",
        message: "Your withdrawal of 70 diamonds is requested. It will be paid after review.",
        data: {},
    });
    assert.deepEqual(await c.data("UC", { where: (f) => f.data.diamonds === 30 }), { chips: 50000, diamonds: 30 });
    assert.deepEqual(refusal(await c.request("CASHOUT", { amount: 5 })), ["error", CASHOUT.balance]);
    for (const x of [g, pending, c]) x.close();
});

test("CASHOUT requests at once on two connections never overdraw", async () => {
    const a = await approved(100);
    const uid = a.account._id;
    const b = await connect(server);
    // 10 requests on the first connection, the account's login on the second and 10 more there,
    // all sent before any answer
    for (let i = 0; i < 10; ++i) a.emit("CASHOUT", { amount: 15 });
    b.emit("GAME_LOGIN", { un: "", ue: a.ue, password: PASSWORD, ult: "custom", DeviceId: "d", ...DEVICE });
    for (let i = 0; i < 10; ++i) b.emit("CASHOUT", { amount: 15 });
    const replies = [];
    for (let i = 0; i < 10; ++i) replies.push(await a.next("CASHOUT"), await b.next("CASHOUT"));
    const paid = replies.filter((f) => f.status === "success").length;
    assert.equal(paid, 6, "six of 15 fit in 100 (the second connection alone sends ten)");
    const REPLACED = "Your account has logged in on another connection.";
    for (const f of replies.filter((r) => r.status === "error")) {
        assert.ok([CASHOUT.balance, REPLACED].includes(f.message), f.message);
    }
    const row = await account(uid);
    assert.equal(row.diamonds, 10);
    const rows = await ledger(uid);
    assert.equal(sum(rows, "diamonds"), row.diamonds, "the ledger sums to the balance");
    const { withdrawals } = await server.control("GET", `withdrawals?uid=${uid}`);
    assert.equal(withdrawals.length, 6);
    assert.ok(withdrawals.every((w) => w.state === "pending" && w.amount === 15 && w.account_id === uid));
    await balancedTotals();
    a.close();
    b.close();
});

test("the operator pays or rejects a pending withdrawal; a rejection gives the diamonds back", async () => {
    const c = await approved(50);
    const uid = c.account._id;
    for (let i = 0; i < 2; ++i) assert.equal((await c.request("CASHOUT", { amount: 20 })).status, "success");
    await c.data("UC");
    const [first, second] = (await server.control("GET", `withdrawals?uid=${uid}`)).withdrawals;
    assert.equal((await server.control("GET", "withdrawals")).withdrawals.some((w) => w.id === first.id), true);

    const paid = await server.control("POST", "withdrawals/pay", { id: first.id });
    assert.equal(paid.withdrawal.state, "paid");
    assert.equal((await account(uid)).diamonds, 10, "paying moves no diamond");
    const rejected = await server.control("POST", "withdrawals/reject", { id: second.id });
    assert.equal(rejected.withdrawal.state, "rejected");
    assert.deepEqual(await c.data("UC", { where: (f) => f.data.diamonds === 30 }), { chips: 50000, diamonds: 30 });
    const last = (await ledger(uid)).at(-1);
    assert.deepEqual([last.reason, last.ref, last.amount], ["refund", String(second.id), 20]);

    for (const [route, id, error] of [
        ["withdrawals/reject", first.id, `withdrawal ${first.id} is already paid`],
        ["withdrawals/pay", second.id, `withdrawal ${second.id} is already rejected`],
        ["withdrawals/pay", 999999, "no withdrawal 999999"],
    ]) {
        await assert.rejects(server.control("POST", route, { id }), new RegExp(error));
    }
    assert.equal((await account(uid)).diamonds, 30);
    await balancedTotals();
    c.close();
});

// The wallet on an accounts store with a clock of the test's own: the calendar day of the spin
// and the age limit of a redeem.
function wallet() {
    const { createAccounts } = require("../src/accounts");
    const { RequestError } = require("../src/game");
    let time = new Date("2027-01-04T23:59:59.000Z");
    const accounts = createAccounts({ dataDir: ":memory:", now: () => time, dailyBonus: 0 });
    const handlers = {};
    const game = {
        accounts,
        log: () => {},
        RequestError,
        addHandlers: (table) => Object.assign(handlers, table),
        limited: (fn) => fn(),
        available: (id, currency) => accounts.get(id)[currency],
    };
    require("../src/wallet").install({ game, control: { add: () => {} }, settings: {} });
    // The request's reply ({status, message, data}), a refusal as an error.
    const request = (code, id, payload) => {
        let reply = null;
        const ctx = { accountId: () => id, reply: (status, message, data) => (reply = { status, message, data }) };
        try {
            handlers[code](payload, ctx);
        } catch (e) {
            if (!(e instanceof RequestError)) throw e;
            return { status: "error", message: e.message };
        }
        return reply;
    };
    const guestAccount = (device) => accounts.login("guest", { DeviceId: device }).account;
    return { accounts, request, guestAccount, advance: (ms) => (time = new Date(time.getTime() + ms)) };
}

test("the next spin comes with the next calendar day (UTC)", () => {
    const w = wallet();
    const a = w.guestAccount("clock-a");
    assert.equal(w.request("SPIN", a.id, {}).status, "success");
    assert.deepEqual(w.request("SPIN", a.id, {}), { status: "error", message: SPUN });
    w.advance(1000); // 2027-01-05T00:00:00Z
    const next = w.request("SPIN", a.id, {});
    assert.equal(next.status, "success");
    const spins = w.accounts.ledger(a.id).filter((r) => r.reason === "spin");
    assert.equal(spins.length, 2);
    assert.equal(w.accounts.get(a.id).chips, 50000 + spins[0].amount + spins[1].amount);
    w.accounts.close();
});

test("a code is redeemed only in the account's first seven days", () => {
    const w = wallet();
    const referrer = w.guestAccount("clock-referrer");
    const [young, old] = [w.guestAccount("clock-young"), w.guestAccount("clock-old")];
    w.advance(7 * 24 * 3600 * 1000 - 1);
    assert.equal(w.request("REDEEM", young.id, { refercode: referrer.refer_code }).status, "success");
    w.advance(1);
    assert.deepEqual(w.request("REDEEM", old.id, { refercode: referrer.refer_code }), {
        status: "error",
        message: REDEEM.old(7),
    });
    assert.equal(w.accounts.get(referrer.id).chips, 55000, "one referral paid");
    w.accounts.close();
});

test("a robot's code cannot be redeemed", () => {
    const w = wallet();
    const robot = w.accounts.createRobot();
    const a = w.guestAccount("robot-friend");
    assert.deepEqual(w.request("REDEEM", a.id, { refercode: robot.refer_code }), {
        status: "error",
        message: REDEEM.unknown,
    });
    w.accounts.close();
});
