// The desktop push service against the real local game server: registration, the event stream,
// the control API's "GameOver" reaching the client's handler, a server that goes away and
// comes back, and the waits between attempts.
#include <QCoreApplication>
#include <QElapsedTimer>

#include "DesktopPushService.h"
#include "FakeServices.h"
#include "GS.h"
#include "LiveFixture.h"

namespace {

// Adds push helpers to the live fixture. The services it builds talk to the fixture's own server,
// while the control calls look at the same server from its side, so a test can compare what both
// ends believe.
struct PushLive : LiveFixture {
    // Takes the address from the server, so both tests start the server before they call this.
    std::unique_ptr<DesktopPushService> MakeService(const std::string& device) {
        DesktopPushService::Options options;
        options.address = server.HttpUrl("/push/");
        options.deviceId = device;
        return std::make_unique<DesktopPushService>(std::move(options));
    }
    // The server's registrations: device -> {token, open streams}.
    Json Registrations() { return server.Control("GET", "push")["registrations"]; }
    // Gives 0 for an unknown token as well as for a known one without a stream, so callers poll it
    // with RunUntil until it reaches 1.
    int StreamsOf(const std::string& token) {
        for (const Json& r : Registrations())
            if (r["token"] == token) return r["streams"].get<int>();
        return 0;
    }
    Json Notify(const Json& body) { return server.Control("POST", "notify", body); }

    // Every value is a text, even the count "12", and "scores" is JSON packed inside a text. The
    // first test reads the values back with get<std::string>(), which would throw on a number or
    // an array.
    static Json GameOver() {
        return {{"type", "GameOver"},
                {"scores", R"([{"_id":"u1","username":"Ann","pp":"3","wining_amount":"500"}])"},
                {"tournament_list_id", "T-42"},
                {"total_player_played", "12"},
                {"tournament_name", "Sunday Special"},
                {"tournament_type", "chips"}};
    }
};

TEST_F(PushLive, RegistersReceivesItsTokenAndTheMessagesSentToIt) {
    ASSERT_TRUE(server.Start()) << ServerLog();
    auto push = MakeService("device-live-1");
    bool checked = false, available = false;
    push->CheckAvailability([&](bool ok, const std::string&) { checked = true, available = ok; });
    EXPECT_FALSE(checked);  // never inside the call
    ASSERT_TRUE(RunUntil([&] { return checked; }));
    EXPECT_TRUE(available);

    std::vector<std::string> tokens;
    std::vector<PushService::Data> messages;
    push->Subscribe([&](const std::string& t) { tokens.push_back(t); },
                    [&](const PushService::Data& d) { messages.push_back(d); });
    ASSERT_TRUE(RunUntil([&] { return push->Streaming(); })) << ServerLog();
    ASSERT_EQ(tokens.size(), 1u);
    const Json registrations = Registrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0]["device"], "device-live-1");
    EXPECT_EQ(registrations[0]["token"], tokens[0]);
    // The client's Streaming() and the server's stream count are two separate views. Waiting for
    // the server's count first keeps the "delivered" checks below from racing the stream's
    // opening.
    ASSERT_TRUE(RunUntil([&] { return StreamsOf(tokens[0]) == 1; }));

    EXPECT_EQ(Notify({{"token", tokens[0]}, {"data", GameOver()}})["delivered"], 1);
    // Addressed to all instead of a token; with one registration the count is again 1. The text
    // carries multi-byte characters and a line break, which must come out unchanged in
    // messages[1].
    EXPECT_EQ(Notify({{"all", true},
                      {"data", {{"type", "Hello"}, {"text", "Zoë ♠\nline"}}}})["delivered"],
              1);
    ASSERT_TRUE(RunUntil([&] { return messages.size() == 2; })) << ServerLog();
    PushService::Data expected;
    const Json sent = GameOver();
    for (auto it = sent.begin(); it != sent.end(); ++it)
        expected[it.key()] = it->get<std::string>();
    EXPECT_EQ(messages[0], expected);
    EXPECT_EQ(messages[1], (PushService::Data{{"type", "Hello"}, {"text", "Zoë ♠\nline"}}));
    // Still one token after both messages: receiving data must not raise the token callback again.
    EXPECT_EQ(tokens.size(), 1u);
}

TEST_F(PushLive, TheGameOverFromTheControlApiReachesTheClientsHandler) {
    ASSERT_TRUE(server.Start()) << ServerLog();
    FakeServices fakes;
    fakes.device().deviceId = "device-live-2";
    fakes.services().push = MakeService("device-live-2");
    // A borrowed pointer: the services keep ownership. The cast holds because MakeService filled
    // this slot just above.
    auto* push = static_cast<DesktopPushService*>(fakes.services().push.get());
    GS gs(fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath));
    std::vector<Json> results;
    // Set before gs.Start(), so that a result arriving early finds its handler.
    gs.seams.tournamentResult = [&](const Json& details) { results.push_back(details); };
    gs.Start();
    ASSERT_TRUE(RunUntil([&] { return push->Streaming() && !gs.firebaseTokenId->empty(); }))
        << ServerLog();
    // Copied into a plain string because the field changes after the restart, and the wait below
    // compares the new value with this one.
    const std::string token = gs.firebaseTokenId;
    EXPECT_EQ(Requests::Login(GameSession::Guest, Requests::Busy::None).payload["firebaseTokenId"],
              token);
    ASSERT_TRUE(RunUntil([&] { return StreamsOf(token) == 1; }));

    Notify({{"token", token}, {"data", GameOver()}});
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); })) << ServerLog();
    // The handler gets a reshaped message: the "scores" text is now a real array,
    // "total_player_played" has become "players", "tournament_name" has become "tname", and the
    // type "chips" has turned into "ischips":true.
    EXPECT_EQ(results[0].dump(),
              R"({"scores":[{"_id":"u1","username":"Ann","pp":"3","wining_amount":"500"}],)"
              R"("tournament_list_id":"T-42","players":"12","tname":"Sunday Special",)"
              R"("ischips":true})");

    // The server goes away and comes back knowing no token: the client registers again, and
    // the new token is what the next login carries.
    server.Kill();
    // The loss must be noticed before the restart, so that the Streaming() awaited afterwards
    // belongs to a new stream.
    ASSERT_TRUE(RunUntil([&] { return !push->Streaming(); }, 5));
    ASSERT_TRUE(server.Restart()) << ServerLog();
    ASSERT_TRUE(RunUntil([&] { return push->Streaming() && gs.firebaseTokenId != token; }, 15))
        << ServerLog();
    const std::string renewed = gs.firebaseTokenId;
    ASSERT_TRUE(RunUntil([&] { return StreamsOf(renewed) == 1; }));
    Notify({{"all", true}, {"data", GameOver()}});
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; })) << ServerLog();
}

// On the virtual clock, against a port where nothing listens: each failed attempt doubles the
// wait, up to the limit; an open stream starts it over.
TEST(PushService, WaitsDoubleUpToTheLimitAndStartOverOnceAStreamIsOpen) {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    GameServer server;
    ASSERT_TRUE(server.Start());
    const std::string address = server.HttpUrl("/push/");
    // Started and killed again just to obtain an address that refuses connections now and that
    // Restart() can serve later.
    server.Kill();

    DesktopPushService::Options options;
    options.address = address;
    options.deviceId = "device-backoff";
    options.firstRetrySeconds = 1;
    options.maxRetrySeconds = 8;
    DesktopPushService push(options);
    // Network events until the next attempt has failed and is scheduled.
    auto failed = [&] {
        // Two clocks are at work: real sockets need wall time, bounded here at 10 s, while the
        // retry wait moves with the drive alone. A pending "retry" is the sign that the attempt
        // has failed.
        QElapsedTimer wall;
        wall.start();
        while (!push.IsInvoking("retry") && wall.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return push.IsInvoking("retry");
    };
    push.Subscribe([](const std::string&) {}, [](const PushService::Data&) {});
    std::vector<double> waits;
    for (int attempt = 0; attempt < 6; ++attempt) {
        ASSERT_TRUE(failed()) << "attempt " << attempt;
        waits.push_back(push.NextRetrySeconds());
        // Stops 0.05 s short of the wait, then steps 0.05 s past it: for a wait of 1 s, the retry
        // is still pending at 0.95 and has run by 1.05.
        drive.Advance(waits.back() - 0.05);
        EXPECT_TRUE(push.IsInvoking("retry")) << "not before its time";
        drive.Advance(0.1);
    }
    // Doubling from 1 gives 1, 2, 4, 8; the next would be 16, which the limit of 8 holds down.
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 8, 8}));

    ASSERT_TRUE(server.Restart()) << server.Log().toStdString();
    // The attempt under way may still fail; the next one finds the server.
    QElapsedTimer wall;
    wall.start();
    while (!push.Streaming() && wall.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Jumps over the pending wait in virtual time, so the loop does not sit through up to 8 s
        // for an attempt.
        if (push.IsInvoking("retry")) drive.Advance(push.NextRetrySeconds() + 0.05);
    }
    ASSERT_TRUE(push.Streaming()) << server.Log().toStdString();
    EXPECT_EQ(push.NextRetrySeconds(), 0);
    server.Kill();
    ASSERT_TRUE(failed());
    // Back to firstRetrySeconds, although the wait had reached 8 before the stream opened.
    EXPECT_EQ(push.NextRetrySeconds(), 1);
}

TEST(PushService, AStreamThatFallsSilentIsOpenedAgain) {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    GameServer server;
    ASSERT_TRUE(server.Start());
    DesktopPushService::Options options;
    options.address = server.HttpUrl("/push/");
    options.deviceId = "device-silent";
    options.idleSeconds = 45;
    DesktopPushService push(options);
    push.Subscribe([](const std::string&) {}, [](const PushService::Data&) {});
    QElapsedTimer wall;
    wall.start();
    // The drive stands still here, so connecting uses up none of the 45 idle seconds.
    while (!push.Streaming() && wall.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(push.Streaming()) << server.Log().toStdString();

    server.Pause();  // the connection stays up; nothing more arrives
    // Brackets the limit: 44.9 s of silence keeps the stream, and 0.2 s more, 45.1 in all, ends it
    // and schedules a retry.
    drive.Advance(44.9);
    EXPECT_TRUE(push.Streaming());
    drive.Advance(0.2);
    EXPECT_FALSE(push.Streaming());
    EXPECT_TRUE(push.IsInvoking("retry"));
    server.Resume();
}

TEST(PushService, AnAddressThatIsNotHttpIsNotAvailable) {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    // An empty address, two other schemes, and an http address without a host: all must end in the
    // same refusal.
    for (const char* address :
         {"", "ftp://127.0.0.1/push/", "file:///tmp/push/", "http:///push/"}) {
        DesktopPushService::Options options;
        options.address = address;
        options.deviceId = "device";
        DesktopPushService push(options);
        // Empty means no answer yet, which a plain bool could not tell from "not available".
        std::optional<bool> available;
        std::string status;
        push.CheckAvailability([&](bool ok, const std::string& s) { available = ok, status = s; });
        // The answer comes through the event loop, not inside the call, and needs no virtual time.
        // The bound of 100 rounds turns a missing answer into a failure instead of a hang.
        for (int i = 0; i < 100 && !available; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(available) << address;
        EXPECT_FALSE(*available) << address;
        EXPECT_NE(status.find("not an http or https address"), std::string::npos) << status;
    }
}

}  // namespace
