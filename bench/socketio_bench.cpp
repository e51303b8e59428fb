// Our Socket.IO client and the official JavaScript client, side by side against the same
// local game server in one run: sequential round trips of "hb" with a ~100-byte payload
// (p50 and p99) and a pipelined burst (round trips per second).
//
//     build/bench/socketio_bench [ROUNDS] [BURST]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "Runtime.h"
#include "SocketIoClient.h"

namespace {

using Json = nlohmann::ordered_json;

// Round-trip times are in microseconds and perSecond counts completed round trips. The JavaScript
// client's figures are stored beside ours without conversion, so both sides must report in these
// units.
struct Result {
    double p50 = 0, p99 = 0, perSecond = 0;
};

// The text is parsed once, on the first call. In a run with our client that call falls in the
// warm-up, so parsing is not part of a recorded sample.
const Json& Payload() {
    static const Json payload = Json::parse(
        R"({"en":"CALL","data":{"bet":1234567890123,"si":3,"tbId":"5f2b8c1e9a7d4e3f2a1b0c9d","text":"raise"}})");
    return payload;
}

// Takes its own copy to sort, so the caller's samples keep their order. The list must not be
// empty. With 5000 samples, p = 50 reads index 2500, while p = 100 would give 5000 and is held to
// the last index, 4999.
double Percentile(std::vector<double> sorted, double p) {
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, size_t(p / 100 * double(sorted.size())))];
}

// Runs our client on the calling thread: replies are counted by a handler while WaitUntil pumps
// the Qt event loop, and the measurements wait for that count to reach a target.
class Ours {
public:
    explicit Ours(std::string url) {
        client_.SetUrl(url);
        // The handler keeps a pointer to this object, so the object must stay in place while the
        // client can still deliver events. Only the number of replies matters, not their content.
        client_.On("hb", [this](const Json&) { ++replies_; });
        // Connect, Measure and WaitUntil all read this clock, so it has to run before any of them
        // is called.
        wall_.start();
    }
    bool Connect() {
        client_.Connect();
        return WaitUntil([this] { return client_.IsConnected(); });
    }
    // Expects a connected client. The sequential part comes first and has one message in flight at
    // a time, which gives latency; the burst then gives throughput.
    Result Measure(int rounds, int burst) {
        const int warmup = 500;
        std::vector<double> samples;
        samples.reserve(size_t(rounds));
        for (int i = 0; i < warmup + rounds; ++i) {
            // The target is taken from the running count before sending, so replies from earlier
            // rounds are not mistaken for this one.
            const long target = replies_ + 1;
            const qint64 t0 = wall_.nsecsElapsed();
            client_.Emit("hb", Payload());
            WaitUntil([&] { return replies_ >= target; });
            // The first 500 round trips are made but not recorded: 5000 rounds means 5500
            // messages. Dividing nanoseconds by 1000 gives microseconds.
            if (i >= warmup) samples.push_back(double(wall_.nsecsElapsed() - t0) / 1000.0);
        }
        Result r;
        r.p50 = Percentile(samples, 50);
        r.p99 = Percentile(samples, 99);

        const long target = replies_ + burst;
        const qint64 t0 = wall_.nsecsElapsed();
        // Everything is sent without waiting between messages, and the clock stops once the whole
        // burst is answered. A burst of 20000 answered in 0.5 s gives 40000 per second.
        for (int i = 0; i < burst; ++i) client_.Emit("hb", Payload());
        WaitUntil([&] { return replies_ >= target; });
        r.perSecond = burst / (double(wall_.nsecsElapsed() - t0) / 1e9);
        return r;
    }

private:
    // Delivers network events as they come, and keeps the runtime's clock current.
    template <class Done>
    bool WaitUntil(Done done) {
        // The limit is 60 seconds in nanoseconds, counted from this call.
        const qint64 limit = wall_.nsecsElapsed() + 60'000'000'000;
        while (!done()) {
            if (wall_.nsecsElapsed() > limit) return false;
            // Sleeps until an event arrives instead of spinning, and the condition is tested again
            // after each wake-up.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const qint64 now = wall_.nsecsElapsed();
            // Ticks at most about once per 16 ms, so a fast stream of replies does not pay for a
            // tick each. The runtime gets the real time passed, in seconds: 20 ms becomes 0.02.
            if (now - lastTick_ > 16'000'000) {
                rt_.Tick(double(now - lastTick_) / 1e9);
                lastTick_ = now;
            }
        }
        return true;
    }

    // Declared before the client, so it is built first and destroyed last.
    Runtime rt_;
    SocketIoClient client_;
    QElapsedTimer wall_;
    qint64 lastTick_ = 0;
    long replies_ = 0;
};

// Fills out only on success. Node's standard output must be a single JSON object, while its error
// output goes straight to the console.
bool RunJs(const QString& dir, const std::string& url, int rounds, int burst, Result* out) {
    QProcess js;
    js.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    js.start("node", {dir + "/bench-client.js", QString::fromStdString(url),
                      QString::number(rounds), QString::number(burst)});
    if (!js.waitForFinished(120000) || js.exitCode() != 0) return false;
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // turns into a failure.
    Json r = Json::parse(js.readAllStandardOutput().toStdString(), nullptr, false);
    if (!r.is_object()) return false;
    *out = {r.value("p50", 0.0), r.value("p99", 0.0), r.value("perSecond", 0.0)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int burst = argc > 2 ? std::atoi(argv[2]) : 20000;
    const QString dir = QStringLiteral(QUILLORA_SOURCE_DIR "/tools/gameserver");

    QProcess server;
    int port = 0;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!StartLocalServer(server, dir, &port)) {
        std::fprintf(stderr, "socketio_bench: the game server did not start (scripts/setup?)\n");
        return 1;
    }
    const std::string url =
        "ws://127.0.0.1:" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket";

    // Two rounds each, alternating, so that neither side has the warmer machine.
    std::vector<Result> ours, js;
    for (int round = 0; round < 2; ++round) {
        Ours client(url);
        if (!client.Connect()) {
            std::fprintf(stderr, "socketio_bench: our client did not connect\n");
            return 1;
        }
        ours.push_back(client.Measure(rounds, burst));
        Result r;
        if (!RunJs(dir, url, rounds, burst, &r)) {
            std::fprintf(stderr, "socketio_bench: the JavaScript client failed\n");
            return 1;
        }
        js.push_back(r);
    }
    // Picks the best of each column separately, so the figures may come from different rounds:
    // 40/90 and 42/80 for p50/p99 give 40/80.
    auto best = [](const std::vector<Result>& rs) {
        Result b = rs[0];
        for (const Result& r : rs) {
            b.p50 = std::min(b.p50, r.p50);
            b.p99 = std::min(b.p99, r.p99);
            b.perSecond = std::max(b.perSecond, r.perSecond);
        }
        return b;
    };
    const Result o = best(ours), j = best(js);
    std::printf("%d round trips, burst of %d, ~%zu-byte payload (best of 2 rounds each)\n", rounds,
                burst, Payload().dump().size());
    std::printf("%-22s %10s %10s %14s\n", "client", "p50 (us)", "p99 (us)", "round trips/s");
    std::printf("%-22s %10.1f %10.1f %14.0f\n", "ours (C++, QWebSocket)", o.p50, o.p99,
                o.perSecond);
    std::printf("%-22s %10.1f %10.1f %14.0f\n", "socket.io-client (JS)", j.p50, j.p99, j.perSecond);
    // The throughput ratio is turned over because more is better there: 60 us against 40 us gives
    // 1.50, and so does 30000 per second for ours against 20000.
    std::printf("%-22s %10.2f %10.2f %14.2f\n", "ratio JS / ours", j.p50 / o.p50, j.p99 / o.p99,
                o.perSecond / j.perSecond);
    std::printf("(a ratio above 1 means ours is faster)\n");
    // Ends the server's standard input, then allows it five seconds to finish.
    server.closeWriteChannel();
    server.waitForFinished(5000);
    return 0;
}
