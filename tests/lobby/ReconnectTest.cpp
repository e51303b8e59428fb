// The splash's automatic login beside the socket session's reconnection, on a scripted socket.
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
