"use strict";
// The social graph through a running server: buddy requests ("AB", with "ABR" to the player
// asked), ending a friendship ("RB"), blocks ("BU", "UBU"), and how a profile ("MP") shows them
// to the one who asks. The control API's "POST buddies" stands for the acceptance of a request.
const test = require("node:test");
const assert = require("node:assert/strict");
const { check } = require("./schema");
const { startServer, connect } = require("./support");

let server;
let devices = 0;
test.before(async () => (server = await startServer()));
test.after(async () => server && server.stop());

async function player() {
    const c = await connect(server);
    await c.login(`graph-${process.pid}-${++devices}`);
    return c;
}

// The reply to a request of `code` about the player `them`: "ok" or the error message.
async function ask(c, code, them) {
    const f = await c.request(code, { BuId: typeof them === "string" ? them : them.account._id });
    if (f.status === "error") return f.message;
    assert.deepEqual(check(code, f.data), [], `${code} ${JSON.stringify(f.data)}`);
    return "ok";
}

async function relation(c, them) {
    const f = await c.request("MP", { uid: them.account._id });
    assert.equal(f.status, "success", f.message);
    return { blocked: f.data.blocked, buddy: f.data.buddy };
}

const graph = (c) => server.control("GET", `graph?uid=${c.account._id}`);
const befriend = (from, to) => server.control("POST", "buddies", { from: from.account._id, to: to.account._id });
const abr = (c) => c.frames.filter((f) => f.en === "ABR");

test("a buddy request is made once and reaches the live player it asks", async () => {
    const [a, b] = [await player(), await player()];
    assert.equal(await ask(a, "AB", b), "ok");
    const pushed = await b.next("ABR");
    assert.deepEqual(pushed, {
        status: "success",
        en: "ABR",
        message: "",
        data: { s: a.account._id, un: a.account.un, pp: "1" },
    });
    assert.equal(await ask(a, "AB", b), "ok"); // asked again: still one request, told once
    await b.request("MP", { uid: a.account._id }); // (a round trip after the second request)
    assert.equal(abr(b).length, 1);
    assert.deepEqual((await graph(b)).requests, [a.account._id]);
    assert.deepEqual(abr(a), []);

    // to a player without a connection: kept for later, nobody told
    const c = await player();
    c.close();
    await c.closed();
    assert.equal(await ask(a, "AB", c), "ok");
    assert.deepEqual((await server.control("GET", `graph?uid=${c.account._id}`)).requests, [a.account._id]);
    a.close();
    b.close();
});

test("buddy requests that cannot be are refused and change nothing", async () => {
    const [a, b, c, d] = [await player(), await player(), await player(), await player()];
    await ask(a, "BU", b); // a blocks b
    await ask(d, "BU", a); // d blocks a
    await ask(a, "AB", c);
    await befriend(a, c);
    const cases = [
        ["oneself", a, a, "You cannot send yourself a buddy request."],
        ["a player one has blocked", a, b, "You have blocked this player. Unblock them first."],
        ["a player who has blocked one", b, a, "This player does not accept buddy requests from you."],
        ["a player who blocked the asker", a, d, "This player does not accept buddy requests from you."],
        ["a buddy", a, c, "You are already buddies."],
        ["a buddy, the other way", c, a, "You are already buddies."],
        ["an unknown id", a, "0123456789abcdef01234567", "There is no player with that id."],
        ["an empty id", a, "", "There is no player with that id."],
    ];
    for (const [what, from, to, message] of cases) assert.equal(await ask(from, "AB", to), message, what);
    for (const bad of [undefined, 7, null, ["x"]]) {
        const f = await a.request("AB", bad === undefined ? {} : { BuId: bad });
        assert.equal(f.message, 'The player id ("BuId") must be text.', JSON.stringify(bad));
    }
    for (const c2 of [a, b, c, d]) assert.deepEqual((await graph(c2)).requests, [], "a refused request was kept");
    assert.deepEqual(abr(b).concat(abr(d)), []);
    for (const p of [a, b, c, d]) p.close();
});

test("a profile shows the asker's block and the friendship; ending it goes both ways", async () => {
    const [a, b] = [await player(), await player()];
    assert.deepEqual(await relation(a, b), { blocked: false, buddy: false });
    await ask(a, "AB", b);
    assert.deepEqual(await relation(a, b), { blocked: false, buddy: false }, "a request is not a friendship");
    await befriend(a, b);
    assert.deepEqual(await relation(a, b), { blocked: false, buddy: true });
    assert.deepEqual(await relation(b, a), { blocked: false, buddy: true });
    assert.deepEqual((await graph(a)).buddies, [b.account._id]);

    // the one asked ends it: gone for both
    assert.equal(await ask(b, "RB", a), "ok");
    assert.deepEqual(await relation(a, b), { blocked: false, buddy: false });
    assert.deepEqual(await relation(b, a), { blocked: false, buddy: false });
    assert.equal(await ask(b, "RB", a), "ok"); // nothing left to end
    // pending requests between the two go too, whoever asked
    await ask(a, "AB", b);
    await ask(b, "AB", a);
    await ask(a, "RB", b);
    assert.deepEqual([(await graph(a)).requests, (await graph(b)).requests], [[], []]);
    assert.equal(await ask(a, "RB", a), "You cannot remove yourself from your buddies.");
    a.close();
    b.close();
});

test("a block goes one way, takes the requests between the two away, and is lifted by UBU", async () => {
    const [a, b] = [await player(), await player()];
    await ask(b, "AB", a);
    assert.equal(await ask(a, "BU", b), "ok");
    assert.equal(await ask(a, "BU", b), "ok"); // blocked already: still one block
    assert.deepEqual(await graph(a), { buddies: [], requests: [], blocked: [b.account._id] });
    assert.deepEqual(await relation(a, b), { blocked: true, buddy: false });
    assert.deepEqual(await relation(b, a), { blocked: false, buddy: false }, "the block shows to the blocked one");
    assert.equal(await ask(b, "AB", a), "This player does not accept buddy requests from you.");

    assert.equal(await ask(a, "UBU", b), "ok");
    assert.equal(await ask(a, "UBU", b), "ok");
    assert.deepEqual(await relation(a, b), { blocked: false, buddy: false });
    assert.equal(await ask(b, "AB", a), "ok");

    // blocking a buddy keeps the friendship (the lists show the buddy among the blocked)
    await befriend(b, a);
    await ask(b, "BU", a);
    assert.deepEqual(await relation(b, a), { blocked: true, buddy: true });
    for (const [code, message] of [
        ["BU", "You cannot block yourself."],
        ["UBU", "You cannot unblock yourself."],
    ]) {
        assert.equal(await ask(a, code, a), message);
    }
    assert.equal(await ask(a, "BU", "nobody"), "There is no player with that id.");
    a.close();
    b.close();
});

test("the graph requests need a login", async () => {
    const c = await connect(server);
    for (const code of ["AB", "RB", "BU", "UBU", "MP"]) {
        const f = await c.request(code, { BuId: "x", uid: "x" });
        assert.equal(f.message, "Please log in first.", code);
    }
    c.close();
});
