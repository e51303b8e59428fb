"use strict";
// The social graph between accounts: friendships ("buddies"), buddy requests waiting for an
// answer and blocks, in the accounts database (tables buddies, buddy_requests, blocks; see
// the MIGRATIONS of accounts.js). Requests: "AB" asks a player to be buddies (the player, when
// online, gets "ABR"), "RB" ends a friendship, "BU" and "UBU" block and unblock a player.
//
// The rules every write keeps: nobody is their own buddy, asks or blocks themselves; no request
// goes across a block (either way) or to a buddy; a request is there once; a friendship is
// both ways (one row). A block leaves a friendship in place (the lists show a blocked buddy
// among the blocked, not the buddies) and takes the requests between the two away.

function createGraphStore(db, now = () => new Date()) {
    const pair = (a, b) => (a < b ? [a, b] : [b, a]);
    const q = {
        buddy: db.prepare("SELECT 1 FROM buddies WHERE low_id = ? AND high_id = ?").pluck(),
        befriend: db.prepare("INSERT OR IGNORE INTO buddies (low_id, high_id, since) VALUES (?, ?, ?)"),
        unfriend: db.prepare("DELETE FROM buddies WHERE low_id = ? AND high_id = ?"),
        requested: db.prepare("SELECT 1 FROM buddy_requests WHERE from_id = ? AND to_id = ?").pluck(),
        request: db.prepare("INSERT OR IGNORE INTO buddy_requests (from_id, to_id, at) VALUES (?, ?, ?)"),
        dropRequest: db.prepare("DELETE FROM buddy_requests WHERE from_id = ? AND to_id = ?"),
        blocks: db.prepare("SELECT 1 FROM blocks WHERE blocker_id = ? AND blocked_id = ?").pluck(),
        block: db.prepare("INSERT OR IGNORE INTO blocks (blocker_id, blocked_id, at) VALUES (?, ?, ?)"),
        unblock: db.prepare("DELETE FROM blocks WHERE blocker_id = ? AND blocked_id = ?"),
        buddiesOf: db
            .prepare(`SELECT high_id, since FROM buddies WHERE low_id = @id UNION ALL
                SELECT low_id, since FROM buddies WHERE high_id = @id ORDER BY since, 1`)
            .pluck(),
        requestsTo: db.prepare("SELECT from_id FROM buddy_requests WHERE to_id = ? ORDER BY at, from_id").pluck(),
        blockedBy: db
            .prepare("SELECT blocked_id FROM blocks WHERE blocker_id = ? ORDER BY at, blocked_id")
            .pluck(),
    };
    const at = () => now().toISOString();
    const isBuddy = (a, b) => q.buddy.get(...pair(a, b)) !== undefined;
    const blocks = (a, b) => q.blocks.get(a, b) !== undefined;
    const dropRequests = (a, b) => {
        q.dropRequest.run(a, b);
        q.dropRequest.run(b, a);
    };

    return {
        isBuddy,
        // a has blocked b
        blocks,
        hasRequested: (from, to) => q.requested.get(from, to) !== undefined,
        // How b stands to a: {blocked: a has blocked b, buddy}.
        relation: (a, b) =>
            a === b ? { blocked: false, buddy: false } : { blocked: blocks(a, b), buddy: isBuddy(a, b) },

        // A buddy request from `from` to `to`: {created} (false when it was there already) or
        // {error}.
        request: db.transaction((from, to) => {
            if (from === to) return { error: "You cannot send yourself a buddy request." };
            if (blocks(from, to)) return { error: "You have blocked this player. Unblock them first." };
            if (blocks(to, from)) return { error: "This player does not accept buddy requests from you." };
            if (isBuddy(from, to)) return { error: "You are already buddies." };
            return { created: q.request.run(from, to, at()).changes === 1 };
        }),
        // Ends the friendship and takes away the requests between the two (nothing to do is fine).
        remove: db.transaction((a, b) => {
            q.unfriend.run(...pair(a, b));
            dropRequests(a, b);
        }),
        block: db.transaction((a, b) => {
            q.block.run(a, b, at());
            dropRequests(a, b);
        }),
        unblock: (a, b) => {
            q.unblock.run(a, b);
        },

        // For the answer to a request: `to` accepts `from`'s request, and they are buddies
        // ({ok}), or {error} when there is no such request.
        accept: db.transaction((from, to) => {
            if (!q.requested.get(from, to)) return { error: "That buddy request is no longer there." };
            q.befriend.run(...pair(from, to), at());
            dropRequests(from, to);
            return { ok: true };
        }),
        // `to` turns `from`'s request down (nothing to do is fine).
        reject: (from, to) => {
            q.dropRequest.run(from, to);
        },

        // For the lists: account ids, the oldest first where there is an order.
        buddiesOf: (id) => q.buddiesOf.all({ id }),
        requestsTo: (id) => q.requestsTo.all(id),
        blockedBy: (id) => q.blockedBy.all(id),
    };
}

const SELF = {
    RB: "You cannot remove yourself from your buddies.",
    BU: "You cannot block yourself.",
    UBU: "You cannot unblock yourself.",
};

function install({ game, control }) {
    const { accounts, log, RequestError } = game;
    const store = createGraphStore(accounts.db);

    // For the tests (until players answer requests themselves): an account's graph, and the
    // acceptance of a pending request.
    const known = (id) => {
        if (typeof id !== "string" || !accounts.get(id)) throw new RequestError(`no account ${id}`);
        return id;
    };
    control.add("GET graph", (body, query) => {
        const id = known(query.get("uid"));
        return { buddies: store.buddiesOf(id), requests: store.requestsTo(id), blocked: store.blockedBy(id) };
    });
    control.add("POST buddies", (body) => {
        const result = store.accept(known(body.from), known(body.to));
        if (result.error) throw new RequestError(result.error);
    });

    // The other player of a request: an existing account's id.
    function other(payload) {
        if (typeof payload.BuId !== "string") throw new RequestError('The player id ("BuId") must be text.');
        const account = payload.BuId === "" ? null : accounts.get(payload.BuId);
        if (!account) throw new RequestError("There is no player with that id.");
        return account.id;
    }

    function ask(payload, ctx) {
        const to = other(payload);
        const from = ctx.accountId();
        const result = store.request(from, to);
        if (result.error) throw new RequestError(result.error);
        ctx.reply("success", "", {});
        if (!result.created) return;
        log(`buddy request ${from} -> ${to}`);
        const asker = accounts.get(from);
        game.sendTo(to, "ABR", { s: from, un: asker.name, pp: asker.picture });
    }

    // A write between the player and another one that answers with its own code.
    function between(code, write, verb) {
        return (payload, ctx) => {
            const them = other(payload);
            const me = ctx.accountId();
            if (them === me) throw new RequestError(SELF[code]);
            write(me, them);
            log(`${me} ${verb} ${them}`);
            ctx.reply("success", "", {});
        };
    }

    game.addHandlers({
        AB: ask,
        RB: between("RB", store.remove, "is no longer a buddy of"),
        BU: between("BU", store.block, "blocks"),
        UBU: between("UBU", store.unblock, "unblocks"),
    });
    return store;
}

module.exports = { name: "graph", install, createGraphStore };
