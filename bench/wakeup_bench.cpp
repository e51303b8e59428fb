// How often the running client wakes up while it shows a screen and nothing animates.
// Starts the local game server on a free port, runs the real client (build/src/quillora)
// offscreen against it, lets it settle, then counts the context switches of its threads over
// the measuring time (each sleep that ends is one): the GUI thread alone and the whole process.
//
//     build/bench/wakeup_bench [SCREEN] [SECONDS] [CLIENT SWITCHES...]   (default: Login, 5)
//     build/bench/wakeup_bench Dashboard 5 --alert "Table is full"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

// The built-in settings with every local address moved to the given port.
bool WriteConfig(const QString& path, int port) {
    QFile in(QStringLiteral(QUILLORA_SOURCE_DIR "/config/client.json"));
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray text = in.readAll();
    text.replace("127.0.0.1:7300", "127.0.0.1:" + QByteArray::number(port));
    Json config = Json::parse(text.toStdString(), nullptr, false);
    if (!config.is_object()) return false;
    config["debugLog"] = false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QByteArray::fromStdString(config.dump(2)));
    return true;
}

long Switches(const QString& statusPath) {
    QFile f(statusPath);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    long total = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:") ||
            line.startsWith("nonvoluntary_ctxt_switches:"))
            total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return total;
}

struct Count {
    long gui = 0, process = 0;
};

Count Sample(qint64 pid) {
    Count c;
    const QString base = QString("/proc/%1/task").arg(pid);
    c.gui = Switches(QString("%1/%2/status").arg(base).arg(pid));
    for (const QString& tid : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        c.process += Switches(base + "/" + tid + "/status");
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString screen = argc > 1 ? QString(argv[1]) : QString("Login");
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5;
    const double settle = 3;
    const QString dir = QStringLiteral(QUILLORA_SOURCE_DIR "/tools/gameserver");
    const QString client = QStringLiteral(QUILLORA_BINARY_DIR "/src/quillora");

    QProcess server;
    int port = 0;
    server.setStandardErrorFile(QProcess::nullDevice());
    if (!StartLocalServer(server, dir, &port)) {
        std::fprintf(stderr, "wakeup_bench: the game server did not start (scripts/setup?)\n");
        return 1;
    }
    QTemporaryDir tmp;
    const QString config = tmp.filePath("client.json");
    if (!WriteConfig(config, port)) {
        std::fprintf(stderr, "wakeup_bench: could not write the settings\n");
        return 1;
    }

    QProcess quillora;
    quillora.setStandardOutputFile(QProcess::nullDevice());
    quillora.setStandardErrorFile(QProcess::nullDevice());
    QStringList switches = {
        "--offscreen", "--config", config, "--settings", tmp.filePath("settings.ini"),
        "--screen",    screen};
    for (int i = 3; i < argc; ++i) switches << QString::fromLocal8Bit(argv[i]);
    quillora.start(client, switches);
    if (!quillora.waitForStarted(10000)) {
        std::fprintf(stderr, "wakeup_bench: %s did not start\n", qPrintable(client));
        return 1;
    }
    QThread::msleep(qulonglong(settle * 1000));
    const Count before = Sample(quillora.processId());
    QThread::msleep(qulonglong(seconds * 1000));
    const Count after = Sample(quillora.processId());
    const bool alive = quillora.state() == QProcess::Running;
    quillora.kill();
    quillora.waitForFinished(5000);
    server.closeWriteChannel();
    server.waitForFinished(5000);
    if (!alive) {
        std::fprintf(stderr, "wakeup_bench: the client ended early\n");
        return 1;
    }
    std::printf("screen %s, %.1f s after %.1f s to settle\n", qPrintable(screen), seconds, settle);
    std::printf("wake-ups per second: GUI thread %.1f, whole process %.1f\n",
                double(after.gui - before.gui) / seconds,
                double(after.process - before.process) / seconds);
    return 0;
}
