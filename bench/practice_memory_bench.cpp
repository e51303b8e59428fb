// The resident memory of the client after 1,000 hands at a full nine-seat practice table,
// drawn: the app's window (Main.qml) loaded offscreen with the software renderer, its views
// following the view model in every frame, and the window drawn (QQuickWindow::grabWindow:
// the scene graph synced and rendered to an image) once every DRAW virtual seconds. The clock
// runs fast: virtual frames of FRAME seconds, run back to back, so a hand of about a minute and
// a half of table time takes a fraction of a second. The local player checks when it can and
// otherwise folds.
//
//     build/bench/practice_memory_bench [HANDS [FRAME [DRAW]]]   (default 1000 0.05 1)
//
// Prints the resident memory (VmRSS) after hand 1, hand 100 and the last hand, the growth from
// hand 100 to the last, and what the view model holds at those moments (nodes, routines,
// tweens). Goals: under 150 MB after 1,000 hands; under 5 % growth from hand 100 to 1,000.
#include <QGuiApplication>
#include <QQuickWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchStats.h"
#include "PracticeApp.h"

namespace {

constexpr int kSeats = 9;

struct Sample {
    int hand = 0;
    double mb = 0;
    size_t nodes = 0, routines = 0, tweens = 0;
};

Sample Take(bench::PracticeApp& app, int hand) {
    Sample s;
    s.hand = hand;
    s.mb = bench::ResidentMb();
    s.nodes = app.CountNodes();
    s.routines = app.runtime().scheduler().Count();
    s.tweens = app.runtime().tweens().Count();
    return s;
}

void Print(const Sample& s) {
    std::printf("  after hand %5d   %7.1f MB   %6zu nodes   %4zu routines   %4zu tweens\n", s.hand,
                s.mb, s.nodes, s.routines, s.tweens);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication qapp(argc, argv);
    const int hands = argc > 1 ? std::max(100, std::atoi(argv[1])) : 1000;
    const double frame = argc > 2 ? std::atof(argv[2]) : 0.05;
    const double draw = argc > 3 ? std::atof(argv[3]) : 1;
    if (frame <= 0 || frame > 0.2 || draw < frame) {
        std::fprintf(stderr, "practice_memory_bench: FRAME in (0, 0.2], DRAW >= FRAME\n");
        return 2;
    }
    const int drawEvery = std::max(1, int(draw / frame + 0.5));

    bench::PracticeApp app(frame, true);
    if (!app.windowLoaded()) {
        std::fprintf(stderr, "practice_memory_bench: the window did not load\n");
        return 1;
    }
    app.window()->grabWindow();
    uint64_t seed = 21;
    app.Open(kSeats, seed);

    std::printf(
        "practice table, %d seats, %d hands, virtual frames of %.3f s, drawn every %d "
        "frames (%.2f s of table time)\n",
        kSeats, hands, frame, drawEvery, drawEvery * frame);
    std::printf("resident memory at the start      %7.1f MB\n", bench::ResidentMb());
    const auto start = std::chrono::steady_clock::now();
    Sample first, hundred, last;
    long frames = 0, draws = 0;
    int done = 0;
    // At most ten minutes of table time a hand: a hand that never ends is a fault.
    const long limit = long(hands) * long(600 / frame);
    while (done < hands && frames < limit) {
        app.PlayLocal(false, kSeats, &seed);
        app.Frame();
        app.Events();
        if (++frames % drawEvery == 0) {
            app.window()->grabWindow();
            ++draws;
        }
        if (!app.HandEnded()) continue;
        ++done;
        if (done == 1) first = Take(app, done);
        if (done == 100) hundred = Take(app, done);
        if (done == hands) last = Take(app, done);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done < hands) {
        std::fprintf(stderr, "practice_memory_bench: only %d of %d hands ended\n", done, hands);
        return 1;
    }
    std::printf("%ld frames (%.0f s of table time), %ld drawn, in %.1f s\n", frames,
                double(frames) * frame, draws, seconds);
    Print(first);
    Print(hundred);
    Print(last);
    std::printf("growth from hand 100 to hand %d   %+.1f MB (%+.1f %%)\n", hands,
                last.mb - hundred.mb, 100 * (last.mb - hundred.mb) / hundred.mb);
    std::fflush(stdout);
    return 0;
}
