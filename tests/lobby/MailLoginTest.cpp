// What the e-mail login keeps, and when: a typed login or a registration is kept only once the
// server's login reply for that account has succeeded; a refused one, a registration that
// fails, or a reply for another account leaves the kept login as it was. Logging out of an
// e-mail login deletes its password; a plain password of an older installation leaves the
// settings at once.
#include <deque>
#include <ostream>

#include "AlertQueries.h"
#include "MailLoginUI.h"
#include "ScreensFixture.h"
#include "ToastHelper.h"

namespace {

constexpr const char* kAddress = "ann@mail.example";
constexpr const char* kKept = "kept-password";

// Builds a refusal in the server's reply envelope: "en" names the request being refused, and
// "message" is the text the alert is expected to show. A success has the same shape with "status"
// set to "success", as the registration test writes out by hand.
Json Failure(const char* code, const char* message) {
    return {{"data",
             {{"status", "error"}, {"en", code}, {"message", message}, {"data", Json::object()}}}};
}

// Shared steps for the tests below. Replies are fed in by hand, so a test decides whether a sent
// login is confirmed, refused, or answered for another account, and then looks at the settings,
// the credential store and the sent messages.
class MailLoginTest : public ScreensFixture {
protected:
    // An e-mail login kept from an earlier run, logged in by itself: on the dashboard.
    void StartLoggedIn() {
        // Session, address and password are all written before Create(), so that the game starts
        // up with them in place.
        fakes.settings().SetInt("session", int(GameSession::custom));
        fakes.settings().SetText("cEmail", kAddress);
        fakes.credentials().Write(LoginUI::kPasswordKey, kKept, [](const auto&) {});
        Create();
        // Opened before the splash ends, because the automatic login is expected to have gone out
        // by the time FinishSplash() returns.
        gs->connection.isSocketOpen = true;
        FinishSplash();
        const std::vector<Json> logins = SentWith("GAME_LOGIN");
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run and may fail as a consequence.
        ASSERT_EQ(logins.size(), 1u);
        ASSERT_EQ(logins[0]["password"], kKept);
        ReceiveLogin({{"_id", "u-ann"}, {"ult", "custom"}, {"ue", kAddress}});
        ASSERT_EQ(gs->currentState, UIState::Dashboard);
        // Forgets the automatic login, so that a test expecting exactly one GAME_LOGIN counts only
        // the typed one.
        sent.clear();
    }

    // The popup over the dashboard, as the profile's e-mail button opens it.
    MailLoginUI* PopupOverDashboard() { return Instantiate<MailLoginUI>(ui->dashboard); }

    static void Type(Node* field, const std::string& text) {
        field->edit(QString::fromStdString(text));
    }
    // Fills in the popup and presses its login button, then runs one frame before the callers look
    // for the message in what was sent.
    void TypeLogin(MailLoginUI* popup, const std::string& address, const std::string& password) {
        Type(popup->lMail, address);
        Type(popup->lPass, password);
        popup->onUIClick("login");
        drive.Frames(1);
    }
    // Opens the registration form first, then fills it and submits. The password goes into both
    // password fields so that they match.
    void TypeRegistration(MailLoginUI* popup, const std::string& address,
                          const std::string& password) {
        popup->onUIClick("reg");
        Type(popup->fName, "Ann");
        Type(popup->lName, "Lee");
        Type(popup->email, address);
        Type(popup->moNumber, "5551234");
        Type(popup->password, password);
        Type(popup->cPassword, password);
        popup->onUIClick("register");
    }

    // The kept login: the address, the password in the store, and what a re-login sends.
    void ExpectKept(const std::string& address, const std::string& password) {
        EXPECT_EQ(fakes.settings().GetText("cEmail", ""), address);
        // "pass" is the settings key of the older plain password. It must stay absent whatever
        // else is kept.
        EXPECT_FALSE(fakes.settings().HasKey("pass"));
        const auto& secrets = fakes.credentials().Secrets();
        // Fatal on purpose: at() on the next line would throw if the store had no such entry.
        ASSERT_EQ(secrets.count(LoginUI::kPasswordKey), 1u);
        EXPECT_EQ(secrets.at(LoginUI::kPasswordKey), password);
        // Empties the record so that only the re-login below is counted. A call to this helper
        // therefore also sends a login, which is still unanswered when it returns.
        sent.clear();
        gs->seams.loginUser();  // the connection came back
        drive.Frames(1);
        const std::vector<Json> relogins = SentWith("GAME_LOGIN");
        ASSERT_EQ(relogins.size(), 1u);
        EXPECT_EQ(relogins[0]["ue"], address);
        EXPECT_EQ(relogins[0]["password"], password);
    }
};

// ---- a typed login ----

struct TypedCase {
    // Doubles as the suffix of the generated test name.
    const char* name;
    const char* address;
    const char* password;
    // What answers it: a refusal, a reply for the kept account (the answer to an older
    // login), or nothing before a cut makes the re-login supersede it.
    enum { Refused, OtherAccount, Cut } answer;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already brings the GoogleTest base class, so only the parameter interface is added
// here.
class TypedLoginTest : public MailLoginTest, public ::testing::WithParamInterface<TypedCase> {};

// Each case types a login over a running e-mail session, answers it in its own way, and then
// expects the old address and password to be what a re-login sends.
TEST_P(TypedLoginTest, ThatIsNotConfirmedLeavesTheKeptLoginAsItWas) {
    const TypedCase& c = GetParam();
    StartLoggedIn();
    MailLoginUI* popup = PopupOverDashboard();
    TypeLogin(popup, c.address, c.password);
    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["ue"], c.address) << "the typed address goes, not the kept one";
    EXPECT_EQ(logins[0]["password"], c.password);

    if (c.answer == TypedCase::Refused) {
        Receive(Failure("GAME_LOGIN", "Invalid email or password."));
        const auto alerts = AlertsUnder(gs->screensLayer);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->Msg->text(), "Invalid email or password.");
        EXPECT_EQ(gs->currentState, UIState::Dashboard);
        // The stored session has to survive the refusal. Logging out would have set it to 0, as
        // the log-out test expects.
        EXPECT_EQ(fakes.settings().GetInt("session", 0), 4) << "refused on the dashboard";
    } else if (c.answer == TypedCase::OtherAccount) {
        ReceiveLogin({{"_id", "u-ann"}, {"ult", "custom"}, {"ue", kAddress}});
    } else {
        // This case types the kept address with a wrong password, so the reply's address alone
        // cannot tell the two logins apart. The re-login has to replace the typed one as the login
        // being waited for, or the success that follows would store "wrong-password".
        gs->seams.loginUser();  // the re-login after a cut, before any reply
        drive.Frames(1);
        ReceiveLogin({{"_id", "u-ann"}, {"ult", "custom"}, {"ue", kAddress}});
    }
    ExpectKept(kAddress, kKept);
    // Whatever came late, the typed one is no longer waited for.
    ReceiveLogin({{"_id", "u-other"}, {"ult", "custom"}, {"ue", c.address}});
    // The second check matters most where the typed address is the kept one: the late success then
    // names the right account, and the wrong password must still not be stored.
    ExpectKept(kAddress, kKept);
}

// WrongPassword differs from the kept login only in its password and MistypedAddress only in its
// address, so a wrongly kept value shows up in the store in one case and in the settings in the
// other.
const TypedCase kTypedCases[] = {
    {"WrongPassword", kAddress, "wrong-password", TypedCase::Refused},
    {"MistypedAddress", "an@mail.example", kKept, TypedCase::Refused},
    {"ReplyForTheKeptAccount", "bo@mail.example", "bo-password", TypedCase::OtherAccount},
    {"CutBeforeTheReply", kAddress, "wrong-password", TypedCase::Cut},
};

// GoogleTest needs these names to be unique and made of letters, digits and underscores, which
// holds for a new row's name as well.
INSTANTIATE_TEST_SUITE_P(Cases, TypedLoginTest, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailLoginTest, ATypedLoginTheServerConfirmsReplacesTheKeptOne) {
    StartLoggedIn();
    MailLoginUI* popup = PopupOverDashboard();
    TypeLogin(popup, "  Bo@Mail.example ", "bo-password");
    ASSERT_EQ(SentWith("GAME_LOGIN").size(), 1u);
    EXPECT_EQ(SentWith("GAME_LOGIN")[0]["ue"], "Bo@Mail.example") << "sent without the spaces";
    // The server has the address in its own case.
    ReceiveLogin({{"_id", "u-bo"}, {"ult", "custom"}, {"ue", "bo@mail.example"}});
    ExpectKept("Bo@Mail.example", "bo-password");
    EXPECT_TRUE(fakes.toast().ShownToasts().empty());
}

TEST_F(MailLoginTest, AConfirmedLoginTheStoreCannotKeepIsToldAndLivesOnInMemory) {
    StartLoggedIn();
    MailLoginUI* popup = PopupOverDashboard();
    TypeLogin(popup, "bo@mail.example", "bo-password");
    // Set between the typed login and its reply, so that it is the write made on confirmation that
    // fails, not the one that set up the kept login.
    fakes.credentials().SetFailure("keyring locked");
    ReceiveLogin({{"_id", "u-bo"}, {"ult", "custom"}, {"ue", "bo@mail.example"}});
    const auto& toasts = fakes.toast().ShownToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, ToastHelper::kPasswordNotKept);
    EXPECT_EQ(toasts[0].durationCode, 2);
    // The address is replaced even though the password could not be stored.
    EXPECT_EQ(fakes.settings().GetText("cEmail", ""), "bo@mail.example");
    EXPECT_FALSE(fakes.settings().HasKey("pass")) << "kept in the clear instead";
    sent.clear();
    // ExpectKept() does not fit here because it wants the password in the store. This repeats only
    // its re-login, with the store still failing, so the password has to come from memory.
    gs->seams.loginUser();
    drive.Frames(1);
    ASSERT_EQ(SentWith("GAME_LOGIN").size(), 1u);
    EXPECT_EQ(SentWith("GAME_LOGIN")[0]["password"], "bo-password") << "this run's, from memory";
}

// ---- a registration ----

TEST_F(MailLoginTest, ARefusedRegistrationIsToldOverTheLoginScreenAndKeepsNothing) {
    // No session is set, so in spite of the kept address and password the game stops at the login
    // screen instead of logging in by itself.
    fakes.settings().SetText("cEmail", kAddress);
    fakes.credentials().Write(LoginUI::kPasswordKey, kKept, [](const auto&) {});
    Create();
    FinishSplash();
    ASSERT_EQ(gs->currentState, UIState::Login);
    login().OnUIBtnCLick("insta");
    auto popups = ChildrenOf<MailLoginUI>(&login());
    ASSERT_EQ(popups.size(), 1u);
    TypeRegistration(popups[0], "bo@mail.example", "bo-password");
    ASSERT_EQ(SentWith("REGISTER").size(), 1u);

    Receive(Failure("REGISTER", "An account with this e-mail address already exists."));
    const auto alerts = AlertsUnder(gs->screensLayer);
    ASSERT_EQ(alerts.size(), 1u) << "an alert on the hidden dashboard would not be seen";
    EXPECT_EQ(alerts[0]->Title->text(), "Alert");
    EXPECT_EQ(alerts[0]->Msg->text(), "An account with this e-mail address already exists.");
    EXPECT_EQ(ShownButtons(alerts[0]), std::vector<int>{0});
    EXPECT_EQ(gs->currentState, UIState::Login);
    EXPECT_EQ(fakes.settings().GetText("cEmail", ""), kAddress);
    // Read directly instead of through ExpectKept(), which would also send a login.
    EXPECT_EQ(fakes.credentials().Secrets().at(LoginUI::kPasswordKey), kKept);

    // A login reply that is not the registration's keeps nothing either.
    ReceiveLogin({{"_id", "u-guest"}, {"ult", "guest"}});
    EXPECT_EQ(fakes.settings().GetText("cEmail", ""), kAddress);
    EXPECT_EQ(fakes.credentials().Secrets().at(LoginUI::kPasswordKey), kKept);
}

TEST_F(MailLoginTest, ARegistrationIsKeptWhenTheLoginThatFollowsItSucceeds) {
    Create();
    FinishSplash();
    login().OnUIBtnCLick("insta");
    auto popups = ChildrenOf<MailLoginUI>(&login());
    ASSERT_EQ(popups.size(), 1u);
    TypeRegistration(popups[0], " bo@mail.example", "bo-password");
    ASSERT_EQ(SentWith("REGISTER").size(), 1u);
    EXPECT_EQ(SentWith("REGISTER")[0]["ue"], "bo@mail.example");
    // Sending the registration stores nothing; the password is first expected in the store after
    // the login reply below.
    EXPECT_TRUE(fakes.credentials().Secrets().empty());

    // The registration's own success only ends the busy display. The screen changes, and the login
    // is kept, with the login reply that follows.
    Receive({{"data", {{"status", "success"}, {"en", "REGISTER"}, {"data", Json::object()}}}});
    EXPECT_FALSE(busy().shown());
    EXPECT_EQ(gs->currentState, UIState::Login) << "no handler: the login reply brings it";
    ReceiveLogin(
        {{"_id", "u-bo"}, {"un", "Ann Lee"}, {"ult", "custom"}, {"ue", "bo@mail.example"}});
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_EQ(fakes.settings().GetInt("session", 0), 4);
    ExpectKept("bo@mail.example", "bo-password");
}

// ---- logging out ----

struct LogOutCase {
    const char* name;
    GameSession kind;
    const char* ult;
    // When false, the store starts failing just before the log-out, so that deleting the password
    // fails.
    bool storeWorks;
    bool passwordStays;
    // Must not be null: the test reads its first character to see whether a toast is expected.
    const char* toast;  // empty: none
};

void PrintTo(const LogOutCase& c, std::ostream* os) {
    *os << c.name;
}

class LogOutTest : public MailLoginTest, public ::testing::WithParamInterface<LogOutCase> {};

// Logs in with the case's kind of session while an e-mail password is in the store, logs out, and
// checks whether that password is gone and what the player is told.
TEST_P(LogOutTest, OutOfAnEmailLoginDeletesItsPassword) {
    const LogOutCase& c = GetParam();
    fakes.settings().SetInt("session", int(c.kind));
    fakes.settings().SetText("cEmail", kAddress);
    fakes.credentials().Write(LoginUI::kPasswordKey, kKept, [](const auto&) {});
    Create();
    gs->connection.isSocketOpen = true;
    FinishSplash();
    ReceiveLogin({{"_id", "u-1"}, {"ult", c.ult}, {"ue", kAddress}});
    ASSERT_EQ(gs->currentState, UIState::Dashboard);
    // Done only once the dashboard is reached, so start-up and login still had a working store.
    if (!c.storeWorks) fakes.credentials().SetFailure("keyring locked");

    LoginUI::LogOut();
    EXPECT_EQ(gs->currentState, UIState::Login);
    EXPECT_EQ(fakes.settings().GetInt("session", -1), 0);
    EXPECT_EQ(fakes.credentials().Secrets().count(LoginUI::kPasswordKey),
              c.passwordStays ? 1u : 0u);
    const auto& toasts = fakes.toast().ShownToasts();
    ASSERT_EQ(toasts.size(), *c.toast ? 1u : 0u);
    if (*c.toast) {
        EXPECT_EQ(toasts[0].message, c.toast);
    }

    // Guest and Google logins end here: their log-out leaves the e-mail password in the store, so
    // there is no forgetting to check.
    if (c.kind != GameSession::custom) return;
    // Not in memory either: the e-mail login asks for the password again.
    fakes.credentials().SetFailure("");
    // In the failing-store case the password is still there. Removing it by hand leaves memory as
    // the only place a login could take it from.
    fakes.credentials().Delete(LoginUI::kPasswordKey, [](const auto&) {});
    sent.clear();
    // Logging out reset the session, so it is set back for LoginUser() to try the e-mail login
    // again.
    gs->session = int(GameSession::custom);
    login().LoginUser();
    drive.Frames(1);
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty());
    // With no password to send, the login screen opens the e-mail popup instead.
    EXPECT_EQ(ChildrenOf<MailLoginUI>(&login()).size(), 1u);
}

// Only the failing store gives a toast. The password stays in the last two rows for another
// reason: it does not belong to the login being ended.
const LogOutCase kLogOutCases[] = {
    {"Email", GameSession::custom, "custom", true, false, ""},
    {"EmailStoreFailing", GameSession::custom, "custom", false, true,
     ToastHelper::kPasswordNotForgotten},
    {"Guest", GameSession::Guest, "guest", true, true, ""},
    {"Google", GameSession::gmail, "gmail", true, true, ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, LogOutTest, ::testing::ValuesIn(kLogOutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an older installation's plain password ----

// A store that answers only when told, as a keyring that asks its user first.
class SlowCredentialStore : public CredentialStore {
public:
    // Drops the key and the secret and keeps only the callback, so the request stays unanswered
    // until FailAll().
    void Write(const std::string&, const std::string&, Callback done) override {
        pending.push_back(std::move(done));
    }
    void Read(const std::string&, Callback done) override { pending.push_back(std::move(done)); }
    void Delete(const std::string&, Callback done) override { pending.push_back(std::move(done)); }
    void FailAll() {
        while (!pending.empty()) {
            // Taken off the queue before it is called. A callback that makes another request adds
            // it at the back, and the same loop then fails that one too.
            Callback done = std::move(pending.front());
            pending.pop_front();
            done({Status::Failed, {}, "the keyring said no"});
        }
    }
    // Unanswered requests, oldest first. The test reads its size to see whether the game has
    // turned to the store.
    std::deque<Callback> pending;
};

TEST_F(MailLoginTest, APlainPasswordLeavesTheSettingsBeforeTheStoreAnswers) {
    fakes.settings().SetInt("session", int(GameSession::custom));
    fakes.settings().SetText("cEmail", kAddress);
    fakes.settings().SetText("pass", "legacy-pw");
    auto slow = std::make_unique<SlowCredentialStore>();
    // Ownership moves to the services on the next line; this pointer is kept to steer the store
    // and is valid as long as they hold it.
    SlowCredentialStore* store = slow.get();
    fakes.services().credentials = std::move(slow);
    // Taken after the settings are filled in, so that only saves made from Create() on can raise
    // the count.
    const int savesBefore = fakes.settings().SaveCount();
    Create();

    // Checked while the write is still waiting, which shows that the removal does not depend on
    // the store's answer.
    EXPECT_FALSE(fakes.settings().HasKey("pass"));
    EXPECT_GT(fakes.settings().SaveCount(), savesBefore) << "removed, but not saved";
    ASSERT_EQ(store->pending.size(), 1u) << "the move into the store";

    store->FailAll();
    const auto& toasts = fakes.toast().ShownToasts();
    ASSERT_GE(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, ToastHelper::kPasswordNotKept);
    EXPECT_FALSE(fakes.settings().HasKey("pass")) << "put back in the clear";
    store->FailAll();  // the delete of what it held

    // This run still logs in with it, from memory.
    gs->connection.isSocketOpen = true;
    FinishSplash();
    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["password"], "legacy-pw");
    // The queue was emptied above, so a read made for this login would still be waiting here.
    EXPECT_TRUE(store->pending.empty()) << "the login read the store instead of memory";
}

}  // namespace
