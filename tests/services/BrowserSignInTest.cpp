// The desktop browser sign-in against a provider of the test's own: what it asks the browser
// to open, its listener on the loopback, the state check, the exchange, and every way a flow
// ends, on the virtual clock.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <optional>

#include "Automation.h"
#include "DesktopBrowserSignIn.h"
#include "HttpTestServer.h"
#include "Runtime.h"
#include "RuntimeDeadlines.h"
#include "WaitFor.h"

namespace {

using Status = BrowserSignIn::Status;
// The flow's limit on the virtual clock, handed to the service below. Tests step to just before
// and just past it, so they need no real waiting.
constexpr double kWait = 120;

// Decodes the value fully, so a redirect_uri nested in the consent's address comes out as an
// address that can be requested. A missing key gives an empty string.
std::string Query(const std::string& address, const char* key) {
    return QUrlQuery(QUrl(QString::fromStdString(address)))
        .queryItemValue(key, QUrl::FullyDecoded)
        .toStdString();
}

// Each test drives the flow by hand: Start() triggers the service and catches the address it
// opens, Redirect() then plays the browser's return, and the callback leaves its outcome in grant
// and ends.
class BrowserSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(provider.Start());
        // Qt now hands openUrl() calls for these schemes to the recorder's "open" slot instead of
        // a real browser. The registration is process-wide, so TearDown has to undo it for the
        // tests that follow.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, &browser, "open");
    }
    void TearDown() override {
        for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    }

    BrowserSignIn::Provider Provider() {
        return {provider.Url("/authorize"), provider.Url("/token"), "client-1", "openid email"};
    }

    // Starts a sign-in and returns the consent's address the browser was asked to open.
    std::string Start() {
        // Counting the calls, not just keeping the last grant, lets a test notice a flow that
        // reports twice.
        service.SignIn(Provider(), [this](const BrowserSignIn::Grant& g) {
            ++ends;
            grant = g;
        });
        EXPECT_TRUE(WaitFor([&] { return !browser.addresses.empty(); }));
        return browser.addresses.empty() ? std::string() : browser.addresses.back();
    }

    // The browser coming back: the redirect's status, 0 when nobody listens.
    int Redirect(const std::string& consent, const std::string& query) {
        // The listener's address is taken from the consent itself, so no port is fixed here. The
        // "?" relies on redirect_uri having no query of its own.
        QNetworkReply* reply = network.get(QNetworkRequest(
            QUrl(QString::fromStdString(Query(consent, "redirect_uri") + "?" + query))));
        // The result of the wait is not checked: a refused connection also finishes the reply, but
        // carries no status attribute, and toInt() turns that into 0.
        WaitFor([&] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // Members are built from top to bottom: drive needs rt, and service needs deadlines, so this
    // order must be kept.
    Runtime rt;
    VirtualFrameDriver drive{rt};
    std::shared_ptr<RuntimeDeadlines> deadlines = std::make_shared<RuntimeDeadlines>();
    HttpTestServer provider;
    OpenedAddresses browser;
    QNetworkAccessManager network;
    DesktopBrowserSignIn service{deadlines, nullptr, kWait};
    std::optional<BrowserSignIn::Grant> grant;
    int ends = 0;
};

TEST(Pkce, TheChallengeIsTheS256OfTheVerifier) {
    // The example of RFC 7636, appendix B.
    EXPECT_EQ(DesktopBrowserSignIn::ChallengeOf("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const std::string a = DesktopBrowserSignIn::MakeVerifier();
    // 43 characters is the shortest verifier RFC 7636 allows.
    EXPECT_EQ(a.size(), 43u);
    EXPECT_EQ(
        a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
    EXPECT_NE(a, DesktopBrowserSignIn::MakeVerifier());
}

TEST_F(BrowserSignInTest, AGrantedFlowHandsOverBothTokensAndItsListenerCloses) {
    provider.Serve("/token", {200, "application/json",
                              R"({"access_token":"at-1","id_token":"h.p.s",)"
                              R"("token_type":"Bearer","expires_in":3600})"});
    const std::string consent = Start();
    // rfind with position 0 can match only at the start, so this is a "starts with" check.
    EXPECT_EQ(consent.rfind(provider.Url("/authorize"), 0), 0u) << consent;
    EXPECT_EQ(Query(consent, "client_id"), "client-1");
    EXPECT_EQ(Query(consent, "response_type"), "code");
    EXPECT_EQ(Query(consent, "code_challenge_method"), "S256");
    // A SHA-256 digest has 256 bits; at 6 bits per base64url character that makes 43 characters
    // without padding.
    EXPECT_EQ(Query(consent, "code_challenge").size(), 43u);
    EXPECT_EQ(Query(consent, "redirect_uri").rfind("http://127.0.0.1:", 0), 0u)
        << "the loopback only";
    EXPECT_TRUE(service.Waiting());

    EXPECT_EQ(Redirect(consent, "code=c-1&state=" + Query(consent, "state")), 200);
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    EXPECT_EQ(grant->status, Status::Granted) << grant->description;
    EXPECT_EQ(grant->accessToken, "at-1");
    EXPECT_EQ(grant->idToken, "h.p.s");
    EXPECT_TRUE(service.SignedIn());
    EXPECT_EQ(provider.RequestCount("/token"), 1);
    EXPECT_EQ(Redirect(consent, "code=c-2&state=" + Query(consent, "state")), 0)
        << "nobody listens once the flow has ended";
    // Moves past the flow's deadline: if it were still armed after the grant, it would report a
    // second end.
    drive.Advance(kWait + 1);
    DrainEvents();
    EXPECT_EQ(ends, 1);
}

TEST_F(BrowserSignInTest, AnotherStateIsNotTakenAndAnAbandonedConsentEndsAfterTheWait) {
    const std::string consent = Start();
    Redirect(consent, "code=c-1&state=forged");
    DrainEvents();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(provider.RequestCount("/token"), 0) << "no exchange for a forged answer";
    // The clock stands at 119 of 120 here, and the next step of 2 takes it to 121, so the two
    // checks enclose the deadline. The forged redirect must neither end the flow nor stop its
    // wait.
    drive.Advance(kWait - 1);
    DrainEvents();
    EXPECT_EQ(ends, 0);
    drive.Advance(2);
    // Checked without draining events: the deadline's callback is expected to run inside
    // Advance(). The assert also guards the grant read below.
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(grant->status, Status::Cancelled);
    EXPECT_FALSE(service.Waiting());
    EXPECT_FALSE(service.SignedIn());
    EXPECT_EQ(Redirect(consent, "code=c-1&state=" + Query(consent, "state")), 0);
}

struct EndCase {
    const char* name;
    const char* redirect;  // after "state=S&"
    // Left at its default in the cases whose redirect carries an error instead of a code.
    HttpTestServer::Answer token;
    Status status;
    const char* says;  // in the error or the description
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserSignInEndTest : public BrowserSignInTest,
                             public ::testing::WithParamInterface<EndCase> {};

TEST_P(BrowserSignInEndTest, EndsOnceWithWhatWentWrong) {
    const EndCase& c = GetParam();
    provider.Serve("/token", c.token);
    const std::string consent = Start();
    // The browser gets a 200 even when the sign-in fails; the failure is reported through the
    // grant alone.
    EXPECT_EQ(Redirect(consent, "state=" + Query(consent, "state") + "&" + c.redirect), 200);
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    DrainEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(grant->status, c.status);
    // Both fields are joined by a space so that one text can cover them: "invalid_scope Unknown
    // scope" matches the error followed by the description with its %20 decoded.
    EXPECT_NE((grant->error + " " + grant->description).find(c.says), std::string::npos)
        << grant->error << " " << grant->description;
    EXPECT_TRUE(grant->accessToken.empty());
    EXPECT_FALSE(service.SignedIn());
}

// The last argument names each instance after its case, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, BrowserSignInEndTest,
    ::testing::Values(
        EndCase{"Denied", "error=access_denied", {}, Status::Cancelled, "denied"},
        EndCase{"ProviderError",
                "error=invalid_scope&error_description=Unknown%20scope",
                {},
                Status::Failed,
                "invalid_scope Unknown scope"},
        EndCase{"RefusedExchange",
                "code=c-1",
                {400, "application/json",
                 R"({"error":"invalid_grant","error_description":"The code is used up."})"},
                Status::Failed,
                "The code is used up."},
        EndCase{"NoAccessToken",
                "code=c-1",
                {200, "application/json", R"({"token_type":"Bearer"})"},
                Status::Failed,
                "no access token"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserSignInTest, ADialogReportsTheQueryItComesBackWith) {
    std::optional<BrowserSignIn::Redirect> back;
    service.OpenDialog(provider.Url("/share?href=x"), "redirect_uri",
                       [&](const BrowserSignIn::Redirect& r) { back = r; });
    ASSERT_TRUE(WaitFor([&] { return !browser.addresses.empty(); }));
    const std::string dialog = browser.addresses.back();
    // The address passed in already had a query, which has to survive the adding of redirect_uri.
    EXPECT_EQ(Query(dialog, "href"), "x");
    EXPECT_EQ(Redirect(dialog, "post_id=7_1"), 200);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, Status::Granted);
    EXPECT_EQ(back->query.at("post_id"), "7_1");
    EXPECT_FALSE(service.SignedIn()) << "a dialog signs nobody in";

    // Given up: a cancellation, at once.
    back.reset();
    service.OpenDialog(provider.Url("/share"), "redirect_uri",
                       [&](const BrowserSignIn::Redirect& r) { back = r; });
    // Cancel() has to call back before it returns, as nothing waits or drains events before the
    // check.
    service.Cancel();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, Status::Cancelled);
}

}  // namespace
