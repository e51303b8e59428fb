// The login reply: profile, flags, the stored login kind, the daily bonus, rejoin or dashboard.
#include <ostream>
#include <string>

#include "DashboardUI.h"
#include "ScreensFixture.h"

namespace {

// Shared start for the login reply tests. SetUp leaves the splash finished and the record of sent
// messages empty, Reply builds a complete guest reply that a test changes key by key, and
// BonusAlerts finds the bonus popups. A test hands its reply to ReceiveLogin and then reads gs,
// the fake settings and sent.
class GameLoginTest : public ScreensFixture {
protected:
    void SetUp() override {
        Create();
        FinishSplash();
        // Drops whatever the start-up sent, so that a test can expect sent to be empty or to hold
        // just what its own reply caused.
        sent.clear();
    }

    // The keys of extra replace those of the base reply or join them. The merge is shallow:
    // {"bonus":{"bonusAmount":0}} sets the whole bonus value. The base mixes plain numbers with
    // numbers written as strings (diamonds 250, bonus_diamonds "5"), so one reply covers both
    // forms. Text that is not valid JSON makes parse throw.
    static Json Reply(const char* extra = "{}") {
        Json reply = Json::parse(R"({"_id":"p-1","un":"Ann","chips":"9007199254740993",
                                     "diamonds":250,"bonus_diamonds":"5","pp":"7",
                                     "best_wining_hand":3,"total_hands_played":"40",
                                     "biggest_won":900,"kyc":false,"fillkyc":true,"new":true,
                                     "refercode":"ANN123","ult":"guest"})");
        reply.update(Json::parse(extra));
        return reply;
    }

    // Goes through three layers instead of the dashboard alone, so an alert hung in the wrong
    // place is counted too. Alerts are told apart by their title, which keeps other popups out of
    // the result. The pointers stay good just as long as the alerts live in the tree.
    std::vector<AlertUI*> BonusAlerts() {
        std::vector<AlertUI*> out;
        for (Node* layer :
             {static_cast<Node*>(ui->dashboard), ui->screens, static_cast<Node*>(ui->play)})
            for (AlertUI* a : ChildrenOf<AlertUI>(layer))
                if (a->Title->text() == "DailyBonus") out.push_back(a);
        return out;
    }
};

TEST_F(GameLoginTest, TheReplyFillsTheProfileAndFlagsAndOpensTheDashboard) {
    // The three flags start as true, so finding them false below proves that the reply cleared
    // them and not that they were false all along.
    gs->isSocketDisconnect = true;
    gs->onceTry = true;
    gs->isReloginCalled = true;
    ReceiveLogin(Reply());

    const PlayerDetail& me = gs->myProfile;
    EXPECT_EQ(me._id, "p-1");
    EXPECT_EQ(me.username, "Ann");
    // The amount is 2^53 + 1. A detour through a double would round it to 9007199254740992, one
    // chip short.
    EXPECT_EQ(me.userchips, 9007199254740993LL) << "64-bit amounts exact";
    EXPECT_EQ(me.userdiamonds, 250);
    EXPECT_EQ(me.bonus_diamonds, 5);
    EXPECT_EQ(me.profileUrl, "7");
    EXPECT_EQ(me.best_wining_hand, 3);
    EXPECT_EQ(me.total_hands_played, 40);
    EXPECT_EQ(me.biggest_won, 900);
    EXPECT_FALSE(gs->isKYC);
    EXPECT_TRUE(gs->isFillkyc);
    // A new account: the dashboard takes the flag (its redeem popup is still to come).
    EXPECT_FALSE(gs->isNew);
    EXPECT_EQ(gs->refercode.get(), "ANN123");
    EXPECT_FALSE(gs->isSocketDisconnect);
    EXPECT_FALSE(gs->onceTry);
    EXPECT_FALSE(gs->isReloginCalled);
    EXPECT_EQ(fakes.settings().GetInt("session", 0), 1);
    EXPECT_EQ(gs->session, 1);
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_TRUE(BonusAlerts().empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(GameLoginTest, MissingAndUnreadableValuesTakeTheirDefaults) {
    // The texts "abc" and "1e5" are both unreadable as amounts and give 0; the second is not taken
    // as 100000. The keys un, pp and ult are left out, which brings in the other defaults.
    ReceiveLogin(Json::parse(R"({"_id":"p-2","chips":"abc","diamonds":"1e5"})"));
    const PlayerDetail& me = gs->myProfile;
    EXPECT_EQ(me.username, "guest");
    EXPECT_EQ(me.profileUrl, "1") << "no picture: avatar 1";
    EXPECT_EQ(me.userchips, 0);
    EXPECT_EQ(me.userdiamonds, 0);
    EXPECT_EQ(gs->session, 1) << "no login type: guest";
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
}

TEST_F(GameLoginTest, TheDailyBonusIsAnnouncedOnlyWhenAboveZero) {
    const struct {
        const char* bonus;
        const char* message;  // empty: no alert
    } cases[] = {
        {R"({"bonus":{"bonusAmount":0}})", ""},
        {R"({"bonus":{"bonusAmount":"-5"}})", ""},
        {R"({"bonus":5})", ""},  // not an object
        {R"({"bonus":{"bonusAmount":2500}})", "You got 2,500 daily bonus chips!"},
        {R"({"bonus":{"bonusAmount":"1234567"}})", "You got 1,234,567 daily bonus chips!"},
    };
    for (const auto& c : cases) {
        // Clears the alert of the case before. With the 2,500 alert still up, the last case could
        // not tell an alert of its own from a leftover.
        for (AlertUI* a : BonusAlerts()) a->Destroy();
        ReceiveLogin(Reply(c.bonus));
        const std::vector<AlertUI*> alerts = BonusAlerts();
        // An empty message begins with the terminating zero, so this test means that no alert is
        // expected.
        if (!*c.message) {
            EXPECT_TRUE(alerts.empty()) << c.bonus;
            continue;
        }
        // A fatal check, because alerts[0] below must not be read from an empty list.
        ASSERT_EQ(alerts.size(), 1u) << c.bonus;
        EXPECT_EQ(alerts[0]->Msg->text(), c.message);
        EXPECT_EQ(alerts[0]->parentNode(), ui->dashboard) << "on the dashboard";
        EXPECT_TRUE(alerts[0]->buttons[0]->active());
    }
}

// A burst of replies (a broken server, a storm of re-logins): one bonus alert, telling the
// newest amount, the dashboard opened once (a new account's redeem popup with it), and the
// settings written once, by the reply that changed them.
TEST_F(GameLoginTest, ABurstOfRepliesKeepsOneBonusAlertAndOpensTheDashboardOnce) {
    // Taken after SetUp, so saves made during the start-up do not count towards the single one
    // expected below.
    const int saves = fakes.settings().SaveCount();
    int redeems = 0;
    // Puts a counter in place of the redeem popup. The base reply says "new":true, so all 300
    // replies carry the flag, and still the count must end at 1.
    DashboardUI::Inst().SetPopupOpener("redeem", [&](DashboardUI&, const Json&) { ++redeems; });
    for (int i = 1; i <= 300; ++i)
        ReceiveLogin(Reply(("{\"bonus\":{\"bonusAmount\":" + std::to_string(i) + "}}").c_str()));
    drive.Advance(1);
    std::vector<AlertUI*> alerts = BonusAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Msg->text(), "You got 300 daily bonus chips!");
    EXPECT_EQ(redeems, 1);
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_EQ(fakes.settings().SaveCount(), saves + 1);
    EXPECT_EQ(gs->session, 1);

    // Once the player has closed it, the next bonus has an alert of its own.
    alerts[0]->onCloseScreen();
    // The closed alert gets time to leave the tree. It has to be gone before the next reply, which
    // otherwise would not show that a new alert is made.
    drive.Advance(2);
    ASSERT_TRUE(BonusAlerts().empty());
    ReceiveLogin(Reply(R"({"bonus":{"bonusAmount":2500}})"));
    alerts = BonusAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Msg->text(), "You got 2,500 daily bonus chips!");
}

TEST_F(GameLoginTest, TheLoginTypeDecidesTheStoredKindAndIdentity) {
    // The kinds are stored as numbers: fb 2, gmail 3, custom 4, and 1 for guest as well as for a
    // type the client does not know. The player's name goes under "_un" for fb but under "gun" for
    // gmail.
    const struct {
        const char* ult;
        int session;
        std::vector<std::pair<const char*, const char*>> stored;  // key, value
        std::vector<const char*> untouched;
    } cases[] = {
        // A reply without "ue" says nothing of the e-mail: none is stored.
        {"fb", 2, {{"_un", "Ann"}, {"_fid", "fb-9"}}, {"gun", "gemail", "_email"}},
        {"gmail", 3, {{"gun", "Ann"}}, {"_un", "_fid", "gemail"}},
        // The e-mail form kept its credentials already.
        {"custom", 4, {}, {"_un", "_email", "_fid", "gun", "gemail", "cEmail", "pass"}},
        {"guest", 1, {}, {"_un", "gun"}},
        {"other", 1, {}, {"_un", "gun"}},
    };
    for (const auto& c : cases) {
        // A fresh store for each case; otherwise "_un" from the fb case would still be there when
        // the gmail case expects it untouched. gs is not reset, so its session has to move from
        // one kind to the next.
        fakes.settings() = FakeSettingsStore();
        ReceiveLogin(Reply((R"({"fid":"fb-9","ult":")" + std::string(c.ult) + R"("})").c_str()));
        EXPECT_EQ(fakes.settings().GetInt("session", 0), c.session) << c.ult;
        EXPECT_EQ(gs->session, c.session) << c.ult;
        for (const auto& [key, value] : c.stored)
            EXPECT_EQ(fakes.settings().GetText(key, "<none>"), value) << c.ult << " " << key;
        for (const char* key : c.untouched)
            EXPECT_FALSE(fakes.settings().HasKey(key)) << c.ult << " " << key;
        EXPECT_GT(fakes.settings().SaveCount(), 0);
    }
}

// One meeting of a reply with a player who is on some screen. A null rejoinID leaves the key out
// and "" sends it empty; the rows expect both to count as no rejoin.
struct LandingCase {
    const char* name;
    const char* screen;    // where the reply finds the player
    const char* rejoinID;  // nullptr: no key
    bool rejoinSent;
    UIState landsOn;
    bool tableCleared;  // the online table was cleared
};

// GoogleTest finds this overload through the namespace of the type and prints the row's name
// instead of its raw bytes.
void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

class GameLoginLandingTest : public GameLoginTest,
                             public ::testing::WithParamInterface<LandingCase> {};

TEST_P(GameLoginLandingTest, TheReplyRejoinsOrReturnsToTheDashboard) {
    const LandingCase& c = GetParam();
    int cleared = 0;
    gs->seams.playClearResetTable = [&] { ++cleared; };
    // The screen must be open before the reply comes, since the same reply lands differently at
    // the table, at practice and on the login screen.
    GS::OpenScreenUI(c.screen);
    Json reply = Reply();
    if (c.rejoinID) reply["rejoinID"] = c.rejoinID;
    ReceiveLogin(reply);

    const std::vector<Json> rejoins = SentWith("RJT");
    if (c.rejoinSent) {
        ASSERT_EQ(rejoins.size(), 1u);
        // The rejoin request names the player alone; the table id "t-5" from the reply is not sent
        // back.
        EXPECT_EQ(rejoins[0].dump(), R"({"_id":"p-1"})");
        EXPECT_TRUE(busy().shown());
        EXPECT_TRUE(busy().splashLoader->active());
    } else {
        EXPECT_TRUE(rejoins.empty());
    }
    EXPECT_EQ(gs->currentState, c.landsOn);
    EXPECT_EQ(cleared, c.tableCleared ? 1 : 0);
}

// Without a rejoin, a player at the online table goes to the dashboard and the table is cleared
// once, while one at practice stays there and nothing is cleared. With a rejoin, a player at
// either table stays in place.
const LandingCase kLandingCases[] = {
    {"FromLogin", "Login", nullptr, false, UIState::Dashboard, false},
    {"EmptyRejoinIsNoRejoin", "Login", "", false, UIState::Dashboard, false},
    {"RejoinFromLogin", "Login", "t-5", true, UIState::Dashboard, false},
    {"RejoinAtTheTable", "Play", "t-5", true, UIState::Play, false},
    {"RejoinAtPractice", "OfflinePlay", "t-5", true, UIState::OfflinePlay, false},
    {"AtTheTableWithoutRejoin", "Play", nullptr, false, UIState::Dashboard, true},
    {"AtPracticeWithoutRejoin", "OfflinePlay", "", false, UIState::OfflinePlay, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, GameLoginLandingTest, ::testing::ValuesIn(kLandingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameLoginTest, AReplyWithoutIdClearsTheFlagsShowsTheBonusAndStops) {
    GS::OpenScreenUI("Login");
    gs->isSocketDisconnect = true;
    gs->onceTry = true;
    // The bonus must still be shown, but the kind and the rejoin id are bait: a handler that went
    // on without an id would store session 2 and send RJT.
    Json reply = Reply(R"({"bonus":{"bonusAmount":2500},"rejoinID":"t-5","ult":"fb"})");
    reply.erase("_id");
    ReceiveLogin(reply);

    EXPECT_FALSE(gs->isSocketDisconnect);
    EXPECT_FALSE(gs->onceTry);
    EXPECT_EQ(BonusAlerts().size(), 1u);
    EXPECT_EQ(gs->myProfile->_id, "");
    EXPECT_EQ(gs->myProfile->username, "") << "the profile was filled";
    EXPECT_FALSE(fakes.settings().HasKey("session"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(gs->currentState, UIState::Login);
}

TEST_F(GameLoginTest, AFailedLoginAwayFromTheDashboardForgetsTheStoredKind) {
    fakes.settings().SetInt("session", 4);
    GS::OpenScreenUI("Login");
    Receive(Json::parse(
        R"({"data":{"status":"error","en":"GAME_LOGIN","message":"Wrong password."}})"));
    // The default of -1 tells a written 0 from a removed key: the failure must overwrite the
    // stored 4, not erase it.
    EXPECT_EQ(fakes.settings().GetInt("session", -1), 0);
    EXPECT_EQ(gs->currentState, UIState::Login);
    const auto alerts = ChildrenOf<AlertUI>(ui->screens);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Title->text(), "Alert");
    EXPECT_EQ(alerts[0]->Msg->text(), "Wrong password.");
    EXPECT_EQ(gs->myProfile->_id, "") << "a failure ran the handler";
}

}  // namespace
