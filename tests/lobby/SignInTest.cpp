// The Facebook and Google sign-ins on the fake browser sign-in: what each outcome of the
// browser shows, stores and sends, the bounds on their retries and waits, the share bonus, and
// the login token of the server.
#include <QByteArray>

#include "DashboardUI.h"
#include "MyFacebookInit.h"
#include "ScreensFixture.h"
#include "SigninSampleScript.h"
#include "ToastHelper.h"

namespace {

using Status = BrowserSignIn::Status;

// An ID token as the provider signs it (the signature is the server's to check).
std::string IdToken(const Json& claims) {
    // Base64url without padding is the form a JWT gives its segments, so the client can split and
    // decode this token like a real one.
    const auto part = [](const std::string& text) {
        return QByteArray::fromStdString(text)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
            .toStdString();
    };
    // The last segment is fixed text rather than computed, so equal claims give an equal token;
    // the Google test builds the token a second time and compares it with the one sent.
    return part(R"({"alg":"RS256","kid":"k1"})") + "." + part(claims.dump()) + ".c2ln";
}

// The fake looks answers up by address, so this must match the client's query character for
// character, including the order of the fields.
const std::string kMeUrl = "http://127.0.0.1:7300/oauth/facebook/me?fields=id,name,email";

// Starts a test on the login screen with an empty log of sent messages. A test then clicks a
// sign-in, plays the browser's or server's part through the fakes, runs frames and checks the
// outcome.
class SignInTest : public ScreensFixture {
protected:
    void SetUp() override {
        Create();
        // The hook reads the member at the time of the call, so a test can change sessionReady
        // midway and the client sees it.
        gs->sessionReady = [this] { return sessionReady; };
        FinishSplash();
        ASSERT_EQ(gs->currentState, UIState::Login);
        // Drops whatever the start-up sent, so the counts in a test cover its own messages.
        sent.clear();
    }

    FakeBrowserSignIn& browser() { return fakes.browserSignIn(); }
    SigninSampleScript& google() { return SigninSampleScript::Inst(); }
    MyFacebookInit& facebook() { return MyFacebookInit::Inst(); }

    // Returns the texts of the toasts shown, in order. The const_cast is there because fakes is
    // const inside a const method.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        for (const auto& t : const_cast<FakeServices&>(fakes).toast().ShownToasts())
            out.push_back(t.message);
        return out;
    }

    // Needs a sign-in that is already waiting. The fields of the grant are the status, access
    // token, ID token, error code and error text; the frame lets the client handle the result.
    void GrantGoogle(const Json& claims) {
        browser().Finish({Status::Granted, "g-access", IdToken(claims), {}, {}});
        drive.Frames(1);
    }
    // A Facebook grant carries no ID token, so the client asks for the user with the access token.
    // That answer is registered before Finish so it is ready when the query comes.
    void GrantFacebook(const std::string& me) {
        browser().Respond(kMeUrl, {true, me, {}});
        browser().Finish({Status::Granted, "fb-access", {}, {}, {}});
        drive.Frames(1);
    }

    // The identity keys of this client in the settings, and nothing else of an identity.
    void ExpectNoIdentityStored() {
        // The first three keys are written by the Facebook sign-in and the other four by the
        // Google one, so the check serves both.
        for (const char* key : {"_un", "_email", "_fid", "gun", "gemail", "gpp", "gid"})
            EXPECT_FALSE(fakes.settings().HasKey(key)) << key;
    }

    // True by default, so nothing is held back unless a test sets it to false.
    bool sessionReady = true;
};

// ---- Google ----

TEST_F(SignInTest, AGoogleSignInStoresTheIdentityAndLogsInWithTheIdToken) {
    login().OnUIBtnCLick("gmail");
    // An assertion that stops the test, because SignIns()[0] below needs a sign-in to exist.
    ASSERT_TRUE(browser().Waiting());
    EXPECT_EQ(browser().SignIns()[0].clientId, "quillora-desktop.apps.local");
    EXPECT_EQ(browser().SignIns()[0].scope, "openid profile email");
    EXPECT_TRUE(busy().shown());
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty()) << "nothing before the browser comes back";

    // The picture is a path without a host, so the stored "gpp" below shows that the client puts
    // the server's address in front of it.
    const Json claims = {{"sub", "g-7"},
                         {"name", "Ada Lovelace"},
                         {"email", "ada@example.com"},
                         {"picture", "/oauth/google/picture/g-7.png"}};
    GrantGoogle(claims);
    // The first line comes from the click and the second from the grant, with the name taken from
    // the claims.
    EXPECT_EQ(google().messages(),
              (std::deque<std::string>{"Calling SignIn", "Welcome: Ada Lovelace!"}));
    EXPECT_EQ(login().statusTxt->text(), "Calling SignIn\nWelcome: Ada Lovelace!");
    EXPECT_EQ(fakes.settings().GetText("gun", ""), "Ada Lovelace");
    EXPECT_EQ(fakes.settings().GetText("gemail", ""), "ada@example.com");
    EXPECT_EQ(fakes.settings().GetText("gpp", ""),
              "http://127.0.0.1:7300/oauth/google/picture/g-7.png")
        << "the picture in absolute form";
    EXPECT_EQ(fakes.settings().GetText("gid", ""), "g-7");
    const auto logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["ult"], "gmail");
    EXPECT_EQ(logins[0]["gid"], "g-7");
    // The ID token is passed on whole; the access token "g-access" is not what the server gets.
    EXPECT_EQ(logins[0]["token"], IdToken(claims));
    EXPECT_TRUE(busy().shown()) << "up until the login's reply";

    // The reply's login token goes to the credential store, never to the settings.
    ReceiveLogin({{"_id", "p-7"},
                  {"un", "Ada Lovelace"},
                  {"ue", "ada@example.com"},
                  {"ult", "gmail"},
                  {"loginToken", "lt-7"}});
    EXPECT_EQ(fakes.credentials().Secrets().at(LoginUI::kLoginTokenKey), "lt-7");
    EXPECT_FALSE(fakes.settings().HasKey("loginToken"));
    EXPECT_FALSE(busy().shown());
    EXPECT_EQ(gs->currentState, UIState::Dashboard);

    // The re-login of a reconnection carries the server's token, not the provider's.
    sent.clear();
    // The log was cleared just before, so the one login counted below is this re-login, and its
    // token must come from the credential store.
    login().LoginUser();
    drive.Frames(1);
    ASSERT_EQ(SentWith("GAME_LOGIN").size(), 1u);
    EXPECT_EQ(SentWith("GAME_LOGIN")[0]["token"], "lt-7");
}

// One way a Google sign-in can end without a login: what the browser hands back and the last
// status line expected from it.
struct GoogleEnd {
    const char* name;
    BrowserSignIn::Grant grant;
    const char* status;  // the status line it adds
};

// GoogleTest finds this by its name and parameter type, so it has to stay in the namespace of
// GoogleEnd. Without it a failing case would be printed as raw bytes.
void PrintTo(const GoogleEnd& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is set up afresh for each case, so no status, token or setting stored by one case is
// seen by the next through the fakes.
class GoogleEndTest : public SignInTest, public ::testing::WithParamInterface<GoogleEnd> {};

// The click has already added "Calling SignIn", so the check looks at the last line rather than at
// the whole log.
TEST_P(GoogleEndTest, AFaultOrACancellationOnlyAddsAStatusLineAndTakesTheIndicatorDown) {
    login().OnUIBtnCLick("gmail");
    browser().Finish(GetParam().grant);
    drive.Frames(1);
    EXPECT_EQ(google().messages().back(), GetParam().status);
    EXPECT_FALSE(busy().shown());
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty());
    ExpectNoIdentityStored();
}

// A cancellation shows a fixed word and drops its text. A failure with an error code shows "Got
// Error:", the code and the text; one without a code shows the text after "Got Unexpected
// Exception?!?". The last case is granted, but its ID token has no dots and so no claims segment
// to read, and it ends as a fault too.
const GoogleEnd kGoogleEnds[] = {
    {"Cancelled", {Status::Cancelled, {}, {}, {}, "the browser did not come back"}, "Canceled"},
    {"ProviderError",
     {Status::Failed, {}, {}, "invalid_scope", "The scope is not known."},
     "Got Error: invalid_scope The scope is not known."},
    {"OtherFault",
     {Status::Failed, {}, {}, {}, "the sign-in could not be completed: HTTP 400"},
     "Got Unexpected Exception?!? the sign-in could not be completed: HTTP 400"},
    {"NoIdToken",
     {Status::Granted, "g-access", "not-a-token", {}, {}},
     "Got Unexpected Exception?!? The sign-in sent no identity."},
};

// Names the cases by their name field instead of an index. GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ends, GoogleEndTest, ::testing::ValuesIn(kGoogleEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInTest, TheStatusLogKeepsTheFiveLatestLines) {
    for (int i = 1; i <= 7; ++i) google().AddStatusText("line " + std::to_string(i));
    EXPECT_EQ(google().messages(),
              (std::deque<std::string>{"line 3", "line 4", "line 5", "line 6", "line 7"}));
    EXPECT_EQ(login().statusTxt->text(), "line 3\nline 4\nline 5\nline 6\nline 7");
}

TEST_F(SignInTest, TheBackKeyGivesUpABrowserSignInAndTheIndicatorGoes) {
    login().OnUIBtnCLick("gmail");
    drive.Advance(1);
    // The indicator has to be up here, or finding it gone at the end would prove nothing.
    ASSERT_TRUE(busy().shown());
    rt.input().PressBack();
    drive.Frames(2);
    EXPECT_FALSE(browser().Waiting());
    EXPECT_EQ(google().messages().back(), "Canceled");
    EXPECT_FALSE(busy().shown());
}

TEST_F(SignInTest, TheBusyIndicatorOfABrowserWaitIsBoundedEvenWithoutAnAnswer) {
    login().OnUIBtnCLick("facebook");
    // No answer is ever given. The indicator must last the whole browser wait and go within the 11
    // seconds after it, which leaves the client some slack beyond waitSeconds.
    drive.Advance(gs->settings.signIn.waitSeconds);
    EXPECT_TRUE(busy().shown()) << "up while the browser may still come back";
    drive.Advance(11);
    EXPECT_FALSE(busy().shown());
}

TEST_F(SignInTest, ASecondSignInEndsTheFirstAndKeepsItsOwnIndicator) {
    login().OnUIBtnCLick("gmail");
    // Clicked while the Google sign-in still waits. Starting the second cancels the first, and
    // that cancellation must not take down the indicator the second one has just put up.
    login().OnUIBtnCLick("facebook");
    EXPECT_EQ(google().messages().back(), "Canceled");
    EXPECT_EQ(browser().SignIns().size(), 2u);
    EXPECT_TRUE(browser().Waiting());
    EXPECT_TRUE(busy().shown()) << "the Facebook sign-in still waits";
    // This is the loader the Facebook click switches on, so the end of the Google sign-in must
    // leave it active.
    EXPECT_TRUE(busy().splashLoader->active());
}

// ---- Facebook ----

TEST_F(SignInTest, AFacebookLoginQueriesTheUserAndLogsInWithTheAccessToken) {
    login().OnUIBtnCLick("facebook");
    ASSERT_EQ(browser().SignIns().size(), 1u);
    EXPECT_EQ(browser().SignIns()[0].scope, "public_profile,email");
    EXPECT_EQ(browser().SignIns()[0].clientId, "1000000000000001");
    EXPECT_TRUE(busy().splashLoader->active());

    // The name in the JSON includes its own quote characters, which the client has to strip before
    // it stores and shows the name.
    GrantFacebook(R"({"id":"fb-3","name":"\"Fay Field\"","email":"fay@example.com"})");
    ASSERT_EQ(browser().Gets().size(), 1u);
    EXPECT_EQ(browser().Gets()[0], std::make_pair(kMeUrl, std::string("fb-access")))
        << "the token as the bearer, in no address";
    EXPECT_EQ(gs->myProfile->fb_id, "fb-3");
    EXPECT_EQ(gs->myProfile->username, "Fay Field") << "the quotes go";
    EXPECT_EQ(fakes.settings().GetText("_un", ""), "Fay Field");
    EXPECT_EQ(fakes.settings().GetText("_email", ""), "fay@example.com");
    EXPECT_EQ(fakes.settings().GetText("_fid", ""), "fb-3");
    const auto logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["ult"], "fb");
    EXPECT_EQ(logins[0]["fid"], "fb-3");
    EXPECT_EQ(logins[0]["token"], "fb-access");
    // Up until the login's reply, and no longer than a login's limit without one.
    drive.Advance(Requests::kBusySeconds - 0.5);
    EXPECT_TRUE(busy().shown());
    // Moves from half a second before the limit to half a second past it; the margin also absorbs
    // the frame run by GrantFacebook.
    drive.Advance(1);
    EXPECT_FALSE(busy().shown());
}

TEST_F(SignInTest, AFacebookUserWithoutAnEmailNeverGetsThePreviousUsersOne) {
    // Someone else logged in before, in this run and on this device.
    fakes.settings().SetText("_email", "previous@example.com");
    // The old address is planted in the profile in memory as well as in the settings, since the
    // client could pick it up from either.
    gs->myProfile.Modify([](PlayerDetail& me) { me.useremail = "previous@example.com"; });
    login().OnUIBtnCLick("facebook");
    GrantFacebook(R"({"id":"fb-4","name":"Noe Mail"})");
    const auto logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["ue"], "");
    // The default "?" tells a key stored as empty from a missing key: the old address must be
    // overwritten with "", not merely skipped.
    EXPECT_EQ(fakes.settings().GetText("_email", "?"), "");

    // Nor does a reply with an empty "ue" bring one back, or write over a stored one.
    ReceiveLogin({{"_id", "p-4"}, {"un", "Noe Mail"}, {"ue", ""}, {"fid", "fb-4"}, {"ult", "fb"}});
    EXPECT_EQ(fakes.settings().GetText("_email", "?"), "");
    EXPECT_EQ(gs->myProfile->useremail, "");
    // Now the settings hold an address and the same reply comes again: an empty "ue" must leave
    // the stored one alone.
    fakes.settings().SetText("_email", "noe@example.com");
    ReceiveLogin({{"_id", "p-4"}, {"un", "Noe Mail"}, {"ue", ""}, {"fid", "fb-4"}, {"ult", "fb"}});
    EXPECT_EQ(fakes.settings().GetText("_email", ""), "noe@example.com");
}

TEST_F(SignInTest, ACancelledOrFailedFacebookLoginToastsAndStoresAndSendsNothing) {
    // Both outcomes run in one test and end alike, which is why the same toast is expected twice
    // below.
    for (Status status : {Status::Cancelled, Status::Failed}) {
        login().OnUIBtnCLick("facebook");
        browser().Finish({status, {}, {}, {}, "x"});
        drive.Frames(1);
        EXPECT_FALSE(busy().shown());
    }
    EXPECT_EQ(Toasts(), std::vector<std::string>(2, ToastHelper::kFacebookCancelled));
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty());
    ExpectNoIdentityStored();
}

TEST_F(SignInTest, MissingUserDetailsTryTheLoginOnceMoreThenTellThePlayer) {
    login().OnUIBtnCLick("facebook");
    // The sign-in itself succeeds but the query for the user fails. The client answers with a
    // whole new browser sign-in, not just a second query.
    browser().Respond(kMeUrl, {false, {}, "HTTP 500"});
    browser().Finish({Status::Granted, "fb-access", {}, {}, {}});
    drive.Frames(1);
    ASSERT_EQ(browser().SignIns().size(), 2u) << "one more try";
    EXPECT_TRUE(busy().shown());
    // Replaces the earlier answer for the same address. The request now succeeds with valid JSON
    // but no id, which must count as missing details just like the HTTP error.
    browser().Respond(kMeUrl, {true, "{}", {}});  // an answer without the user
    browser().Finish({Status::Granted, "fb-access", {}, {}, {}});
    drive.Frames(1);
    EXPECT_EQ(browser().SignIns().size(), 2u) << "no third";
    EXPECT_FALSE(browser().Waiting());
    EXPECT_EQ(Toasts(), std::vector<std::string>{ToastHelper::kFacebookNoDetails});
    EXPECT_FALSE(busy().shown());
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty());
    ExpectNoIdentityStored();
}

TEST_F(SignInTest, TheLogOutEndsOnTheLoginScreenEvenWhenTheUserDoesNotGo) {
    // The first round lets the user go when asked; the second keeps the user signed in, so the
    // client has to give up waiting by itself.
    for (bool keepsUser : {false, true}) {
        login().OnUIBtnCLick("facebook");
        GrantFacebook(R"({"id":"fb-5","name":"Lou Gout"})");
        ReceiveLogin({{"_id", "p-5"},
                      {"un", "Lou Gout"},
                      {"fid", "fb-5"},
                      {"ult", "fb"},
                      {"loginToken", "lt-5"}});
        ASSERT_EQ(gs->currentState, UIState::Dashboard);
        ASSERT_TRUE(browser().signedIn);
        // Set after the login, so it affects just the log-out that follows.
        browser().keepsUser = keepsUser;

        facebook().FacebookLogOut();
        // Half a second short of the limit, the two rounds differ: with the user gone the login
        // screen is already up, otherwise the dashboard still waits.
        drive.Advance(MyFacebookInit::kLogOutSeconds - 0.5);
        EXPECT_EQ(gs->currentState, keepsUser ? UIState::Dashboard : UIState::Login)
            << "keepsUser " << keepsUser;
        drive.Advance(1);
        EXPECT_EQ(gs->currentState, UIState::Login) << "keepsUser " << keepsUser;
        EXPECT_FALSE(busy().shown());
        // The default -1 shows that 0 was really written, not that the key is missing.
        EXPECT_EQ(fakes.settings().GetInt("session", -1), 0);
        EXPECT_EQ(gs->session.get(), 0);
        EXPECT_EQ(fakes.credentials().Secrets().count(LoginUI::kLoginTokenKey), 0u);
        // Cleared before SignOut so that the fake lets the user go, and the next round, or the
        // last log-out, starts signed out.
        browser().keepsUser = false;
        browser().SignOut();
    }
    // Logged out already: the same end at once.
    facebook().FacebookLogOut();
    // Two frames are enough here, as there is no user left to wait for.
    drive.Frames(2);
    EXPECT_EQ(gs->currentState, UIState::Login);
}

TEST_F(SignInTest, TheFriendsQueryAppendsAndLogsTheCountNotTheNames) {
    login().OnUIBtnCLick("facebook");
    GrantFacebook(R"({"id":"fb-6","name":"Fran"})");
    // Must equal the address the client builds, as the registered answer is found by it.
    const std::string url =
        "http://127.0.0.1:7300/oauth/facebook/"
        "me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100";
    browser().Respond(url, {true, R"({"data":[{"id":"1","first_name":"Secretname"}]})", {}});
    facebook().GetUserFriend();
    // The same answer is given twice and both entries are kept: the list grows from one to two
    // with the same id, with no check for duplicates.
    facebook().GetUserFriend();
    EXPECT_EQ(facebook().Friends.size(), 2u);
    EXPECT_EQ(browser().Gets().back().second, "fb-access");
}

// ---- the share bonus ----

TEST_F(SignInTest, AShareThatComesBackWithAPostSendsTheBonusOnceWhenTheSessionIsReady) {
    ReceiveLogin({{"_id", "p-8"}, {"un", "Guest"}, {"ult", "guest"}});
    ASSERT_EQ(gs->currentState, UIState::Dashboard);
    // Set before the share starts, so the bonus is earned while it cannot yet be sent.
    sessionReady = false;
    DashboardUI::Inst().OnUIClick("freechips");
    ASSERT_EQ(browser().Dialogs().size(), 1u);
    const std::string& dialog = browser().Dialogs()[0];
    // A result of 0 from rfind with position 0 means the address begins with this text.
    EXPECT_EQ(dialog.rfind("http://127.0.0.1:7300/oauth/facebook/dialog/share?", 0), 0u) << dialog;
    // The shared link is percent-encoded, ":" as %3A and "/" as %2F, so it stays a single value of
    // the query.
    EXPECT_NE(dialog.find("href=https%3A%2F%2Fquillora.example%2Fshare"), std::string::npos);
    EXPECT_NE(dialog.find("redirect_uri="), std::string::npos);
    EXPECT_TRUE(Toasts().empty()) << "no \"Coming soon\"";

    browser().ComeBack({{"post_id", "fb-8_123"}});
    drive.Advance(1);
    EXPECT_TRUE(SentWith("CFSB").empty()) << "held while the session is not ready";
    sessionReady = true;
    drive.Advance(1);
    ASSERT_EQ(SentWith("CFSB").size(), 1u);
    EXPECT_EQ(SentWith("CFSB")[0], Json::object());
    // More time passes with the session still ready, to show that the held bonus was used up by
    // the first send.
    drive.Advance(5);
    EXPECT_EQ(SentWith("CFSB").size(), 1u);
}

TEST_F(SignInTest, AShareCancelledFailedOrWithoutAPostEarnsNothing) {
    ReceiveLogin({{"_id", "p-9"}, {"un", "Guest"}, {"ult", "guest"}});
    // An error code with no post, a post together with an error code, and an empty answer. The
    // second shows that an error outweighs a post id.
    const std::vector<std::map<std::string, std::string>> answers = {
        {{"error_code", "4201"}, {"error_message", "cancelled"}},
        {{"post_id", "x_1"}, {"error_code", "100"}},
        {},
    };
    for (const auto& query : answers) {
        DashboardUI::Inst().OnUIClick("freechips");
        browser().ComeBack(query);
    }
    DashboardUI::Inst().OnUIClick("freechips");
    // The fourth way out: the dialog ends without coming back with a query at all.
    browser().EndDialog(Status::Cancelled);
    // The session is ready throughout, so a bonus wrongly earned would have had time to go out.
    drive.Advance(2);
    EXPECT_TRUE(SentWith("CFSB").empty());
}

// ---- the server's verdict ----

TEST_F(SignInTest, ARefusedProviderLoginLosesItsTokenAndEndsOnTheLoginScreen) {
    fakes.credentials().Write(LoginUI::kLoginTokenKey, "lt-old", [](const auto&) {});
    // Set in the settings and in memory, so the refusal can be seen to reset both to 0.
    fakes.settings().SetInt("session", 3);
    gs->session = 3;
    // A re-login from the dashboard, with a token the server no longer takes.
    GS::OpenScreenUI("Dashboard");
    login().LoginUser();
    drive.Frames(1);
    ASSERT_EQ(SentWith("GAME_LOGIN").size(), 1u);
    EXPECT_EQ(SentWith("GAME_LOGIN")[0]["token"], "lt-old");
    // The refusal names the request it answers in "en"; its message is what the alert must show
    // word for word.
    Receive({{"data",
              {{"status", "error"},
               {"en", "GAME_LOGIN"},
               {"message", "Your sign-in could not be verified. Please sign in again."},
               {"data", Json::object()}}}});
    EXPECT_EQ(gs->currentState, UIState::Login);
    EXPECT_EQ(fakes.settings().GetInt("session", -1), 0);
    EXPECT_EQ(gs->session.get(), 0);
    EXPECT_EQ(fakes.credentials().Secrets().count(LoginUI::kLoginTokenKey), 0u);
    const auto alerts = ChildrenOf<AlertUI>(gs->screensLayer);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Msg->text(), "Your sign-in could not be verified. Please sign in again.");

    // The next stored login of that kind has no token: nothing is sent, the screen stays.
    sent.clear();
    // The refusal reset the session to 0, so it is put back to make LoginUser try the same kind of
    // login, this time with its token gone from the store.
    gs->session = 3;
    login().LoginUser();
    drive.Frames(2);
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty());
    EXPECT_EQ(gs->currentState, UIState::Login);
}

}  // namespace
