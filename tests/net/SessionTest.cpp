// The socket session on the virtual clock: start-up, heartbeat, loss, reconnection and
// re-login, encryption of frames, the requests that wait for the session.
#include "SessionFixture.h"

namespace {

using Session = SessionFixture;

TEST_F(Session, NothingConnectsOrIsFetchedBeforeTheNetwork) {
    fakes.reachability().SetHasNetwork(false);
    fakes.http().Respond(PingUrl(), {false, "", "unreachable"});
    Start();
    drive.Advance(20);
    EXPECT_EQ(DiscoveryRequests(), 0);
    EXPECT_EQ(socket->connectCalls, 0);

    // The device reports a network again: found and connected within the half-second
    // wait, the discovery and Init one second later.
    fakes.reachability().SetHasNetwork(true);
    drive.Advance(0.5);
    EXPECT_EQ(DiscoveryRequests(), 1);
    drive.Advance(1.0);
    EXPECT_EQ(socket->connectCalls, 1);
    EXPECT_EQ(socket->url(), "ws://10.0.0.7:3000/socket.io/?EIO=4&transport=websocket");
    EXPECT_TRUE(session->isSocketConnected());
}

TEST_F(Session, ASuccessfulInternetCheckAloneIsEnoughToStart) {
    fakes.reachability().SetHasNetwork(false);  // the device says no, the check says yes
    Start();
    drive.Advance(0.6);
    EXPECT_EQ(DiscoveryRequests(), 1);
}

TEST_F(Session, HeartbeatsGoOutEveryThreeSecondsAndUnansweredOnesOnlyCount) {
    StartConnected();
    // Init ran at 1 s; the first heartbeat 4 s later, then every 3 s.
    drive.Advance(3.8);
    EXPECT_TRUE(socket->emitted.empty());
    std::vector<int> counters;
    for (int i = 0; i < 6; ++i) {
        drive.Advance(0.3);
        EXPECT_EQ(socket->EmittedEvents().size(), size_t(i + 1)) << "beat " << i;
        EXPECT_EQ(socket->emitted.back().payload, Json::object());
        counters.push_back(session->pingMissCounter);  // after the beat before
        drive.Advance(2.7);
    }
    EXPECT_EQ(counters, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_FALSE(gs->isSocketDisconnect);
    EXPECT_EQ(socket->connectCalls, 1);

    // An answer resets the count.
    drive.Advance(0.3);
    socket->Deliver("hb", Json::object());
    EXPECT_TRUE(session->isPongReceived);
    drive.Advance(3);
    EXPECT_EQ(session->pingMissCounter, 0);
}

TEST_F(Session, ALostConnectionIsRetriedEveryThreeSecondsThenLogsInAgain) {
    int logins = 0;
    StartConnected();
    gs->seams.loginUser = [&] { ++logins; };
    gs->currentState = UIState::Dashboard;

    socket->acceptConnections = false;
    socket->Drop();
    EXPECT_TRUE(gs->isSocketDisconnect);
    const int before = socket->connectCalls;
    drive.Frames(1);
    EXPECT_TRUE(gs->onceTry);
    // Waits 1 s, then tries every 3 s while the server is away.
    drive.Advance(0.9);
    EXPECT_EQ(socket->connectCalls, before);
    drive.Advance(0.2);
    EXPECT_EQ(socket->connectCalls, before + 1);
    drive.Advance(6);
    EXPECT_EQ(socket->connectCalls, before + 3);

    // The next try reaches the server again, whose handshake takes a moment: the login goes
    // out again as soon as the socket is up, not at the look 3 s after the try.
    drive.Advance(3);
    EXPECT_EQ(socket->connectCalls, before + 4);
    drive.Advance(1.5);
    EXPECT_EQ(logins, 0);
    socket->Open();
    drive.Advance(SocketHandler::kConnectedPoll + 0.05);
    EXPECT_TRUE(session->isSocketConnected());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(socket->connectCalls, before + 4);
    EXPECT_TRUE(gs->isReloginCalled);
    // The flags stay set until the login reply succeeds.
    EXPECT_TRUE(gs->isSocketDisconnect);
    EXPECT_TRUE(gs->onceTry);

    // A close while the re-login is under way starts no second run.
    const int after = socket->connectCalls;
    socket->Drop();
    drive.Advance(10);
    EXPECT_EQ(socket->connectCalls, after);
    EXPECT_EQ(logins, 1);
}

TEST_F(Session, ALossOnTheLoginScreenClearsTheFlagsWithoutALogin) {
    int logins = 0;
    StartConnected();
    gs->seams.loginUser = [&] { ++logins; };
    gs->currentState = UIState::Login;
    socket->Drop();
    drive.Advance(4.1);  // reconnected at 1 s
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(gs->isSocketDisconnect);
    EXPECT_FALSE(gs->onceTry);
    EXPECT_FALSE(gs->isReloginCalled);
    EXPECT_TRUE(session->isSocketConnected());
}

TEST_F(Session, FlagsClearedOneAfterTheOtherStartNoSecondReconnection) {
    // A login reply may clear the flags in any order; the watch looks at them together.
    int logins = 0;
    StartConnected();
    gs->currentState = UIState::Dashboard;
    gs->seams.loginUser = [&] {
        ++logins;
        gs->onceTry = false;
        gs->isReloginCalled = false;
        gs->isSocketDisconnect = false;
    };
    socket->Drop();
    drive.Advance(4.1);
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(gs->onceTry);
    const int after = socket->connectCalls;
    drive.Advance(10);
    EXPECT_EQ(socket->connectCalls, after);
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(gs->onceTry);
}

TEST_F(Session, WhileOfflineTheReconnectionWaitsForTheNetwork) {
    StartConnected();
    // The network comes back at any moment of the half-second poll (moments 30 ms apart):
    // the reconnection starts within half a second (and a frame).
    for (int step = 0; step < 20; ++step) {
        const double moment = 10 + 0.03 * step;
        SCOPED_TRACE(moment);
        fakes.reachability().SetHasNetwork(false);
        socket->Drop();
        const int before = socket->connectCalls;
        drive.Advance(moment);
        EXPECT_EQ(socket->connectCalls, before);
        fakes.reachability().SetHasNetwork(true);
        drive.Advance(0.5 + 1.0 / 60);
        EXPECT_EQ(socket->connectCalls, before + 1);
        drive.Advance(3.5);  // found connected; nobody to log in again
        ASSERT_TRUE(session->SessionReady());
    }
}

TEST_F(Session, ARequestWaitingForTheSessionGoesOutOnceItIsReady) {
    StartConnected();
    socket->acceptConnections = false;
    socket->Drop();
    Requests::Send(Requests::ShareBonus());
    drive.Advance(5);
    EXPECT_EQ(socket->dropped, 0);  // waiting, not sent into the void

    socket->acceptConnections = true;
    drive.Advance(6);  // connected, then the re-login clears the flags (no login screen yet)
    ASSERT_TRUE(session->SessionReady());
    drive.Advance(0.2);
    std::vector<std::string> requests;
    for (const auto& e : socket->emitted)
        if (e.event == "req") requests.push_back(e.payload.dump());
    EXPECT_EQ(requests, (std::vector<std::string>{R"({"en":"CFSB","data":{}})"}));
}

TEST_F(Session, AHeldRequestWaitsForTheReLoginNotJustTheSocket) {
    StartConnected();
    gs->currentState = UIState::Dashboard;
    auto requests = [this] {
        int n = 0;
        for (const auto& e : socket->emitted) n += e.event == "req";
        return n;
    };
    int logins = 0, requestsAtLogin = -1;
    gs->seams.loginUser = [&] {
        ++logins;
        requestsAtLogin = requests();
    };
    socket->acceptConnections = false;
    socket->Drop();
    Requests::Send(Requests::ShareBonus());
    drive.Advance(2);
    socket->acceptConnections = true;

    // Reconnected and logged in again: nothing leaves in between.
    for (int frame = 0; frame < 600 && logins == 0; ++frame) {
        drive.Frames(1);
        if (socket->IsConnected()) {
            EXPECT_EQ(requests(), 0) << "left before the re-login";
        }
    }
    ASSERT_EQ(logins, 1);
    EXPECT_EQ(requestsAtLogin, 0);
    drive.Advance(2);  // the login reply has not come yet
    EXPECT_EQ(requests(), 0);

    gs->connection.Clear();  // what a successful login reply does
    drive.Advance(0.2);
    EXPECT_EQ(requests(), 1);
}

TEST_F(Session, ARequestWhileDisconnectedIsDroppedNotQueued) {
    StartConnected();
    socket->acceptConnections = false;
    socket->Drop();
    gs->SocketHandler_OnSocketEmit("MP", {{"uid", "1"}});
    socket->acceptConnections = true;
    drive.Advance(10);
    EXPECT_EQ(socket->dropped, 1);
    for (const auto& e : socket->emitted) EXPECT_NE(e.event, "req");
}

TEST_F(Session, FramesAreHandedToTheDispatcherInOrder) {
    StartConnected();
    std::vector<std::string> seen;
    auto sub = gs->OnSocketResponse.Subscribe(
        [&](const Json& f) { seen.push_back(f["data"]["en"].get<std::string>()); });
    socket->Deliver("res", Json::parse(R"({"data":{"status":"success","en":"TUT"}})"));
    socket->Deliver("res", Json::parse(R"({"data":{"status":"success","en":"UC"}})"));
    socket->Deliver("res", Json::parse(R"([1,2])"));  // not a server frame
    EXPECT_EQ(seen, (std::vector<std::string>{"TUT", "UC"}));
}

TEST_F(Session, EncryptedFramesTravelAsCipherTextBothWays) {
    settings.encryptionEnabled = true;
    StartConnected();
    std::vector<Json> seen;
    auto sub = gs->OnSocketResponse.Subscribe([&](const Json& f) { seen.push_back(f); });

    gs->SocketHandler_OnSocketEmit("COR", {{"text", "Zoë: 牌 ♠"}});
    ASSERT_EQ(socket->emitted.size(), 1u);
    const Json& sent = socket->emitted[0].payload;
    ASSERT_TRUE(sent.is_object());
    ASSERT_EQ(sent.size(), 1u);
    auto plain = gs->AESDecrypt(sent["data"].get<std::string>());
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, R"({"en":"COR","data":{"text":"Zoë: 牌 ♠"}})");

    const std::string frame = R"({"data":{"status":"success","en":"COR","data":{"text":"ü"}}})";
    socket->Deliver("res", {{"data", *gs->AESEncrypt(frame)}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].dump(), frame);

    // Plain data, a broken cipher, or cipher text that is not JSON: nothing is dispatched.
    socket->Deliver("res", Json::parse(R"({"data":{"data":{"status":"success","en":"UC"}}})"));
    socket->Deliver("res", {{"data", "not base64!"}});
    socket->Deliver("res", {{"data", *gs->AESEncrypt("not json")}});
    socket->Deliver("res", Json::object());
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Session, TheDebugLogMasksSecretsAndAddressesAndTheFrameIsSentUnchanged) {
    LogCapture log("quillora.session");
    settings.debugLog = true;  // a developer run
    StartConnected();
    const Json registration = {{"first_name", "Ann"},
                               {"ue", "ann@mail.example"},
                               {"password", "hunter2"},
                               {"mobile_no", "5551234"},
                               {"un", "cy.lee@post.example"}};
    gs->SocketHandler_OnSocketEmit("REGISTER", registration);
    ASSERT_EQ(socket->emitted.size(), 1u);
    EXPECT_EQ(socket->emitted[0].payload["data"], registration) << "sent as it is";
    const std::string reply =
        R"({"data":{"status":"success","en":"GAME_LOGIN","data":{"_id":"u1","un":"Ann",)"
        R"("ue":"ann@mail.example"}}})";
    socket->Deliver("res", Json::parse(reply));
    const QString all = log.lines().join('\n');
    EXPECT_TRUE(all.contains("<color=blue>[SocketIO] SEND : </color>"));
    EXPECT_TRUE(all.contains("<color=green>Received: </color>"));
    for (const char* secret : {"hunter2", "ann@mail", "5551234", "cy.lee", "post.example"})
        EXPECT_FALSE(all.contains(secret)) << secret;
    EXPECT_TRUE(all.contains("Ann"));

    // Texts elsewhere: only the address goes; the rest of the text stays readable.
    const struct {
        const char* text;
        const char* logged;
    } texts[] = {
        {"write to ann@mail.example.", "write to ********."},
        {"a@b.c and b+x@d-e.org", "******** and ********"},
        {"Zoë@mail.example", "********"},
        {"@mail.example", "@mail.example"},  // no local part
        {"ann@localhost", "ann@localhost"},  // no full stop in the domain
        {"ann@.example", "ann@.example"},
        {"5 @ 10.5", "5 @ 10.5"},
        {"x@y@z.com", "x@********"},
    };
    for (const auto& t : texts) {
        const Json masked = SocketHandler::MaskSecrets({{"msg", t.text}, {"list", {t.text}}});
        EXPECT_EQ(masked["msg"], t.logged) << t.text;
        EXPECT_EQ(masked["list"][0], t.logged) << t.text;
    }

    const Json nested = Json::parse(
        R"({"en":"X","data":{"password":"p","list":[{"password":7}],"other":"password"}})");
    EXPECT_EQ(SocketHandler::MaskSecrets(nested).dump(),
              R"({"en":"X","data":{"password":"********","list":[{"password":"********"}],)"
              R"("other":"password"}})");
}

TEST_F(Session, TheServerChooserConnectsToTheChosenServerType) {
    settings.socket.isPopup = true;
    fakes.http().Respond(DiscoveryUrl(1), {true, kDiscovery, ""});
    Start();
    drive.Advance(2);
    ASSERT_TRUE(session->popup);
    EXPECT_EQ(DiscoveryRequests(0) + DiscoveryRequests(1), 0);
    session->popup->click("choose:1");
    session->popup->click("confirm");
    drive.Frames(1);
    EXPECT_FALSE(session->popup);
    EXPECT_EQ(session->_serverType, ChooseSERVER::Live);
    EXPECT_EQ(DiscoveryRequests(1), 1);
    drive.Advance(1.1);
    EXPECT_TRUE(session->isSocketConnected());
}

TEST_F(Session, TheDirectAddressSkipsDiscovery) {
    settings.socket.isDirect = true;
    Start();
    drive.Advance(0.9);
    EXPECT_EQ(socket->connectCalls, 0);
    drive.Advance(0.2);
    EXPECT_EQ(DiscoveryRequests(), 0);
    EXPECT_EQ(socket->url(), settings.socket.serverURL[0]);
    EXPECT_TRUE(session->isSocketConnected());
}

TEST_F(Session, QuittingClosesTheSession) {
    StartConnected();
    fakes.lifecycle().RaiseAboutToQuit();
    EXPECT_EQ(socket->closeCalls, 1);
    EXPECT_FALSE(session->isSocketConnected());
}

}  // namespace
