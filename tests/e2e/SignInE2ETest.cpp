// Signing in with Google and Facebook in the browser, from outside: the real executable against
// the local game server's provider stand-ins. The test plays the browser: it reads the address
// the client asked the system to open, consents through the control API and brings the
// redirect to the client's loopback listener. The client keeps its secrets in a keyring of
// the test's own.
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include "LobbyFixture.h"
#include "PrivateSessionBus.h"

namespace {

constexpr const char* kRefused = "Your sign-in could not be verified. Please sign in again.";

struct HttpAnswer {
    int status = 0;
    std::string body;
};

// One GET as a browser makes it (HTTP/1.1, the connection closed after the answer).
HttpAnswer BrowserGet(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(80)));
    if (!socket.waitForConnected(10000)) return {};
    const QByteArray target = url.path(QUrl::FullyEncoded).toUtf8() +
                              (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toUtf8() : "");
    socket.write("GET " + (target.isEmpty() ? "/" : target) + " HTTP/1.1\r\nHost: " +
                 url.authority().toUtf8() + "\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (socket.waitForReadyRead(10000)) {
        reply += socket.readAll();
        if (reply.contains("</html>")) break;
    }
    reply += socket.readAll();
    HttpAnswer answer;
    const QList<QByteArray> status = reply.left(reply.indexOf("\r\n")).split(' ');
    if (status.size() >= 2) answer.status = status[1].toInt();
    const qsizetype body = reply.indexOf("\r\n\r\n");
    if (body >= 0) answer.body = reply.mid(body + 4).toStdString();
    return answer;
}

std::string QueryValue(const std::string& address, const char* key) {
    return QUrlQuery(QUrl(QString::fromStdString(address)))
        .queryItemValue(key, QUrl::FullyDecoded)
        .toStdString();
}

struct SignInE2E : LobbyFixture {
    PrivateSessionBus bus{PrivateSessionBus::Keyring::Unlocked};

    void SetUp() override {
        ASSERT_TRUE(bus.ok()) << bus.error().toStdString();
        client.SetEnvironment(bus.environment());
        LobbyFixture::SetUp();
    }

    std::vector<std::string> Opened() {
        std::vector<std::string> out;
        const Json reply = client.Ask({{"cmd", "opened"}});
        for (const Json& a : reply.value("addresses", Json::array()))
            out.push_back(a.get<std::string>());
        return out;
    }
    // The address the client opened `count`-th (from 1), once it has.
    std::string WaitForOpened(size_t count) {
        std::vector<std::string> opened;
        if (!WaitFor([&] { return (opened = Opened()).size() >= count; })) return {};
        return opened[count - 1];
    }

    // Consents (or cancels) as the person at the browser, and brings the redirect back to the
    // client's listener.
    HttpAnswer Consent(const std::string& provider, const std::string& address,
                       bool cancel = false) {
        Json body = {{"provider", provider}, {"authorizeUrl", address}};
        if (cancel) body["cancel"] = true;
        const Json reply = server.Control("POST", "consent", body);
        const std::string redirect = reply.value("redirect", std::string());
        EXPECT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u) << reply.dump();
        return BrowserGet(redirect);
    }

    void SetIdentity(const std::string& provider, const std::string& id, const std::string& name,
                     const std::string& email) {
        server.Control("POST", "identity",
                       {{"provider", provider}, {"id", id}, {"name", name}, {"email", email}});
    }

    // From the login screen through the browser to the dashboard.
    void SignIn(const std::string& command, const std::string& button,
                const std::string& provider) {
        const size_t before = Opened().size();
        std::string why;
        ASSERT_TRUE(client.Click("Login/" + button, command, &why)) << why;
        const std::string authorize = WaitForOpened(before + 1);
        ASSERT_FALSE(authorize.empty()) << "no browser was asked to open";
        const HttpAnswer back = Consent(provider, authorize);
        EXPECT_EQ(back.status, 200);
        EXPECT_NE(back.body.find("close this tab"), std::string::npos) << back.body;
        ASSERT_TRUE(WaitForScreen("Dashboard"));
    }

    std::string AlertText() {
        std::string text;
        WaitFor([&] {
            const auto alerts = client.Find("AlertUI");
            if (alerts.empty() || !client.Shown(alerts.back())) return false;
            text = client.Text(alerts.back() + "/Msg");
            return true;
        });
        return text;
    }

    // What the test's keyring holds under the client's key (QtKeychain's attributes).
    std::string KeyringSecret(const char* key) {
        QProcess tool;
        tool.setProcessEnvironment(bus.environment());
        tool.start("secret-tool", {"lookup", "server", "quillora", "user", key});
        if (!tool.waitForFinished(10000)) return {};
        return tool.readAllStandardOutput().trimmed().toStdString();
    }

    bool BusyShown() {
        const auto paths = client.Find("PreLoader");
        return !paths.empty() && client.Shown(paths.front());
    }

    std::string AccountId(const std::string& loginKey) {
        return server.Control("GET", "accounts?login=" + loginKey).value("id", std::string());
    }

    QByteArray SettingsFile() {
        QFile f(dir.filePath("settings.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SignInE2E, GoogleSignsInThroughTheBrowserAndARestartSignsInWithoutIt) {
    SetIdentity("google", "g-ada", "Ada Lovelace", "ada@example.com");
    // Every frame in the log, as a developer runs it: the tokens are masked there too.
    ASSERT_TRUE(StartClient({"--debug-log"}));
    ASSERT_TRUE(WaitForScreen("Login"));
    SignIn("gmail", "btnGoogle", "google");

    // The consent asked for: the stand-in, our client id, PKCE S256, a loopback listener.
    const std::string authorize = Opened().at(0);
    EXPECT_EQ(authorize.rfind(server.HttpUrl("/oauth/google/authorize"), 0), 0u) << authorize;
    EXPECT_EQ(QueryValue(authorize, "client_id"), "quillora-desktop.apps.local");
    EXPECT_EQ(QueryValue(authorize, "code_challenge_method"), "S256");
    EXPECT_EQ(QueryValue(authorize, "code_challenge").size(), 43u);
    EXPECT_FALSE(QueryValue(authorize, "state").empty());
    EXPECT_EQ(QueryValue(authorize, "redirect_uri").rfind("http://127.0.0.1:", 0), 0u);

    EXPECT_EQ(client.Text("Dashboard/usernameTxt"), "Ada Lovelace");
    // The provider's picture (the stand-in serves it) is downloaded as the avatar.
    const auto avatar = [&] {
        return client.Node("Dashboard/avatarArea/IMGLoader/icon").value("sprite", std::string());
    };
    EXPECT_TRUE(WaitFor([&] { return avatar().rfind("image://pictures/", 0) == 0; })) << avatar();
    const auto logins = Requests("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    const Json& login = logins[0];
    EXPECT_EQ(login.value("ult", ""), "gmail");
    EXPECT_EQ(login.value("gid", ""), "g-ada");
    EXPECT_EQ(login.value("ue", ""), "ada@example.com");
    ASSERT_TRUE(login.contains("token"));
    EXPECT_EQ(login.items().begin().key(), "un");
    EXPECT_EQ((--login.end()).key(), "token") << "the token goes last";
    const std::string idToken = login["token"].get<std::string>();
    EXPECT_EQ(std::count(idToken.begin(), idToken.end(), '.'), 2) << "an ID token (a JWT)";
    EXPECT_TRUE(client.Text("Login/statusTxt").find("Welcome: Ada Lovelace!") != std::string::npos)
        << client.Text("Login/statusTxt");
    // The server's login token is kept in the keyring (the write takes a moment).
    EXPECT_TRUE(WaitFor([&] { return !KeyringSecret("loginToken").empty(); }))
        << "no login token in the keyring";
    // The listener is gone: the same redirect finds nobody.
    EXPECT_EQ(BrowserGet(QueryValue(authorize, "redirect_uri")).status, 0);
    EXPECT_EQ(client.Quit(), 0);

    // No token is kept in the settings or written to the log.
    const QByteArray stored = SettingsFile();
    EXPECT_FALSE(stored.contains(QByteArray::fromStdString(idToken)));
    EXPECT_FALSE(stored.contains("loginToken"));
    EXPECT_TRUE(client.Log().contains("GAME_LOGIN")) << "the frames are in the log";
    EXPECT_FALSE(client.Log().contains(QString::fromStdString(idToken)));

    // A restart signs in again by itself, with the server's login token and no browser.
    server.Control("POST", "clear");
    ASSERT_TRUE(StartClient({"--debug-log"}));
    ASSERT_TRUE(WaitForScreen("Dashboard"));
    EXPECT_TRUE(Opened().empty());
    const auto again = Requests("GAME_LOGIN");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].value("ult", ""), "gmail");
    const std::string loginToken = again[0].value("token", "");
    EXPECT_FALSE(loginToken.empty());
    EXPECT_NE(loginToken, idToken);
    EXPECT_EQ(client.Quit(), 0);
    EXPECT_FALSE(SettingsFile().contains(QByteArray::fromStdString(loginToken)));
    EXPECT_FALSE(client.Log().contains(QString::fromStdString(loginToken)));
}

TEST_F(SignInE2E, ARevokedLoginTokenIsRefusedWithTheServersMessageAndTheLoginScreenStays) {
    SetIdentity("google", "g-bob", "Bob Babbage", "bob@example.com");
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    SignIn("gmail", "btnGoogle", "google");
    ASSERT_TRUE(WaitFor([&] { return !KeyringSecret("loginToken").empty(); }));
    EXPECT_EQ(client.Quit(), 0);

    const Json revoked = server.Control("POST", "revoke", {{"uid", AccountId("gmail:g-bob")}});
    EXPECT_EQ(revoked.value("revoked", 0), 1);
    server.Control("POST", "clear");
    ASSERT_TRUE(StartClient());
    EXPECT_EQ(AlertText(), kRefused);
    EXPECT_EQ(client.Screen(), "Login");
    EXPECT_EQ(Requests("GAME_LOGIN").size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return KeyringSecret("loginToken").empty(); }))
        << "the refused token stayed in the keyring";
    EXPECT_EQ(client.Quit(), 0);

    // The refused token went with the stored kind: the next start sends nothing and asks.
    server.Control("POST", "clear");
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    EXPECT_TRUE(Requests("GAME_LOGIN").empty());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(SignInE2E, AnIdTokenForAnotherClientIsRefusedAndNothingIsKept) {
    WriteConfig([](Json& s) { s["signin"]["google"]["clientId"] = "someone-else.apps.local"; });
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    std::string why;
    ASSERT_TRUE(client.Click("Login/btnGoogle", "gmail", &why)) << why;
    const std::string authorize = WaitForOpened(1);
    ASSERT_FALSE(authorize.empty());
    EXPECT_EQ(Consent("google", authorize).status, 200);
    EXPECT_EQ(AlertText(), kRefused);
    EXPECT_EQ(client.Screen(), "Login");
    EXPECT_EQ(Requests("GAME_LOGIN").size(), 1u);
}

TEST_F(SignInE2E, ACancelledOrAbandonedConsentEndsAsACancellation) {
    WriteConfig([](Json& s) { s["signin"]["waitSeconds"] = 3; });
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    std::string why;

    // "Cancel" in the browser.
    ASSERT_TRUE(client.Click("Login/btnGoogle", "gmail", &why)) << why;
    std::string authorize = WaitForOpened(1);
    ASSERT_FALSE(authorize.empty());
    EXPECT_EQ(Consent("google", authorize, true).status, 200);
    EXPECT_TRUE(WaitFor([&] { return !BusyShown(); })) << "the busy indicator stayed";
    EXPECT_TRUE(WaitFor([&] {
        const std::string status = client.Text("Login/statusTxt");
        return status.size() >= 8 && status.substr(status.size() - 8) == "Canceled";
    })) << client.Text("Login/statusTxt");

    // A tab closed without an answer: given up after the wait, the listener closed.
    ASSERT_TRUE(client.Click("Login/btnFacebook", "facebook", &why)) << why;
    authorize = WaitForOpened(2);
    ASSERT_FALSE(authorize.empty());
    EXPECT_TRUE(BusyShown()) << "the busy indicator is up while the browser is";
    EXPECT_TRUE(WaitFor([&] { return !BusyShown(); }, 20)) << "the busy indicator stayed";
    EXPECT_EQ(BrowserGet(QueryValue(authorize, "redirect_uri")).status, 0);
    EXPECT_EQ(client.Screen(), "Login");
    EXPECT_TRUE(Requests("GAME_LOGIN").empty());
}

TEST_F(SignInE2E, FacebookSignsInWithoutAnEmailAndTheShareBonusIsCreditedOnceADay) {
    SetIdentity("facebook", "fb-fay", "Fay Field", "");
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    SignIn("facebook", "btnFacebook", "facebook");
    const std::string authorize = Opened().at(0);
    EXPECT_EQ(authorize.rfind(server.HttpUrl("/oauth/facebook/dialog/oauth"), 0), 0u);
    EXPECT_EQ(QueryValue(authorize, "client_id"), "1000000000000001");
    EXPECT_EQ(QueryValue(authorize, "scope"), "public_profile,email");
    EXPECT_EQ(QueryValue(authorize, "code_challenge_method"), "S256");

    const auto logins = Requests("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].value("ult", ""), "fb");
    EXPECT_EQ(logins[0].value("fid", ""), "fb-fay");
    EXPECT_EQ(logins[0].value("un", ""), "Fay Field");
    EXPECT_EQ(logins[0].value("ue", "?"), "") << "no e-mail: none sent";
    EXPECT_EQ((--logins[0].end()).key(), "token");
    EXPECT_EQ(client.Text("Dashboard/usernameTxt"), "Fay Field");

    // The share: the dialog in the browser, the bonus once it comes back with a post.
    const std::string chips = client.Text("Dashboard/userchipsTxt");
    std::string why;
    ASSERT_TRUE(client.Click("Dashboard/btnFreechips", "freechips", &why)) << why;
    std::string share = WaitForOpened(2);
    EXPECT_EQ(share.rfind(server.HttpUrl("/oauth/facebook/dialog/share"), 0), 0u) << share;
    EXPECT_FALSE(QueryValue(share, "href").empty());
    EXPECT_EQ(Consent("facebook", share).status, 200);
    ASSERT_TRUE(WaitFor([&] { return Requests("CFSB").size() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return client.Text("Dashboard/userchipsTxt") != chips; }))
        << "the balance stayed " << chips;
    const std::string credited = client.Text("Dashboard/userchipsTxt");

    // A cancelled share earns nothing and sends nothing.
    ASSERT_TRUE(client.Click("Dashboard/btnFreechips", "freechips", &why)) << why;
    share = WaitForOpened(3);
    EXPECT_EQ(Consent("facebook", share, true).status, 200);

    // A second share the same day: sent, and the server's answer shown.
    ASSERT_TRUE(client.Click("Dashboard/btnFreechips", "freechips", &why)) << why;
    share = WaitForOpened(4);
    EXPECT_EQ(Consent("facebook", share).status, 200);
    EXPECT_EQ(AlertText(), "You have already collected today's share bonus. Share again tomorrow.");
    EXPECT_EQ(Requests("CFSB").size(), 2u);
    EXPECT_EQ(client.Text("Dashboard/userchipsTxt"), credited);

    // A restart logs in as Fay again, with the server's token, and opens nothing.
    const std::string accessToken = logins[0].value("token", "");
    ASSERT_TRUE(WaitFor([&] { return !KeyringSecret("loginToken").empty(); }));
    EXPECT_EQ(client.Quit(), 0);
    server.Control("POST", "clear");
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Dashboard"));
    EXPECT_TRUE(Opened().empty());
    const auto again = Requests("GAME_LOGIN");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].value("ult", ""), "fb");
    EXPECT_EQ(again[0].value("ue", "?"), "");
    EXPECT_FALSE(again[0].value("token", "").empty());
    EXPECT_NE(again[0].value("token", ""), accessToken);
    EXPECT_EQ(client.Text("Dashboard/usernameTxt"), "Fay Field");
}

}  // namespace
