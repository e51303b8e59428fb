// From start to the lobby: the client (build/src/quillora, offscreen, software renderer)
// against the local game server on a free port with a database of its own.
//   - the first frame (the splash's): time from starting the process to its "first frame" line
//     (--quit-after-first-frame);
//   - the dashboard after a stored guest login: time from starting the process until its
//     automation channel (--automation) reports the "Dashboard" screen (the splash plays its
//     animation and its pause first, about 5.15 s by design, and holds the login until then);
//   - the resident memory (VmRSS) at the dashboard, on arrival and one second later.
// A first run logs in as a guest from the login screen, which stores the login kind; every
// measured run starts on those stored settings. The median of the runs is the figure.
//
//     build/bench/lobby_bench [RUNS]     (default 7)
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AutomatedClient.h"
#include "BenchStats.h"
#include "LocalServer.h"

namespace {

using bench::Of;
using bench::Spread;

using Json = nlohmann::ordered_json;

const QString kClient = QStringLiteral(QUILLORA_BINARY_DIR "/src/quillora");

// Milliseconds from starting the process to its "first frame" line, or -1.
double FirstFrameMs(const QStringList& args) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(kClient, QStringList{"--offscreen", "--quit-after-first-frame"} + args);
    double ms = -1;
    while (ms < 0 && p.waitForReadyRead(30000)) {
        while (p.canReadLine())
            if (p.readLine().startsWith("first frame")) ms = timer.nsecsElapsed() / 1e6;
    }
    p.waitForFinished(30000);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir dir;
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.setStandardErrorFile(QProcess::nullDevice());
    int port = 0;
    if (!StartLocalServer(server, QStringLiteral(QUILLORA_SOURCE_DIR "/tools/gameserver"), &port,
                          {"--data", dir.filePath("data")})) {
        std::fprintf(stderr, "lobby_bench: the game server did not start\n");
        return 1;
    }
    const QString config = dir.filePath("client.json");
    if (!WriteClientConfig(config, port)) {
        std::fprintf(stderr, "lobby_bench: cannot write %s\n", qPrintable(config));
        return 1;
    }
    const QStringList args{"--config", config, "--settings", dir.filePath("settings.ini")};

    // The first run stores the guest login.
    {
        AutomatedClient first;
        if (!first.Start(kClient, args) || !first.WaitForScreen("Login") ||
            !first.Click("Login/btnGuest", "guest") || !first.WaitForScreen("Dashboard")) {
            std::fprintf(stderr,
                         "lobby_bench: the first guest login did not reach the dashboard\n");
            return 1;
        }
        first.Quit();
    }

    std::vector<double> frameMs, dashboardMs, arrivalMb, settledMb;
    for (int i = 0; i < runs; ++i) {
        const double frame = FirstFrameMs(args);
        AutomatedClient client;
        QElapsedTimer timer;
        timer.start();
        if (frame < 0 || !client.Start(kClient, args) || !client.WaitForScreen("Dashboard")) {
            std::fprintf(stderr, "lobby_bench: run %d failed\n", i);
            return 1;
        }
        dashboardMs.push_back(timer.nsecsElapsed() / 1e6);
        frameMs.push_back(frame);
        arrivalMb.push_back(client.ResidentMb());
        QThread::msleep(1000);
        settledMb.push_back(client.ResidentMb());
        client.Quit();
    }
    const Spread f = Of(frameMs), d = Of(dashboardMs), a = Of(arrivalMb), s = Of(settledMb);
    std::printf("from start, %d runs (min / median / max)\n", runs);
    std::printf("  first frame (splash)          %8.1f %8.1f %8.1f ms\n", f.min, f.median, f.max);
    std::printf("  dashboard, stored guest login %8.1f %8.1f %8.1f ms\n", d.min, d.median, d.max);
    std::printf("resident memory at the dashboard (VmRSS)\n");
    std::printf("  on arrival                    %8.1f %8.1f %8.1f MB\n", a.min, a.median, a.max);
    std::printf("  one second later              %8.1f %8.1f %8.1f MB\n", s.min, s.median, s.max);
    std::fflush(stdout);
    server.closeWriteChannel();  // the server stops with its stdin
    server.waitForFinished(10000);
    return 0;
}
