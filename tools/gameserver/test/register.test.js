"use strict";
// E-mail registration through the server as a child process and real Socket.IO clients: what
// the form may hold (a refusal says what to correct and creates nothing), one account per
// address whatever its case, and the login reply that follows a registration on its connection.
const test = require("node:test");
const assert = require("node:assert/strict");
const { check } = require("./schema");
const { startServer, connect } = require("./support");

const DEVICE = { det: "Android", DeviceId: "device-mail", SerialNumber: "device-mail", av: "1.0", iv: "1.0" };
const FORM = {
    first_name: "Ada",
    last_name: "Lovelace",
    ue: "Ada@Example.com",
    password: "analytical engine",
    mobile_no: "9876543210",
    ult: "custom",
    ...DEVICE,
};
const MANDATORY = "All fields are mandatory: first name, last name, e-mail, password and mobile number.";
const BAD_MAIL = "The e-mail address is not valid.";
const BAD_MOBILE = "The mobile number must be 7 to 15 digits, nothing else.";
const SHORT_PASSWORD = "The password must have at least 8 characters.";

const login = (ue, password) => ({ un: "", ue, password, ult: "custom", ...DEVICE, firebaseTokenId: "" });

let server;
test.before(async () => {
    server = await startServer();
});
test.after(async () => {
    await server.stop();
});

async function accountCount() {
    return (await server.control("GET", "accounts")).accounts;
}

test("a registration the form does not allow is refused with what to correct", async () => {
    const c = await connect(server);
    const cases = [];
    for (const key of ["first_name", "last_name", "ue", "password", "mobile_no"]) {
        for (const value of [undefined, "", "   ", 5, null]) cases.push([key, value, MANDATORY]);
    }
    cases.push(
        ["ult", "guest", 'Registration is for e-mail accounts ("ult" "custom").'],
        ["first_name", "A".repeat(31), "The first name can have at most 30 characters."],
        ["first_name", ` ${"é".repeat(31)} `, "The first name can have at most 30 characters."],
        ["last_name", "L".repeat(31), "The last name can have at most 30 characters."],
        ["ue", "@example.com", BAD_MAIL],
        ["ue", "ada@example", BAD_MAIL],
        ["ue", "ada.example.com", BAD_MAIL],
        ["ue", "ada lovelace@example.com", BAD_MAIL],
        ["ue", `${"a".repeat(250)}@example.com`, BAD_MAIL],
        ["mobile_no", "555010", BAD_MOBILE],
        ["mobile_no", "1234567890123456", BAD_MOBILE],
        ["mobile_no", "+919876543210", BAD_MOBILE],
        ["mobile_no", "98765 43210", BAD_MOBILE],
        ["mobile_no", "٩٨٧٦٥٤٣٢١٠", BAD_MOBILE], // digits, but not the ones a phone dials
        ["password", "seven77", SHORT_PASSWORD],
        ["password", "🂡🂡🂡🂡🂡🂡🂡", SHORT_PASSWORD], // seven characters, fourteen UTF-16 units
        ["password", "x".repeat(129), "The password can have at most 128 characters."],
    );
    for (const [key, value, message] of cases) {
        const payload = { ...FORM };
        if (value === undefined) delete payload[key];
        else payload[key] = value;
        const frame = await c.request("REGISTER", payload);
        const what = `${key} ${JSON.stringify(value)}`;
        assert.deepEqual(frame, { status: "error", en: "REGISTER", message, data: {} }, what);
    }
    assert.equal(await accountCount(), 0, "a refusal created an account");
    assert.deepEqual(c.codes(), Array(cases.length).fill("REGISTER"), "a refusal logged in");
    c.close();
});

test("the limits themselves are allowed, and the fields are trimmed", async () => {
    const c = await connect(server);
    const frame = await c.request("REGISTER", {
        ...FORM,
        first_name: ` ${"F".repeat(30)} `,
        last_name: "L",
        ue: "  Edge@Example.com ",
        mobile_no: " 5550100 ",
        password: "12345678",
    });
    assert.equal(frame.status, "success", frame.message);
    const row = await server.control("GET", "accounts?login=custom:edge@example.com");
    assert.deepEqual([row.name, row.email, row.mobile], [`${"F".repeat(30)} L`, "Edge@Example.com", "5550100"]);
    const longest = await c.request("REGISTER", {
        ...FORM,
        ue: "max@example.com",
        mobile_no: "123456789012345",
        password: "p".repeat(128),
    });
    assert.equal(longest.status, "success", longest.message);
    c.close();
});

test("a successful registration logs the new account in on its own connection", async () => {
    const c = await connect(server);
    const bystander = await connect(server);
    const before = await accountCount();
    c.emit("REGISTER", { ...FORM, ue: "Grace@Example.com", first_name: "Grace", last_name: "Hopper" });
    const registered = await c.next("REGISTER");
    assert.deepEqual(registered, { status: "success", en: "REGISTER", message: "Registration successful.", data: {} });
    const reply = await c.next("GAME_LOGIN");
    assert.equal(reply.status, "success");
    assert.deepEqual(c.codes(), ["REGISTER", "GAME_LOGIN"], "the login reply comes after the registration's");
    const account = reply.data;
    assert.deepEqual(check("GAME_LOGIN", account), []);
    assert.deepEqual(
        [account.un, account.ue, account.ult, account.chips, account.diamonds, account.new, account.rejoinID],
        ["Grace Hopper", "Grace@Example.com", "custom", 50000, 100, true, ""],
    );
    assert.equal(await accountCount(), before + 1);

    // The connection now speaks for the account: a request that needs a login is served.
    assert.equal((await c.request("CFSB", {})).status, "success");
    assert.deepEqual(bystander.codes(), [], "another connection heard of it");
    assert.equal((await bystander.request("CFSB", {})).message, "Please log in first.");

    // The address and password log in later from anywhere; the account is no longer new.
    const later = await bystander.request("GAME_LOGIN", login("GRACE@example.COM", FORM.password));
    assert.equal(later.status, "success", later.message);
    assert.deepEqual([later.data._id, later.data.new], [account._id, false]);
    c.close();
    bystander.close();
});

test("an address registers once, whatever its case and surrounding spaces", async () => {
    const c = await connect(server);
    assert.equal((await c.request("REGISTER", { ...FORM, ue: "Once@Example.com" })).status, "success");
    await c.next("GAME_LOGIN");
    const before = await accountCount();
    for (const ue of ["once@example.com", "ONCE@EXAMPLE.COM", " once@Example.com  "]) {
        const frame = await c.request("REGISTER", { ...FORM, ue, first_name: "Eve" });
        assert.deepEqual(
            frame,
            { status: "error", en: "REGISTER", message: "An account with this e-mail address already exists.", data: {} },
            ue,
        );
    }
    assert.equal(await accountCount(), before);
    // the refused ones changed nothing: the account keeps its own name and password
    const other = await connect(server);
    const back = await other.request("GAME_LOGIN", login("once@example.com", FORM.password));
    assert.equal(back.data.un, "Ada Lovelace");
    c.close();
    other.close();
});
