#pragma once
// The real client driven through its automation channel (--automation): one JSON request a
// line on its stdin, one reply a line on its stdout, matched by "id". The client quits when
// its stdin closes.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <nlohmann/json.hpp>
#include <string>

class AutomatedClient {
public:
    using Json = nlohmann::ordered_json;

    // Starts `exe --offscreen --automation` with `args`; its log goes to `log` (none by default).
    bool Start(const QString& exe, const QStringList& args, const QString& log = {}) {
        process_.setStandardErrorFile(log.isEmpty() ? QProcess::nullDevice() : log);
        process_.start(exe, QStringList{"--offscreen", "--automation"} + args);
        return process_.waitForStarted(30000);
    }
    ~AutomatedClient() { Quit(); }

    qint64 Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() != QProcess::NotRunning; }

    // The reply to `request`, or {"ok": false} when none came within `seconds`.
    Json Ask(Json request, double seconds = 30) {
        const int id = next_++;
        request["id"] = id;
        process_.write(QByteArray::fromStdString(request.dump() + "\n"));
        QDeadlineTimer deadline(qint64(seconds * 1000));
        while (!deadline.hasExpired() && Running()) {
            while (process_.canReadLine()) {
                const Json reply = Json::parse(process_.readLine().toStdString(), nullptr, false);
                if (reply.is_object() && reply.value("id", -1) == id) return reply;
            }
            process_.waitForReadyRead(50);
        }
        return {{"ok", false}};
    }
    std::string Screen() { return Ask({{"cmd", "state"}}).value("screen", std::string()); }
    bool Click(const std::string& path, const std::string& command) {
        return Ask({{"cmd", "click"}, {"path", path}, {"command", command}}).value("ok", false);
    }
    bool Shown(const std::string& path) {
        return Ask({{"cmd", "node"}, {"path", path}}).value("shown", false);
    }
    // How many instances of a template are alive, or -1.
    int Count(const std::string& templateName) {
        const Json reply = Ask({{"cmd", "find"}, {"template", templateName}});
        return reply.contains("paths") ? int(reply["paths"].size()) : -1;
    }
    // Polls `condition` every 10 ms; false after `seconds`.
    template <class Condition>
    bool WaitFor(Condition condition, double seconds = 60) {
        QDeadlineTimer deadline(qint64(seconds * 1000));
        while (!deadline.hasExpired()) {
            if (condition()) return true;
            QThread::msleep(10);
        }
        return false;
    }
    bool WaitForScreen(const std::string& screen, double seconds = 60) {
        return WaitFor([&] { return Screen() == screen; }, seconds);
    }
    // A line of /proc/<pid>/status in megabytes ("VmRSS:", "VmHWM:"), or -1.
    double StatusMb(const char* key) const {
        QFile status(QString("/proc/%1/status").arg(Pid()));
        if (!status.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ')[0].toDouble() / 1024;
        return -1;
    }
    double ResidentMb() const { return StatusMb("VmRSS:"); }

    // Closes the channel (the client quits), killing it if it has not ended within 30 s.
    void Quit() {
        if (!Running()) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) Kill();
    }
    void Kill() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    int next_ = 1;
};
