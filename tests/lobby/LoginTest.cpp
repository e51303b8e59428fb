// The login screen's buttons, the stored logins, the e-mail popup and its checks.
#include <ostream>

#include "MailLoginUI.h"
#include "ScreensFixture.h"
#include "ToastHelper.h"

namespace {

// Shared steps for the login screen tests. Stored logins are read during the start-up, so a test
// that needs some writes them to the fakes before it calls OpenLoginScreen or Create. After that
// it presses buttons by their command text and reads the messages in sent.
class LoginTest : public ScreensFixture {
protected:
    // On the login screen, the splash over.
    void OpenLoginScreen() {
        Create();
        FinishSplash();
        // A stored login kind would log in by itself at this point; the tests using this helper
        // leave the kind unset. A failed check here leaves the helper, not the calling test.
        ASSERT_EQ(gs->currentState, UIState::Login);
        sent.clear();
    }

    // Presses the mail button and returns the popup it made, or null unless there is exactly one,
    // so callers check for null first. The popup belongs to the login screen, and the pointer must
    // not be used once the popup has closed.
    MailLoginUI* OpenMailPopup() {
        login().OnUIBtnCLick("insta");
        const auto popups = ChildrenOf<MailLoginUI>(&login());
        return popups.size() == 1 ? popups.front() : nullptr;
    }

    // Enters text through the field's edit call, reading the bytes as UTF-8.
    static void Type(Node* field, const char* text) { field->edit(QString::fromUtf8(text)); }
};

// ---- the four buttons ----

struct ButtonCase {
    // The text the button hands to OnUIBtnCLick. The e-mail button's command is "insta".
    const char* command;
    bool storeIdentity;  // a Facebook or Google identity from an earlier sign-in
    bool busyAfter;      // the busy indicator is up after the press
    bool splashStyle;    // in the splash style (else the normal one)
    const char* ult;     // the login sent; empty: none
    const char* signIn;  // the consent page the browser sign-in opens; empty: none
};

// Adds " stored" because facebook and gmail each have two rows that the command alone would not
// tell apart.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.command << (c.storeIdentity ? " stored" : "");
}

class LoginButtonTest : public LoginTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LoginButtonTest, EachButtonShowsTheBusyIndicatorButTheMailOne) {
    const ButtonCase& c = GetParam();
    // Identities are stored but no "session" kind, so the start-up still ends on the login screen
    // instead of logging in.
    if (c.storeIdentity) {
        fakes.settings().SetText("_un", "Ann");
        fakes.settings().SetText("_email", "ann@fb.example");
        fakes.settings().SetText("_fid", "fb-77");
        fakes.settings().SetText("gun", "Bob");
        fakes.settings().SetText("gemail", "bob@g.example");
        fakes.settings().SetText("gpp", "https://pics.example/bob.png");
        fakes.settings().SetText("gid", "g-88");
    }
    OpenLoginScreen();
    // Forgets the sounds of the start-up, so the list below holds just the click.
    fakes.audio().ClearPlayed();
    login().OnUIBtnCLick(c.command);
    drive.Frames(1);

    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0}) << "the click sound";
    EXPECT_EQ(busy().shown(), c.busyAfter);
    // The style is compared for a visible indicator; the mail button shows none, so its
    // splashStyle value is not used.
    if (c.busyAfter) {
        EXPECT_EQ(busy().splashLoader->active(), c.splashStyle);
    }
    // Guest logs in at once, while facebook and gmail send nothing here even with a stored
    // identity: their press opens the consent page.
    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    if (*c.ult) {
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0]["ult"], c.ult);
    } else {
        EXPECT_TRUE(logins.empty());
    }
    EXPECT_TRUE(fakes.toast().ShownToasts().empty());
    const auto& signIns = fakes.browserSignIn().SignIns();
    if (*c.signIn) {
        ASSERT_EQ(signIns.size(), 1u) << "a stored identity signs in again all the same";
        EXPECT_EQ(signIns[0].authorizeUrl, c.signIn);
    } else {
        EXPECT_TRUE(signIns.empty());
    }
    // A press of any other button must not open the mail popup, so zero is checked as well as one.
    EXPECT_EQ(ChildrenOf<MailLoginUI>(&login()).size(),
              std::string(c.command) == "insta" ? 1u : 0u);
}

// Guest and facebook use the splash style and gmail the normal one. Each browser sign-in stands
// here with and without a stored identity, and both rows expect the same outcome.
const ButtonCase kButtonCases[] = {
    {"guest", false, true, true, "guest", ""},
    // The browser sign-ins: nothing is sent until the browser comes back.
    {"facebook", true, true, true, "", "http://127.0.0.1:7300/oauth/facebook/dialog/oauth"},
    {"gmail", true, true, false, "", "http://127.0.0.1:7300/oauth/google/authorize"},
    {"facebook", false, true, true, "", "http://127.0.0.1:7300/oauth/facebook/dialog/oauth"},
    {"gmail", false, true, false, "", "http://127.0.0.1:7300/oauth/google/authorize"},
    {"insta", false, false, false, "", ""},
};

// GoogleTest wants unique test names. The suffix turns the two facebook rows into "facebookStored"
// and "facebook"; the command alone would give the same name twice.
INSTANTIATE_TEST_SUITE_P(Cases, LoginButtonTest, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) {
                             return std::string(info.param.command) +
                                    (info.param.storeIdentity ? "Stored" : "");
                         });

TEST_F(LoginTest, TheBusyIndicatorOfAButtonHidesAfterTenSecondsWithoutAnswer) {
    OpenLoginScreen();
    login().OnUIBtnCLick("guest");
    // The two steps close in on the limit: at 9.9 seconds the indicator is still up, at 10.1 it is
    // gone.
    drive.Advance(9.9);
    EXPECT_TRUE(busy().shown());
    drive.Advance(0.2);
    EXPECT_FALSE(busy().shown());
}

// ---- the stored logins ----

TEST_F(LoginTest, EachStoredKindLogsInWithItsStoredValues) {
    // The Facebook, Google and e-mail values are all stored side by side and differ from one
    // another, so a payload that read a key of the wrong kind would show it.
    fakes.settings().SetText("_un", "Ann");
    fakes.settings().SetText("_email", "ann@fb.example");
    fakes.settings().SetText("_fid", "fb-77");
    fakes.settings().SetText("gun", "Bob");
    fakes.settings().SetText("gemail", "bob@g.example");
    fakes.settings().SetText("gpp", "https://pics.example/bob.png");
    fakes.settings().SetText("gid", "g-88");
    fakes.settings().SetText("cEmail", "cy@mail.example");
    // The password and the server's login token live in the credential store, apart from the plain
    // settings. The empty callbacks ignore the outcome of the write.
    fakes.credentials().Write(LoginUI::kPasswordKey, "s3cret", [](const auto&) {});
    fakes.credentials().Write(LoginUI::kLoginTokenKey, "lt-1", [](const auto&) {});
    Create();
    FinishSplash();

    // LoginUser called directly treats kind 0 like guest and sends a login. The re-login seam,
    // tested further down, sends nothing for 0.
    const struct {
        int session;
        const char* payload;
    } cases[] = {
        {0, R"({"un":"Guest","ue":"EN","ult":"guest"})"},
        {1, R"({"un":"Guest","ue":"EN","ult":"guest"})"},
        {2, R"({"un":"Ann","ue":"ann@fb.example","fid":"fb-77","ult":"fb"})"},
        {3,
         R"({"un":"Bob","ue":"bob@g.example","pp":"https://pics.example/bob.png","gid":"g-88","ult":"gmail"})"},
        // Nothing stores "cName": the e-mail login's name is empty.
        {4, R"({"un":"","ue":"cy@mail.example","password":"s3cret","ult":"custom"})"},
    };
    for (const auto& c : cases) {
        sent.clear();
        // The kind is set in gs and not in the settings, because LoginUser goes by the value in
        // memory.
        gs->session = c.session;
        login().LoginUser();
        drive.Frames(1);
        const std::vector<Json> logins = SentWith("GAME_LOGIN");
        ASSERT_EQ(logins.size(), 1u) << c.session;
        // The device fields follow the login's own fields in a fixed order. The payloads are
        // compared as dumped text and Json keeps the order of insertion, so a field sent in
        // another place fails the test as well.
        Json expected = Json::parse(c.payload);
        expected["det"] = "Android";
        expected["DeviceId"] = "fake-device-id";
        expected["SerialNumber"] = "fake-device-id";
        expected["av"] = "1.0.0";
        expected["iv"] = "1.0.0";
        expected["firebaseTokenId"] = "";
        // Facebook and Google prove who it is with the server's login token, last.
        if (c.session == 2 || c.session == 3) expected["token"] = "lt-1";
        EXPECT_EQ(logins[0].dump(), expected.dump()) << c.session;
    }
    EXPECT_FALSE(busy().shown()) << "the automatic login and the re-login show no indicator";
}

TEST_F(LoginTest, TheReloginSeamIsTheStoredLoginAndNothingWithoutOne) {
    OpenLoginScreen();
    ASSERT_TRUE(gs->seams.loginUser);
    // With kind 1 a login goes out and the two flags stay set while the reply is awaited. With
    // kind 0 nothing is sent, no reply would ever clear them, and so the seam itself has to.
    for (int stored : {1, 0}) {
        sent.clear();
        gs->session = stored;
        // Set afresh on each pass, so that the result for one kind does not depend on the pass
        // before.
        gs->isSocketDisconnect = true;
        gs->onceTry = true;
        gs->isReloginCalled = true;
        gs->seams.loginUser();
        drive.Frames(1);
        EXPECT_EQ(SentWith("GAME_LOGIN").size(), stored ? 1u : 0u) << stored;
        // Without a login to wait for, the session goes on at once.
        EXPECT_EQ(gs->isReloginCalled.get(), stored != 0) << stored;
        EXPECT_EQ(gs->onceTry.get(), stored != 0) << stored;
    }
}

TEST_F(LoginTest, APasswordLeftInThePlainSettingsMovesToTheCredentialStore) {
    fakes.settings().SetInt("session", 4);
    fakes.settings().SetText("cEmail", "old@mail.example");
    fakes.settings().SetText("pass", "legacy-pw");
    Create();
    // The connection counts as open before the splash ends, so the stored login can go out at that
    // moment.
    gs->connection.isSocketOpen = true;
    FinishSplash();

    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    // The moved password is used by the very first login; the player does not have to type it
    // again.
    EXPECT_EQ(logins[0]["password"], "legacy-pw");
    EXPECT_FALSE(fakes.settings().HasKey("pass"));
    EXPECT_EQ(fakes.credentials().Secrets().at(LoginUI::kPasswordKey), "legacy-pw");
}

// ---- the kept password ----

struct PlainPasswordCase {
    // Becomes the last part of the test's name and the text printed for a failing row.
    const char* name;
    // The stored kind: 0 none, 1 guest, 2 Facebook, 3 Google, 4 e-mail.
    int session;
    bool storeWorks;
    bool moved;  // the plain password is in the credential store afterwards
    bool told;   // the player hears that the password could not be kept
};

void PrintTo(const PlainPasswordCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the same start once for each mix of stored kind and working or failing credential store.
class PlainPasswordTest : public LoginTest,
                          public ::testing::WithParamInterface<PlainPasswordCase> {};

TEST_P(PlainPasswordTest, GoesFromTheSettingsAtStartWhateverLoginIsStored) {
    const PlainPasswordCase& c = GetParam();
    fakes.settings().SetInt("session", c.session);
    fakes.settings().SetText("cEmail", "old@mail.example");
    fakes.settings().SetText("pass", "legacy-pw");
    // The working store also holds a login token, which the Facebook and Google logins send along.
    // A failing store is set up without one.
    if (c.storeWorks)
        fakes.credentials().Write(LoginUI::kLoginTokenKey, "lt-1", [](const auto&) {});
    else
        fakes.credentials().SetFailure("no keyring");
    Create();  // no connection: no login is sent, the plain copy goes all the same

    EXPECT_FALSE(fakes.settings().HasKey("pass"));
    // The plain copy goes in every row, but it is moved just for an e-mail login with a working
    // store. The other kinds have no use for a password, so theirs is dropped.
    EXPECT_EQ(fakes.credentials().Secrets().count(LoginUI::kPasswordKey), c.moved ? 1u : 0u);
    if (c.moved) {
        EXPECT_EQ(fakes.credentials().Secrets().at(LoginUI::kPasswordKey), "legacy-pw");
    }
    const auto& toasts = fakes.toast().ShownToasts();
    // The toast is for a player who loses something: an e-mail login whose password could not be
    // kept. With no login stored, a failing store is passed over in silence.
    ASSERT_EQ(toasts.size(), c.told ? 1u : 0u);
    if (c.told) {
        EXPECT_EQ(toasts[0].message, ToastHelper::kPasswordNotKept);
    }

    // A stored e-mail login still logs in with it in this run.
    gs->connection.isSocketOpen = true;
    FinishSplash();
    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    // Kind 0 has nothing to log in with and stays on the login screen. The fatal check also guards
    // the reading of logins[0] below.
    ASSERT_EQ(logins.size(), c.session == 0 ? 0u : 1u);
    if (c.session == 4) {
        // Holds for the failing store too: there the password is in neither store any more, so
        // this login must take it from memory.
        EXPECT_EQ(logins[0]["password"], "legacy-pw");
    } else if (!logins.empty()) {
        EXPECT_FALSE(logins[0].contains("password"));
    }
}

// Two rows fail the store: the e-mail login, which tells the player, and no login at all, which
// does not.
const PlainPasswordCase kPlainPasswordCases[] = {
    {"NothingStored", 0, true, false, false},
    {"Guest", 1, true, false, false},
    {"Facebook", 2, true, false, false},
    {"Google", 3, true, false, false},
    {"MailLogin", 4, true, true, false},
    {"MailLoginWithoutStore", 4, false, false, true},
    {"NothingStoredWithoutStore", 0, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlainPasswordTest, ::testing::ValuesIn(kPlainPasswordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter says whether the credential store works. It holds no password in either case, so
// both runs must end in the same question to the player.
class MissingPasswordTest : public LoginTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MissingPasswordTest, AStoredMailLoginAsksForItWithTheKeptAddressAndSendsNothing) {
    const bool storeWorks = GetParam();  // working but empty, or failing (locked, none)
    fakes.settings().SetInt("session", 4);
    fakes.settings().SetText("cEmail", "cy@mail.example");
    if (!storeWorks) fakes.credentials().SetFailure("keyring locked");
    Create();
    gs->connection.isSocketOpen = true;
    // One second in, the missing password must not yet have cut the splash short or opened the
    // popup early.
    drive.Advance(1);
    EXPECT_EQ(gs->currentState, UIState::Splash) << "the splash plays to its end";
    EXPECT_TRUE(ChildrenOf<MailLoginUI>(&login()).empty());
    FinishSplash();

    EXPECT_TRUE(SentWith("GAME_LOGIN").empty()) << "an empty password, for the server to refuse";
    EXPECT_EQ(gs->currentState, UIState::Login);
    const auto popups = ChildrenOf<MailLoginUI>(&login());
    ASSERT_EQ(popups.size(), 1u);
    // The address comes from "cEmail", so the player has just the password to type; the popup
    // opens without an alert.
    EXPECT_EQ(popups[0]->lMail->value().toString(), "cy@mail.example");
    EXPECT_TRUE(popups[0]->lPass->value().toString().isEmpty());
    EXPECT_TRUE(ChildrenOf<AlertUI>(popups[0]).empty());
    EXPECT_EQ(fakes.settings().GetInt("session", 0), 4) << "the stored login is kept";
    EXPECT_EQ(gs->session.get(), 4);
    EXPECT_EQ(fakes.settings().GetText("cEmail", ""), "cy@mail.example");

    // The address field is left as it was filled in, and the login below must carry it.
    Type(popups[0]->lPass, "pw-3");
    popups[0]->onUIClick("login");
    drive.Frames(1);
    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["ue"], "cy@mail.example");
    EXPECT_EQ(logins[0]["password"], "pw-3");
    // The password is put in the store when the server accepts the login, not at the press. With
    // the failing store the count stays 0, although the login itself went through.
    ReceiveLogin({{"_id", "u3"}, {"ult", "custom"}, {"ue", "cy@mail.example"}});
    EXPECT_EQ(fakes.credentials().Secrets().count(LoginUI::kPasswordKey), storeWorks ? 1u : 0u);
}

// Bool() gives false and true, named "Failing" and "Empty" after the state of the store.
INSTANTIATE_TEST_SUITE_P(Store, MissingPasswordTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Empty" : "Failing"; });

TEST_F(LoginTest, AMailLoginTheStoreCannotKeepTellsThePlayerAndTheReloginStillSendsIt) {
    OpenLoginScreen();
    // The store begins to fail after the start-up, so the toast expected later can come from this
    // login alone.
    fakes.credentials().SetFailure("keyring locked");
    MailLoginUI* popup = OpenMailPopup();
    ASSERT_NE(popup, nullptr);
    Type(popup->lMail, "ann@mail.example");
    Type(popup->lPass, "pw-1");
    popup->onUIClick("login");
    drive.Frames(1);

    // Sending does not depend on the store: the typed password goes out even though it cannot be
    // kept.
    ASSERT_EQ(SentWith("GAME_LOGIN").size(), 1u);
    EXPECT_EQ(SentWith("GAME_LOGIN")[0]["password"], "pw-1");
    EXPECT_TRUE(fakes.toast().ShownToasts().empty()) << "nothing to keep before the reply";

    ReceiveLogin({{"_id", "u1"}, {"un", "Ann"}, {"ult", "custom"}, {"ue", "ann@mail.example"}});
    ASSERT_EQ(gs->currentState, UIState::Dashboard);
    const auto& toasts = fakes.toast().ShownToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].message, ToastHelper::kPasswordNotKept);
    EXPECT_EQ(toasts[0].durationCode, 2);
    EXPECT_FALSE(fakes.settings().HasKey("pass")) << "kept in the clear instead";
    // Forgets the first login, so the count below is that of the re-login.
    sent.clear();
    gs->seams.loginUser();  // the connection came back
    drive.Frames(1);
    const std::vector<Json> relogins = SentWith("GAME_LOGIN");
    ASSERT_EQ(relogins.size(), 1u);
    // Neither the settings nor the credential store has the password, so the re-login has to use
    // the copy held in memory for this run.
    EXPECT_EQ(relogins[0]["password"], "pw-1");
}

// ---- the e-mail popup ----

TEST(MailAddressTest, TheCheckWantsAnAtSignAfterTheStartAndAFullStop) {
    // The at sign may not be the first character, and a full stop may stand anywhere, even before
    // it. So "ann.lee@mail" passes, "@mail.example" fails on its at sign at position 0, and
    // "ann@mailexample" fails for want of a full stop.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"ann@mail.example", true},  {"a@b.c", true},
        {"ann.lee@mail", true},  // the only full stop before the at sign
        {"@mail.example", false},    {"ann@mailexample", false},
        {"ann.mail.example", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MailLoginUI::IsMailAddress(c.text), c.accepted) << c.text;
}

TEST_F(LoginTest, TheMailLoginKeepsTheCredentialsClosesAndSendsAnEmptyName) {
    OpenLoginScreen();
    MailLoginUI* popup = OpenMailPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(busy().shown());
    // The popup grows as it opens and must have reached its full size after 0.3 seconds. It starts
    // on the login panel, with the registration panel hidden.
    drive.Advance(0.3);
    EXPECT_DOUBLE_EQ(popup->popupObj->scaleX(), 1);
    EXPECT_TRUE(popup->loginObj->active());
    EXPECT_FALSE(popup->registerObj->active());

    Type(popup->lMail, "ann@mail.example");
    Type(popup->lPass, "pw-1");
    popup->onUIClick("login");
    drive.Frames(1);

    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["un"], "");
    EXPECT_EQ(logins[0]["ue"], "ann@mail.example");
    EXPECT_EQ(logins[0]["password"], "pw-1");
    EXPECT_EQ(logins[0]["ult"], "custom");
    EXPECT_FALSE(busy().shown()) << "the e-mail form shows no indicator";
    EXPECT_FALSE(fakes.settings().HasKey("cEmail")) << "kept before the server said it is right";
    EXPECT_TRUE(fakes.credentials().Secrets().empty());

    ReceiveLogin({{"_id", "u1"}, {"ult", "custom"}, {"ue", "Ann@Mail.example"}});
    EXPECT_EQ(fakes.settings().GetText("cEmail", ""), "ann@mail.example");
    EXPECT_FALSE(fakes.settings().HasKey("pass")) << "a password in the plain settings";
    EXPECT_EQ(fakes.credentials().Secrets().at(LoginUI::kPasswordKey), "pw-1");

    // Closing takes a moment, so the popup is looked for 0.35 seconds later and not right after
    // the reply.
    drive.Advance(0.35);
    EXPECT_TRUE(ChildrenOf<MailLoginUI>(&login()).empty()) << "the popup stayed";
}

// One filling of the login panel that must be refused. Each row expects a single answer, an alert
// for an empty field or a toast for a bad address, and leaves the other text empty.
struct FormCase {
    const char* name;
    const char* fields[2];   // e-mail, password of the login panel
    const char* alertTitle;  // empty: none
    const char* toast;       // empty: none
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the refusal test on each row of kLoginFormCases.
class MailLoginFormTest : public LoginTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(MailLoginFormTest, AFailedCheckSendsNothingAndKeepsThePopup) {
    const FormCase& c = GetParam();
    OpenLoginScreen();
    MailLoginUI* popup = OpenMailPopup();
    ASSERT_NE(popup, nullptr);
    Type(popup->lMail, c.fields[0]);
    Type(popup->lPass, c.fields[1]);
    popup->onUIClick("login");
    // A full second is longer than the popup needs to close, so a popup still there afterwards was
    // really kept open, and a late message would have been seen.
    drive.Advance(1);

    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ChildrenOf<MailLoginUI>(&login()).size(), 1u);
    // The alert hangs on the popup itself, not on the login screen.
    const auto alerts = ChildrenOf<AlertUI>(popup);
    if (*c.alertTitle) {
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->Title->text(), c.alertTitle);
        EXPECT_EQ(alerts[0]->Msg->text(), "All fields are mandatory. Please check and re-submit.");
        EXPECT_TRUE(alerts[0]->buttons[0]->active());
    } else {
        EXPECT_TRUE(alerts.empty());
    }
    const auto& toasts = fakes.toast().ShownToasts();
    ASSERT_EQ(toasts.size(), *c.toast ? 1u : 0u);
    if (*c.toast) {
        EXPECT_EQ(toasts[0].message, c.toast);
    }
    EXPECT_FALSE(fakes.settings().HasKey("cEmail"));
}

// The check for empty fields comes first. An address of three spaces counts as empty and gives the
// alert, while "@mail.example" is filled in, passes that check and fails on its form.
const FormCase kLoginFormCases[] = {
    {"NoPassword", {"ann@mail.example", ""}, "Login Alert", ""},
    {"NoAddress", {"", "pw"}, "Login Alert", ""},
    {"BadAddress", {"@mail.example", "pw"}, "", "Mail address not valid!"},
    {"BlankAddress", {"   ", "pw"}, "Login Alert", ""},
};

INSTANTIATE_TEST_SUITE_P(Login, MailLoginFormTest, ::testing::ValuesIn(kLoginFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One filling of the registration panel that must be refused. The order of fields has to match the
// list of nodes in the test, which pairs them by index.
struct RegisterCase {
    const char* name;
    const char* fields[6];  // first, last, e-mail, mobile, password, confirmation
    const char* alertTitle;
    const char* toast;
};

void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << c.name;
}

class RegisterFormTest : public LoginTest, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterFormTest, AFailedCheckSendsNothing) {
    const RegisterCase& c = GetParam();
    OpenLoginScreen();
    MailLoginUI* popup = OpenMailPopup();
    ASSERT_NE(popup, nullptr);
    // "reg" switches the popup to the registration panel and sends nothing; "register" further
    // down submits the form.
    popup->onUIClick("reg");
    // In the order of RegisterCase::fields: first name, last name, e-mail, mobile, password,
    // confirmation.
    Node* fields[] = {popup->fName,    popup->lName,    popup->email,
                      popup->moNumber, popup->password, popup->cPassword};
    for (int i = 0; i < 6; ++i) Type(fields[i], c.fields[i]);
    popup->onUIClick("register");
    drive.Advance(1);

    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(fakes.settings().HasKey("cEmail")) << "kept an address";
    EXPECT_TRUE(fakes.credentials().Secrets().empty()) << "kept a password";
    const auto alerts = ChildrenOf<AlertUI>(popup);
    // Zero alerts matters as much as one: a row that expects the toast must not bring up an alert
    // besides.
    ASSERT_EQ(alerts.size(), *c.alertTitle ? 1u : 0u);
    if (*c.alertTitle) {
        EXPECT_EQ(alerts[0]->Title->text(), c.alertTitle);
    }
    const auto& toasts = fakes.toast().ShownToasts();
    ASSERT_EQ(toasts.size(), *c.toast ? 1u : 0u);
    if (*c.toast) {
        EXPECT_EQ(toasts[0].message, c.toast);
    }
}

// The rows pin down the order of the checks. Passwords "pw" and "px" differ and give the toast
// even when the first name is empty; "" against "px" is an empty field and gives the alert; the
// address is judged once the fields are filled and the passwords agree.
const RegisterCase kRegisterCases[] = {
    {"Empty", {"", "", "", "", "", ""}, "Alert", ""},
    {"NoMobile", {"Ann", "Lee", "ann@mail.example", "", "pw", "pw"}, "Alert", ""},
    // Only a password that is there and differs is reported as invalid.
    {"NoPasswordButAConfirmation",
     {"Ann", "Lee", "ann@mail.example", "555", "", "px"},
     "Alert",
     ""},
    {"PasswordsDiffer",
     {"Ann", "Lee", "ann@mail.example", "555", "pw", "px"},
     "",
     "Password invalid!"},
    // Two different passwords are reported first, even with a field empty.
    {"PasswordsDifferNoFirstName",
     {"", "Lee", "ann@mail.example", "555", "pw", "px"},
     "",
     "Password invalid!"},
    {"BadAddress",
     {"Ann", "Lee", "ann.mail.example", "555", "pw", "pw"},
     "",
     "Mail address not valid!"},
};

INSTANTIATE_TEST_SUITE_P(Register, RegisterFormTest, ::testing::ValuesIn(kRegisterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Registers while the splash still plays, where an ordinary login would wait for its end, and
// follows the message and the closing of the popup.
TEST_F(LoginTest, ARegistrationLeavesAtOnceWithoutPushTokenEvenDuringTheSplash) {
    Create();  // the splash is still playing
    // A token is set so that its absence means something: the expected message below has no
    // firebaseTokenId, unlike a login.
    gs->firebaseTokenId = "token-1";
    // Made directly under the login screen, without the mail button, because the splash is not
    // over yet.
    auto* popup = Instantiate<MailLoginUI>(&login());
    popup->onUIClick("reg");
    EXPECT_FALSE(popup->loginObj->active());
    EXPECT_TRUE(popup->registerObj->active());
    Type(popup->fName, "Ann");
    Type(popup->lName, "Lee");
    Type(popup->email, "ann@mail.example");
    Type(popup->moNumber, "5551234");
    Type(popup->password, "pw-2");
    Type(popup->cPassword, "pw-2");
    popup->onUIClick("register");

    // Read with no frame in between: the message must already be out when the press returns.
    const std::vector<Json> registrations = SentWith("REGISTER");
    ASSERT_EQ(registrations.size(), 1u);
    // Compared as text, so both the fields and their order are fixed. The mobile number follows
    // the password here, although the form has it before, and the confirmation is not sent.
    EXPECT_EQ(registrations[0].dump(),
              R"({"first_name":"Ann","last_name":"Lee","ue":"ann@mail.example","password":"pw-2",)"
              R"("mobile_no":"5551234","ult":"custom","det":"Android","DeviceId":"fake-device-id",)"
              R"("SerialNumber":"fake-device-id","av":"1.0.0","iv":"1.0.0"})");
    // A registration does show the busy indicator, while a login from the same popup shows none.
    EXPECT_TRUE(busy().shown());
    EXPECT_TRUE(busy().normalLoader->active()) << "the normal style";
    EXPECT_FALSE(fakes.settings().HasKey("cEmail")) << "kept before the account exists";
    EXPECT_TRUE(fakes.credentials().Secrets().empty());
    drive.Advance(0.35);
    EXPECT_TRUE(ChildrenOf<MailLoginUI>(&login()).empty());
}

TEST_F(LoginTest, TheBackKeyClosesTheMailPopup) {
    OpenLoginScreen();
    MailLoginUI* popup = OpenMailPopup();
    ASSERT_NE(popup, nullptr);
    drive.Frames(1);
    rt.input().PressBack();
    // The popup closes over a short time, as it does after a login, so the test waits before it
    // looks.
    drive.Advance(0.4);
    EXPECT_TRUE(ChildrenOf<MailLoginUI>(&login()).empty());
}

}  // namespace
