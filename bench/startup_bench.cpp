// Time to the first frame and the memory then: the client (build/src/quillora, its splash)
// beside a bare Qt Quick window that shows one line of text (build/bench/bare_quick_window),
// both started the same way (offscreen, software renderer, the same font faces, no game
// server). Each says "first frame" and its resident memory (VmRSS) on stdout when its first
// frame is drawn, then quits; the time is from starting the process to that line. They run
// in pairs, the order alternating, so the ratio of each pair holds when the machine's speed
// drifts; the figures are the medians of the pairs' ratios.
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

struct Run {
    double ms = -1;  // from starting the process to its "first frame" line; -1: it failed
    double mb = -1;  // resident memory then
};

Run TimeRun(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    Run run;
    while (run.ms < 0 && p.waitForReadyRead(30000)) {
        while (p.canReadLine()) {
            const QByteArray line = p.readLine();
            if (!line.startsWith("first frame")) continue;
            run.ms = timer.nsecsElapsed() / 1e6;
            run.mb = line.mid(11).trimmed().split(' ')[0].toDouble() / 1024;
        }
    }
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return run;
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
    if (TimeRun(client, clientArgs).ms < 0 || TimeRun(bare, bareArgs).ms < 0) {
        std::fprintf(stderr, "startup_bench: a first run failed (%s, %s)\n", qPrintable(client),
                     qPrintable(bare));
        return 1;
    }
    std::vector<double> clientMs, bareMs, ratios, clientMb, bareMb, mbRatios;
    for (int i = 0; i < runs; ++i) {
        Run c, b;
        if (i % 2 == 0) {
            c = TimeRun(client, clientArgs);
            b = TimeRun(bare, bareArgs);
        } else {
            b = TimeRun(bare, bareArgs);
            c = TimeRun(client, clientArgs);
        }
        if (c.ms < 0 || b.ms < 0 || c.mb <= 0 || b.mb <= 0) {
            std::fprintf(stderr, "startup_bench: run %d failed\n", i);
            return 1;
        }
        clientMs.push_back(c.ms);
        bareMs.push_back(b.ms);
        ratios.push_back(c.ms / b.ms);
        clientMb.push_back(c.mb);
        bareMb.push_back(b.mb);
        mbRatios.push_back(c.mb / b.mb);
    }
    const Spread c = Of(clientMs), b = Of(bareMs), r = Of(ratios);
    const Spread cm = Of(clientMb), bm = Of(bareMb), rm = Of(mbRatios);
    std::printf("first frame, %d pairs (min / median / max)\n", runs);
    std::printf("  quillora (splash)   %7.1f %7.1f %7.1f ms\n", c.min, c.median, c.max);
    std::printf("  bare Qt Quick, text %7.1f %7.1f %7.1f ms\n", b.min, b.median, b.max);
    std::printf("  ratio, pair by pair %7.2f %7.2f %7.2f\n", r.min, r.median, r.max);
    std::printf("resident memory at the first frame (VmRSS)\n");
    std::printf("  quillora (splash)   %7.1f %7.1f %7.1f MB\n", cm.min, cm.median, cm.max);
    std::printf("  bare Qt Quick, text %7.1f %7.1f %7.1f MB\n", bm.min, bm.median, bm.max);
    std::printf("  ratio, pair by pair %7.2f %7.2f %7.2f\n", rm.min, rm.median, rm.max);
    return 0;
}
