// Our Socket.IO client and the official JavaScript client, side by side against the same
// local game server: sequential round trips of "hb" with a ~100-byte payload (p50 and p99)
// and a pipelined burst (round trips per second).
//
// Both clients stay up for the whole run, each in its own process (the JavaScript one in
// node, tools/gameserver/bench-client.js), and are warmed alike: one whole measurement each,
// thrown away, before the pairs. Then PAIRS pairs of measurements, one of each client, the
// order alternating from pair to pair so that neither side has the warmer machine (the
// machine may be shared). Each pair gives a ratio; the report is the median of the pairs'
// ratios, with their range, and the median of each client's own figures.
//
//     build/bench/socketio_bench [ROUNDS] [BURST] [PAIRS]     (5000, 20000, 7)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchStats.h"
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

// Delivers network events as they come, and keeps the runtime's clock current (our client's
// ping deadline runs on it), until `done` or a minute has passed.
class Loop {
public:
    Loop() { wall_.start(); }
    template <class Done>
    bool WaitUntil(Done done) {
        const qint64 limit = wall_.nsecsElapsed() + 60'000'000'000;
        while (!done()) {
            if (wall_.nsecsElapsed() > limit) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const qint64 now = wall_.nsecsElapsed();
            if (now - lastTick_ > 16'000'000) {
                rt_.Tick(double(now - lastTick_) / 1e9);
                lastTick_ = now;
            }
        }
        return true;
    }
    qint64 Nanos() const { return wall_.nsecsElapsed(); }

private:
    Runtime rt_;
    QElapsedTimer wall_;
    qint64 lastTick_ = 0;
};

class Ours {
public:
    Ours(Loop& loop, const std::string& url) : loop_(loop) {
        client_.SetUrl(url);
        client_.On("hb", [this](const Json&) { ++replies_; });
    }
    bool Connect() {
        client_.Connect();
        return loop_.WaitUntil([this] { return client_.IsConnected(); });
    }
    bool Measure(int rounds, int burst, Result* out) {
        std::vector<double> samples;
        samples.reserve(size_t(rounds));
        for (int i = 0; i < rounds; ++i) {
            const long target = replies_ + 1;
            const qint64 t0 = loop_.Nanos();
            client_.Emit("hb", Payload());
            if (!loop_.WaitUntil([&] { return replies_ >= target; })) return false;
            samples.push_back(double(loop_.Nanos() - t0) / 1000.0);
        }
        out->p50 = bench::Percentile(samples, 0.5);
        out->p99 = bench::Percentile(samples, 0.99);

        const long target = replies_ + burst;
        const qint64 t0 = loop_.Nanos();
        for (int i = 0; i < burst; ++i) client_.Emit("hb", Payload());
        if (!loop_.WaitUntil([&] { return replies_ >= target; })) return false;
        out->perSecond = burst / (double(loop_.Nanos() - t0) / 1e9);
        return client_.IsConnected();
    }

private:
    Loop& loop_;
    SocketIoClient client_;
    long replies_ = 0;
};

// The official client in its node process, one command a line. While it measures, our side
// keeps serving its own connection (pings), as it would between two of its own measurements.
class Js {
public:
    Js(Loop& loop, const QString& dir, const std::string& url) : loop_(loop) {
        node_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        node_.start("node", {dir + "/bench-client.js", QString::fromStdString(url)});
    }
    ~Js() {
        node_.write("quit\n");
        if (!node_.waitForFinished(5000)) node_.kill();
    }
    bool Connect() {
        Json line;
        return Read(&line) && line.value("connected", false);
    }
    bool Measure(int rounds, int burst, Result* out) {
        node_.write(QStringLiteral("measure %1 %2\n").arg(rounds).arg(burst).toUtf8());
        Json r;
        if (!Read(&r)) return false;
        *out = {r.value("p50", 0.0), r.value("p99", 0.0), r.value("perSecond", 0.0)};
        return out->p50 > 0 && out->perSecond > 0;
    }

private:
    bool Read(Json* line) {
        if (!loop_.WaitUntil(
                [this] { return node_.canReadLine() || node_.state() == QProcess::NotRunning; }) ||
            !node_.canReadLine())
            return false;
        *line = Json::parse(node_.readLine().toStdString(), nullptr, false);
        return line->is_object();
    }

    Loop& loop_;
    QProcess node_;
};

double Median(std::vector<double> v) {
    return bench::Of(std::move(v)).median;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int burst = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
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

    Loop loop;
    Ours ours(loop, url);
    Js js(loop, dir, url);
    if (!ours.Connect() || !js.Connect()) {
        std::fprintf(stderr, "socketio_bench: a client did not connect\n");
        return 1;
    }
    auto fail = [](const char* who) {
        std::fprintf(stderr, "socketio_bench: %s client failed during a measurement\n", who);
        return 1;
    };
    // The same warm-up for both: one whole measurement, thrown away.
    Result warm;
    if (!ours.Measure(rounds, burst, &warm)) return fail("our");
    if (!js.Measure(rounds, burst, &warm)) return fail("the JavaScript");

    std::vector<Result> o(static_cast<size_t>(pairs)), j(static_cast<size_t>(pairs));
    std::vector<double> p50, p99, perSecond;  // the pairs' ratios, above 1 when ours is faster
    for (int i = 0; i < pairs; ++i) {
        const bool oursFirst = i % 2 == 0;
        if (oursFirst && !ours.Measure(rounds, burst, &o[size_t(i)])) return fail("our");
        if (!js.Measure(rounds, burst, &j[size_t(i)])) return fail("the JavaScript");
        if (!oursFirst && !ours.Measure(rounds, burst, &o[size_t(i)])) return fail("our");
        p50.push_back(j[size_t(i)].p50 / o[size_t(i)].p50);
        p99.push_back(j[size_t(i)].p99 / o[size_t(i)].p99);
        perSecond.push_back(o[size_t(i)].perSecond / j[size_t(i)].perSecond);
    }
    auto median = [](const std::vector<Result>& rs, double Result::*field) {
        std::vector<double> v;
        for (const Result& r : rs) v.push_back(r.*field);
        return Median(v);
    };
    std::printf(
        "%d round trips, burst of %d, ~%zu-byte payload; %d interleaved pairs after one "
        "warm-up measurement each; medians\n",
        rounds, burst, Payload().dump().size(), pairs);
    std::printf("%-22s %10s %10s %14s\n", "client", "p50 (us)", "p99 (us)", "round trips/s");
    std::printf("%-22s %10.1f %10.1f %14.0f\n", "ours (C++, QWebSocket)", median(o, &Result::p50),
                median(o, &Result::p99), median(o, &Result::perSecond));
    std::printf("%-22s %10.1f %10.1f %14.0f\n", "socket.io-client (JS)", median(j, &Result::p50),
                median(j, &Result::p99), median(j, &Result::perSecond));
    std::printf("%-22s %10.2f %10.2f %14.2f\n", "ratio, median of pairs", Median(p50), Median(p99),
                Median(perSecond));
    const auto range = [](const std::vector<double>& v) {
        const bench::Spread s = bench::Of(v);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f..%.2f", s.min, s.max);
        return std::string(text);
    };
    std::printf("%-22s %10s %10s %14s\n", "  range of the pairs", range(p50).c_str(),
                range(p99).c_str(), range(perSecond).c_str());
    std::printf("(a ratio above 1 means ours is faster)\n");
    server.closeWriteChannel();
    server.waitForFinished(5000);
    return 0;
}
