#pragma once

// The local game server (tools/gameserver) as a child process of a test, with its control API.
// Control calls block on their own socket and never run the Qt event loop, so a client under
// test on the same thread only sees its events when the test processes them. (A paused server
// answers none: such a call fails after its 10 s safety limit.)
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class GameServer {
public:
    struct Options {
        int port = 0;  // 0: a free port
        bool encrypt = false;
        std::string key, iv;
        // A short interval keeps ping tests quick; the timeout leaves room for a loaded
        // test machine that stalls a client for a moment.
        int pingIntervalMs = 300, pingTimeoutMs = 1000, connectTimeoutMs = 1000;
        int maxPayload = 1000000;
        QString tlsCert, tlsKey;  // both set: HTTPS and WSS
        // Table timing: countdown and turn seconds, animation pauses (1: the client's), robots.
        int rtsSeconds = 0, sttSeconds = 15;
        double pace = 0;
        int robotJoinMs = 3000, robotThinkMs = 0;
        // Chips of the day's first login of an account: none unless a test asks for it, so a
        // new account holds exactly what it was given and its login reply is its only frame.
        int dailyBonus = 0;
    };
    struct HttpReply {
        int status = 0;  // 0: no answer
        std::string body;
    };

    GameServer();
    ~GameServer();  // resumes a paused server, then stops it
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Spawns the server with the control API and waits for it to listen.
    bool Start(const Options& options);
    bool Start() { return Start(Options{}); }
    // Kills it and starts it again on the same port with the same options and the same
    // accounts database (a fresh one per GameServer).
    bool Restart();
    void Kill();    // SIGKILL: connections die without a close frame
    void Pause();   // SIGSTOP: connections stay up, nothing is answered
    void Resume();  // SIGCONT

    int port() const { return port_; }
    bool tls() const { return !options_.tlsCert.isEmpty(); }
    std::string SocketUrl() const;                       // ws[s]://127.0.0.1:<port>/socket.io/?...
    std::string HttpUrl(const std::string& path) const;  // http[s]://127.0.0.1:<port><path>

    // One blocking HTTP/1.0 request to the server.
    HttpReply Http(const std::string& method, const std::string& path,
                   const std::string& body = {}) const;
    // A control API call (path under /control/); a failed call is a test failure.
    nlohmann::ordered_json Control(const std::string& method, const std::string& path,
                                   const nlohmann::ordered_json& body = nullptr);
    // The frames of GET /control/received: {"event", "raw", "decrypted"} each.
    std::vector<nlohmann::ordered_json> Received();
    QString Log() const;      // what the server wrote to stderr, over all its runs
    QString DataDir() const;  // the folder of its accounts database

    // The source tree (the game server, fixtures): QUILLORA_SOURCE_DIR, else the one built.
    static QString SourceDir();
    // A self-signed certificate for 127.0.0.1 and localhost, made with the openssl command.
    static bool MakeSelfSignedCert(const QString& dir, QString* certPath, QString* keyPath);

private:
    bool Spawn(int port);
    void Stop();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    Options options_;
    int port_ = 0;
    bool paused_ = false;
};
