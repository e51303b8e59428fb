"use strict";
// Identity the server can trust: the tokens of a provider checked with that provider. A Google
// ID token is a JWT verified against the provider's published keys (JWKS, found through its
// OpenID configuration), its issuer, its audience (our client id) and its expiry; a Facebook
// access token is checked through debug_token with our app's id and secret (our app, valid, not
// expired) and then read with "me". Each answers the provider's {id, name, email, picture} or
// throws Unverified with the reason (for the log; never the token itself), or Unreachable when
// the provider did not answer.
const jose = require("jose");

const TIMEOUT_MS = 5000;

class Unverified extends Error {}
class Unreachable extends Error {}

async function getJson(url, headers = {}) {
    let res;
    try {
        res = await fetch(url, { headers, signal: AbortSignal.timeout(TIMEOUT_MS), redirect: "error" });
    } catch (e) {
        throw new Unreachable(`${new URL(url).origin}: ${e.cause?.code ?? e.name}`);
    }
    let body;
    try {
        body = await res.json();
    } catch (_) {
        throw new Unreachable(`${new URL(url).pathname}: answered ${res.status} without JSON`);
    }
    return { status: res.status, body };
}

const text = (value) => (typeof value === "string" ? value : "");

// config: providerSettings() of providers.js.
function createVerifier(config) {
    // The Google key set, per issuer: found once through the OpenID configuration; jose keeps
    // the keys and fetches them again for a key id it does not know.
    const keySets = new Map();
    async function googleKeys(issuer) {
        if (keySets.has(issuer)) return keySets.get(issuer);
        const { status, body } = await getJson(`${issuer}/.well-known/openid-configuration`);
        if (status !== 200 || body.issuer !== issuer || typeof body.jwks_uri !== "string")
            throw new Unreachable(`${issuer}: no OpenID configuration of this issuer`);
        const keys = jose.createRemoteJWKSet(new URL(body.jwks_uri), { timeoutDuration: TIMEOUT_MS });
        keySets.set(issuer, keys);
        return keys;
    }

    async function google(idToken) {
        const { issuer, clientId } = config.google;
        const keys = await googleKeys(issuer);
        let payload;
        try {
            ({ payload } = await jose.jwtVerify(idToken, keys, {
                issuer,
                audience: clientId,
                algorithms: ["RS256"],
                requiredClaims: ["sub", "exp", "iat"],
            }));
        } catch (e) {
            // (a key set that could not be fetched is the provider's failure, not the token's)
            if (!(e instanceof jose.errors.JOSEError) || e instanceof jose.errors.JWKSTimeout)
                throw new Unreachable(`${issuer}: the keys did not come (${e.code ?? e.name})`);
            throw new Unverified(`Google ID token: ${e.code}: ${e.message}`);
        }
        if (!text(payload.sub)) throw new Unverified("Google ID token: no subject");
        const { sub, name, email, picture } = payload;
        return { id: sub, name: text(name), email: text(email), picture: text(picture) };
    }

    async function facebook(accessToken) {
        const { graph, appId, appSecret } = config.facebook;
        const debug = new URL(`${graph}/debug_token`);
        debug.searchParams.set("input_token", accessToken);
        debug.searchParams.set("access_token", `${appId}|${appSecret}`);
        const checked = await getJson(debug);
        const data = checked.body && checked.body.data;
        if (checked.status !== 200 || !data) {
            const problem = checked.body?.error?.message ?? `status ${checked.status}`;
            throw new Unreachable(`Facebook debug_token: ${problem}`);
        }
        if (data.is_valid !== true) throw new Unverified("Facebook access token: not valid");
        if (String(data.app_id) !== appId)
            throw new Unverified(`Facebook access token: of app ${data.app_id}`);
        const expires = Number(data.expires_at);
        if (expires !== 0 && !(expires * 1000 > Date.now()))
            throw new Unverified("Facebook access token: expired");
        const me = await getJson(`${graph}/me?fields=id,name,email`, {
            Authorization: `Bearer ${accessToken}`,
        });
        if (me.status !== 200 || !text(me.body.id))
            throw new Unverified("Facebook access token: me refused it");
        if (String(data.user_id) !== me.body.id)
            throw new Unverified("Facebook access token: me is another user");
        return { id: me.body.id, name: text(me.body.name), email: text(me.body.email), picture: "" };
    }

    return { google, facebook };
}

module.exports = { createVerifier, Unverified, Unreachable };
