"use strict";
// Profiles: a player's public profile ("MP"), the own name ("UMP") and built-in avatar ("UA"),
// and the share bonus ("CFSB"). The picture of an uploaded photo is uploads.js; the "blocked"
// and "buddy" flags of a profile come from the social graph (graph.js).

const NAME_MIN = 3;
const NAME_MAX = 16;
// Control characters, lone surrogates and the line and paragraph separators.
const UNPRINTABLE = /[\p{Cc}\p{Cs}\u2028\u2029]/u;
const DEFAULT_AVATARS = 12;
const INT32_MAX = 2147483647;

const int32 = (value) => (value > INT32_MAX ? INT32_MAX : Number(value));

// A new display name: {name} trimmed, or {error}.
function checkName(value) {
    if (typeof value !== "string") return { error: 'The name ("un") must be text.' };
    const name = value.trim();
    if (UNPRINTABLE.test(name)) return { error: "A name cannot contain control characters." };
    const length = [...name].length;
    if (length < NAME_MIN || length > NAME_MAX) {
        return { error: `A name has ${NAME_MIN} to ${NAME_MAX} characters.` };
    }
    return { name };
}

// A built-in avatar's number as the client names it ("0" .. count - 1): {picture} or {error}.
function checkAvatar(value, count) {
    const ok = typeof value === "string" && /^(0|[1-9][0-9]{0,8})$/.test(value) && Number(value) < count;
    if (!ok) return { error: `Choose one of the built-in avatars, 0 to ${count - 1}.` };
    return { picture: value };
}

// settings.avatars: how many built-in avatars the client has (12, "0" to "11").
function install({ game, settings = {}, features }) {
    const { accounts, log, RequestError } = game;
    const avatars = settings.avatars ?? DEFAULT_AVATARS;

    function profile(payload, ctx) {
        if (typeof payload.uid !== "string") throw new RequestError('The player id ("uid") must be text.');
        const account = payload.uid === "" ? null : accounts.get(payload.uid);
        if (!account) throw new RequestError("There is no player with that id.");
        const asker = ctx.accountId();
        const relation = features.graph.relation(asker, account.id);
        ctx.reply("success", "", {
            _id: account.id,
            un: account.name,
            pp: account.picture,
            chips: game.available(account.id, "chips"),
            diamonds: game.available(account.id, "diamonds"),
            best_wining_hand: account.best_hand,
            // the client keeps the statistics in 32 bits
            total_hands_played: int32(account.hands_played),
            biggest_won: int32(account.biggest_won),
            blocked: relation.blocked,
            buddy: relation.buddy,
        });
    }

    // The seat of a player at a table shows the name and picture it sat down with; a change
    // reaches the events of later joins and rejoins.
    function refreshSeat(accountId) {
        const table = game.tableOf(accountId);
        const seat = table && table.seatOf(accountId);
        if (!seat) return;
        const account = accounts.get(accountId);
        Object.assign(seat, { name: account.name, picture: account.picture });
    }

    function rename(payload, ctx) {
        const { name, error } = checkName(payload.un);
        if (error) throw new RequestError(error);
        accounts.setName(ctx.accountId(), name);
        refreshSeat(ctx.accountId());
        log(`account ${ctx.accountId()} is now called ${JSON.stringify(name)}`);
        ctx.reply("success", "", {});
    }

    function avatar(payload, ctx) {
        const { picture, error } = checkAvatar(payload.AvatarImage, avatars);
        if (error) throw new RequestError(error);
        setPicture(ctx.accountId(), picture);
        ctx.reply("success", "", {});
    }

    // The account's picture: an avatar number or the address of an uploaded picture. The
    // listeners hear of the picture it replaced.
    const replaced = [];
    function setPicture(accountId, picture) {
        const before = accounts.get(accountId).picture;
        accounts.setPicture(accountId, picture);
        refreshSeat(accountId);
        log(`account ${accountId} shows picture ${picture}`);
        if (before !== picture) for (const fn of replaced) fn(before);
    }

    // The share bonus: "totalChips" is the new chips balance as a text of digits.
    function shareBonus(payload, ctx) {
        const result = game.limited(() => accounts.shareBonus(ctx.accountId()));
        if (result.error) throw new RequestError(result.error);
        const chips = game.available(ctx.accountId(), "chips");
        log(`share bonus -> ${ctx.accountId()}, chips ${chips}`);
        ctx.reply("success", "", { totalChips: String(chips) });
    }

    game.addHandlers({ MP: profile, UMP: rename, UA: avatar, CFSB: shareBonus });
    // onReplaced(fn(picture)): fn hears of every picture no account shows any more.
    return { setPicture, onReplaced: (fn) => replaced.push(fn) };
}

module.exports = { name: "profiles", install, checkName, checkAvatar };
