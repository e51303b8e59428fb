"use strict";
// Sign-in: the login of every kind ("GAME_LOGIN") and the e-mail account's registration
// ("REGISTER"). The accounts store decides who the login is; the game binds the connection
// to that account and builds the reply.
//
// A Facebook or Google login carries "token": the provider's token after a sign-in in the
// browser (checked with the provider, identity.js), or the login token this server handed out
// with an earlier such login. The account is the one of the provider id the token proves, never
// the one the payload names; a payload id of another user is refused. A successful one answers
// with "loginToken", the token for the next logins of that kind.
const { createVerifier, Unverified, Unreachable } = require("./identity");
const { providerSettings } = require("./providers");

const LOGIN_KINDS = new Set(["guest", "fb", "gmail", "custom"]);
const UNVERIFIED = "Your sign-in could not be verified. Please sign in again.";
const UNREACHABLE = "The sign-in service could not be reached. Please try again.";
// The provider logins: the payload key of the provider id, its error message, the check.
const PROVIDER_LOGINS = {
    fb: { key: "fid", missing: 'A Facebook login needs the Facebook id ("fid").', provider: "facebook" },
    gmail: { key: "gid", missing: 'A Google login needs the Google id ("gid").', provider: "google" },
};

function text(value) {
    return typeof value === "string" ? value : "";
}

function install({ game, control, settings }) {
    const { accounts, log } = game;
    const verifier = createVerifier(providerSettings(settings));

    function login(payload, ctx) {
        // the device of the login, kept with the account (the wallet's referrals look at it)
        ctx.conn.device = text(payload.DeviceId);
        const kind = text(payload.ult);
        if (!LOGIN_KINDS.has(kind)) return ctx.reply("error", "Unknown login type.", {});
        if (PROVIDER_LOGINS[kind]) return providerLogin(kind, payload, ctx);
        return loggedIn(kind, accounts.login(kind, payload), ctx);
    }

    // result: of accounts.login(); loginToken: for the reply of a provider login.
    function loggedIn(kind, result, ctx, loginToken) {
        if (result.error) {
            log(`login refused (${kind}): ${result.error}`);
            return ctx.reply("error", result.error, {});
        }
        const { account, created, bonus } = result;
        game.bind(ctx, account.id);
        if (ctx.conn.device) accounts.setDevice(account.id, ctx.conn.device);
        const view = game.loginView(account, kind);
        if (bonus > 0) view.bonus = { bonusAmount: bonus };
        if (loginToken) view.loginToken = loginToken;
        const table = view.rejoinID;
        const notes = [created && "new", bonus && `bonus ${bonus}`, table && `seated at ${table}`];
        log(`login ${kind} -> ${account.id} ${notes.filter(Boolean).join(", ")}`.trimEnd());
        ctx.reply("success", "Login successful.", view);
    }

    const refuse = (kind, ctx, reason, message = UNVERIFIED) => {
        log(`login refused (${kind}): ${reason}`);
        ctx.reply("error", message, {});
    };

    // A Facebook or Google login: by a login token of ours, else by the provider's token.
    async function providerLogin(kind, payload, ctx) {
        const { key, missing, provider } = PROVIDER_LOGINS[kind];
        const claimed = text(payload[key]);
        if (!claimed) return loggedIn(kind, { error: missing }, ctx);
        const token = text(payload.token);
        if (!token) return refuse(kind, ctx, "no token");

        const ours = accounts.loginTokens.find(token);
        if (ours) {
            if (ours.kind !== kind) return refuse(kind, ctx, `a login token of a ${ours.kind} login`);
            if (ours.expired) return refuse(kind, ctx, "an expired login token");
            const account = accounts.get(ours.accountId);
            if (!account) return refuse(kind, ctx, "a login token of no account");
            const id = account.login_key.slice(kind.length + 1);
            if (id !== claimed)
                return refuse(kind, ctx, `a login token of ${id}, the payload names ${claimed}`);
            accounts.loginTokens.renew(token);
            return loggedIn(kind, accounts.loginById(account.id), ctx, token);
        }

        let who;
        try {
            who = await verifier[provider](token);
        } catch (e) {
            if (e instanceof Unverified) return refuse(kind, ctx, e.message);
            if (e instanceof Unreachable)
                return refuse(kind, ctx, `${provider} unreachable: ${e.message}`, UNREACHABLE);
            throw e;
        }
        if (who.id !== claimed)
            return refuse(kind, ctx, `a token of ${who.id}, the payload names ${claimed}`);
        if (!ctx.open()) return log(`login ${kind}: the connection closed before the check ended`);
        // A new account's name, e-mail and picture are the provider's.
        const verified = { [key]: who.id, un: who.name, ue: who.email, pp: who.picture };
        const result = accounts.login(kind, verified);
        if (result.error) return loggedIn(kind, result, ctx);
        return loggedIn(kind, result, ctx, accounts.loginTokens.issue(result.account.id, kind));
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

    // Forgets every login token of the account: its next login signs in with the provider again.
    control.add("POST revoke", (body) => {
        if (typeof body.uid !== "string" || !accounts.get(body.uid))
            throw new game.RequestError(`no account ${body.uid}`);
        const revoked = accounts.loginTokens.revoke(body.uid);
        log(`login tokens of ${body.uid} revoked: ${revoked}`);
        return { ok: true, revoked };
    });
}

module.exports = { install };
