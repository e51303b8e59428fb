// Time to the first frame: the client (build/src/quillora) beside a bare Qt Quick window
// (build/bench/bare_quick_window), both started the same way (offscreen, software renderer,
// no game server). Each says "first frame" on stdout when its first frame is drawn, then
// quits; the time is from starting the process to that line. They run in turn, so the ratio
// of each pair holds when the machine's speed drifts.
//
//     build/bench/startup_bench [RUNS]     (default 20)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchStats.h"

namespace {

using bench::Of;
using bench::Spread;

// Milliseconds from starting the process to its "first frame" line, or -1 when the run failed.
double TimeRun(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    double firstFrame = -1;
    while (firstFrame < 0 && p.waitForReadyRead(30000)) {
        while (p.canReadLine())
            if (p.readLine().startsWith("first frame")) firstFrame = timer.nsecsElapsed() / 1e6;
    }
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return firstFrame;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QString client = QStringLiteral(QUILLORA_BINARY_DIR "/src/quillora");
    const QString bare = QStringLiteral(QUILLORA_BINARY_DIR "/bench/bare_quick_window");
    QTemporaryDir dir;
    const QStringList clientArgs{"--offscreen", "--quit-after-first-frame", "--settings",
                                 dir.filePath("settings.ini")};
    const QStringList bareArgs{"--offscreen"};
    qputenv("QT_QUICK_BACKEND", "software");

    // One of each first, not counted: the files are then in the page cache for both.
    if (TimeRun(client, clientArgs) < 0 || TimeRun(bare, bareArgs) < 0) {
        std::fprintf(stderr, "startup_bench: a first run failed (%s, %s)\n", qPrintable(client),
                     qPrintable(bare));
        return 1;
    }
    std::vector<double> clientMs, bareMs, ratios;
    for (int i = 0; i < runs; ++i) {
        const double c = TimeRun(client, clientArgs);
        const double b = TimeRun(bare, bareArgs);
        if (c < 0 || b < 0) {
            std::fprintf(stderr, "startup_bench: run %d failed\n", i);
            return 1;
        }
        clientMs.push_back(c);
        bareMs.push_back(b);
        ratios.push_back(c / b);
    }
    const Spread c = Of(clientMs), b = Of(bareMs), r = Of(ratios);
    std::printf("first frame, %d runs each (min / median / max)\n", runs);
    std::printf("  quillora           %7.1f %7.1f %7.1f ms\n", c.min, c.median, c.max);
    std::printf("  bare Qt Quick      %7.1f %7.1f %7.1f ms\n", b.min, b.median, b.max);
    std::printf("  ratio, pair by pair %6.2f %7.2f %7.2f\n", r.min, r.median, r.max);
    return 0;
}
