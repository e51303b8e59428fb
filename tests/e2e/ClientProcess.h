#pragma once

// The real executable (build/src/quillora) as a child process of a test, driven through its
// automation channel (--automation: one JSON request a line on stdin, one reply a line on
// stdout). Its log (stderr) goes to a file. Every wait polls with a deadline: nothing here
// sleeps a fixed time to let something happen.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

class ClientProcess {
public:
    using Json = nlohmann::ordered_json;

    ClientProcess() = default;
    ~ClientProcess();  // kills a client still running
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // The environment of the next starts (a private session bus, say); the system's by default.
    void SetEnvironment(const QProcessEnvironment& env) { env_ = env; }

    // Starts the executable offscreen with the channel on and these switches; the log is
    // appended to `logFile`. False (and a test failure) when it does not answer.
    bool Start(const QStringList& args, const QString& logFile);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }

    // One request; the reply, or {"ok": false, "error": ...} when none came within the time.
    Json Ask(Json request, double seconds = 30);

    // The current screen's router name ("splash", "Login", "Dashboard", ...).
    std::string Screen();
    // What the node at `path` shows, or an object with "ok" false.
    Json Node(const std::string& path);
    // The node's text, empty when there is no such node.
    std::string Text(const std::string& path);
    bool Shown(const std::string& path);
    // Paths of every node of the template, in drawing order (the last is on top).
    std::vector<std::string> Find(const std::string& templateName);
    // A click as a person makes it; false (with the reason in *error) when it is refused.
    bool Click(const std::string& path, const std::string& command, std::string* error = nullptr);
    bool Edit(const std::string& path, const Json& value);
    bool Back();
    bool Screenshot(const QString& path);

    // Asks the client to quit and waits for it to end; its exit code (-1: it did not end).
    int Quit(double seconds = 30);
    void Kill();
    // Closes the client's stdin: the client quits by itself. Its exit code (-1: it did not end).
    int CloseInput(double seconds = 30);

    // Polls `done` (every 50 ms) until it holds or the seconds are over.
    static bool WaitUntil(const std::function<bool()>& done, double seconds);

    // Resident memory of the running client in MB (VmRSS), -1 when unknown.
    double ResidentMb() const;
    QString Log() const;

private:
    QProcess process_;
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
    QString logFile_;
    QByteArray buffer_;
    int nextId_ = 1;
};
