// From the consent to the dashboard: a Google sign-in in the browser against the local game
// server's provider stand-in, beside a guest login from the same login screen.
//   - sign-in: from the moment the browser brings the consent's redirect to the client's
//     loopback listener (an HTTP GET, as a browser makes it) until the automation channel
//     reports the "Dashboard" screen: the listener's answer, the code's exchange for the
//     tokens, the login with the ID token, the server's check of it, the reply, the dashboard;
//   - anchor: from the guest button's press until the same report.
// Each run is a client of its own on a settings file of its own, on the login screen after its
// splash; a pair is one run of each, in alternating order, after one warm-up pair. The figure
// is the median of the pairs' ratios (sign-in / guest), with both medians.
// The clients reach no keyring (no session bus): the login token they are handed is not kept.
//
//     build/bench/signin_bench [PAIRS]     (default 9)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AutomatedClient.h"
#include "BenchStats.h"
#include "LocalServer.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kClient = QStringLiteral(QUILLORA_BINARY_DIR "/src/quillora");

// One blocking HTTP/1.1 request; the answer's body (empty when none came).
std::string Http(const std::string& method, const std::string& address,
                 const std::string& body = {}) {
    const QUrl url(QString::fromStdString(address));
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(80)));
    if (!socket.waitForConnected(10000)) return {};
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery()) target += "?" + url.query(QUrl::FullyEncoded).toUtf8();
    socket.write(QByteArray::fromStdString(method) + " " + target + " HTTP/1.1\r\nHost: " +
                 url.authority().toUtf8() + "\r\nContent-Type: application/json\r\n" +
                 "Content-Length: " + QByteArray::number(qsizetype(body.size())) +
                 "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(body));
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        reply += socket.readAll();
    reply += socket.readAll();
    const qsizetype start = reply.indexOf("\r\n\r\n");
    return start < 0 ? std::string() : reply.mid(start + 4).toStdString();
}

struct Run {
    double ms = -1;
};

class Bench {
public:
    Bench(const QString& config, QTemporaryDir& dir, int port)
        : config_(config), dir_(dir), base_("http://127.0.0.1:" + std::to_string(port)) {}

    // A fresh client on the login screen.
    bool StartAtLogin(AutomatedClient& client) {
        const QStringList args{"--config", config_, "--settings",
                               dir_.filePath(QString("settings-%1.ini").arg(next_++))};
        return client.Start(kClient, args) && client.WaitForScreen("Login");
    }

    double Guest() {
        AutomatedClient client;
        if (!StartAtLogin(client)) return -1;
        QElapsedTimer t;
        t.start();
        if (!client.Click("Login/btnGuest", "guest") || !client.WaitForScreen("Dashboard"))
            return -1;
        return bench::Ms(t);
    }

    double Google() {
        AutomatedClient client;
        if (!StartAtLogin(client) || !client.Click("Login/btnGoogle", "gmail")) return -1;
        std::string authorize;
        client.WaitFor([&] {
            const Json opened = client.Ask({{"cmd", "opened"}}).value("addresses", Json::array());
            if (opened.empty()) return false;
            authorize = opened.back().get<std::string>();
            return true;
        });
        const Json consent =
            Json::parse(Http("POST", base_ + "/control/consent",
                             Json{{"provider", "google"}, {"authorizeUrl", authorize}}.dump()),
                        nullptr, false);
        if (!consent.is_object() || !consent.contains("redirect")) return -1;
        QElapsedTimer t;
        t.start();
        if (Http("GET", consent["redirect"].get<std::string>()).empty() ||
            !client.WaitForScreen("Dashboard"))
            return -1;
        return bench::Ms(t);
    }

private:
    QString config_;
    QTemporaryDir& dir_;
    std::string base_;
    int next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    qputenv("QT_QUICK_BACKEND", "software");
    // No session bus: the clients keep nothing in the user's keyring.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/signin_bench");
    QTemporaryDir dir;
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.setStandardErrorFile(QProcess::nullDevice());
    int port = 0;
    if (!StartLocalServer(server, QStringLiteral(QUILLORA_SOURCE_DIR "/tools/gameserver"), &port,
                          {"--data", dir.filePath("data"), "--control"})) {
        std::fprintf(stderr, "signin_bench: the game server did not start\n");
        return 1;
    }
    const QString config = dir.filePath("client.json");
    if (!WriteClientConfig(config, port)) {
        std::fprintf(stderr, "signin_bench: cannot write %s\n", qPrintable(config));
        return 1;
    }
    Bench bench(config, dir, port);
    // Warm-up: the server's first key lookup, the first accounts, the files in the cache.
    if (bench.Google() < 0 || bench.Guest() < 0) {
        std::fprintf(stderr, "signin_bench: the warm-up did not reach the dashboard\n");
        return 1;
    }
    std::vector<double> signIn, guest, ratio;
    for (int i = 0; i < pairs; ++i) {
        double g = -1, a = -1;
        if (i % 2 == 0) {
            g = bench.Google();
            a = bench.Guest();
        } else {
            a = bench.Guest();
            g = bench.Google();
        }
        if (g < 0 || a < 0) {
            std::fprintf(stderr, "signin_bench: pair %d failed\n", i);
            return 1;
        }
        signIn.push_back(g);
        guest.push_back(a);
        ratio.push_back(g / a);
    }
    const bench::Spread s = bench::Of(signIn), a = bench::Of(guest), r = bench::Of(ratio);
    std::printf("to the dashboard, %d pairs (min / median / max)\n", pairs);
    std::printf("  Google sign-in, from the consent  %8.1f %8.1f %8.1f ms\n", s.min, s.median,
                s.max);
    std::printf("  guest login, from the button      %8.1f %8.1f %8.1f ms\n", a.min, a.median,
                a.max);
    std::printf("  ratio of the pairs                %8.2f %8.2f %8.2f\n", r.min, r.median, r.max);
    std::fflush(stdout);
    server.closeWriteChannel();
    server.waitForFinished(10000);
    return 0;
}
