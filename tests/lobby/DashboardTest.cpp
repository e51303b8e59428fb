// The dashboard on fake services, a scripted socket and the virtual clock: its buttons follow
// the connection, the back key, the commands and their popups, the balance events.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <string>
#include <vector>

#include "AlertQueries.h"
#include "AlertUI.h"
#include "AppUI.h"
#include "BootPopup.h"
#include "BuildSettings.h"
#include "DashboardUI.h"
#include "FakeServices.h"
#include "FakeSocketIo.h"
#include "GS.h"
#include "IMGLoader.h"
#include "LobbyScreens.h"
#include "ParticleBurst.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "SelectModePopup.h"
#include "SocketHandler.h"

namespace {

// The app as main builds it, with the lobby's screens: GS, the session on a scripted socket
// (the internet check and discovery answer), and the shell. Requests that leave are in `sent`.
struct DashboardFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the runtime, declared first, outlives the frame
    // driver, which holds a reference to it, and everything declared below.
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
    std::unique_ptr<GS> gs;
    std::unique_ptr<SocketHandler> session;
    // Borrowed: the session owns the fake once SetUp has run, so this pointer is good only until
    // TearDown resets the session.
    FakeSocketIo* socket = nullptr;
    std::unique_ptr<AppUI> ui;
    DashboardUI* dashboard = nullptr;
    std::vector<std::string> opened;  // popups opened through the seam

    void SetUp() override {
        // The answers are registered before GS and the session exist, so the first request already
        // finds one. The three fields are the success flag, the body and the error text.
        fakes.http().Respond(settings.internetCheckUrl, {true, "pong", ""});
        fakes.http().Respond(
            settings.socket.chooseServer[0],
            {true,
             R"({"host":"10.0.0.7","port":"3000","proto":"http","config":{"AV":"1.0","IV":"1.0"}})",
             ""});
        gs = std::make_unique<GS>(fakes.services(), settings);
        auto io = std::make_unique<FakeSocketIo>();
        // The raw pointer has to be taken before the move below, which leaves `io` empty.
        socket = io.get();
        session = std::make_unique<SocketHandler>(*gs, std::move(io));
        ScreenMakers makers;
        // The makers must be filled before the shell is built from them; otherwise it would be
        // handed no lobby screens.
        AddLobbyScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        // The cast gives null when the shell's dashboard is not a DashboardUI. The fatal assertion
        // then ends SetUp, and gtest skips the test body but still runs TearDown.
        dashboard = qobject_cast<DashboardUI*>(ui->dashboard);
        ASSERT_NE(dashboard, nullptr);
    }
    void TearDown() override {
        // The shell and the session were both built on a reference to GS, so GS goes last.
        ui.reset();
        session.reset();
        gs.reset();
    }

    // The network and the session start; the socket is open once discovery is done.
    void Connect() {
        gs->Start();
        session->Start();
        // The virtual clock has to move for the internet check and discovery to finish, so a test
        // sees no open socket before this advance. The assertion below is fatal only to this
        // helper: after a failure the calling test still runs on.
        drive.Advance(1.2);
        ASSERT_TRUE(socket->IsConnected());
    }
    void Open(const char* screen) {
        GS::OpenScreenUI(screen);
        // One frame follows the request, so what the opening does in its first frame is done
        // before the test looks.
        drive.Frames(1);
    }
    void PressBack() {
        rt.input().PressBack();
        drive.Frames(1);
    }
    // Every popup the seam is asked for is recorded instead of opened.
    void RecordPopups(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            dashboard->SetPopupOpener(
                name, [this, name](DashboardUI&, const Json&) { opened.push_back(name); });
    }
    void Receive(const std::string& code, const Json& data) {
        // Builds the envelope a server event arrives in and gives it straight to GS, past the
        // socket, so a test can receive events without Connect(). For example "UC" with
        // {"diamonds":9} becomes {"data":{"en":"UC","status":"success","data":{"diamonds":9}}}.
        Json frame = {{"data", {{"en", code}, {"status", "success"}, {"data", data}}}};
        gs->OnReceiveData(frame);
    }
    // Looks only beneath the dashboard: an alert parented to another layer is not counted, which
    // the test with an alert above the screens relies on.
    std::vector<AlertUI*> Alerts() const { return AlertsUnder(dashboard); }
    Node* Button(const char* name) const { return dashboard->Find(name); }
};

// ---- the network state of the buttons ----

TEST_F(DashboardFixture, ServerButtonsStartDisabledAndFollowTheConnectionOncePerChange) {
    Node* online = Button("btnOnline");
    Node* practice = Button("btnOffline");
    ASSERT_NE(online, nullptr);
    EXPECT_FALSE(online->interactable()) << "disabled until the connection is up";
    EXPECT_TRUE(practice->interactable()) << "practice play needs no server";
    // The spy starts after the initial state was checked, so it counts changes only: 1 after
    // connecting, 2 after the drop, 3 after the reconnection. A handler that set the same state
    // again and emitted each time would push the count higher.
    QSignalSpy toggles(online, &Node::interactableChanged);

    Connect();
    Open("Dashboard");
    EXPECT_TRUE(online->interactable());
    EXPECT_EQ(toggles.count(), 1);
    for (Node* b : dashboard->AllDashboardBtns)
        EXPECT_TRUE(b->interactable()) << b->name().toStdString();

    // The connection drops; the session tries again for a while.
    socket->acceptConnections = false;
    // New connections are refused before the drop; in the other order a quick retry could succeed
    // and there would be no outage to observe.
    socket->Drop();
    drive.Advance(10);
    EXPECT_FALSE(online->interactable());
    EXPECT_EQ(toggles.count(), 2) << "disabled once, however long the outage";

    socket->acceptConnections = true;
    // Long enough for the session's next retry to come round and find the socket accepting again.
    drive.Advance(4);
    ASSERT_TRUE(socket->IsConnected());
    EXPECT_TRUE(online->interactable());
    EXPECT_EQ(toggles.count(), 3) << "enabled again once";
    drive.Advance(10);
    EXPECT_EQ(toggles.count(), 3);
    EXPECT_TRUE(practice->interactable());
}

TEST_F(DashboardFixture, ServerButtonsAreDisabledWhileTheDeviceHasNoNetwork) {
    Connect();
    Node* store = Button("btnStore");
    ASSERT_TRUE(store->interactable());
    // Created once the button is already enabled, so the expected two changes are the loss and the
    // return of the network, without the one made by Connect().
    QSignalSpy toggles(store, &Node::interactableChanged);

    // The device loses its network: the internet check fails (the socket stays open a while).
    fakes.reachability().SetHasNetwork(false);
    // Both signals change together: the device reports no network and the check request fails. The
    // advance then gives the periodic check time to run again and notice.
    fakes.http().Respond(settings.internetCheckUrl, {false, "", "network unreachable"});
    drive.Advance(4);
    EXPECT_FALSE(store->interactable());

    fakes.reachability().SetHasNetwork(true);
    fakes.http().Respond(settings.internetCheckUrl, {true, "pong", ""});
    drive.Advance(4);
    EXPECT_TRUE(store->interactable());
    EXPECT_EQ(toggles.count(), 2);
}

// ---- idle animations ----

TEST_F(DashboardFixture, OneButtonSwellsEveryIdlePeriodWhileTheButtonsAreEnabled) {
    Connect();
    // Read before the opening, so the periods below are measured from the moment the dashboard
    // opens. This local hides the fixture's list of the same name.
    const double opened = rt.clock().realTime();
    Open("Dashboard");  // the first period starts here
    const auto swelling = [this] {
        int n = 0;
        // Each comparison adds 0 or 1. The threshold sits slightly above 1 so that a rounding
        // remainder of a finished tween is not counted as a swell.
        for (Node* b : dashboard->btnAnimatores) n += b->scaleX() > 1.0001;
        return n;
    };
    const auto at = [&](double periods) {
        // Advances to an absolute point rather than by a step, so the frame run by Open() and any
        // rounding do not add up. From at(0.9), at(1.1) moves 0.2 of a period. The arguments must
        // rise, or the advance would be negative.
        drive.Advance(opened + periods * DashboardUI::kIdleSeconds - rt.clock().realTime());
    };
    // The two probes sit either side of the first period's end: nothing swells at 0.9, and exactly
    // one button does at 1.1.
    at(0.9);
    EXPECT_EQ(swelling(), 0);
    at(1.1);
    EXPECT_EQ(swelling(), 1);

    // Once the swell has settled the dashboard waits on the clock for the next one: nothing
    // of it asks for a frame in between.
    at(1.95);
    EXPECT_EQ(swelling(), 0);
    EXPECT_FALSE(rt.scheduler().WantsNextFrame());
    for (Node* b : dashboard->btnAnimatores) EXPECT_EQ(rt.tweens().Count(b), 0u);
    at(2.1);
    EXPECT_EQ(swelling(), 1);

    // Disconnected: the buttons rest at their size.
    socket->acceptConnections = false;
    socket->Drop();
    // A single frame is enough: a swell in progress at 2.1 periods is cut short and not left to
    // finish.
    drive.Frames(1);
    EXPECT_EQ(swelling(), 0);
    // Three full periods would show at least one more swell if the idle timer still ran while
    // disconnected. The check below samples only the end of that time.
    drive.Advance(3 * DashboardUI::kIdleSeconds);
    EXPECT_EQ(swelling(), 0);
}

// ---- the back key ----

TEST_F(DashboardFixture, BackKeyAsksToQuitOnlyWhenNothingIsOpen) {
    Open("Dashboard");
    PressBack();
    // Nothing was connected in this test: the quit dialog does not depend on the server.
    std::vector<AlertUI*> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Title->text(), "Alert");
    EXPECT_EQ(alerts[0]->Msg->text(), "Do yo want to quit this game?");
    EXPECT_EQ(ShownButtons(alerts[0]), (std::vector<int>{2, 3}));

    // With the dialog open, the back key does nothing more.
    PressBack();
    EXPECT_EQ(Alerts().size(), 1u);

    // "quit" quits the app.
    alerts[0]->OnAlertBtnClick("quit");
    EXPECT_EQ(fakes.lifecycle().QuitCount(), 1);
}

// The first two cases differ only in the popup's scale. At 1 it counts as open and the key asks
// nothing; at 0 it counts as closed, although the node is still there, and the quit dialog
// appears.
TEST_F(DashboardFixture, BackKeyDoesNothingWhileAPopupIsOpenOrOnOtherScreens) {
    struct Case {
        const char* what;
        const char* screen;
        double popupScale;  // < 0: no popup
        bool asks;
    } cases[] = {
        {"a popup open", "Dashboard", 1, false},
        {"a collapsed popup", "Dashboard", 0, true},
        {"the login screen", "Login", -1, false},
        {"the practice table", "OfflinePlay", -1, false},
    };
    for (const Case& c : cases) {
        Open(c.screen);
        Controller* popup = nullptr;
        // A negative scale leaves `popup` null, which is why the cleanup below tests it first.
        if (c.popupScale >= 0) {
            popup = Instantiate<Controller>(dashboard, QStringLiteral("ScreenUI"));
            popup->setScale(c.popupScale);
        }
        PressBack();
        EXPECT_EQ(Alerts().size(), c.asks ? 1u : 0u) << c.what;
        // Alerts and popup are removed and a frame is run before the next case; a leftover dialog
        // would spoil the next count, and a leftover popup would hold back the question.
        for (AlertUI* a : Alerts()) a->Destroy();
        if (popup) popup->Destroy();
        drive.Frames(1);
    }
}

TEST_F(DashboardFixture, BackKeyDoesNothingWhileAnAlertIsOpenAboveTheScreens) {
    Open("Dashboard");
    auto* alert = Instantiate<AlertUI>(gs->screensLayer);
    // Parented to the layer above the screens and not to the dashboard, so Alerts() does not see
    // it. An empty list after the key press therefore means that no quit dialog was added.
    alert->ShowButton(5);
    PressBack();
    EXPECT_TRUE(Alerts().empty());
}

// ---- the withdrawal gate ----

TEST_F(DashboardFixture, WithdrawalGateHasFourOutcomes) {
    // Recording the popup makes the one outcome without an alert visible: the gate let the command
    // through.
    RecordPopups({"withdraw"});
    struct Case {
        const char* what;
        GameSession session;
        bool kyc, fillKyc;
        const char* text;  // null: the withdrawal popup opens
        std::vector<int> buttons;
    } cases[] = {
        {"guest",
         GameSession::Guest,
         false,
         true,
         "You are still logged in as a Guest. Please login with other options to prceed further",
         {2, 8}},
        {"guest with an approved KYC",
         GameSession::Guest,
         true,
         false,
         "You are still logged in as a Guest. Please login with other options to prceed further",
         {2, 8}},
        {"approved", GameSession::gmail, true, true, nullptr, {}},
        {"still to fill",
         GameSession::fb,
         false,
         true,
         "Please Do your KYC. After KYC approval you can withdraw your diamonds amount.",
         {2, 7}},
        {"under review",
         GameSession::custom,
         false,
         false,
         "Your KYC is under review. Please wait till we notify you back",
         {0}},
    };
    Open("Dashboard");
    // The cases also fix the order of the tests inside the gate. A guest is turned away even with
    // an approved KYC, and an approved KYC passes even while the fill flag is set; the fill flag
    // matters only when neither of those applies.
    for (const Case& c : cases) {
        opened.clear();
        gs->session = int32_t(c.session);
        gs->isKYC = c.kyc;
        gs->isFillkyc = c.fillKyc;
        dashboard->OnUIClick("withdraw");
        const std::vector<AlertUI*> alerts = Alerts();
        if (!c.text) {
            EXPECT_TRUE(alerts.empty()) << c.what;
            EXPECT_EQ(opened, std::vector<std::string>{"withdraw"}) << c.what;
            continue;
        }
        // Fatal on purpose: the lines below index the first alert, which a wrong count could make
        // an access past the end.
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_TRUE(opened.empty()) << c.what;
        EXPECT_EQ(alerts[0]->Title->text(), "KYC Alert") << c.what;
        EXPECT_EQ(alerts[0]->Msg->text().toStdString(), c.text) << c.what;
        EXPECT_EQ(ShownButtons(alerts[0]), c.buttons) << c.what;
        alerts[0]->Destroy();
        drive.Frames(1);
    }
}

TEST_F(DashboardFixture, KycAndLoginButtonsOfTheAlertsReachTheDashboard) {
    RecordPopups({"kyc"});
    Open("Dashboard");
    gs->session = int32_t(GameSession::fb);
    // With this flag set the gate offers the KYC button, and its command must come back to the
    // dashboard as an opening of the "kyc" popup.
    gs->isFillkyc = true;
    dashboard->OnUIClick("withdraw");
    ASSERT_EQ(Alerts().size(), 1u);
    Alerts()[0]->OnAlertBtnClick("kyc");
    EXPECT_EQ(opened, std::vector<std::string>{"kyc"});

    gs->session = int32_t(GameSession::Guest);
    dashboard->OnUIClick("withdraw");
    // The first alert was not destroyed by the test, so the newest one is taken from the back of
    // the list.
    Alerts().back()->OnAlertBtnClick("login");  // the guest is led to the profile
    EXPECT_TRUE(PreLoader::Inst().shown()) << "the profile is asked for";
}

// ---- opening ----

TEST_F(DashboardFixture, WithdrawButtonFollowsTheServerConfiguration) {
    const struct {
        const char* config;
        bool shown;
    } cases[] = {
        {R"({"AV":"1","IV":"1"})", false},
        {R"({"AV":"1","IV":"1","WITHDRAWAL":false})", false},
        {R"({"AV":"1","IV":"1","WITHDRAWAL":true})", true},
    };
    for (const auto& c : cases) {
        // A minimal discovery reply around the case's configuration. A missing WITHDRAWAL key and
        // an explicit false must both hide the button.
        Json reply = {{"host", "h"}, {"port", "1"}, {"config", Json::parse(c.config)}};
        auto build = Config::FromDiscovery(reply, nullptr);
        ASSERT_TRUE(build) << c.config;
        gs->ApplyConfig(*build);
        // Leaving for the login screen first makes each case a fresh opening of the dashboard;
        // from the second case on it would otherwise already be the current screen.
        Open("Login");
        Open("Dashboard");
        EXPECT_EQ(dashboard->WithdrawBtn->active(), c.shown) << c.config;
    }
}

TEST_F(DashboardFixture, OpeningFillsTheScreenAndTheAvatarOnlyAfterALogin) {
    // The balances are chosen with enough digits to show the thousands separators, and the picture
    // "3" is a bare number, which maps to the bundled avatar 3.png and needs no download.
    gs->myProfile.Modify([](PlayerDetail& me) {
        me.username = "Ada";
        me.userchips = 1234567;
        me.userdiamonds = 2500;
        me.profileUrl = "3";
    });
    gs->isKYC = true;
    gs->isFromSplash = true;  // a login was just prepared
    // Moved away beforehand, so the position check below proves that opening puts the container
    // back and did not just find it there.
    dashboard->container->setPosition({0, -300});
    Open("Dashboard");
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_EQ(dashboard->usernameTxt->text(), "Ada");
    EXPECT_EQ(dashboard->userchipsTxt->text(), "1,234,567");
    EXPECT_EQ(dashboard->usermoneyTxt->text(), "2,500");
    EXPECT_TRUE(dashboard->KYCIMG->active());
    EXPECT_EQ(dashboard->container->position(), QPointF(0, 0));
    // The opening uses up the flag. That is why the later opening keeps picture 3 although the
    // profile already says 5, and why the test must set the flag again to see 5.
    EXPECT_FALSE(gs->isFromSplash);
    EXPECT_EQ(dashboard->profileImg->icon->sprite(), "qrc:/Avatars/3.png");

    // A later opening keeps the picture (no login in between).
    gs->myProfile.Modify([](PlayerDetail& me) { me.profileUrl = "5"; });
    Open("Login");
    Open("Dashboard");
    EXPECT_EQ(dashboard->profileImg->icon->sprite(), "qrc:/Avatars/3.png");
    // The next login fetches it again.
    gs->isFromSplash = true;
    Open("Login");
    Open("Dashboard");
    EXPECT_EQ(dashboard->profileImg->icon->sprite(), "qrc:/Avatars/5.png");
}

// Recording "redeem" serves two checks: the first opening asks for it and clears the new-account
// flag, and the second, with the flag cleared, leaves the list at one entry.
TEST_F(DashboardFixture, OpeningPlaysTheMusicWhenItIsOnAndOpensTheRedeemPopupOnceForANewAccount) {
    RecordPopups({"redeem"});
    gs->isMusic = true;
    gs->isNew = true;
    Open("Dashboard");
    EXPECT_TRUE(fakes.audio().IsMusicPlaying());
    EXPECT_EQ(opened, std::vector<std::string>{"redeem"});
    EXPECT_FALSE(gs->isNew);

    gs->isMusic = false;
    Open("Login");
    Open("Dashboard");
    EXPECT_FALSE(fakes.audio().IsMusicPlaying());
    EXPECT_EQ(opened.size(), 1u) << "the redeem popup opens once";
}

// No opener is recorded for "redeem" here. A command the player gives for an unwired popup shows a
// toast, but this automatic opening must stay silent and still clear the flag.
TEST_F(DashboardFixture, ANewAccountWithoutTheRedeemPopupSeesNoComingSoon) {
    gs->isNew = true;
    Open("Dashboard");
    EXPECT_TRUE(fakes.toast().ShownToasts().empty());
    EXPECT_FALSE(gs->isNew);
}

// ---- commands ----

TEST_F(DashboardFixture, PopupsOfLaterWorkSayComingSoonUntilTheyAreWiredIn) {
    Open("Dashboard");
    const char* commands[] = {"store", "buddies", "roullete"};
    for (const char* command : commands) dashboard->OnUIClick(command);
    ASSERT_EQ(fakes.toast().ShownToasts().size(), std::size(commands));
    for (const auto& toast : fakes.toast().ShownToasts()) {
        EXPECT_EQ(toast.message, "Coming soon");
        EXPECT_EQ(toast.durationCode, 2);
    }
    // The parentheses matter: this is a vector of three zeros, one click sound (index 0) per
    // command, whereas the braces further down make a vector holding the single value 0.
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>(std::size(commands), 0))
        << "each command plays the click";

    RecordPopups({"store"});
    // The toasts are never cleared in this test, so an unchanged total of three is the proof that
    // the wired popup showed none.
    dashboard->OnUIClick("store");
    EXPECT_EQ(opened, std::vector<std::string>{"store"});
    EXPECT_EQ(fakes.toast().ShownToasts().size(), std::size(commands)) << "no toast once wired";

    fakes.audio().ClearPlayed();
    // An unknown command still plays the click but opens nothing and shows no toast, unlike a
    // known command without its popup.
    dashboard->OnUIClick("no-such-command");
    EXPECT_EQ(fakes.toast().ShownToasts().size(), std::size(commands));
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0});
}

TEST_F(DashboardFixture, GameModesSetTheModeAndTheCurrencyAndOpenTheNextPopup) {
    RecordPopups({"boot", "selectmode"});
    Open("Dashboard");
    const struct {
        const char* command;
        TableMode before;
        PlayMode mode;
        TableMode type;
        const char* next;
    } cases[] = {
        {"offline", TableMode::Diamonds, PlayMode::Offline, TableMode::Chips, "boot"},
        {"online", TableMode::Diamonds, PlayMode::Online, TableMode::Diamonds, "selectmode"},
        {"online", TableMode::Chips, PlayMode::Online, TableMode::Chips, "selectmode"},
        {"private", TableMode::Chips, PlayMode::Private, TableMode::Diamonds, "boot"},
        {"tournament", TableMode::Chips, PlayMode::Tournament, TableMode::Chips, "selectmode"},
        {"comeplay", TableMode::Chips, PlayMode::ComePlay, TableMode::Diamonds, "boot"},
    };
    for (const auto& c : cases) {
        opened.clear();
        // The currency is set before each command because some commands force it and "online"
        // leaves it alone: "offline" turns diamonds into chips, "private" turns chips into
        // diamonds, and "online" appears twice to show both values kept.
        gs->playType = c.before;
        dashboard->OnUIClick(c.command);
        EXPECT_EQ(gs->playMode, c.mode) << c.command;
        EXPECT_EQ(gs->playType, c.type) << c.command;
        EXPECT_EQ(opened, std::vector<std::string>{c.next}) << c.command;
    }
}

TEST_F(DashboardFixture, ProfileRaisesTheBusyIndicatorAndAsksForTheOwnProfile) {
    Connect();
    gs->myProfile.Modify([](PlayerDetail& me) { me._id = "p-42"; });
    // Drops whatever connecting sent, so that the profile request is the only entry counted below.
    socket->emitted.clear();
    dashboard->OnUIClick("profile");
    EXPECT_TRUE(PreLoader::Inst().shown());
    EXPECT_TRUE(PreLoader::Inst().normalLoader->active());
    ASSERT_EQ(socket->emitted.size(), 1u);
    // Comparing the dumped text fixes the order of the keys as well as their values: "en" goes
    // before "data".
    EXPECT_EQ(socket->emitted[0].payload.dump(), R"({"en":"MP","data":{"uid":"p-42"}})");
    drive.Advance(10.1);
    EXPECT_FALSE(PreLoader::Inst().shown()) << "no answer: the indicator hides after 10 s";
}

TEST_F(DashboardFixture, ShareOffersTheReferralMessageAndRateOpensTheStorePage) {
    gs->refercode = "QX7";
    fakes.device().productName = "Quillora";
    fakes.device().appVersion = "2.3";
    dashboard->OnUIClick("share");
    ASSERT_EQ(fakes.shareSheet().SharedMessages().size(), 1u);
    const auto& shared = fakes.shareSheet().SharedMessages()[0];
    EXPECT_EQ(shared.file, gs->GameIconPath);
    // The subject is the product name and the version joined without a space.
    EXPECT_EQ(shared.subject, "Quillora2.3");
    EXPECT_EQ(shared.text,
              "Play Quillora with Me! Download the mobile app and enter my referral code QX7 to "
              "enjoy special rewards. " +
                  settings.androidAppLink);

    dashboard->OnUIClick("rate");
    EXPECT_EQ(fakes.addressOpener().Opened(), std::vector<std::string>{settings.androidAppLink});
}

// ---- balance events ----

TEST_F(DashboardFixture, BalanceUpdateReadsEachKeyPresent) {
    const struct {
        const char* data;
        int64_t chips, diamonds;
    } cases[] = {
        {R"({"chips":5000,"diamonds":70})", 5000, 70},
        {R"({"diamonds":9})", 100, 9},                            // chips unchanged
        {R"({"chips":"abc"})", 0, 20},                            // does not parse: 0
        {R"({"chips":"\"250\""})", 250, 20},                      // surrounding quotes removed
        {R"({"chips":9007199254740993})", 9007199254740993, 20},  // 64-bit, exact
        {R"({})", 100, 20},
    };
    Open("Dashboard");
    for (const auto& c : cases) {
        // Reset for every row, so a key missing from the event shows as 100 chips or 20 diamonds.
        // The 64-bit row is 2^53 + 1, which a double cannot hold: a detour through floating point
        // would give a number ending in 992.
        gs->myProfile.Modify([](PlayerDetail& me) {
            me.userchips = 100;
            me.userdiamonds = 20;
        });
        Receive("UC", Json::parse(c.data));
        EXPECT_EQ(gs->myProfile->userchips, c.chips) << c.data;
        EXPECT_EQ(gs->myProfile->userdiamonds, c.diamonds) << c.data;
        // The expected label goes through the same formatter, so this checks that the label
        // follows the balance, not how numbers are formatted.
        EXPECT_EQ(dashboard->userchipsTxt->text(), GS::FormatNumber(c.chips)) << c.data;
        EXPECT_EQ(dashboard->usermoneyTxt->text(), GS::FormatNumber(c.diamonds)) << c.data;
    }
}

TEST_F(DashboardFixture, ShareBonusSetsTheChipsAndBurstsAHundredParticles) {
    Open("Dashboard");
    // Starting from 10 tells a total from an increment: the event must leave 12,500 and not
    // 12,510.
    gs->myProfile.Modify([](PlayerDetail& me) { me.userchips = 10; });
    Receive("CFSB", Json::parse(R"({"totalChips":"12500"})"));
    EXPECT_EQ(gs->myProfile->userchips, 12500);
    EXPECT_EQ(dashboard->userchipsTxt->text(), "12,500");
    ASSERT_TRUE(dashboard->chipsBurst->running());
    EXPECT_EQ(dashboard->chipsBurst->flying(), DashboardUI::kBurstParticles);
    EXPECT_FALSE(dashboard->diamondsBurst->running());

    // The particles fly apart, fade and land.
    drive.Advance(0.5);
    int apart = 0;
    // manhattanLength() is |x| + |y|, so a particle at (20, -15) counts with 35. The total must
    // equal the full number of particles, so not one may lag near the origin.
    for (Node* p : dashboard->chipsBurst->particles) apart += p->position().manhattanLength() > 30;
    EXPECT_EQ(apart, DashboardUI::kBurstParticles);
    drive.Advance(1.5);
    EXPECT_FALSE(dashboard->chipsBurst->running());
    for (Node* p : dashboard->chipsBurst->particles) EXPECT_FALSE(p->active());

    // Without its balance the event is malformed: nothing changes.
    Receive("CFSB", Json::parse(R"({"chips":"1"})"));
    EXPECT_EQ(gs->myProfile->userchips, 12500);
    EXPECT_FALSE(dashboard->chipsBurst->running());
    Receive("CFSB", Json::parse(R"({"totalChips":"lots"})"));
    // A balance that is present but does not parse is not treated as malformed: it reads as 0 and
    // replaces the 12,500, whereas the missing key above left it alone.
    EXPECT_EQ(gs->myProfile->userchips, 0);
}

TEST_F(DashboardFixture, AProfileEventOpensTheProfilePopupWithItsData) {
    Json seen;
    // `seen` is captured by reference and the dashboard keeps the opener, so no profile event may
    // arrive after this test's body has ended.
    dashboard->SetPopupOpener("profile", [&](DashboardUI&, const Json& data) { seen = data; });
    Receive("MP", Json::parse(R"({"_id":"p-7","un":"Bo"})"));
    EXPECT_EQ(seen.dump(), R"({"_id":"p-7","un":"Bo"})");
}

TEST_F(DashboardFixture, GameModesOpenTheModeAndStakePopupsOnTheDashboard) {
    Open("Dashboard");
    // Opening the dashboard is enough for the mode popup to exist. It stays in the tree collapsed,
    // so the back key has to go by its state and not by its presence.
    SelectModePopup* modes = SelectModePopup::Inst();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->parentNode(), dashboard) << "a child of the dashboard for the whole run";
    EXPECT_TRUE(modes->IsCollapsed());
    EXPECT_TRUE(dashboard->NothingOpen()) << "collapsed, it counts as closed";

    dashboard->OnUIClick("online");
    drive.Advance(0.5);
    EXPECT_TRUE(modes->IsOpen());
    PressBack();  // closes the mode popup, and asks nothing
    EXPECT_TRUE(Alerts().empty());
    drive.Advance(0.5);
    EXPECT_TRUE(modes->IsCollapsed());

    dashboard->OnUIClick("private");
    ASSERT_NE(BootPopup::Inst(), nullptr);
    EXPECT_EQ(BootPopup::Inst()->parentNode(), dashboard);
    // Checked without running a frame: the stake popup counts as open as soon as the command
    // returns, so an immediate back key goes to it.
    EXPECT_FALSE(dashboard->NothingOpen());
    PressBack();
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(DashboardFixture, AWebPictureIsDownloadedOnTheFirstOpeningAfterALoginOnly) {
    const std::string address = "https://pics.quillora.example/ada.png";
    const auto downloads = [&] {
        int n = 0;
        // The fake keeps every request made through it, so only those equal to the picture's
        // address are counted.
        for (const std::string& url : fakes.http().Requests()) n += url == address;
        return n;
    };
    gs->myProfile.Modify([&](PlayerDetail& me) { me.profileUrl = address; });
    gs->isFromSplash = true;
    Open("Dashboard");
    EXPECT_EQ(downloads(), 1);
    Open("Login");
    Open("Dashboard");
    // The count runs over the whole test, so staying at 1 means the second opening made no new
    // request.
    EXPECT_EQ(downloads(), 1) << "no login in between";
}

}  // namespace
