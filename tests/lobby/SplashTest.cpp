// The splash on the virtual clock: the icons' flights and sounds, the end of the animation,
// the login gate, the automatic login and the practice button.
#include <ostream>

#include "ScreensFixture.h"

namespace {

class SplashTest : public ScreensFixture {};

TEST_F(SplashTest, FiveIconsFlyAtTheirDelaysAndTheGateFollowsTheEnd) {
    Create();
    ASSERT_EQ(splash().IconsList.size(), 5u);
    ASSERT_EQ(splash().refList.size(), 5u);
    EXPECT_EQ(gs->currentState, UIState::Splash);
    EXPECT_TRUE(splash().defaultSpalsh->active());

    // Each icon's sound plays when its flight starts, not a frame before.
    const double delays[] = {0.5, 0.68, 0.86, 1.04, 1.92};
    const std::vector<int> sounds{3, 4, 5, 7, 2};  // the icons' sounds in the build settings
    double now = 0;
    for (size_t i = 0; i < 5; ++i) {
        drive.Advance(delays[i] - 0.01 - now);
        EXPECT_EQ(SoundsBesidesClicks().size(), i) << "icon " << i << " started early";
        drive.Advance(0.02);
        now = delays[i] + 0.01;
        ASSERT_EQ(SoundsBesidesClicks().size(), i + 1) << "icon " << i << " did not start";
        EXPECT_EQ(SoundsBesidesClicks().back(), sounds[i]);
    }
    // A flight of 0.6 s ends on its reference element.
    drive.Advance(0.61);
    now += 0.61;
    for (size_t i = 0; i < 5; ++i) {
        const QPointF at = splash().IconsList[i]->worldPosition();
        const QPointF ref = splash().refList[i]->worldPosition();
        EXPECT_NEAR(at.x(), ref.x(), 1e-6) << "icon " << i;
        EXPECT_NEAR(at.y(), ref.y(), 1e-6) << "icon " << i;
    }

    drive.Advance(3.14 - now);
    EXPECT_TRUE(splash().defaultSpalsh->active()) << "hidden before 3.15 s";
    drive.Advance(0.02);
    EXPECT_FALSE(splash().defaultSpalsh->active()) << "still shown after 3.15 s";

    drive.Advance(1.97);  // 5.14 s
    EXPECT_FALSE(splash().isSplashLoaded);
    EXPECT_EQ(gs->currentState, UIState::Splash);
    drive.Advance(0.02);
    EXPECT_TRUE(splash().isSplashLoaded);
    EXPECT_EQ(gs->currentState, UIState::Login);  // nothing stored: the login screen
}

TEST(SplashTimingTest, DelaysFollowTheIconCount) {
    const std::vector<double> five = SplashUI::FlightDelays(5);
    const double expected[] = {0.5, 0.68, 0.86, 1.04, 1.92};
    ASSERT_EQ(five.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(five[i], expected[i], 1e-9) << i;
    // 1.8 + 0.27 x N seconds after the start.
    for (size_t n : {1u, 3u, 5u, 8u}) EXPECT_NEAR(SplashUI::EndTime(n), 1.8 + 0.27 * n, 1e-9) << n;
}

TEST(SplashLayoutTest, MalformedIconsOfTheSettingsAreSkipped) {
    const Json raw = Json::parse(R"({"splash": {"icons": [
        {"picture": "qrc:/a.png", "sound": 3, "from": [0, -200], "to": [10, 20]},
        {"picture": "qrc:/b.png", "sound": 4, "from": [0], "to": [10, 20]},
        {"picture": 5, "sound": 4, "from": [0, 0], "to": [10, 20]},
        {"picture": "qrc:/c.png", "sound": "loud", "from": [0, 0], "to": [10, 20]}
    ]}})");
    const std::vector<SplashUI::Icon> icons = SplashUI::IconsFromSettings(raw);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].picture, "qrc:/a.png");
    EXPECT_EQ(icons[0].to, QPointF(10, 20));
    EXPECT_TRUE(SplashUI::IconsFromSettings(Json::object()).empty());
}

// ---- the login gate ----

struct GateCase {
    const char* name;
    bool deviceNetwork;
    bool probeSucceeded;
    int storedSession;
    UIState screen;  // where the gate leaves the player
    bool practice;   // the practice button is offered
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashGateTest : public ScreensFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SplashGateTest, TheGateGoesWhereTheConnectionAndTheStoredKindSay) {
    const GateCase& c = GetParam();
    fakes.reachability().SetHasNetwork(c.deviceNetwork);
    fakes.settings().SetInt("session", c.storedSession);
    Create();
    gs->isReachable = c.probeSucceeded;
    busy().EnablePreloader(100, "", false);
    FinishSplash();

    EXPECT_EQ(gs->currentState, c.screen);
    EXPECT_EQ(splash().practiceBtn->active(), c.practice);
    if (c.practice) {
        EXPECT_FALSE(busy().shown());
        // Above the dashboard it ended on.
        EXPECT_EQ(splash().practiceBtn->parentNode(), ui->screens);
        EXPECT_EQ(ui->screens->dynamicChildren().back(), splash().practiceBtn);
    }
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty()) << "nothing is connected";
}

const GateCase kGateCases[] = {
    {"NothingStored", true, true, 0, UIState::Login, false},
    {"NothingStoredProbeFailed", true, false, 0, UIState::Login, false},
    {"NothingStoredNoDeviceNetwork", false, true, 0, UIState::Login, false},
    // The automatic login brings the dashboard: the splash waits for it.
    {"GuestStored", true, true, 1, UIState::Splash, false},
    {"EmailStoredProbeFailed", true, false, 4, UIState::Splash, false},
    {"Offline", false, false, 0, UIState::Dashboard, true},
    {"OfflineGuestStored", false, false, 1, UIState::Dashboard, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplashGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, ThePracticeButtonOpensThePracticeTableAndGoesWithTheDashboard) {
    fakes.reachability().SetHasNetwork(false);
    Create();
    FinishSplash();
    ASSERT_TRUE(splash().practiceBtn->active());

    fakes.audio().ClearPlayed();
    splash().practiceBtn->OnUIClick("practice");
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>{0});
    EXPECT_EQ(gs->currentState, UIState::OfflinePlay);
    EXPECT_FALSE(splash().practiceBtn->active());
}

// ---- the automatic login ----

TEST_F(SplashTest, AStoredLoginIsSentOnceAfterTheSplashWithTheTokenOfThatMoment) {
    fakes.settings().SetInt("session", 1);
    Create();
    drive.Advance(0.2);
    gs->connection.isSocketOpen = true;  // the session connects early
    EXPECT_TRUE(splash().isLogin);
    drive.Advance(1);
    gs->firebaseTokenId = "token-1";  // the push token arrives while the login waits
    drive.Advance(3.9);               // 5.1 s: the splash is not over yet
    EXPECT_TRUE(SentWith("GAME_LOGIN").empty()) << "sent before the splash ended";
    EXPECT_TRUE(gs->isFromSplash);

    drive.Advance(0.2);
    const std::vector<Json> logins = SentWith("GAME_LOGIN");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["ult"], "guest");
    EXPECT_EQ(logins[0]["firebaseTokenId"], "token-1");
    EXPECT_FALSE(busy().shown()) << "the automatic login shows no busy indicator";

    // A later reconnection is the session's business, not the splash's.
    gs->connection.isSocketOpen = false;
    gs->connection.isSocketOpen = true;
    drive.Advance(1);
    EXPECT_EQ(SentWith("GAME_LOGIN").size(), 1u);
}

TEST_F(SplashTest, TheConnectionAfterTheSplashStillLogsInOnce) {
    // The server was down at start: the dashboard without connection, then it comes back.
    fakes.reachability().SetHasNetwork(false);
    fakes.settings().SetInt("session", 1);
    Create();
    FinishSplash();
    ASSERT_EQ(gs->currentState, UIState::Dashboard);
    gs->connection.isSocketOpen = true;
    drive.Advance(0.2);
    EXPECT_EQ(SentWith("GAME_LOGIN").size(), 1u);
}

TEST_F(SplashTest, NothingStoredMeansNoAutomaticLogin) {
    Create();
    gs->connection.isSocketOpen = true;
    FinishSplash();
    EXPECT_TRUE(splash().isLogin);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(gs->currentState, UIState::Login);
}

TEST_F(SplashTest, TheAnimationRunsOncePerRun) {
    Create();
    drive.Advance(1);
    GS::OpenScreenUI("splash");  // as the app's start asks for it again
    drive.Advance(SplashUI::EndTime(5) + 2.1 - 1);
    EXPECT_TRUE(splash().isSplashLoaded) << "the animation started again";
}

}  // namespace
