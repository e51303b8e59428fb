"use strict";
// The Google and Facebook stand-ins: the OpenID configuration, keys and tokens a client can
// verify, the consent form (escaped, allow and cancel), the refused authorization requests and
// code exchanges, Facebook's token check, "me", friends in pages and the share dialog.
const test = require("node:test");
const assert = require("node:assert/strict");
const jose = require("jose");
const { startServer } = require("./support");
const { GOOGLE_CLIENT, FACEBOOK_APP, REDIRECT, pkce, authorizeUrl, consent, exchange, signIn } = require("./oauth");

let server;
test.before(async () => {
    server = await startServer();
});
test.after(() => server.stop());

// path: on the server, or a whole address
const get = async (path, headers) => {
    const res = await fetch(path.startsWith("http") ? path : `${server.url}${path}`, { headers, redirect: "manual" });
    const type = res.headers.get("content-type") || "";
    const body = type.startsWith("application/json") ? await res.json() : Buffer.from(await res.arrayBuffer());
    return { status: res.status, type, body, location: res.headers.get("location") };
};

test("Google: the configuration, keys, ID token, userinfo and picture fit together", async () => {
    const { body: doc } = await get("/oauth/google/.well-known/openid-configuration");
    const issuer = `${server.url}/oauth/google`;
    assert.equal(doc.issuer, issuer);
    for (const [key, path] of [
        ["authorization_endpoint", "/authorize"],
        ["token_endpoint", "/token"],
        ["userinfo_endpoint", "/userinfo"],
        ["jwks_uri", "/jwks"],
    ])
        assert.equal(doc[key], `${issuer}${path}`);
    assert.deepEqual(doc.code_challenge_methods_supported, ["S256"]);

    const who = { id: "g-77", name: "Gale Green", email: "gale@example.com" };
    const tokens = await signIn(server, "google", { identity: who });
    assert.deepEqual([tokens.token_type, tokens.expires_in], ["Bearer", 3600]);
    const keys = jose.createRemoteJWKSet(new URL(doc.jwks_uri));
    const { payload, protectedHeader } = await jose.jwtVerify(tokens.id_token, keys, { issuer, audience: GOOGLE_CLIENT });
    assert.equal(protectedHeader.alg, "RS256");
    assert.ok(protectedHeader.kid);
    const picture = `${issuer}/picture/g-77.png`;
    assert.deepEqual([payload.sub, payload.name, payload.email, payload.picture], [who.id, who.name, who.email, picture]);
    assert.ok(payload.exp - payload.iat === 3600);

    const info = await get("/oauth/google/userinfo", { Authorization: `Bearer ${tokens.access_token}` });
    assert.deepEqual(info.body, { sub: who.id, name: who.name, email: who.email, picture });
    assert.equal((await get("/oauth/google/userinfo", { Authorization: "Bearer ya29.nothing" })).status, 401);
    assert.equal((await get("/oauth/google/userinfo")).status, 401);

    const png = await get(new URL(picture).pathname);
    assert.equal(png.type, "image/png");
    assert.deepEqual([...png.body.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.deepEqual([png.body.readUInt32BE(16), png.body.readUInt32BE(20)], [128, 128]);
    assert.notDeepEqual((await get("/oauth/google/picture/other.png")).body, png.body);
});

test("the consent form shows the identity escaped; its answer redirects with a code, or the cancellation", async () => {
    const who = { id: "g-form", name: `<script>alert("x")</script> & 'Co'`, email: "a&b@example.com" };
    await server.control("POST", "identity", { provider: "google", ...who });
    for (const [provider, action] of [
        ["google", "/oauth/google/consent"],
        ["facebook", "/oauth/facebook/consent"],
    ]) {
        if (provider === "facebook") await server.control("POST", "identity", { provider, ...who, id: "f-form" });
        const { challenge } = pkce();
        const page = await get(authorizeUrl(server, provider, { code_challenge: challenge, state: "s<1>" }));
        const html = page.body.toString();
        assert.equal(page.status, 200);
        assert.ok(!html.includes("<script>"), "an identity value not escaped");
        assert.ok(html.includes("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;Co&#39;"));
        assert.ok(html.includes("a&amp;b@example.com"));
        assert.ok(html.includes(`action="${action}"`));
        const request = /name="request" value="([^"]+)"/.exec(html)[1];
        const post = (form) =>
            fetch(`${server.url}${action}`, { method: "POST", body: new URLSearchParams(form), redirect: "manual" });
        const allowed = await post({ request, action: "allow" });
        assert.equal(allowed.status, 302);
        const back = new URL(allowed.headers.get("location"));
        assert.equal(`${back.origin}${back.pathname}`, REDIRECT);
        assert.equal(back.searchParams.get("state"), "s<1>");
        assert.match(back.searchParams.get("code"), /^[A-Za-z0-9_-]{43}$/);
        // the form's request is answered once
        assert.equal((await post({ request, action: "allow" })).status, 400);

        const second = await get(authorizeUrl(server, provider, { code_challenge: challenge }));
        const other = /name="request" value="([^"]+)"/.exec(second.body.toString())[1];
        const cancelled = new URL((await post({ request: other, action: "cancel" })).headers.get("location"));
        assert.deepEqual([...cancelled.searchParams], [["error", "access_denied"], ["state", "state-1"]]);
    }
});

test("an authorization request that is not for a loopback client with an S256 challenge is refused", async () => {
    const { challenge } = pkce();
    const cases = [
        ["redirect to another host", { redirect_uri: "http://example.com/callback" }],
        ["redirect over https", { redirect_uri: "https://127.0.0.1:45678/callback" }],
        ["redirect to a host that starts like loopback", { redirect_uri: "http://127.0.0.1.example.com/cb" }],
        ["redirect to a LAN address", { redirect_uri: "http://192.168.1.20:45678/cb" }],
        ["redirect with credentials", { redirect_uri: "http://user:pw@127.0.0.1:45678/cb" }],
        ["no redirect", { redirect_uri: undefined }],
        ["no challenge", { code_challenge: undefined }],
        ["plain challenge", { code_challenge_method: "plain" }],
        ["no challenge method", { code_challenge_method: undefined }],
        ["no client id", { client_id: undefined }],
    ];
    for (const provider of ["google", "facebook"]) {
        for (const [name, params] of cases) {
            const url = authorizeUrl(server, provider, { code_challenge: challenge, ...params });
            const page = await get(url);
            assert.equal(page.status, 400, `${provider}, ${name}`);
            assert.equal(page.location, null);
            await assert.rejects(consent(server, provider, url), /400/, `${provider}, ${name}`);
        }
        // the loopback names that are accepted
        for (const host of ["127.0.0.1:1", "localhost:2", "[::1]:3"]) {
            const url = authorizeUrl(server, provider, { code_challenge: challenge, redirect_uri: `http://${host}/cb` });
            assert.equal((await get(url)).status, 200, host);
        }
    }
});

test("a code is exchanged once, by its client, with its redirect_uri and the verifier of its challenge", async () => {
    for (const provider of ["google", "facebook"]) {
        const client = provider === "google" ? GOOGLE_CLIENT : FACEBOOK_APP;
        let challenge; // of the latest fresh()
        const fresh = async () => {
            const pair = pkce();
            challenge = pair.challenge;
            const query = await consent(server, provider, authorizeUrl(server, provider, { code_challenge: challenge }));
            const form = { code: query.get("code"), redirect_uri: REDIRECT, client_id: client, code_verifier: pair.verifier };
            if (provider === "google") form.grant_type = "authorization_code";
            return form;
        };
        const good = await fresh();
        assert.equal((await exchange(server, provider, good)).status, 200, provider);
        const cases = [
            ["the code again", good],
            ["a wrong verifier", { ...(await fresh()), code_verifier: pkce().verifier }],
            ["no verifier", { ...(await fresh()), code_verifier: undefined }],
            ["the challenge as verifier (plain)", { ...(await fresh()), code_verifier: challenge }],
            ["another client", { ...(await fresh()), client_id: "someone.else" }],
            ["another redirect_uri", { ...(await fresh()), redirect_uri: "http://127.0.0.1:45678/other" }],
            ["an unknown code", { ...(await fresh()), code: "nothing" }],
        ];
        for (const [name, form] of cases) {
            const clean = Object.fromEntries(Object.entries(form).filter(([, v]) => v !== undefined));
            const { status, body } = await exchange(server, provider, clean);
            assert.equal(status, 400, `${provider}, ${name}`);
            assert.ok(provider === "google" ? body.error === "invalid_grant" : body.error.type === "OAuthException", name);
        }
        // a refused exchange uses the code up
        const burnt = await fresh();
        await exchange(server, provider, { ...burnt, code_verifier: pkce().verifier });
        assert.equal((await exchange(server, provider, burnt)).status, 400, `${provider}, a code after a refusal`);
    }
    const form = await (async () => {
        const { verifier, challenge } = pkce();
        const query = await consent(server, "google", authorizeUrl(server, "google", { code_challenge: challenge }));
        return { code: query.get("code"), redirect_uri: REDIRECT, client_id: GOOGLE_CLIENT, code_verifier: verifier };
    })();
    assert.deepEqual((await exchange(server, "google", { ...form, grant_type: "password" })).body, {
        error: "unsupported_grant_type",
    });
});

test("Facebook: debug_token with the app's secret, me, friends in pages and the share dialog", async () => {
    const friends = Array.from({ length: 5 }, (_, i) => ({ id: `friend-${i}`, first_name: `Friend${i}` }));
    const fay = { id: "f-100", name: "Fay Field", email: "" };
    const { access_token: token, token_type } = await signIn(server, "facebook", { identity: { ...fay, friends } });
    assert.equal(token_type, "bearer");

    const me = await get(`/oauth/facebook/me?fields=id,name,email&access_token=${encodeURIComponent(token)}`);
    assert.deepEqual(me.body, { id: fay.id, name: fay.name }); // no e-mail: the identity has none
    const byHeader = await get("/oauth/facebook/me?fields=id,name,email", { Authorization: `Bearer ${token}` });
    assert.deepEqual(byHeader.body, me.body);
    assert.equal((await get("/oauth/facebook/me?access_token=EAAnothing")).body.error.code, 190);

    // the app's own secret is the server's: a wrong one is refused
    const debug = (input, app) =>
        get(`/oauth/facebook/debug_token?${new URLSearchParams({ input_token: input, access_token: app })}`);
    const wrong = await debug(token, `${FACEBOOK_APP}|not-the-secret`);
    assert.equal(wrong.status, 400);
    assert.equal(wrong.body.error.type, "OAuthException");

    // friends in pages of two, following "next"
    const seen = [];
    const first = new URLSearchParams({ fields: "id,first_name,picture", limit: "2", access_token: token });
    let next = `${server.url}/oauth/facebook/me/friends?${first}`;
    let pages = 0;
    while (next) {
        const page = await (await fetch(next)).json();
        pages += 1;
        assert.ok(page.data.length <= 2);
        assert.equal(typeof page.paging.cursors.after, "string");
        for (const f of page.data) {
            assert.match(f.picture.data.url, /^http:\/\/127\.0\.0\.1:\d+\/oauth\/facebook\/picture\/friend-\d\.png$/);
            seen.push([f.id, f.first_name]);
        }
        next = page.paging.next;
    }
    assert.equal(pages, 3);
    assert.deepEqual(seen, friends.map((f) => [f.id, f.first_name]));
    assert.equal((await get(`/oauth/facebook/me/friends?limit=2&access_token=EAAnothing`)).status, 400);

    // share: a post id, or error 4201 when cancelled; a non-loopback redirect is refused
    const share = (redirect) =>
        `${server.url}/oauth/facebook/dialog/share?${new URLSearchParams({
            app_id: FACEBOOK_APP,
            href: "https://example.com/game",
            redirect_uri: redirect,
        })}`;
    const posted = await consent(server, "facebook", share(REDIRECT));
    assert.match(posted.get("post_id"), /^f-100_\d+$/);
    const cancelled = await consent(server, "facebook", share(REDIRECT), { cancel: true });
    assert.equal(cancelled.get("error_code"), "4201");
    assert.equal(cancelled.has("post_id"), false);
    await assert.rejects(consent(server, "facebook", share("http://example.com/back")), /400/);
    const page = await get(share(REDIRECT));
    assert.ok(page.body.toString().includes('action="/oauth/facebook/dialog/share"'));
});

test("the control API refuses a bad identity or consent", async () => {
    const cases = [
        ["identity", { provider: "twitter", id: "x", name: "X", email: "" }, /400 .*\\"provider\\" must/],
        ["identity", { provider: "google", id: "", name: "X", email: "" }, /400 .*\\"id\\" must/],
        ["identity", { provider: "google", id: "a/b", name: "X", email: "" }, /400 .*\\"id\\" must/],
        ["identity", { provider: "google", id: "a", name: "", email: "" }, /400 .*\\"name\\" must/],
        ["identity", { provider: "google", id: "a", name: "A", email: "", picture: "javascript:x" }, /400 .*\\"picture\\" must/],
        ["identity", { provider: "google", id: "a", name: "A" }, /400 .*\\"email\\" must/],
        ["identity", { provider: "google", id: "a", name: "A", email: "", expiresIn: "soon" }, /400 .*\\"expiresIn\\" must/],
        ["identity", { provider: "google", id: "a", name: "A", email: "", friends: [] }, /400 .*\\"friends\\" are for/],
        ["identity", { provider: "facebook", id: "a", name: "A", email: "", friends: [{ id: "b" }] }, /400 .*\\"friends\\" must/],
        ["consent", { provider: "google", authorizeUrl: "not a url" }, /400 .*\\"authorizeUrl\\" must/],
        ["consent", { provider: "google", authorizeUrl: `${server.url}/oauth/facebook/dialog/oauth` }, /not an authorization/],
    ];
    for (const [route, body, message] of cases)
        await assert.rejects(server.control("POST", route, body), message, `${route} ${JSON.stringify(body)}`);
});
