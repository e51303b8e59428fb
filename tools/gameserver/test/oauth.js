"use strict";
// The browser side of a sign-in with the provider stand-ins, for the tests: a PKCE pair, the
// authorization request, the consent (through the control API, as a person would give it) and
// the exchange of the code for tokens.
const crypto = require("crypto");

const GOOGLE_CLIENT = "quillora-desktop.apps.local";
const FACEBOOK_APP = "1000000000000001";
const REDIRECT = "http://127.0.0.1:45678/callback";

function pkce() {
    const verifier = crypto.randomBytes(32).toString("base64url");
    const challenge = crypto.createHash("sha256").update(verifier).digest("base64url");
    return { verifier, challenge };
}

// The authorization request's address; params override (undefined leaves a key out).
function authorizeUrl(server, provider, params = {}) {
    const path = provider === "google" ? "/oauth/google/authorize" : "/oauth/facebook/dialog/oauth";
    const url = new URL(`${server.url}${path}`);
    const all = {
        response_type: provider === "google" ? "code" : undefined,
        client_id: provider === "google" ? GOOGLE_CLIENT : FACEBOOK_APP,
        redirect_uri: REDIRECT,
        scope: provider === "google" ? "openid email profile" : "public_profile,email",
        state: "state-1",
        code_challenge_method: "S256",
        ...params,
    };
    for (const [k, v] of Object.entries(all)) if (v !== undefined) url.searchParams.set(k, v);
    return url.toString();
}

// Consents through the control API; answers the redirect's query parameters.
async function consent(server, provider, url, extra = {}) {
    const { redirect } = await server.control("POST", "consent", { provider, authorizeUrl: url, ...extra });
    return new URL(redirect).searchParams;
}

async function exchange(server, provider, form) {
    const path = provider === "google" ? "/oauth/google/token" : "/oauth/facebook/oauth/access_token";
    const res = await fetch(`${server.url}${path}`, {
        method: "POST",
        headers: { "Content-Type": "application/x-www-form-urlencoded" },
        body: new URLSearchParams(form).toString(),
    });
    return { status: res.status, body: await res.json() };
}

// A whole sign-in: sets the identity (when given), consents and exchanges the code.
// Answers the token endpoint's JSON; client: the client id (Google) or app id (Facebook).
async function signIn(server, provider, { identity, client } = {}) {
    if (identity) await server.control("POST", "identity", { provider, ...identity });
    const { verifier, challenge } = pkce();
    const clientId = client ?? (provider === "google" ? GOOGLE_CLIENT : FACEBOOK_APP);
    const url = authorizeUrl(server, provider, { client_id: clientId, code_challenge: challenge });
    const query = await consent(server, provider, url);
    const form = { code: query.get("code"), redirect_uri: REDIRECT, client_id: clientId, code_verifier: verifier };
    if (provider === "google") form.grant_type = "authorization_code";
    const { status, body } = await exchange(server, provider, form);
    if (status !== 200) throw new Error(`${provider} token: ${status} ${JSON.stringify(body)}`);
    return body;
}

module.exports = { GOOGLE_CLIENT, FACEBOOK_APP, REDIRECT, pkce, authorizeUrl, consent, exchange, signIn };
