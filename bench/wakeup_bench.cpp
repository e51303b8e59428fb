// How often the running client wakes up, as a player leaves it: the real client
// (build/src/quillora, offscreen, software renderer) against the local game server on a free
// port with a database of its own, in three places:
//   - rest: the login screen of a first start, past the splash, nothing moving;
//   - dashboard: after a real guest login, past the splash (its buttons swell in turn);
//   - practice: a nine-seat practice table opened from that dashboard, robots playing.
// Every sleep that ends is one context switch. The client counts them itself through its
// automation channel ("usage": getrusage of the whole process, so threads that ended during
// the count are in it, and of the GUI thread), with the frames its window showed; the bench
// asks twice, SECONDS apart, and nothing else in between. The figures: wake-ups a second of
// the whole process and of the GUI thread, frames shown a second, and wake-ups per shown
// frame (at most 1 is the aim while something moves). The threads that woke most are named
// from /proc/<pid>/task (a thread that ended in between is counted in the total only).
// The median of the runs is the figure.
//
//     build/bench/wakeup_bench [SECONDS] [RUNS]     (default 5 s, 3 runs)
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AutomatedClient.h"
#include "LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kClient = QStringLiteral(QUILLORA_BINARY_DIR "/src/quillora");

// Context switches of each thread now, by thread id, with its name.
struct ThreadCount {
    QString name;
    long switches = 0;
};

std::map<QString, ThreadCount> Threads(qint64 pid) {
    std::map<QString, ThreadCount> out;
    const QString base = QString("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(base + "/" + tid + "/status");
        if (!status.open(QIODevice::ReadOnly)) continue;
        ThreadCount t;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Name:")) t.name = QString::fromUtf8(line.mid(5).trimmed());
            if (line.startsWith("voluntary_ctxt_switches:") ||
                line.startsWith("nonvoluntary_ctxt_switches:"))
                t.switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
        out[tid] = t;
    }
    return out;
}

struct Measure {
    double process = 0, gui = 0, frames = 0;
    std::map<QString, double> byName;  // wake-ups a second of the threads of each name
    int threads = 0, ended = 0;
};

// Counts for `seconds`: the client's own counters at both ends, the threads from /proc.
bool Count(AutomatedClient& client, double seconds, Measure* m) {
    const auto before = Threads(client.Pid());
    const Json a = client.Ask({{"cmd", "usage"}});
    QThread::msleep(qulonglong(seconds * 1000));
    const Json b = client.Ask({{"cmd", "usage"}});
    const auto after = Threads(client.Pid());
    if (!a.value("ok", false) || !b.value("ok", false)) return false;
    const auto rate = [&](const char* key) {
        return double(b.value(key, int64_t(0)) - a.value(key, int64_t(0))) / seconds;
    };
    m->process = rate("switches");
    m->gui = rate("guiSwitches");
    m->frames = rate("frames");
    for (const auto& [tid, t] : after) {
        const auto was = before.find(tid);
        m->byName[t.name] +=
            double(t.switches - (was == before.end() ? 0 : was->second.switches)) / seconds;
    }
    m->threads = int(after.size());
    for (const auto& [tid, t] : before) m->ended += after.count(tid) == 0;
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Place {
    const char* name;
    std::vector<Measure> runs;
};

void Report(const Place& place) {
    std::vector<double> process, gui, frames, perFrame;
    for (const Measure& m : place.runs) {
        process.push_back(m.process);
        gui.push_back(m.gui);
        frames.push_back(m.frames);
        perFrame.push_back(m.frames > 0 ? m.process / m.frames : 0);
    }
    std::printf("  %-10s %9.1f %9.1f %8.1f %10.2f\n", place.name, Median(process), Median(gui),
                Median(frames), Median(frames) > 0.5 ? Median(perFrame) : 0.0);
}

void Attribution(const Place& place) {
    // The run of median process count, its threads grouped by name.
    std::vector<Measure> runs = place.runs;
    std::sort(runs.begin(), runs.end(),
              [](const Measure& a, const Measure& b) { return a.process < b.process; });
    const Measure& m = runs[runs.size() / 2];
    std::vector<std::pair<double, QString>> names;
    for (const auto& [name, rate] : m.byName)
        if (rate >= 0.5) names.emplace_back(rate, name);
    std::sort(names.rbegin(), names.rend());
    std::printf("  %s (%d threads, %d ended during the count):", place.name, m.threads, m.ended);
    for (const auto& [rate, name] : names) std::printf("  %s %.1f", qPrintable(name), rate);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    constexpr double kSettle = 2;  // past the splash, the login reply and its pictures
    constexpr double kDealt = 8;   // the practice table's countdown, the deal, play begun
    qputenv("QT_QUICK_BACKEND", "software");

    QTemporaryDir dir;
    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    int port = 0;
    if (!StartLocalServer(server, QStringLiteral(QUILLORA_SOURCE_DIR "/tools/gameserver"), &port,
                          {"--data", dir.filePath("data")})) {
        std::fprintf(stderr, "wakeup_bench: the game server did not start (scripts/setup?)\n");
        return 1;
    }
    const QString config = dir.filePath("client.json");
    if (!WriteClientConfig(config, port)) {
        std::fprintf(stderr, "wakeup_bench: could not write the settings\n");
        return 1;
    }

    Place rest{"rest", {}}, dashboard{"dashboard", {}}, practice{"practice", {}};
    for (int run = 0; run < runs; ++run) {
        // A first start each run: a login screen, then a guest login from it.
        const QStringList args{"--config", config, "--settings",
                               dir.filePath(QString("settings-%1.ini").arg(run))};
        AutomatedClient client;
        Measure m;
        if (!client.Start(kClient, args) || !client.WaitForScreen("Login")) {
            std::fprintf(stderr, "wakeup_bench: run %d: no login screen\n", run);
            return 1;
        }
        QThread::msleep(qulonglong(kSettle * 1000));
        if (!Count(client, seconds, &m)) return 1;
        rest.runs.push_back(m);

        m = {};
        if (!client.Click("Login/btnGuest", "guest") || !client.WaitForScreen("Dashboard")) {
            std::fprintf(stderr, "wakeup_bench: run %d: the guest login failed\n", run);
            return 1;
        }
        QThread::msleep(qulonglong(kSettle * 1000));
        if (!Count(client, seconds, &m)) return 1;
        dashboard.runs.push_back(m);

        // The practice button, nine seats, play.
        m = {};
        std::string boot;
        const bool opened = client.Click("Dashboard/btnOffline", "offline") && client.WaitFor([&] {
            const Json found = client.Ask({{"cmd", "find"}, {"template", "BootPopup"}});
            const Json paths = found.value("paths", Json::array());
            boot = paths.empty() ? "" : paths.back().get<std::string>();
            return !boot.empty() && client.Shown(boot + "/play");
        });
        const std::string nine = boot + "/playerSelectListOffline2";
        if (!opened ||
            (client.Ask({{"cmd", "node"}, {"path", nine}}).value("kind", "") != "selected" &&
             !client.Click(nine, "offlineseat:2")) ||
            !client.Click(boot + "/play", "play") || !client.WaitForScreen("OfflinePlay")) {
            std::fprintf(stderr, "wakeup_bench: run %d: the practice table did not open\n", run);
            return 1;
        }
        QThread::msleep(qulonglong(kDealt * 1000));
        if (!Count(client, seconds, &m)) return 1;
        practice.runs.push_back(m);
    }

    std::printf("wake-ups, %.1f s counted, median of %d runs (offscreen, software renderer)\n",
                seconds, runs);
    std::printf("  %-10s %9s %9s %8s %10s\n", "", "process/s", "GUI/s", "frames/s", "per frame");
    for (const Place* p : {&rest, &dashboard, &practice}) Report(*p);
    std::printf("threads that woke, a second:\n");
    for (const Place* p : {&rest, &dashboard, &practice}) Attribution(*p);
    std::fflush(stdout);
    server.closeWriteChannel();  // the server stops with its stdin
    server.waitForFinished(10000);
    return 0;
}
