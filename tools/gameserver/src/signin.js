"use strict";
// Sign-in: the login of every kind ("GAME_LOGIN") and the e-mail account's registration
// ("REGISTER"). The accounts store decides who the login is; the game binds the connection
// to that account and builds the reply.

const LOGIN_KINDS = new Set(["guest", "fb", "gmail", "custom"]);

function text(value) {
    return typeof value === "string" ? value : "";
}

function install({ game }) {
    const { accounts, log } = game;

    function login(payload, ctx) {
        const kind = text(payload.ult);
        if (!LOGIN_KINDS.has(kind)) return ctx.reply("error", "Unknown login type.", {});
        const result = accounts.login(kind, payload);
        if (result.error) {
            log(`login refused (${kind}): ${result.error}`);
            return ctx.reply("error", result.error, {});
        }
        const { account, created, bonus } = result;
        game.bind(ctx, account.id);
        const view = game.loginView(account, kind);
        if (bonus > 0) view.bonus = { bonusAmount: bonus };
        const table = view.rejoinID;
        const notes = [created && "new", bonus && `bonus ${bonus}`, table && `seated at ${table}`];
        log(`login ${kind} -> ${account.id} ${notes.filter(Boolean).join(", ")}`.trimEnd());
        ctx.reply("success", "Login successful.", view);
    }

    // A registration that succeeds logs the new account in on this connection: "REGISTER",
    // then the login reply, as a login of kind "custom" gets it.
    function register(payload, ctx) {
        const result = accounts.register(payload);
        if (result.error) {
            log(`registration refused: ${result.error}`);
            return ctx.reply("error", result.error, {});
        }
        const { account, bonus } = result;
        ctx.reply("success", "Registration successful.", {});
        game.bind(ctx, account.id);
        const view = game.loginView(account, "custom");
        if (bonus > 0) view.bonus = { bonusAmount: bonus };
        log(`registered and logged in custom -> ${account.id}${bonus ? `, bonus ${bonus}` : ""}`);
        game.sendTo(account.id, "GAME_LOGIN", view);
    }

    game.addHandlers({ GAME_LOGIN: login, REGISTER: register }, { login: false });
}

module.exports = { install };
