// The splash's automatic login beside the socket session's reconnection, on a scripted socket.
#include <ostream>

#include "FakeSocketIo.h"
#include "ScreensFixture.h"
#include "SocketHandler.h"

namespace {

class LobbySessionTest : public ScreensFixture {
protected:
    std::unique_ptr<SocketHandler> session;
    FakeSocketIo* socket = nullptr;

    ~LobbySessionTest() override {
        ui.reset();
        session.reset();
    }

    // The app's start: the state, the session, the screens, then the network.
    void StartApp() {
        const BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
        fakes.http().Respond(settings.internetCheckUrl, {true, "pong", ""});
        fakes.http().Respond(
            settings.socket.chooseServer[0],
            {true,
             R"({"host":"10.0.0.7","port":"3000","proto":"http","config":{"AV":"1.0","IV":"1.0"}})",
             ""});
        gs = std::make_unique<GS>(fakes.services(), settings);
        auto io = std::make_unique<FakeSocketIo>();
        socket = io.get();
        socket->acceptConnections = false;  // the game server is down
        session = std::make_unique<SocketHandler>(*gs, std::move(io));
        ScreenMakers makers;
        AddLobbyScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        gs->Start();
        session->Start();
    }

    int LoginsEmitted() const {
        int n = 0;
        for (const auto& e : socket->emitted)
            n += e.event == "req" && e.payload.value("en", "") == "GAME_LOGIN";
        return n;
    }
};

TEST_F(LobbySessionTest, AStoredLoginRunsOnceWhenTheServerComesBackAfterTheSplash) {
    fakes.settings().SetInt("session", 1);
    StartApp();
    drive.Advance(1.1);
    socket->Fail("connection refused");  // the first attempt fails: a reconnection run starts
    drive.Advance(6);
    ASSERT_TRUE(splash().isSplashLoaded);
    EXPECT_EQ(LoginsEmitted(), 0);

    socket->acceptConnections = true;  // the server is back
    drive.Advance(8);
    EXPECT_TRUE(socket->IsConnected());
    EXPECT_EQ(LoginsEmitted(), 1);

    socket->Deliver("res", {{"data",
                             {{"status", "success"},
                              {"en", "GAME_LOGIN"},
                              {"data", {{"_id", "p-1"}, {"ult", "guest"}}}}}});
    drive.Advance(8);
    EXPECT_EQ(LoginsEmitted(), 1);
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_FALSE(gs->isSocketDisconnect);
}

// A stored login whose first connection is cut around the splash's end: however the cut,
// the reconnection and the end of the splash fall, each connection carries one login.
struct CutCase {
    const char* name;
    double cutAt;          // seconds from the start; the first connection opens at about 1 s
    double backAt;         // the server accepts connections again
    int loginsOnTheFirst;  // what the first connection carried before it was cut
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class LoginPerConnectionTest : public LobbySessionTest,
                               public ::testing::WithParamInterface<CutCase> {};

TEST_P(LoginPerConnectionTest, EachConnectionCarriesOneLogin) {
    const CutCase& c = GetParam();
    fakes.settings().SetInt("session", 1);
    StartApp();
    socket->acceptConnections = true;
    drive.Advance(c.cutAt);
    ASSERT_TRUE(socket->IsConnected()) << "the first connection did not open";
    socket->acceptConnections = false;
    socket->Drop();
    drive.Advance(c.backAt - c.cutAt);
    EXPECT_EQ(LoginsEmitted(), c.loginsOnTheFirst);
    socket->acceptConnections = true;
    drive.Advance(12);  // the splash is long over, the reconnection has had its tries
    ASSERT_TRUE(splash().isSplashLoaded);
    ASSERT_TRUE(socket->IsConnected());
    EXPECT_EQ(LoginsEmitted() - c.loginsOnTheFirst, 1) << "logins on the second connection";

    socket->Deliver("res", {{"data",
                             {{"status", "success"},
                              {"en", "GAME_LOGIN"},
                              {"data", {{"_id", "p-1"}, {"ult", "guest"}}}}}});
    drive.Advance(8);
    EXPECT_EQ(LoginsEmitted() - c.loginsOnTheFirst, 1);
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_FALSE(gs->isSocketDisconnect);
    EXPECT_FALSE(gs->onceTry);
}

// The splash ends 5.15 s after the start; the reconnection tries 1 s after the cut, then
// every 3 s.
const CutCase kCutCases[] = {
    {"CutAndBackWhileTheSplashPlays", 2, 2.5, 0},
    {"CutWhileTheSplashPlaysBackAfterIt", 2, 7, 0},
    {"CutJustBeforeTheSplashEndsBackJustAfter", 5.1, 5.2, 0},
    {"CutAfterTheSplashsLoginLeft", 6, 6.5, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoginPerConnectionTest, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbySessionTest, AReconnectionBeforeAnyLoginSendsNoGuestLogin) {
    StartApp();  // nothing stored
    drive.Advance(1.1);
    socket->Fail("connection refused");
    socket->acceptConnections = true;  // back during the splash
    drive.Advance(8);
    ASSERT_TRUE(socket->IsConnected());
    EXPECT_EQ(LoginsEmitted(), 0) << "logged in as a guest without being asked";
    EXPECT_EQ(gs->currentState, UIState::Login);
    EXPECT_FALSE(gs->isSocketDisconnect);
    EXPECT_FALSE(gs->onceTry);

    // A later loss is noticed again.
    socket->Drop();
    drive.Frames(2);
    EXPECT_TRUE(gs->onceTry);
}

}  // namespace
