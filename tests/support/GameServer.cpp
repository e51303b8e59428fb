/*
 * Runs the game server under node as a child process of a test and talks to it over loopback.
 * Start and Restart both go through Spawn, which builds the command line from options_, launches
 * the process and reads its standard output until it reports its port. That port, kept in port_,
 * feeds the URLs and the blocking Http request, on which Control and Received are built. Restart
 * relies on port_ and the temporary folder outliving the process.
 */
#include "GameServer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <QThread>

namespace {

constexpr int kStartSafetyMs = 15000;
constexpr int kHttpSafetyMs = 10000;

}  // namespace

QString GameServer::SourceDir() {
    QString dir = qEnvironmentVariable("QUILLORA_SOURCE_DIR");
#ifdef QUILLORA_DEFAULT_SOURCE_DIR
    if (dir.isEmpty()) dir = QStringLiteral(QUILLORA_DEFAULT_SOURCE_DIR);
#endif
    return dir;
}

GameServer::GameServer() = default;

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(const Options& options) {
    Stop();
    // Spawn and tls() read options_, so it is set before the launch. A failed start then leaves
    // port_ at 0, not at the port of an earlier run.
    options_ = options;
    port_ = 0;
    if (Spawn(options.port)) return true;
    ADD_FAILURE() << "the game server did not start; its log:\n" << Log().toStdString();
    return false;
}

bool GameServer::Restart() {
    // The port in use, not options_.port: that may be 0, and the server would then pick another
    // free port while clients still hold the old address.
    const int port = port_;
    Kill();
    // The kernel frees the port with the process; a few tries cover a slow reap.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Spawn(port)) return true;
        QThread::msleep(100);
    }
    ADD_FAILURE() << "the game server did not start again; its log:\n" << Log().toStdString();
    return false;
}

// Launches one process and returns true once it reports that it listens. On failure process_ is
// empty, so Restart can call it again; both callers end the earlier process first.
bool GameServer::Spawn(int port) {
    const QString server = SourceDir() + "/tools/gameserver/server.js";
    if (!QFileInfo::exists(server) || !dir_.isValid()) {
        ADD_FAILURE() << "no game server at " << server.toStdString()
                      << " (QUILLORA_SOURCE_DIR not set?)";
        return false;
    }
    if (!QFileInfo::exists(SourceDir() + "/tools/gameserver/node_modules")) {
        ADD_FAILURE() << "tools/gameserver/node_modules is missing: run scripts/setup";
        return false;
    }
    QStringList args{server,
                     "--host",
                     "127.0.0.1",
                     "--port",
                     QString::number(port),
                     "--control",
                     "--exit-with-stdin",
                     "--ping-interval",
                     QString::number(options_.pingIntervalMs),
                     "--ping-timeout",
                     QString::number(options_.pingTimeoutMs),
                     "--connect-timeout",
                     QString::number(options_.connectTimeoutMs),
                     "--max-payload",
                     QString::number(options_.maxPayload),
                     "--encrypt",
                     options_.encrypt ? "on" : "off",
                     "--data",
                     dir_.filePath("data"),
                     "--rts",
                     QString::number(options_.rtsSeconds),
                     "--stt",
                     QString::number(options_.sttSeconds),
                     "--pace",
                     QString::number(options_.pace),
                     "--robot-join-ms",
                     QString::number(options_.robotJoinMs),
                     "--robot-think-ms",
                     QString::number(options_.robotThinkMs),
                     "--daily-bonus",
                     QString::number(options_.dailyBonus)};
    if (options_.encrypt) {
        args << "--key" << QString::fromStdString(options_.key) << "--iv"
             << QString::fromStdString(options_.iv);
    }
    if (tls()) args << "--tls-cert" << options_.tlsCert << "--tls-key" << options_.tlsKey;

    process_ = std::make_unique<QProcess>();
    // stderr to a file: a pipe nobody reads between event loop runs would fill and stall it.
    process_->setStandardErrorFile(dir_.filePath("server.log"), QIODevice::Append);
    process_->start("node", args);
    if (!process_->waitForStarted(kStartSafetyMs)) {
        ADD_FAILURE() << "node did not start: " << process_->errorString().toStdString();
        process_.reset();
        return false;
    }
    QDeadlineTimer deadline(kStartSafetyMs);
    while (!deadline.hasExpired()) {
        // Lines already buffered are handled before the process state is checked. Output that is
        // not JSON parses to a discarded value instead of throwing and is skipped;
        // {"listening":true,"port":40123} sets port_ to 40123, also when port 0 was asked for.
        while (process_->canReadLine()) {
            const auto line =
                nlohmann::ordered_json::parse(process_->readLine().toStdString(), nullptr, false);
            if (line.is_object() && line.value("listening", false)) {
                port_ = line.value("port", 0);
                return true;
            }
        }
        // A server that has exited, for instance because its port is taken, will report nothing
        // more; leaving here lets Restart try again after 100 ms instead of waiting out the 15 s.
        if (process_->state() != QProcess::Running) break;
        process_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    // A busy port during Restart is retried by the caller; anything else is reported there too.
    process_->kill();
    process_->waitForFinished(kStartSafetyMs);
    process_.reset();
    return false;
}

void GameServer::Stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        // A stopped process does not act on SIGTERM until it is continued, so without this a
        // paused server would sit out the 3 s and be killed.
        Resume();
        process_->terminate();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(kStartSafetyMs);
        }
    }
    process_.reset();
    paused_ = false;
}

// Waits for the process to end, as Restart needs its port back. port_ and options_ stay as they
// are for Restart; paused_ is cleared because it described the process that is gone.
void GameServer::Kill() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();  // a stopped process dies of SIGKILL as well
        process_->waitForFinished(kStartSafetyMs);
    }
    process_.reset();
    paused_ = false;
}

void GameServer::Pause() {
    if (!process_ || paused_) return;
    ::kill(pid_t(process_->processId()), SIGSTOP);
    paused_ = true;
}

void GameServer::Resume() {
    if (!process_ || !paused_) return;
    ::kill(pid_t(process_->processId()), SIGCONT);
    paused_ = false;
}

std::string GameServer::SocketUrl() const {
    return std::string(tls() ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port_) +
           "/socket.io/?EIO=4&transport=websocket";
}

std::string GameServer::HttpUrl(const std::string& path) const {
    return std::string(tls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

GameServer::HttpReply GameServer::Http(const std::string& method, const std::string& path,
                                       const std::string& body) const {
    QSslSocket socket;
    // One deadline covers connecting, writing and reading together. remaining() stays at 1 ms or
    // more, because Qt takes a negative timeout as no limit.
    QDeadlineTimer deadline(kHttpSafetyMs);
    auto remaining = [&] { return int(std::max<qint64>(1, deadline.remainingTime())); };
    if (tls()) {
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);  // our own self-signed server
        socket.connectToHostEncrypted("127.0.0.1", quint16(port_));
        if (!socket.waitForEncrypted(remaining())) return {};
    } else {
        socket.connectToHost("127.0.0.1", quint16(port_));
        if (!socket.waitForConnected(remaining())) return {};
    }
    const std::string request =
        method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port_) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    socket.write(request.data(), qint64(request.size()));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining())) return {};
    }
    // HTTP/1.0: the answer ends when the server closes the connection.
    QByteArray answer;
    while (!deadline.hasExpired()) {
        answer += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState) break;
        if (!socket.waitForReadyRead(remaining())) answer += socket.readAll();
    }
    answer += socket.readAll();
    // For "HTTP/1.1 200 OK" the split gives three parts, and part 1 is the status, 200. The body
    // starts 4 bytes after headerEnd, past the blank line. An answer without a complete header
    // counts as none, status 0.
    const qsizetype headerEnd = answer.indexOf("\r\n\r\n");
    const QList<QByteArray> statusLine = answer.left(answer.indexOf("\r\n")).split(' ');
    if (headerEnd < 0 || statusLine.size() < 2) return {};
    return {statusLine[1].toInt(), answer.mid(headerEnd + 4).toStdString()};
}

nlohmann::ordered_json GameServer::Control(const std::string& method, const std::string& path,
                                           const nlohmann::ordered_json& body) {
    // A null body is sent as no bytes, as dump() would turn it into the text null.
    const HttpReply reply =
        Http(method, "/control/" + path, body.is_null() ? std::string() : body.dump());
    auto answer = nlohmann::ordered_json::parse(reply.body, nullptr, false);
    if (reply.status != 200 || answer.is_discarded()) {
        ADD_FAILURE() << "control " << method << " " << path << " answered " << reply.status << ": "
                      << reply.body << "\nserver log:\n"
                      << Log().toStdString();
        // The caller gets an object rather than a discarded value, so it can go on looking up
        // keys; Received finds no frames in it and returns an empty list.
        return nlohmann::ordered_json::object({{"ok", false}});
    }
    return answer;
}

std::vector<nlohmann::ordered_json> GameServer::Received() {
    const auto answer = Control("GET", "received");
    if (!answer.contains("frames") || !answer["frames"].is_array()) return {};
    return answer["frames"].get<std::vector<nlohmann::ordered_json>>();
}

QString GameServer::DataDir() const {
    return dir_.filePath("data");
}

QString GameServer::Log() const {
    QFile file(dir_.filePath("server.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool GameServer::MakeSelfSignedCert(const QString& dir, QString* certPath, QString* keyPath) {
    const QString cert = dir + "/cert.pem";
    const QString key = dir + "/key.pem";
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes leaves the key without a passphrase, so a server can load it unattended. The address
    // is an IP entry in subjectAltName, because clients check that list rather than the CN.
    openssl.start(
        "openssl",
        {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", cert});
    // waitForFinished also returns false when openssl could not be started. The output pointers
    // are written after these checks, so a failure leaves their targets unchanged.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0 || !QFileInfo::exists(cert) || !QFileInfo::exists(key)) {
        ADD_FAILURE() << "openssl failed: " << openssl.readAll().toStdString();
        return false;
    }
    if (certPath) *certPath = cert;
    if (keyPath) *keyPath = key;
    return true;
}
