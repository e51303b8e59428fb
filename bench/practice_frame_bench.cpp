// The C++ work of one frame at a full nine-seat practice table while it plays: the countdown,
// the deal (18 cards flying), the robots' turns with the timer ring, chips flying to the bet
// counters and to the pot, the flop, turn and river flipping, the showdown with its winners and
// the reset, hand after hand. The local player checks or calls (and folds when it is offered
// only fold or all-in).
//
//     build/bench/practice_frame_bench [HANDS]       (default 3)
//
// Two runs of the same seeded hands, each frame timed alone (one runtime frame of 1/60 s:
// routines, tweens, node updates and whatever the nodes' signals run, plus the local player's
// click when one lands before it):
//   - "with the window": the app's window (Main.qml) loaded offscreen, so the views follow the
//     view model inside the frame (bindings, views created and destroyed); the window is then
//     drawn by the software renderer after each frame, and that drawing is timed apart;
//   - "view model only": the same table without any window.
// "after the first" leaves out the first hand's frames, in which each kind of view is made for
// the first time. Goal: p99 of the frame under 1 ms.
#include <QGuiApplication>
#include <QQuickWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchStats.h"
#include "PracticeApp.h"

namespace {

constexpr int kSeats = 9;
constexpr uint64_t kSeed = 11;

struct Frames {
    std::vector<double> frameUs, drawMs;
    std::vector<double> laterUs;  // the frames after the first hand's (every view made before)
    int hands = 0;
};

double MicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

Frames Play(int hands, bool window) {
    Frames out;
    bench::PracticeApp app(1.0 / 60.0, window);
    if (window && !app.windowLoaded()) {
        std::fprintf(stderr, "practice_frame_bench: the window did not load\n");
        std::exit(1);
    }
    if (window) app.window()->grabWindow();  // the window's own first frame
    uint64_t seed = kSeed;
    app.Open(kSeats, seed);
    // At most ten minutes of table time a hand: a hand that never ends is a fault.
    const long limit = long(hands) * 60 * 600;
    for (long frame = 0; out.hands < hands && frame < limit; ++frame) {
        // A click is work of the frame it lands in (looking for a button to click is not).
        const auto look = std::chrono::steady_clock::now();
        const bool clicked = app.PlayLocal(true, kSeats, &seed);
        const double clickUs = clicked ? MicrosSince(look) : 0;
        const auto start = std::chrono::steady_clock::now();
        app.Frame();
        out.frameUs.push_back(MicrosSince(start) + clickUs);
        if (out.hands > 0) out.laterUs.push_back(out.frameUs.back());
        if (window) {
            const auto drawStart = std::chrono::steady_clock::now();
            app.window()->grabWindow();
            out.drawMs.push_back(MicrosSince(drawStart) / 1000);
        }
        app.Events();
        if (app.HandEnded()) ++out.hands;
    }
    if (out.hands < hands) {
        std::fprintf(stderr, "practice_frame_bench: only %d of %d hands ended\n", out.hands, hands);
        std::exit(1);
    }
    return out;
}

void Report(const char* title, const Frames& f) {
    using bench::Percentile;
    std::printf("%s: %d hands, %zu frames\n", title, f.hands, f.frameUs.size());
    if (f.frameUs.empty()) return;
    std::printf(
        "  frame (C++)        p50 %8.1f us   p99 %8.1f us   p99.9 %8.1f us   max %8.1f us\n",
        Percentile(f.frameUs, 0.5), Percentile(f.frameUs, 0.99), Percentile(f.frameUs, 0.999),
        Percentile(f.frameUs, 1));
    if (!f.laterUs.empty())
        std::printf(
            "  after the first    p50 %8.1f us   p99 %8.1f us   p99.9 %8.1f us   max %8.1f us\n",
            Percentile(f.laterUs, 0.5), Percentile(f.laterUs, 0.99), Percentile(f.laterUs, 0.999),
            Percentile(f.laterUs, 1));
    if (!f.drawMs.empty())
        std::printf("  drawn (software)   p50 %8.2f ms   p99 %8.2f ms   max %8.2f ms\n",
                    Percentile(f.drawMs, 0.5), Percentile(f.drawMs, 0.99), Percentile(f.drawMs, 1));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const int hands = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("practice table, %d seats, seed %llu, 1/60 s frames\n", kSeats,
                static_cast<unsigned long long>(kSeed));
    Report("with the window", Play(hands, true));
    Report("view model only", Play(hands, false));
    std::fflush(stdout);
    return 0;
}
