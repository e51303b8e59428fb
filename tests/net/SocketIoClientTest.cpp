// Our Socket.IO client against the official server (tools/gameserver), over loopback.
#include <QTemporaryDir>
#include <csignal>

#include "HostileText.h"
#include "LiveFixture.h"
#include "LogCapture.h"

namespace {

using SocketIoLive = LiveFixture;
using Json = nlohmann::ordered_json;

// The frames the server received as the event "req", as raw packet texts.
std::vector<std::string> Requests(GameServer& server) {
    std::vector<std::string> out;
    for (const Json& f : server.Received())
        if (f["event"] == "req") out.push_back(f["raw"].get<std::string>());
    return out;
}

TEST_F(SocketIoLive, HandshakesSendsAndReceives) {
    ASSERT_TRUE(server.Start()) << ServerLog();
    auto client = MakeClient();
    EXPECT_FALSE(client->Emit("req", Json::object()));  // not connected: dropped
    ASSERT_TRUE(Open(*client)) << ServerLog();
    EXPECT_FALSE(client->sid().empty());
    EXPECT_EQ(client->pingIntervalMs(), 300);
    EXPECT_EQ(client->pingTimeoutMs(), 1000);
    EXPECT_EQ(client->maxPayload(), 1000000);

    // Keys in our order, numbers exact, multi-byte text unchanged, both ways: an account
    // registered with such a name logs in and is answered with it.
    const Json registration = Json::parse(
        R"({"en":"REGISTER","data":{"first_name":"Zoë","last_name":"牌 🂡","ue":"z@x.example",)"
        R"("password":"pw-1-long","mobile_no":"5550100","ult":"custom"}})");
    ASSERT_TRUE(client->Emit("req", registration));
    ASSERT_TRUE(RunUntil([&] { return Raised("res"); })) << ServerLog();
    payloads.clear();
    Json frame = Json::parse(R"({"en":"GAME_LOGIN","data":{"un":"Zoë 牌 🂡","ue":"z@x.example",)"
                             R"("password":"pw-1-long","ult":"custom","DeviceId":"dev-7",)"
                             R"("big":9007199254740993}})");
    ASSERT_TRUE(client->Emit("req", frame));
    ASSERT_TRUE(RunUntil([&] {
        for (const Json& p : payloads)
            if (p["data"].value("en", "") == "GAME_LOGIN") return true;
        return false;
    })) << ServerLog();
    Json reply;
    for (const Json& p : payloads)
        if (p["data"].value("en", "") == "GAME_LOGIN") reply = p["data"];
    EXPECT_EQ(reply["status"], "success") << reply.dump();
    EXPECT_EQ(reply["data"]["un"], "Zoë 牌 🂡");

    EXPECT_EQ(Requests(server), (std::vector<std::string>{"42[\"req\"," + registration.dump() + "]",
                                                          "42[\"req\"," + frame.dump() + "]"}));
    EXPECT_EQ(Count("open"), 1);
}

TEST_F(SocketIoLive, AnswersEveryPingWhileBusy) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient();
    ASSERT_TRUE(Open(*client));
    // Ten ping intervals with a steady stream of frames both ways: a ping left
    // unanswered would make the server drop us.
    const qint64 end = wall.nsecsElapsed() + 3'000'000'000;
    int sent = 0;
    while (wall.nsecsElapsed() < end && client->IsConnected()) {
        client->Emit("hb", Json::object());
        ++sent;
        RunFor(0.01);
    }
    EXPECT_TRUE(client->IsConnected()) << client->lastReason() << "\n" << ServerLog();
    EXPECT_FALSE(Raised("close"));
    EXPECT_GT(Count("hb"), sent / 2);
}

TEST_F(SocketIoLive, ADeadServerIsNoticedByThePingDeadline) {
    GameServer::Options options;
    options.pingTimeoutMs = 200;
    ASSERT_TRUE(server.Start(options));
    auto client = MakeClient();
    ASSERT_TRUE(Open(*client));
    server.Pause();  // TCP stays up, nothing is sent any more
    const qint64 paused = wall.nsecsElapsed();
    ASSERT_TRUE(RunUntil([&] { return Raised("close"); }, 5));
    const double waited = double(wall.nsecsElapsed() - paused) / 1e9;
    server.Resume();
    EXPECT_EQ(raised.back(), "close: ping timeout");
    // One interval plus the timeout after the last ping at most (0.5 s), with slack for a
    // loaded machine; far below what any other limit would give.
    EXPECT_LE(waited, 1.5);
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(SocketIoLive, APingIntervalLongerThanThePingTimeoutKeepsTheSession) {
    // The deadline is the interval plus the timeout: either alone would end this session
    // before the server's next ping.
    GameServer::Options options;
    options.pingIntervalMs = 1500;
    options.pingTimeoutMs = 800;  // room for a loaded machine to answer
    ASSERT_TRUE(server.Start(options));
    auto client = MakeClient();
    ASSERT_TRUE(Open(*client));
    EXPECT_EQ(client->pingIntervalMs(), 1500);
    EXPECT_EQ(client->pingTimeoutMs(), 800);
    RunFor(3.3);  // two pings
    EXPECT_TRUE(client->IsConnected()) << client->lastReason() << "\n" << ServerLog();
    EXPECT_EQ(raised, (std::vector<std::string>{"open"}));
}

TEST_F(SocketIoLive, AKilledServerClosesAndARestartedOneAcceptsAgain) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient();
    ASSERT_TRUE(Open(*client));
    server.Kill();
    ASSERT_TRUE(RunUntil([&] { return Raised("close"); }, 5));
    EXPECT_EQ(raised.back(), "close: transport close");

    client->Connect();  // nobody listens: the attempt fails
    ASSERT_TRUE(RunUntil([&] { return Raised("error"); }, 5));
    ASSERT_TRUE(server.Restart()) << ServerLog();
    raised.clear();
    ASSERT_TRUE(Open(*client)) << client->lastReason();
    EXPECT_EQ(raised, (std::vector<std::string>{"open"}));
}

TEST_F(SocketIoLive, ARefusedNamespaceAndAServerDisconnectEndDistinctly) {
    ASSERT_TRUE(server.Start());
    server.Control("POST", "reject", {{"enabled", true}, {"message", "not today"}});
    auto client = MakeClient();
    client->Connect();
    ASSERT_TRUE(RunUntil([&] { return !raised.empty(); }));
    EXPECT_EQ(raised, (std::vector<std::string>{"error: connect error: not today"}));
    EXPECT_FALSE(client->IsConnected());
    // The refused connection is closed by us, not left to the server's timeout.
    EXPECT_TRUE(RunUntil([&] { return server.Control("GET", "state")["connections"] == 0; }, 0.8));

    server.Control("POST", "reject", {{"enabled", false}});
    raised.clear();
    ASSERT_TRUE(Open(*client));
    server.Control("POST", "disconnect");
    ASSERT_TRUE(RunUntil([&] { return Raised("close"); }));
    EXPECT_EQ(raised.back(), "close: io server disconnect");
}

TEST_F(SocketIoLive, AnUpgradeRefusedDuringAnOutageSaysWhy) {
    ASSERT_TRUE(server.Start());
    server.Control("POST", "up", {{"enabled", false}});
    LogCapture log("quillora.socketio");
    auto client = MakeClient();
    client->Connect();
    ASSERT_TRUE(RunUntil([&] { return !raised.empty(); }));
    const std::string why =
        "transport error: the server refused the WebSocket upgrade: HTTP 400 Bad Request";
    EXPECT_EQ(raised, std::vector<std::string>{"error: " + why});
    EXPECT_EQ(client->lastReason(), why);
    EXPECT_EQ(log.Count(QString::fromStdString("failed: " + why)), 1)
        << log.lines().join('\n').toStdString();
}

TEST_F(SocketIoLive, OversizedFramesAreRefusedBothWays) {
    GameServer::Options options;
    options.maxPayload = 2000;
    ASSERT_TRUE(server.Start(options));
    SocketIoClient::Options clientOptions;
    clientOptions.maxIncomingBytes = 5000;
    auto client = MakeClient(clientOptions);
    ASSERT_TRUE(Open(*client));
    EXPECT_EQ(client->maxPayload(), 2000);

    // Outgoing: above the server's limit it is not sent, and the connection lives on.
    EXPECT_FALSE(
        client->Emit("req", {{"en", "PAD"}, {"data", {{"text", std::string(2000, 'x')}}}}));
    EXPECT_TRUE(client->Emit("req", {{"en", "PAD"}, {"data", {{"text", std::string(1900, 'x')}}}}));
    // A packet of exactly the limit goes; one byte more does not.
    auto frameOfSize = [](size_t packetBytes) {
        Json frame = {{"en", "PAD"}, {"data", {{"text", ""}}}};
        const size_t overhead = 2 + Json::array({"req", frame}).dump().size();  // 42[...]
        frame["data"]["text"] = std::string(packetBytes - overhead, 'x');
        return frame;
    };
    EXPECT_TRUE(client->Emit("req", frameOfSize(2000)));
    EXPECT_FALSE(client->Emit("req", frameOfSize(2001)));
    RunFor(0.7);
    EXPECT_TRUE(client->IsConnected()) << client->lastReason();
    const std::vector<std::string> requests = Requests(server);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].size(), 2000u);
    // Both were answered (the server serves no "PAD": an error frame each).
    ASSERT_TRUE(RunUntil([&] { return Count("res") == 2; }));

    // Incoming: up to the bound it arrives, above it the connection is closed.
    server.Control("POST", "push", {{"size", 4000}});
    ASSERT_TRUE(RunUntil([&] { return Count("res") == 3; }));
    server.Control("POST", "push", {{"size", 6000}});
    ASSERT_TRUE(RunUntil([&] { return Raised("close"); }));
    EXPECT_EQ(raised.back(), "close: message too big");
    EXPECT_EQ(Count("res"), 3);
}

TEST_F(SocketIoLive, MalformedPacketsAreDroppedAndTheSessionGoesOn) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient();
    ASSERT_TRUE(Open(*client));
    const char* packets[] = {
        R"(42{})",                                      // an event that is not an array
        R"(42["res",{bad)",                             // broken JSON
        R"(42[])",                                      // no event name
        R"(42[7,{}])",                                  // name not a text
        R"(42x["res",{}])",                             // junk before the JSON
        R"(42/chat,["res",{"n":0}])",                   // another namespace
        R"(45-["res",{"_placeholder":true,"num":0}])",  // binary event
        R"(43["res"])",                                 // an ack nobody asked for
        "4",
        "42",
        "",
        "9zzz",                    // empty and unknown packets
        R"(421["res",{"n":1}])",   // with an ack id: delivered
        R"(4290["res",{"n":2}])",  // ack id 90: the first and last digit
        R"(42/,["res",{"n":3}])",  // with the main namespace: delivered
        R"(42["res",{"n":4}])",
    };
    for (const char* p : packets) server.Control("POST", "push", {{"raw", p}});
    server.Control("POST", "push", {{"binary", true}});
    server.Control("POST", "push", {{"raw", R"(42["res",{"n":5}])"}});
    ASSERT_TRUE(RunUntil([&] { return Count("res") == 5 || Raised("close"); }));
    RunFor(0.2);
    ASSERT_EQ(payloads.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(payloads[i]["n"], i + 1);
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(SocketIoLive, DeepNestingIsDroppedWithOneLineEachAndTheSessionGoesOn) {
    ASSERT_TRUE(server.Start());
    LogCapture log("quillora.socketio");
    auto client = MakeClient();
    ASSERT_TRUE(Open(*client));
    const std::string packets[] = {
        "42[\"res\"," + HostileText::DeepArray(100000) + "]",
        "42[\"res\"," + HostileText::DeepObject(100000) + "]",
        "42[" + HostileText::DeepArray(100000) + "]",  // as the event name
        R"(42["res",{"n":1}])",
    };
    for (const std::string& p : packets) server.Control("POST", "push", {{"raw", p}});
    ASSERT_TRUE(RunUntil([&] { return Count("res") == 1 || Raised("close"); }));
    EXPECT_EQ(payloads.at(0)["n"], 1);
    EXPECT_EQ(log.Count("dropped a frame: nested deeper than 128 levels"), 3)
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(SocketIoLive, ClosingSendsTheDisconnectAndRaisesNothing) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient();
    ASSERT_TRUE(Open(*client));
    client->Close();
    EXPECT_FALSE(client->IsConnected());
    EXPECT_FALSE(client->Emit("req", Json::object()));
    ASSERT_TRUE(RunUntil([&] { return server.Log().contains("client namespace disconnect"); }))
        << ServerLog();
    RunFor(0.2);
    EXPECT_EQ(raised, (std::vector<std::string>{"open"}));
}

TEST_F(SocketIoLive, AnUntrustedCertificateIsRefused) {
    QTemporaryDir dir;
    QString cert, key;
    ASSERT_TRUE(GameServer::MakeSelfSignedCert(dir.path(), &cert, &key));
    GameServer::Options options;
    options.tlsCert = cert;
    options.tlsKey = key;
    ASSERT_TRUE(server.Start(options)) << ServerLog();
    ASSERT_EQ(server.SocketUrl().rfind("wss://", 0), 0u);

    auto untrusting = MakeClient();
    untrusting->Connect();
    ASSERT_TRUE(RunUntil([&] { return !raised.empty(); }));
    EXPECT_TRUE(Raised("error")) << raised.front();
    EXPECT_FALSE(untrusting->IsConnected());

    raised.clear();
    SocketIoClient::Options trusting;
    const auto authorities = QSslCertificate::fromPath(cert);
    ASSERT_FALSE(authorities.isEmpty());
    trusting.tls = std::make_shared<const TlsPolicy>(authorities);
    auto client = MakeClient(trusting);
    ASSERT_TRUE(Open(*client)) << client->lastReason();
}

TEST_F(SocketIoLive, DestroyingTheClientAtAnyPointIsSafe) {
    ASSERT_TRUE(server.Start());
    {  // mid-connect
        auto client = MakeClient();
        client->Connect();
    }
    {  // right after the handshake began
        auto client = MakeClient();
        client->Connect();
        RunUntil([&] { return Raised("open"); }, 0.05);
    }
    {  // right after close
        auto client = MakeClient();
        ASSERT_TRUE(Open(*client));
        client->Close();
    }
    {  // from inside its own close handler, during a server kill
        auto client = MakeClient();
        ASSERT_TRUE(Open(*client));
        SocketIoClient* raw = client.release();
        bool destroyed = false;
        raw->OnClose([&](const std::string&) {
            delete raw;
            destroyed = true;
        });
        server.Kill();
        ASSERT_TRUE(RunUntil([&] { return destroyed; }, 5));
    }
    {  // from inside an event handler, with more frames behind it
        ASSERT_TRUE(server.Restart());
        auto client = MakeClient();
        ASSERT_TRUE(Open(*client));
        SocketIoClient* raw = client.release();
        int seen = 0;
        raw->On("res", [&](const Json&) {
            ++seen;
            delete raw;
        });
        for (int i = 0; i < 3; ++i) server.Control("POST", "push", {{"raw", R"(42["res",{}])"}});
        ASSERT_TRUE(RunUntil([&] { return seen > 0; }, 5));
        RunFor(0.2);
        EXPECT_EQ(seen, 1);
    }
    {  // mid-reconnect to a server that is gone
        server.Kill();
        auto client = MakeClient();
        client->Connect();
        RunFor(0.05);
    }
    RunFor(0.2);  // deferred deletions run
    SUCCEED();
}

}  // namespace
