// Finding the game server: the discovery document, its second attempt and the socket
// address built from it.
#include "HostileText.h"
#include "SessionFixture.h"

namespace {

TEST(SocketAddressTest, FollowsHostPortAndProtocol) {
    const std::string path = "/socket.io/?EIO=4&transport=websocket";
    struct Case {
        const char* host;
        const char* port;
        const char* proto;
        std::string address;
    } cases[] = {
        {"H", "3000", "http", "ws://H:3000" + path},
        {"H", "3000", "https", "wss://H:3000" + path},
        {"H", "3000", "HTTP", "wss://H:3000" + path},  // exact text only
        {"H", "3000", "", "wss://H:3000" + path},
        {"https://game.example", "3000", "http", "https://game.example" + path},
        {"ws://10.0.0.1:99", "1", "https", "ws://10.0.0.1:99" + path},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocketHandler::SocketAddress(c.host, c.port, c.proto), c.address)
            << c.host << " " << c.proto;
}

using Discovery = SessionFixture;

// The document has no "proto" at all and the result is ws. That differs from an empty protocol
// text handed to SocketAddress, which gives wss in the test above.
TEST_F(Discovery, AMissingProtocolMeansPlainWebSocket) {
    fakes.http().Respond(DiscoveryUrl(),
                         {true, R"({"host":"H","port":"1","config":{"AV":1,"IV":1}})", ""});
    Start();
    // Gives the connection a little over a second to be started before its address is read.
    drive.Advance(1.1);
    EXPECT_EQ(socket->url(), "ws://H:1/socket.io/?EIO=4&transport=websocket");
}

// An answer fetched over TLS may still choose a plain socket (the default without "proto"),
// and then says so; over either attempt.
TEST_F(Discovery, AnAnswerOverTlsThatSelectsAPlainSocketIsWarnedAbout) {
    const std::string path = "/socket.io/?EIO=4&transport=websocket";
    // The warning depends on two things together: the discovery address is https and the final
    // socket address is ws. In the third row the host's own scheme wins over "proto":"https", so
    // it still warns. In the last row discovery was plain already, so nothing is lost and nothing
    // is logged.
    struct Case {
        const char* discovery;
        const char* reply;  // host, port, proto
        std::string address;
        bool warned;
    } cases[] = {
        {"https://d.example/discovery", R"("host":"H","port":"1")", "ws://H:1" + path, true},
        {"https://d.example/discovery", R"("host":"H","port":"1","proto":"http")",
         "ws://H:1" + path, true},
        {"https://d.example/discovery", R"("host":"ws://H:2","port":"1","proto":"https")",
         "ws://H:2" + path, true},
        {"https://d.example/discovery", R"("host":"H","port":"1","proto":"https")",
         "wss://H:1" + path, false},
        {"http://d.example/discovery", R"("host":"H","port":"1")", "ws://H:1" + path, false},
    };
    for (bool secondAttempt : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.discovery) + " " + c.reply +
                         (secondAttempt ? " (second attempt)" : ""));
            // A new capture for each case, so that the count of one or zero covers this case only.
            LogCapture log("quillora.session");
            settings.socket.chooseServer[0] = c.discovery;
            // The rows hold just the host, port and protocol members; the braces and a minimal
            // valid config are added here.
            const std::string reply = std::string("{") + c.reply + R"(,"config":{"AV":1,"IV":1}})";
            if (secondAttempt) {
                fakes.http().Respond(c.discovery, {false, "", "timed out"});
                fakes.httpSecondary().Respond(c.discovery, {true, reply, ""});
            } else {
                fakes.http().Respond(c.discovery, {true, reply, ""});
            }
            Start();
            // Long enough for the second attempt too, which starts one second after the first has
            // failed.
            drive.Advance(2.2);
            EXPECT_EQ(socket->url(), c.address);
            EXPECT_EQ(
                log.Count("the discovery answer of " + QString(c.discovery) +
                          " selects a socket without TLS: " + QString::fromStdString(c.address)),
                c.warned ? 1 : 0)
                << log.lines().join("\n").toStdString();
            // Drops the session and its state so that nothing from this case reaches the next
            // Start.
            session.reset();
            gs.reset();
        }
    }
}

// AV and IV come as text here and as numbers in other tests; both forms are accepted. STACKS ends
// up in gs->bootList, the list that replaces the built-in stakes of the stake popup.
TEST_F(Discovery, TheReplyConfiguresTheClient) {
    fakes.http().Respond(
        DiscoveryUrl(),
        {true,
         R"({"host":"H","port":"1","proto":"http","config":{"AV":"2.5","IV":"1","STT":20,)"
         R"("WITHDRAWAL":true,"STACKS":[10,20]}})",
         ""});
    Start();
    // Stops the test when no config was stored, since the lines below dereference it.
    ASSERT_TRUE(gs->_config);
    EXPECT_EQ(gs->_config->STT, 20);
    EXPECT_FLOAT_EQ(gs->_config->AV, 2.5f);
    EXPECT_TRUE(gs->isWithdraw);
    EXPECT_EQ(gs->bootList, (std::vector<int64_t>{10, 20}));
}

TEST_F(Discovery, AFailedFetchIsTriedOnceMoreOnTheSecondClient) {
    LogCapture log("quillora.session");
    fakes.http().Respond(DiscoveryUrl(), {false, "", "Connection refused"});
    fakes.httpSecondary().Respond(DiscoveryUrl(), {true, kDiscovery, ""});
    Start();
    // Just short of the one-second pause, so the second client must not have been asked yet.
    drive.Advance(0.9);
    EXPECT_TRUE(fakes.httpSecondary().Requests().empty());
    drive.Advance(0.2);  // one second after the failure
    EXPECT_EQ(fakes.httpSecondary().Requests().size(), 1u);
    drive.Advance(1.1);
    EXPECT_TRUE(session->isSocketConnected());
    EXPECT_EQ(log.Count("### ChooseServer ### Err : Connection refused"), 1);
    // Still one: the retry goes to the second client only, and the first is never asked again.
    EXPECT_EQ(DiscoveryRequests(), 1);
}

TEST_F(Discovery, WhenBothAttemptsFailNothingConnectsAndNothingRetries) {
    LogCapture log("quillora.session");
    fakes.http().Respond(DiscoveryUrl(), {false, "", "timed out"});
    fakes.httpSecondary().Respond(DiscoveryUrl(), {false, "", "Host not found"});
    Start();
    // A whole minute without a third request or a connection shows that discovery has ended and
    // isn't merely waiting.
    drive.Advance(60);
    EXPECT_EQ(socket->connectCalls, 0);
    EXPECT_EQ(DiscoveryRequests(), 1);
    EXPECT_EQ(fakes.httpSecondary().Requests().size(), 1u);
    EXPECT_EQ(log.Count("discovery failed: Host not found"), 1);
}

TEST_F(Discovery, TheSecondAttemptGivesUpAtItsTimeLimit) {
    LogCapture log("quillora.session");
    fakes.http().Respond(DiscoveryUrl(), {false, "", "timed out"});
    fakes.httpSecondary().Respond(DiscoveryUrl(), {true, kDiscovery, ""});
    // The good answer is kept back, so the attempt can end only through its time limit.
    fakes.httpSecondary().SetHolding(true);
    Start();
    // The one-second pause before the second attempt, its full time limit, and a little more to be
    // past it.
    drive.Advance(1 + settings.socket.discoveryTimeoutSeconds + 0.1);
    EXPECT_EQ(log.Count("discovery failed: no answer"), 1);
    fakes.httpSecondary().ReleaseAll();  // a late answer is ignored
    drive.Advance(2);
    EXPECT_EQ(socket->connectCalls, 0);
}

TEST_F(Discovery, AnUnusableReplyEndsDiscoveryWithoutConnecting) {
    // The last reply has a valid host, port, AV and IV, but one seat count is text. A single wrong
    // element makes the whole document unusable.
    const char* replies[] = {
        "not json",
        "",
        R"({"host":"H","port":"1"})",                               // no config
        R"({"host":"H","port":"1","config":{"IV":"1"}})",           // no AV
        R"({"host":"H","port":"1","config":{"AV":"x","IV":"1"}})",  // AV not a number
        R"({"host":"H","port":"1","config":{"AV":1,"IV":1,"SITS":[3,"five"]}})",
    };
    // This config is valid, so the replies built with it can be turned down only for their host or
    // port.
    const std::string config = R"("config":{"AV":1,"IV":1})";
    const std::string hostile[] = {
        // nested far past the bound
        R"({"host":"H","port":"1","config":{"AV":1,"IV":1,"x":)" + HostileText::DeepArray(100000) +
            "}}",
        // addresses that are not a WebSocket server's
        R"({"host":"file:///etc/passwd","port":"1",)" + config + "}",
        R"({"host":"ftp://h.example","port":"1",)" + config + "}",
        R"({"host":"javascript:alert(1)//h","port":"1",)" + config + "}",
        R"({"host":"","port":"1",)" + config + "}",
        R"({"host":"h.example","port":"not a port",)" + config + "}",
    };
    // Joins both lists so that each reply runs through the same steps and checks.
    std::vector<std::string> all(std::begin(replies), std::end(replies));
    all.insert(all.end(), std::begin(hostile), std::end(hostile));
    for (const std::string& reply : all) {
        // Cut to 80 characters, because the deeply nested reply would otherwise fill the failure
        // output.
        SCOPED_TRACE(reply.substr(0, 80));
        fakes.http().Respond(DiscoveryUrl(), {true, reply, ""});
        // A good document waits on the second client. If an unusable reply were treated like a
        // failed fetch, that client would be asked and the session would connect; the checks below
        // show that neither happens.
        fakes.httpSecondary().Respond(DiscoveryUrl(), {true, kDiscovery, ""});
        Start();
        drive.Advance(5);
        EXPECT_EQ(socket->connectCalls, 0);
        // No config is kept even when the config part was valid and only the host or port was
        // wrong, so a document is taken as a whole or not at all.
        EXPECT_FALSE(gs->_config);
        EXPECT_TRUE(fakes.httpSecondary().Requests().empty());
        session.reset();
        gs.reset();
    }
}

}  // namespace
