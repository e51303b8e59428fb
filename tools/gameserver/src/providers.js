"use strict";
// Stand-ins for the identity providers the client signs in with, on the server's own port:
// Google (OpenID Connect, under /oauth/google) and Facebook (OAuth 2 and the few Graph requests
// the client makes, under /oauth/facebook). They serve desktop clients: a redirect_uri is a
// loopback http address, and an authorization code is bound to its client id, redirect_uri and
// PKCE (S256) challenge, lives 60 s and is taken once. Who signs in is the identity set through
// the control API (POST /control/identity); the consent form shows it, and POST /control/consent
// consents without a person. ID tokens are JWTs (RS256) signed with a key made at start.
const crypto = require("crypto");
const zlib = require("zlib");
const jose = require("jose");

const GOOGLE = "/oauth/google";
const FACEBOOK = "/oauth/facebook";
const CODE_MS = 60 * 1000;
const PENDING_MS = 10 * 60 * 1000;
const DEFAULT_LIFETIME_S = 3600;
const FACEBOOK_LIFETIME_S = 60 * 24 * 3600;
const MAX_FORM = 64 * 1024;
const LOOPBACK_HOSTS = new Set(["127.0.0.1", "localhost", "[::1]"]);
const ID_PATTERN = /^[A-Za-z0-9_.-]{1,128}$/;
const PROVIDERS = ["google", "facebook"];
const CLAIMS = ["aud", "email", "email_verified", "exp", "iat", "iss", "name", "picture", "sub"];
const DEFAULT_IDENTITIES = {
    google: { id: "104857600000000000001", name: "Gale Green", email: "gale.green@example.com" },
    facebook: { id: "10000000000000001", name: "Fay Field", email: "fay.field@example.com" },
};

// The providers' settings as the server uses them: the --config file's "providers" object
// ({"google": {"issuer", "clientId"}, "facebook": {"graph", "appId", "appSecret"}}), each
// missing one pointing at these stand-ins (settings.origin(): the server's own base URL, known
// once it listens). The same object for one settings object, so the stand-ins and the sign-in
// share a Facebook app secret made at start.
const DEFAULT_GOOGLE_CLIENT = "quillora-desktop.apps.local";
const DEFAULT_FACEBOOK_APP = "1000000000000001";
const resolved = new WeakMap();
function providerSettings(settings) {
    if (resolved.has(settings)) return resolved.get(settings);
    const conf = settings.providers || {};
    const google = conf.google || {};
    const facebook = conf.facebook || {};
    const origin = () => (settings.origin ? settings.origin() : "http://127.0.0.1:7300");
    const trim = (url) => url.replace(/\/+$/, "");
    const p = {
        origin,
        google: {
            get issuer() {
                return google.issuer || `${origin()}${GOOGLE}`;
            },
            clientId: google.clientId || DEFAULT_GOOGLE_CLIENT,
        },
        facebook: {
            get graph() {
                return trim(facebook.graph || `${origin()}${FACEBOOK}`);
            },
            appId: facebook.appId || DEFAULT_FACEBOOK_APP,
            appSecret: facebook.appSecret || crypto.randomBytes(24).toString("hex"),
        },
    };
    resolved.set(settings, p);
    return p;
}

const escapeHtml = (value) =>
    String(value).replace(
        /[&<>"']/g,
        (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c],
    );

const random = (bytes = 32) => crypto.randomBytes(bytes).toString("base64url");

// A loopback http address to send the browser back to, or null.
function loopback(value) {
    if (typeof value !== "string") return null;
    let url;
    try {
        url = new URL(value);
    } catch (_) {
        return null;
    }
    if (url.protocol !== "http:" || !LOOPBACK_HOSTS.has(url.hostname)) return null;
    if (url.username || url.password || url.hash) return null;
    return url;
}

function withQuery(base, params) {
    const url = new URL(base);
    for (const [k, v] of Object.entries(params)) if (v !== undefined) url.searchParams.set(k, v);
    return url.toString();
}

// A picture made here: a head and shoulders in a light tone on a colour of the id's own.
function picturePng(id) {
    const size = 128;
    const h = crypto.createHash("sha256").update(id).digest();
    const bg = [64 + (h[0] % 128), 64 + (h[1] % 128), 64 + (h[2] % 128)];
    const fg = bg.map((c) => Math.min(255, c + 90));
    const rows = [];
    for (let y = 0; y < size; ++y) {
        const row = Buffer.alloc(1 + size * 3); // filter byte 0, then RGB
        for (let x = 0; x < size; ++x) {
            const head = (x - 64) ** 2 + (y - 50) ** 2 <= 24 ** 2;
            const body = y >= 84 && ((x - 64) / 44) ** 2 + ((y - 128) / 40) ** 2 <= 1;
            const c = head || body ? fg : bg;
            row.set(c, 1 + x * 3);
        }
        rows.push(row);
    }
    const chunk = (type, data) => {
        const head = Buffer.alloc(8);
        head.writeUInt32BE(data.length, 0);
        head.write(type, 4, "ascii");
        const crc = Buffer.alloc(4);
        crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])), 0);
        return Buffer.concat([head, data, crc]);
    };
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(size, 0);
    ihdr.writeUInt32BE(size, 4);
    ihdr.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB, deflate, no filter method, no interlace
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", ihdr),
        chunk("IDAT", zlib.deflateSync(Buffer.concat(rows))),
        chunk("IEND", Buffer.alloc(0)),
    ]);
}

function sendJson(res, status, value, headers = {}) {
    const body = JSON.stringify(value);
    res.writeHead(status, {
        "Content-Type": "application/json",
        "Cache-Control": "no-store",
        "Content-Length": Buffer.byteLength(body),
        ...headers,
    });
    res.end(body);
}

function sendHtml(res, status, title, body) {
    const html = `<!doctype html>
<html><head><meta charset="utf-8"><title>${escapeHtml(title)}</title>
<style>body{font-family:sans-serif;max-width:28em;margin:3em auto;color:#222}
.who{display:flex;gap:1em;align-items:center;margin:1.5em 0}.who img{width:64px;height:64px;border-radius:50%}
button{font-size:1em;padding:.5em 1.5em;margin-right:1em}</style></head>
<body><h1>${escapeHtml(title)}</h1>
${body}
</body></html>`;
    res.writeHead(status, {
        "Content-Type": "text/html; charset=utf-8",
        "Cache-Control": "no-store",
        "X-Frame-Options": "DENY",
        "Content-Length": Buffer.byteLength(html),
    });
    res.end(html);
}

const refusePage = (res, status, message) =>
    sendHtml(res, status, "Sign-in request refused", `<p>${escapeHtml(message)}</p>`);

function redirect(res, location) {
    res.writeHead(302, { Location: location, "Cache-Control": "no-store", "Content-Length": 0 });
    res.end();
}

// The form (application/x-www-form-urlencoded) of a POST, merged over the query; null when it is
// too large.
function readForm(req, url) {
    return new Promise((resolve) => {
        const params = new URLSearchParams(url.searchParams);
        if (req.method !== "POST") return resolve(params);
        const chunks = [];
        let length = 0;
        req.on("data", (chunk) => {
            length += chunk.length;
            if (length <= MAX_FORM) chunks.push(chunk);
        });
        req.on("end", () => {
            if (length > MAX_FORM) return resolve(null);
            const body = new URLSearchParams(Buffer.concat(chunks).toString("utf8"));
            for (const [k, v] of body) params.set(k, v);
            resolve(params);
        });
        req.on("error", () => resolve(null));
    });
}

const bearer = (req) => {
    const m = /^Bearer\s+(\S+)$/i.exec(req.headers.authorization || "");
    return m ? m[1] : null;
};

// base64url(SHA-256(verifier)) === challenge, for a verifier of the allowed form.
function pkceMatches(verifier, challenge) {
    if (typeof verifier !== "string" || !/^[A-Za-z0-9._~-]{43,128}$/.test(verifier)) return false;
    const actual = Buffer.from(crypto.createHash("sha256").update(verifier, "ascii").digest("base64url"));
    const expected = Buffer.from(challenge);
    return actual.length === expected.length && crypto.timingSafeEqual(actual, expected);
}

class Refusal extends Error {}

function install({ game, http, control, settings, log }) {
    const { RequestError } = game;
    const config = providerSettings(settings);
    const origin = () => config.origin();
    const googleIssuer = () => `${origin()}${GOOGLE}`;
    const facebookBase = () => `${origin()}${FACEBOOK}`;

    // The signing key, made at start.
    const keys = (async () => {
        const { publicKey, privateKey } = await jose.generateKeyPair("RS256", { extractable: true });
        const jwk = await jose.exportJWK(publicKey);
        const kid = await jose.calculateJwkThumbprint(jwk);
        return { privateKey, kid, jwk: { ...jwk, kid, alg: "RS256", use: "sig" } };
    })();

    const identities = {
        google: { ...DEFAULT_IDENTITIES.google, expiresIn: DEFAULT_LIFETIME_S },
        facebook: { ...DEFAULT_IDENTITIES.facebook, expiresIn: FACEBOOK_LIFETIME_S },
    };
    const facebookUsers = new Map([[identities.facebook.id, identities.facebook]]);
    const pending = new Map(); // request id -> a consent form's request, until answered
    const codes = new Map(); // authorization code -> what it was granted for
    const accessTokens = new Map(); // token -> {provider, appId/clientId, identity, expiresAt}

    const sweep = (map) => {
        const now = Date.now();
        for (const [k, v] of map) if (v.expiresAt <= now) map.delete(k);
    };

    const pictureOf = (provider, identity) => {
        const base = provider === "google" ? googleIssuer() : facebookBase();
        return identity.picture || `${base}/picture/${identity.id}.png`;
    };

    // The parameters of an authorization (or share) request, checked; throws Refusal.
    function authorization(provider, kind, params) {
        const redirectUri = params.get("redirect_uri");
        if (!loopback(redirectUri)) throw new Refusal("redirect_uri must be a loopback http address.");
        const clientId = params.get(kind === "share" ? "app_id" : "client_id") || "";
        if (kind === "share") {
            const href = params.get("href");
            if (!href) throw new Refusal("The share needs the address to share (href).");
            return { provider, kind, redirectUri, clientId, href, state: params.get("state") ?? undefined };
        }
        if (!clientId) throw new Refusal("The request has no client_id.");
        if (provider === "google" && params.get("response_type") !== "code")
            throw new Refusal('response_type must be "code".');
        const challenge = params.get("code_challenge");
        if (!challenge) throw new Refusal("The request has no PKCE code_challenge.");
        if (params.get("code_challenge_method") !== "S256")
            throw new Refusal('code_challenge_method must be "S256".');
        if (!/^[A-Za-z0-9_-]{43}$/.test(challenge))
            throw new Refusal("code_challenge must be a base64url SHA-256 digest.");
        return {
            provider,
            kind,
            redirectUri,
            clientId,
            challenge,
            state: params.get("state") ?? undefined,
            scope: params.get("scope") || "",
            nonce: params.get("nonce") ?? undefined,
        };
    }

    // The redirect that answers a request: a code (or a post id), or the cancellation.
    function answer(request, allow) {
        const { redirectUri, state } = request;
        if (request.kind === "share") {
            if (!allow)
                return withQuery(redirectUri, {
                    error_code: "4201",
                    error_message: "User canceled the Dialog flow",
                    state,
                });
            const post = `${request.identity.id}_${crypto.randomInt(1e9, 1e10)}`;
            log(`${request.provider}: shared ${request.href} as post ${post}`);
            return withQuery(redirectUri, { post_id: post, state });
        }
        if (!allow) return withQuery(redirectUri, { error: "access_denied", state });
        sweep(codes);
        const code = random();
        codes.set(code, { ...request, expiresAt: Date.now() + CODE_MS });
        log(`${request.provider}: consent for ${request.identity.id}, client ${request.clientId}`);
        return withQuery(redirectUri, { code, state });
    }

    function consentPage(res, request, action) {
        sweep(pending);
        const id = random(16);
        pending.set(id, { ...request, expiresAt: Date.now() + PENDING_MS });
        const who = request.identity;
        const google = request.provider === "google";
        let title = google ? "Sign in with Google" : "Log in with Facebook";
        if (request.kind === "share") title = "Share on Facebook";
        const what =
            request.kind === "share"
                ? `<p>Share <b>${escapeHtml(request.href)}</b> as:</p>`
                : `<p><b>${escapeHtml(request.clientId)}</b> wants to use your account` +
                  (request.scope ? ` (${escapeHtml(request.scope)})` : "") +
                  `. You will return to ${escapeHtml(new URL(request.redirectUri).host)}.</p>`;
        sendHtml(
            res,
            200,
            title,
            `${what}
<div class="who"><img src="${escapeHtml(pictureOf(request.provider, who))}" alt="">
<div><b>${escapeHtml(who.name)}</b><br>${escapeHtml(who.email)}</div></div>
<form method="post" action="${escapeHtml(action)}">
<input type="hidden" name="request" value="${escapeHtml(id)}">
<button type="submit" name="action" value="allow">Continue</button>
<button type="submit" name="action" value="cancel">Cancel</button>
</form>`,
        );
    }

    async function consent(provider, req, res, url) {
        const form = await readForm(req, url);
        if (!form) return refusePage(res, 413, "The form is too large.");
        const id = form.get("request") || "";
        const request = pending.get(id);
        pending.delete(id);
        if (!request || request.provider !== provider || request.expiresAt <= Date.now())
            return refusePage(res, 400, "This sign-in request has expired. Start the sign-in again.");
        redirect(res, answer(request, form.get("action") === "allow"));
    }

    // A code exchanged for tokens: checks that throw {error, description} for the OAuth answer.
    function takeCode(provider, form) {
        const fail = (error, description) => Object.assign(new Refusal(description), { error });
        const code = form.get("code") || "";
        const grant = codes.get(code);
        codes.delete(code); // taken once, whatever follows
        if (!grant || grant.provider !== provider)
            throw fail("invalid_grant", "The code is not known or was used.");
        if (grant.expiresAt <= Date.now()) throw fail("invalid_grant", "The code has expired.");
        if (form.get("client_id") !== grant.clientId)
            throw fail("invalid_grant", "The code was given to another client.");
        if (form.get("redirect_uri") !== grant.redirectUri)
            throw fail("invalid_grant", "redirect_uri is not the one of the authorization request.");
        if (!pkceMatches(form.get("code_verifier"), grant.challenge))
            throw fail("invalid_grant", "The PKCE code_verifier does not match the challenge.");
        return grant;
    }

    function accessToken(provider, fields, lifetime) {
        sweep(accessTokens);
        const token = provider === "facebook" ? `EAA${random()}` : `ya29.${random()}`;
        accessTokens.set(token, { provider, ...fields, expiresAt: Date.now() + lifetime * 1000 });
        return token;
    }

    // The identity behind a valid access token of the provider, or null.
    function tokenOwner(provider, token) {
        const t = token && accessTokens.get(token);
        if (!t || t.provider !== provider || t.expiresAt <= Date.now()) return null;
        return t;
    }

    async function googleToken(req, res, url) {
        const form = await readForm(req, url);
        if (!form) return sendJson(res, 413, { error: "invalid_request" });
        if (form.get("grant_type") !== "authorization_code")
            return sendJson(res, 400, { error: "unsupported_grant_type" });
        let grant;
        try {
            grant = takeCode("google", form);
        } catch (e) {
            log(`google: token refused: ${e.message}`);
            return sendJson(res, 400, { error: e.error, error_description: e.message });
        }
        const who = grant.identity;
        const { privateKey, kid } = await keys;
        const now = Math.floor(Date.now() / 1000);
        const claims = {
            azp: grant.clientId,
            email: who.email,
            email_verified: who.email !== "",
            name: who.name,
            picture: pictureOf("google", who),
        };
        if (grant.nonce !== undefined) claims.nonce = grant.nonce;
        const idToken = await new jose.SignJWT(claims)
            .setProtectedHeader({ alg: "RS256", kid, typ: "JWT" })
            .setIssuer(googleIssuer())
            .setAudience(grant.clientId)
            .setSubject(who.id)
            .setIssuedAt(now)
            .setExpirationTime(now + who.expiresIn)
            .sign(privateKey);
        const lifetime = Math.max(who.expiresIn, 1);
        const access = accessToken("google", { clientId: grant.clientId, identity: who }, lifetime);
        sendJson(res, 200, {
            access_token: access,
            id_token: idToken,
            token_type: "Bearer",
            expires_in: who.expiresIn,
            scope: grant.scope,
        });
    }

    async function serveGoogle(req, res, url) {
        const route = `${req.method} ${url.pathname.slice(GOOGLE.length)}`;
        switch (route) {
            case "GET /.well-known/openid-configuration": {
                const base = googleIssuer();
                return sendJson(res, 200, {
                    issuer: base,
                    authorization_endpoint: `${base}/authorize`,
                    token_endpoint: `${base}/token`,
                    userinfo_endpoint: `${base}/userinfo`,
                    jwks_uri: `${base}/jwks`,
                    response_types_supported: ["code"],
                    subject_types_supported: ["public"],
                    id_token_signing_alg_values_supported: ["RS256"],
                    scopes_supported: ["openid", "email", "profile"],
                    token_endpoint_auth_methods_supported: ["none", "client_secret_post"],
                    claims_supported: CLAIMS,
                    code_challenge_methods_supported: ["S256"],
                    grant_types_supported: ["authorization_code"],
                });
            }
            case "GET /jwks":
                return sendJson(res, 200, { keys: [(await keys).jwk] });
            case "GET /authorize": {
                let request;
                try {
                    request = authorization("google", "signin", url.searchParams);
                } catch (e) {
                    if (e instanceof Refusal) return refusePage(res, 400, e.message);
                    throw e;
                }
                const identity = { ...identities.google };
                return consentPage(res, { ...request, identity }, `${GOOGLE}/consent`);
            }
            case "POST /consent":
                return consent("google", req, res, url);
            case "POST /token":
                return googleToken(req, res, url);
            case "GET /userinfo": {
                const t = tokenOwner("google", bearer(req));
                if (!t) {
                    const challenge = { "WWW-Authenticate": 'Bearer error="invalid_token"' };
                    return sendJson(res, 401, { error: "invalid_token" }, challenge);
                }
                const who = t.identity;
                const picture = pictureOf("google", who);
                return sendJson(res, 200, { sub: who.id, name: who.name, email: who.email, picture });
            }
            default:
                break;
        }
        const picture = /^GET \/picture\/([A-Za-z0-9_.-]{1,128})\.png$/.exec(route);
        if (picture) return servePicture(res, picture[1]);
        sendJson(res, 404, { error: "not_found" });
    }

    function servePicture(res, id) {
        const png = picturePng(id);
        res.writeHead(200, {
            "Content-Type": "image/png",
            "Content-Length": png.length,
            "Cache-Control": "max-age=3600",
        });
        res.end(png);
    }

    const graphError = (res, status, message, code = 190) =>
        sendJson(res, status, { error: { message, type: "OAuthException", code } });

    function friendsOf(who) {
        const list = who.friends ?? [...facebookUsers.values()].filter((u) => u.id !== who.id);
        return list.map((f) => ({
            id: f.id,
            first_name: f.first_name ?? f.name.split(" ")[0],
            picture: { data: { url: `${facebookBase()}/picture/${f.id}.png` } },
        }));
    }

    async function serveFacebook(req, res, url) {
        // (a Graph base address ending in "/" before a path starting with one gives "//")
        const path = url.pathname.slice(FACEBOOK.length).replace(/\/{2,}/g, "/");
        const route = `${req.method} ${path}`;
        const query = url.searchParams;
        switch (route) {
            case "GET /dialog/oauth":
            case "GET /dialog/share": {
                let request;
                try {
                    request = authorization("facebook", path === "/dialog/share" ? "share" : "signin", query);
                } catch (e) {
                    if (e instanceof Refusal) return refusePage(res, 400, e.message);
                    throw e;
                }
                const action = path === "/dialog/share" ? `${FACEBOOK}/dialog/share` : `${FACEBOOK}/consent`;
                return consentPage(res, { ...request, identity: { ...identities.facebook } }, action);
            }
            case "POST /consent":
            case "POST /dialog/share":
                return consent("facebook", req, res, url);
            case "GET /oauth/access_token":
            case "POST /oauth/access_token": {
                const form = await readForm(req, url);
                if (!form) return graphError(res, 413, "The request is too large.", 100);
                let grant;
                try {
                    grant = takeCode("facebook", form);
                } catch (e) {
                    log(`facebook: token refused: ${e.message}`);
                    return graphError(res, 400, e.message, 100);
                }
                const who = grant.identity;
                const fields = { appId: grant.clientId, identity: who, scope: grant.scope };
                const token = accessToken("facebook", fields, who.expiresIn);
                const expires = who.expiresIn;
                return sendJson(res, 200, { access_token: token, token_type: "bearer", expires_in: expires });
            }
            case "GET /me": {
                const t = tokenOwner("facebook", query.get("access_token") || bearer(req));
                if (!t) return graphError(res, 400, "Invalid OAuth access token.");
                const who = t.identity;
                const fields = (query.get("fields") || "id,name").split(",").map((f) => f.trim());
                const me = {};
                for (const f of fields) {
                    if (f === "id") me.id = who.id;
                    else if (f === "name") me.name = who.name;
                    else if (f === "email" && who.email) me.email = who.email;
                }
                return sendJson(res, 200, me);
            }
            case "GET /me/friends": {
                const token = query.get("access_token") || bearer(req);
                const t = tokenOwner("facebook", token);
                if (!t) return graphError(res, 400, "Invalid OAuth access token.");
                const asked = Number.parseInt(query.get("limit") || "25", 10) || 25;
                const limit = Math.min(Math.max(asked, 1), 100);
                const after = query.get("after");
                const from = after ? Number(Buffer.from(after, "base64url").toString()) : 0;
                if (!Number.isSafeInteger(from) || from < 0)
                    return graphError(res, 400, "Invalid cursor.", 100);
                const all = friendsOf(t.identity);
                const data = all.slice(from, from + limit);
                const end = from + data.length;
                const cursor = Buffer.from(String(end)).toString("base64url");
                const paging = { cursors: { after: cursor } };
                if (end < all.length) {
                    const next = new URL(`${facebookBase()}/me/friends`);
                    if (query.get("fields")) next.searchParams.set("fields", query.get("fields"));
                    next.searchParams.set("limit", String(limit));
                    next.searchParams.set("after", cursor);
                    next.searchParams.set("access_token", token);
                    paging.next = next.toString();
                }
                return sendJson(res, 200, { data, paging });
            }
            case "GET /debug_token": {
                const app = Buffer.from(`${config.facebook.appId}|${config.facebook.appSecret}`);
                const given = Buffer.from(query.get("access_token") || "");
                if (given.length !== app.length || !crypto.timingSafeEqual(given, app))
                    return graphError(res, 400, "Invalid OAuth access token signature.");
                const t = accessTokens.get(query.get("input_token") || "");
                if (!t || t.provider !== "facebook")
                    return sendJson(res, 200, {
                        data: {
                            is_valid: false,
                            error: { code: 190, message: "Invalid OAuth access token." },
                        },
                    });
                return sendJson(res, 200, {
                    data: {
                        app_id: t.appId,
                        type: "USER",
                        user_id: t.identity.id,
                        is_valid: t.expiresAt > Date.now(),
                        expires_at: Math.floor(t.expiresAt / 1000),
                        scopes: t.scope ? t.scope.split(/[ ,]+/) : [],
                    },
                });
            }
            default:
                break;
        }
        const picture = /^GET \/picture\/([A-Za-z0-9_.-]{1,128})\.png$/.exec(route);
        if (picture) return servePicture(res, picture[1]);
        graphError(res, 404, "Unknown path.", 803);
    }

    const guard = (serve) => (req, res, url) =>
        Promise.resolve(serve(req, res, url)).catch((e) => {
            log(`provider stand-in ${url.pathname} failed: ${e.stack}`);
            if (!res.headersSent) sendJson(res, 500, { error: "server_error" });
            else res.destroy();
        });
    http.add(`${GOOGLE}/`, guard(serveGoogle));
    http.add(`${FACEBOOK}/`, guard(serveFacebook));

    const providerOf = (body) => {
        if (!PROVIDERS.includes(body.provider))
            throw new RequestError('"provider" must be "google" or "facebook"');
        return body.provider;
    };

    // The identity the next consents of a provider hand out.
    control.add("POST identity", (body) => {
        const provider = providerOf(body);
        const textField = (name, { empty = false } = {}) => {
            const v = body[name];
            if (typeof v !== "string" || (!empty && v === ""))
                throw new RequestError(`"${name}" must be text`);
            return v;
        };
        const id = textField("id");
        if (!ID_PATTERN.test(id))
            throw new RequestError('"id" must be 1 to 128 letters, digits, "_", "." or "-"');
        const identity = { id, name: textField("name"), email: textField("email", { empty: true }) };
        if (body.picture !== undefined) {
            identity.picture = textField("picture");
            if (!/^https?:\/\/[^\s]+$/.test(identity.picture))
                throw new RequestError('"picture" must be an http or https address');
        }
        const lifetime = body.expiresIn ?? (provider === "google" ? DEFAULT_LIFETIME_S : FACEBOOK_LIFETIME_S);
        if (!Number.isSafeInteger(lifetime))
            throw new RequestError('"expiresIn" must be a whole number of seconds');
        identity.expiresIn = lifetime;
        if (body.friends !== undefined) {
            if (provider !== "facebook") throw new RequestError('"friends" are for "facebook"');
            const friend = (f) =>
                f && typeof f.id === "string" && ID_PATTERN.test(f.id) && typeof f.first_name === "string";
            if (!Array.isArray(body.friends) || !body.friends.every(friend))
                throw new RequestError('"friends" must be a list of {"id", "first_name"}');
            identity.friends = body.friends.map((f) => ({ id: f.id, first_name: f.first_name }));
        }
        identities[provider] = identity;
        if (provider === "facebook") facebookUsers.set(id, identity);
        log(`${provider}: identity ${id}`);
    });

    // Consents to an authorization (or share) request as a person would: answers the redirect
    // the browser would follow.
    control.add("POST consent", (body) => {
        const provider = providerOf(body);
        let url;
        try {
            url = new URL(body.authorizeUrl);
        } catch (_) {
            throw new RequestError('"authorizeUrl" must be an address');
        }
        const paths =
            provider === "google"
                ? { [`${GOOGLE}/authorize`]: "signin" }
                : { [`${FACEBOOK}/dialog/oauth`]: "signin", [`${FACEBOOK}/dialog/share`]: "share" };
        const kind = paths[url.pathname];
        if (!kind) throw new RequestError(`"authorizeUrl" is not an authorization request of ${provider}`);
        let request;
        try {
            request = authorization(provider, kind, url.searchParams);
        } catch (e) {
            if (e instanceof Refusal) throw new RequestError(e.message);
            throw e;
        }
        const identity = { ...identities[provider] };
        return { redirect: answer({ ...request, identity }, body.cancel !== true) };
    });
}

module.exports = { install, providerSettings, picturePng, loopback };
