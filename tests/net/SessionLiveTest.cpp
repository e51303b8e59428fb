// The whole session against the real local server: discovery over HTTP, the Socket.IO
// connection, encryption shared with the server's own AES, loss and reconnection.
#include "DesktopHttpClient.h"
#include "FakeServices.h"
#include "GS.h"
#include "LiveFixture.h"
#include "RuntimeDeadlines.h"
#include "SocketHandler.h"

namespace {

struct SessionLive : LiveFixture {
    FakeServices fakes;
    BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);
    std::unique_ptr<GS> gs;
    std::unique_ptr<SocketHandler> session;
    std::vector<Json> frames;  // dispatched server frames
    Event<const Json&>::Subscription subscription;

    bool StartAll(GameServer::Options options = {}) {
        if (!server.Start(options)) return false;
        // Real HTTP for the internet check and discovery; the rest stays fake.
        const auto clock = std::make_shared<RuntimeDeadlines>();
        fakes.services().http = std::make_unique<DesktopHttpClient>(clock, nullptr, 2);
        fakes.services().httpSecondary = std::make_unique<DesktopHttpClient>(clock, nullptr, 2);
        settings.internetCheckUrl = server.HttpUrl("/ping");
        settings.socket.chooseServer[0] = server.HttpUrl("/discovery");
        gs = std::make_unique<GS>(fakes.services(), settings);
        session = std::make_unique<SocketHandler>(*gs, std::make_unique<SocketIoClient>());
        subscription =
            gs->OnSocketResponse.Subscribe([this](const Json& f) { frames.push_back(f); });
        gs->Start();
        session->Start();
        return RunUntil([&] { return session->isSocketConnected(); }, 10);
    }
    void TearDown() override {
        session.reset();
        gs.reset();
    }
    // The automatic login of a guest, as the catalogue builds it.
    Requests::Request GuestLogin() const {
        return Requests::Login(GameSession::Guest, Requests::Busy::None);
    }
};

TEST_F(SessionLive, DiscoversConnectsAndLogsInWithEncryptionSharedWithTheServer) {
    settings.encryptionEnabled = true;
    GameServer::Options options;
    options.encrypt = true;
    options.key = settings.encKey;
    options.iv = settings.encIv;
    ASSERT_TRUE(StartAll(options)) << ServerLog();
    EXPECT_EQ(session->socket->url(), server.SocketUrl());
    ASSERT_TRUE(gs->_config);

    Json login = GuestLogin().payload;
    login["un"] = "Zoë 牌";  // text beyond ASCII through both ciphers
    gs->SocketHandler_OnSocketEmit("GAME_LOGIN", login);
    ASSERT_TRUE(RunUntil([&] { return !frames.empty(); })) << ServerLog();
    // The server decrypted our frame to exactly what we built...
    std::vector<std::string> decrypted;
    for (const Json& f : server.Received())
        if (f["event"] == "req") decrypted.push_back(f["decrypted"].get<std::string>());
    EXPECT_EQ(decrypted,
              (std::vector<std::string>{R"({"en":"GAME_LOGIN","data":)" + login.dump() + "}"}));
    // ...and we decrypted its answer.
    const Json& event = frames[0]["data"];
    EXPECT_EQ(event["status"], "success");
    EXPECT_EQ(event["en"], "GAME_LOGIN");
    EXPECT_FALSE(event["data"]["_id"].get<std::string>().empty());
}

TEST_F(SessionLive, HeartbeatsAreAnswered) {
    ASSERT_TRUE(StartAll()) << ServerLog();
    session->pingMissCounter = 2;
    ASSERT_TRUE(RunUntil([&] { return session->isPongReceived; }, 8)) << ServerLog();
    RunUntil([&] { return session->pingMissCounter == 0; }, 4);
    EXPECT_EQ(session->pingMissCounter, 0);
}

TEST_F(SessionLive, AKilledServerIsReconnectedAndTheLoginSentAgain) {
    ASSERT_TRUE(StartAll()) << ServerLog();
    int logins = 0;
    gs->currentState = UIState::Dashboard;
    gs->seams.loginUser = [&] {
        ++logins;
        Requests::Send(GuestLogin());
    };

    server.Kill();
    ASSERT_TRUE(RunUntil([&] { return gs->isSocketDisconnect; }, 5));
    RunFor(2);  // tries against nobody, while the internet check fails too
    EXPECT_FALSE(session->isSocketConnected());
    EXPECT_EQ(logins, 0);

    ASSERT_TRUE(server.Restart()) << ServerLog();
    ASSERT_TRUE(RunUntil([&] { return logins > 0; }, 10)) << ServerLog();
    EXPECT_TRUE(session->isSocketConnected());
    EXPECT_TRUE(gs->isReloginCalled);
    ASSERT_TRUE(RunUntil([&] { return !frames.empty(); }));
    EXPECT_EQ(frames[0]["data"]["en"], "GAME_LOGIN");
    EXPECT_EQ(logins, 1);
}

}  // namespace
