/*
 * Runs the client as a child process and steers it with JSON commands, one per line on its
 * standard input, with answers read from its standard output. Start launches it and waits until it
 * answers; after that each query or action goes through Ask, which matches answers to requests by
 * id. The small wrappers turn a failed Ask into false or an empty value, so a test sees a plain
 * result. Quit, CloseInput and Kill end the process by command, by end of input and by force.
 */
#include "ClientProcess.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

ClientProcess::~ClientProcess() {
    Kill();
}

bool ClientProcess::Start(const QStringList& args, const QString& logFile) {
    Kill();
    // A partial line left by the previous client would otherwise be glued to the first answer of
    // the new one.
    buffer_.clear();
    logFile_ = logFile;
    QProcessEnvironment env = env_;
    // These are inserted into a copy after env_ is taken over, so they win over the same names
    // there and leave env_ itself unchanged.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    process_.setProcessEnvironment(env);
    // Standard output carries the answers, so log text must stay out of it. Appending keeps the
    // log of earlier starts that used the same file.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardErrorFile(logFile, QIODevice::Append);
    process_.start(QUILLORA_EXE, QStringList{"--offscreen", "--automation"} + args);
    if (!process_.waitForStarted(30000)) {
        ADD_FAILURE() << "the client did not start: " << process_.errorString().toStdString();
        return false;
    }
    // The first answer comes once the window and the view model are up.
    const Json reply = Ask({{"cmd", "state"}}, 60);
    if (reply.value("ok", false)) return true;
    ADD_FAILURE() << "the client does not answer: " << reply.dump() << "\n" << Log().toStdString();
    return false;
}

ClientProcess::Json ClientProcess::Ask(Json request, double seconds) {
    if (!running()) return {{"ok", false}, {"error", "the client is not running"}};
    // A fresh id keeps a late answer from being taken for the current one: if request 7 timed out
    // and its line arrives while 8 is waiting, it is dropped.
    const int id = nextId_++;
    request["id"] = id;
    process_.write(QByteArray::fromStdString(request.dump() + "\n"));
    QDeadlineTimer deadline(qint64(seconds * 1000));
    for (;;) {
        // Output arrives in arbitrary pieces, so an unfinished line stays in buffer_ until its
        // newline comes, even across calls.
        buffer_ += process_.readAllStandardOutput();
        qsizetype end;
        while ((end = buffer_.indexOf('\n')) >= 0) {
            const QByteArray line = buffer_.left(end);
            buffer_.remove(0, end + 1);
            Json reply = Json::parse(line.toStdString(), nullptr, false);
            // Other lines on stdout (none today) are not answers.
            if (reply.is_object() && reply.value("id", Json()) == id) return reply;
        }
        if (deadline.hasExpired() || !running()) break;
        // The wait is cut into slices of at most a second, so the deadline and the state of the
        // process are checked again in between.
        process_.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000)));
    }
    return {{"ok", false},
            {"error", running() ? "no answer to " + request.dump() : "the client ended"}};
}

std::string ClientProcess::Screen() {
    const Json reply = Ask({{"cmd", "state"}});
    return reply.value("screen", std::string());
}

ClientProcess::Json ClientProcess::Node(const std::string& path) {
    return Ask({{"cmd", "node"}, {"path", path}});
}

std::string ClientProcess::Text(const std::string& path) {
    return Node(path).value("text", std::string());
}

bool ClientProcess::Shown(const std::string& path) {
    return Node(path).value("shown", false);
}

std::vector<std::string> ClientProcess::Find(const std::string& templateName) {
    const Json reply = Ask({{"cmd", "find"}, {"template", templateName}});
    std::vector<std::string> out;
    // A failed request has no "paths", so it gives the same empty list as no match.
    if (reply.contains("paths"))
        for (const Json& p : reply["paths"]) out.push_back(p.get<std::string>());
    return out;
}

bool ClientProcess::Click(const std::string& path, const std::string& command, std::string* error) {
    const Json reply = Ask({{"cmd", "click"}, {"path", path}, {"command", command}});
    if (error) *error = reply.value("error", std::string());
    return reply.value("ok", false);
}

bool ClientProcess::Edit(const std::string& path, const Json& value) {
    return Ask({{"cmd", "edit"}, {"path", path}, {"value", value}}).value("ok", false);
}

bool ClientProcess::Back() {
    return Ask({{"cmd", "back"}}).value("ok", false);
}

bool ClientProcess::Screenshot(const QString& path) {
    return Ask({{"cmd", "screenshot"}, {"path", path.toStdString()}}, 60).value("ok", false);
}

int ClientProcess::Quit(double seconds) {
    if (!running()) return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    // The answer and the exit are each waited for up to the given time, so 10 seconds can become
    // 20.
    Ask({{"cmd", "quit"}}, seconds);
    if (!process_.waitForFinished(int(seconds * 1000))) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

int ClientProcess::CloseInput(double seconds) {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(int(seconds * 1000))) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void ClientProcess::Kill() {
    if (!running()) return;
    process_.kill();
    process_.waitForFinished(30000);
}

bool ClientProcess::WaitUntil(const std::function<bool()>& done, double seconds) {
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!deadline.hasExpired()) {
        if (done()) return true;
        QThread::msleep(50);
    }
    // The last check counts a condition that came true during the final sleep, and gives a zero
    // timeout one try.
    return done();
}

double ClientProcess::ResidentMb() const {
    QFile status(QString("/proc/%1/status").arg(process_.processId()));
    if (!running() || !status.open(QIODevice::ReadOnly)) return -1;
    // The value is in kB: "VmRSS: 204800 kB" is cut to 204800 and returned as 200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return -1;
}

QString ClientProcess::Log() const {
    QFile file(logFile_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
