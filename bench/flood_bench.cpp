// The real client against a scripted server that floods it: one burst at a time of table
// frames or login replies, as a hostile or broken server could send them, at the sizes that
// hurt, each after the same frame at its usual size. Each burst goes to a client of its own,
// logged in and at rest. For each burst: how long from its first packet until the client
// answers the ping the server sends right after it (the client is frozen until then), the
// longest pause between its answers to the pings that follow (one every 10 ms, for 2 s after
// the first answer), and its resident memory before, at its peak and 2 s after; then the seat
// views and alerts it shows (asked through its automation channel).
//
//     build/bench/flood_bench [--rounds N] [--only NAME] [--limit MB] [EXE [EXE2]]
//
// EXE is the client executable (default build/src/quillora). With a second executable (the
// same client before a change, say), both take every burst in the same run, round after
// round, their order swapped each round; each figure is the median of the rounds, and the
// ratio EXE2 / EXE of the time to the answer is the median of the rounds' pairs. The scripted
// server runs on its own thread in this process: an HTTP answer for the internet check, and an
// Engine.IO 4 / Socket.IO 5 peer over a WebSocket that answers the client's login with a real
// login reply and its heartbeat with "hb", then sends the bursts. A client whose memory passes
// --limit MB (default 8000) during a burst is stopped there.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "AutomatedClient.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kSeats = 9;
constexpr const char* kMe = "me";

std::string Res(const std::string& code, const Json& data) {
    const Json frame = {
        {"data", {{"status", "success"}, {"en", code}, {"message", ""}, {"data", data}}}};
    return "42" + Json::array({"res", frame}).dump();
}

Json Player(const std::string& id, int si) {
    return {{"_id", id}, {"un", id}, {"si", si}, {"chips", 100000}, {"pp", std::to_string(si + 1)}};
}

Json LoginReply(bool bonus) {
    Json data = {{"_id", kMe},     {"un", "Me"},   {"chips", 100000},
                 {"diamonds", 50}, {"pp", "1"},    {"ult", "guest"},
                 {"kyc", false},   {"new", false}, {"refercode", "R1"}};
    if (bonus) data["bonus"] = {{"bonusAmount", 2500}};
    return data;
}

// "GT" of a nine-seat chips table with `players` entries: the local player on seat 4 first,
// then the others on the eight other seats in turn, each with an id of its own.
std::string Table(int players) {
    Json entries = Json::array();
    entries.push_back({{"ui", Player(kMe, 4)}, {"si", 4}, {"s", ""}, {"cbet", 0}});
    const int others[] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int i = 1; i < players; ++i) {
        const int si = others[(i - 1) % 8];
        entries.push_back({{"ui", Player("p" + std::to_string(i), si)}, {"si", si}, {"s", ""}});
    }
    return Res("GT", {{"_id", "T1"},
                      {"tm", "free"},
                      {"table_mode", "Online"},
                      {"min_blind", 50},
                      {"max_blind", 100},
                      {"bv", 50},
                      {"ms", kSeats},
                      {"end_tournament_time", 0},
                      {"pi", entries}});
}

struct Burst {
    std::string name;
    std::vector<std::string> before;  // sent first, to set the scene
    std::vector<std::string> packets;
};

// The bursts, each after the frame it floods at its usual size (the anchor: what the frame
// costs anyway, the first table opened, say).
std::vector<Burst> Bursts() {
    std::vector<Burst> out;
    out.push_back({"GT 9 players (usual)", {Res("LT", {{"uid", kMe}})}, {Table(kSeats)}});
    out.push_back({"GT 10000 players", {Res("LT", {{"uid", kMe}})}, {Table(10000)}});
    out.push_back({"GT 1000 players", {Res("LT", {{"uid", kMe}})}, {Table(1000)}});
    {
        Json p = Player("j1", 1);
        p["s"] = "";
        out.push_back({"1 JT (usual)", {Table(2)}, {Res("JT", p)}});
    }
    {
        // Two seated; then players on every seat of the table and three that do not exist.
        Burst b{"1000 JT", {Table(2)}, {}};
        for (int i = 0; i < 1000; ++i) {
            Json p = Player("j" + std::to_string(i), i % (kSeats + 3));
            p["s"] = "";
            b.packets.push_back(Res("JT", p));
        }
        out.push_back(std::move(b));
    }
    {
        const Json two = Json::array({{{"si", 0}, {"chips", 99950}, {"blind", 50}},
                                      {{"si", 1}, {"chips", 99900}, {"blind", 100}}});
        out.push_back({"BLIND 2 entries (usual)", {Table(kSeats)}, {Res("BLIND", two)}});
    }
    {
        Burst b{"BLIND 10000 entries", {Table(kSeats)}, {}};
        Json list = Json::array();
        for (int i = 0; i < 10000; ++i)
            list.push_back({{"si", i % (kSeats + 3)}, {"chips", 90000 - i}, {"blind", 100}});
        b.packets.push_back(Res("BLIND", list));
        out.push_back(std::move(b));
    }
    out.push_back({"1 login reply (usual)",
                   {Res("LT", {{"uid", kMe}})},
                   {Res("GAME_LOGIN", LoginReply(true))}});
    {
        Burst b{"300 login replies", {Res("LT", {{"uid", kMe}})}, {}};
        for (int i = 0; i < 300; ++i) b.packets.push_back(Res("GAME_LOGIN", LoginReply(true)));
        out.push_back(std::move(b));
    }
    return out;
}

// What the scripted server saw of one burst.
struct Answers {
    bool done = false;
    double firstPongMs = -1;  // from the burst's first packet to the answer to the ping after it
    double longestPauseMs = -1;
    int pongs = 0;
};

// The scripted server, on its own thread. Its slots run there; the main thread calls them
// queued and reads the results under the lock.
class Peer : public QObject {
    Q_OBJECT
public:
    Peer() {
        http_ = new QTcpServer(this);
        ws_ = new QWebSocketServer("flood", QWebSocketServer::NonSecureMode, this);
        connect(http_, &QTcpServer::newConnection, this, &Peer::OnHttp);
        connect(ws_, &QWebSocketServer::newConnection, this, &Peer::OnSocket);
        pinger_ = new QTimer(this);
        pinger_->setInterval(10);
        connect(pinger_, &QTimer::timeout, this, &Peer::Ping);
    }

    std::mutex lock;
    int httpPort = 0, wsPort = 0;
    int logins = 0;
    bool connected = false;
    Answers answers;

public slots:
    void Listen() {
        http_->listen(QHostAddress::LocalHost, 0);
        ws_->listen(QHostAddress::LocalHost, 0);
        std::lock_guard<std::mutex> g(lock);
        httpPort = http_->serverPort();
        wsPort = ws_->serverPort();
    }
    void Send(const std::vector<std::string>& packets) {
        if (!socket_) return;
        for (const std::string& p : packets) socket_->sendTextMessage(QString::fromStdString(p));
        socket_->flush();
    }
    // The burst, then a ping every 10 ms until 2 s after the first answer (or 120 s).
    void Flood(const std::vector<std::string>& packets) {
        {
            std::lock_guard<std::mutex> g(lock);
            answers = Answers{};
        }
        lastPong_ = -1;
        firstPong_ = -1;
        longest_ = 0;
        clock_.start();
        Send(packets);
        Ping();
        pinger_->start();
    }
    void Close() {
        pinger_->stop();
        if (socket_) socket_->close();
        http_->close();
        ws_->close();
    }

private slots:
    void OnHttp() {
        while (QTcpSocket* s = http_->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, s, [s] {
                if (!s->readAll().contains("\r\n\r\n")) return;
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                s->disconnectFromHost();
            });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }
    void OnSocket() {
        QWebSocket* s = ws_->nextPendingConnection();
        if (!s) return;
        if (socket_) socket_->deleteLater();
        socket_ = s;
        connect(s, &QWebSocket::textMessageReceived, this, &Peer::OnText);
        s->sendTextMessage(
            R"(0{"sid":"flood","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    }
    void OnText(const QString& text) {
        if (text == "3") return Pong();
        if (text.startsWith("40")) {
            socket_->sendTextMessage(R"(40{"sid":"flood-ns"})");
            std::lock_guard<std::mutex> g(lock);
            connected = true;
            return;
        }
        if (!text.startsWith("42")) return;
        const Json event = Json::parse(text.mid(2).toStdString(), nullptr, false);
        if (!event.is_array() || event.size() < 2 || !event[0].is_string()) return;
        if (event[0] == "hb") {
            socket_->sendTextMessage(R"(42["hb",{}])");
        } else if (event[0] == "req" && event[1].is_object() &&
                   event[1].value("en", "") == "GAME_LOGIN") {
            socket_->sendTextMessage(QString::fromStdString(Res("GAME_LOGIN", LoginReply(false))));
            std::lock_guard<std::mutex> g(lock);
            ++logins;
        }
    }

private:
    void Ping() {
        if (!socket_) return;
        if (firstPong_ < 0 ? clock_.elapsed() > 120000 : Now() - firstPong_ > 2000) {
            pinger_->stop();
            std::lock_guard<std::mutex> g(lock);
            answers.done = true;
            return;
        }
        socket_->sendTextMessage("2");
    }
    void Pong() {
        const double now = Now();
        longest_ = std::max(longest_, now - (lastPong_ < 0 ? 0 : lastPong_));
        if (firstPong_ < 0) firstPong_ = now;
        lastPong_ = now;
        std::lock_guard<std::mutex> g(lock);
        answers.firstPongMs = firstPong_;
        answers.longestPauseMs = longest_;
        ++answers.pongs;
    }
    double Now() const { return double(clock_.nsecsElapsed()) / 1e6; }

    QTcpServer* http_;
    QWebSocketServer* ws_;
    QWebSocket* socket_ = nullptr;
    QTimer* pinger_;
    QElapsedTimer clock_;
    double lastPong_ = -1, firstPong_ = -1, longest_ = 0;
};

// Starts the peak over again (VmHWM := VmRSS).
void ResetPeak(qint64 pid) {
    QFile f(QString("/proc/%1/clear_refs").arg(pid));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

template <class Done>
bool WaitFor(Done done, double seconds) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > seconds * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

struct Figures {
    double firstPongMs = -1, longestPauseMs = -1;
    double before = -1, peak = -1, after = -1;
    int seats = -1, alerts = -1;
    bool stopped = false;  // over the memory limit
};

template <class Call>
void OnPeer(Peer& peer, Call call) {
    QMetaObject::invokeMethod(&peer, call, Qt::BlockingQueuedConnection);
}

// A client of its own for the burst: started, logged in, the scene set, then the burst.
Figures Run(const QString& exe, Peer& peer, const Burst& burst, double limitMb) {
    Figures f;
    QTemporaryDir dir;
    int httpPort = 0, wsPort = 0;
    {
        std::lock_guard<std::mutex> g(peer.lock);
        httpPort = peer.httpPort;
        wsPort = peer.wsPort;
        peer.logins = 0;
        peer.connected = false;
    }
    QFile shipped(QUILLORA_SOURCE_DIR "/config/client.json");
    if (!shipped.open(QIODevice::ReadOnly)) return f;
    Json settings = Json::parse(shipped.readAll().toStdString());
    const std::string http = "http://127.0.0.1:" + std::to_string(httpPort);
    settings["debugLog"] = false;
    settings["encryption"]["enabled"] = false;
    settings["internetCheckUrl"] = http + "/ping";
    settings["socket"]["isPopup"] = false;
    settings["socket"]["isDirect"] = true;
    settings["socket"]["serverType"] = 0;
    settings["socket"]["serverURL"][0] =
        "ws://127.0.0.1:" + std::to_string(wsPort) + "/socket.io/?EIO=4&transport=websocket";
    settings["socket"]["pushServers"][0] = http + "/push/";
    settings["socket"]["chooseServer"][0] = http + "/discovery";
    QFile config(dir.filePath("client.json"));
    config.open(QIODevice::WriteOnly);
    config.write(QByteArray::fromStdString(settings.dump(2)));
    config.close();
    QFile ini(dir.filePath("settings.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[General]\nsession=1\n");  // a guest: the client logs in by itself
    ini.close();

    AutomatedClient client;
    const QString log = dir.filePath("client.log");
    if (!client.Start(exe, {"--config", config.fileName(), "--settings", ini.fileName()}, log)) {
        std::fprintf(stderr, "flood_bench: %s did not start\n", qPrintable(exe));
        return f;
    }
    const bool loggedIn = WaitFor(
        [&] {
            std::lock_guard<std::mutex> g(peer.lock);
            return peer.logins > 0;
        },
        60);
    if (!loggedIn || !WaitFor([&] { return client.Screen() == "Dashboard"; }, 30)) {
        std::fprintf(stderr, "flood_bench: the client did not log in (log %s)\n", qPrintable(log));
        dir.setAutoRemove(false);
        return f;
    }
    QThread::msleep(1500);

    OnPeer(peer, [&] { peer.Send(burst.before); });
    QThread::msleep(1500);
    client.Screen();  // the scene is set
    f.before = client.StatusMb("VmRSS:");
    ResetPeak(client.Pid());
    OnPeer(peer, [&] { peer.Flood(burst.packets); });
    double peak = f.before;
    WaitFor(
        [&] {
            const double now = client.StatusMb("VmRSS:");
            peak = std::max(peak, now);
            if (now > limitMb) f.stopped = true;
            std::lock_guard<std::mutex> g(peer.lock);
            return f.stopped || peer.answers.done;
        },
        150);
    {
        std::lock_guard<std::mutex> g(peer.lock);
        f.firstPongMs = peer.answers.firstPongMs;
        f.longestPauseMs = peer.answers.longestPauseMs;
    }
    f.peak = std::max(peak, client.StatusMb("VmHWM:"));
    if (f.stopped) {
        client.Kill();
        return f;
    }
    QThread::msleep(2000);
    f.seats = client.Count("HUDPlayer");
    f.alerts = client.Count("AlertUI");
    f.after = client.StatusMb("VmRSS:");
    return f;
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Summary {
    double firstPongMs, longestPauseMs, before, peak, after;
    int seats, alerts;
    int stopped;
};

Summary Summarise(const std::vector<Figures>& runs) {
    std::vector<double> a, b, c, d, e;
    Summary s{};
    s.seats = s.alerts = -1;
    for (const Figures& f : runs) {
        if (f.stopped) ++s.stopped;
        a.push_back(f.firstPongMs);
        b.push_back(f.longestPauseMs);
        c.push_back(f.before);
        d.push_back(f.peak);
        e.push_back(f.after);
        s.seats = f.seats;
        s.alerts = f.alerts;
    }
    s.firstPongMs = Median(a);
    s.longestPauseMs = Median(b);
    s.before = Median(c);
    s.peak = Median(d);
    s.after = Median(e);
    return s;
}

void Print(const char* label, const Summary& s) {
    if (s.stopped) {
        std::printf(
            "  %-6s stopped: resident memory passed the limit (from %.0f MB to %.0f MB);"
            " no answer to the ping by then\n",
            label, s.before, s.peak);
        return;
    }
    std::printf(
        "  %-6s ping answered %9.1f ms   longest pause %9.1f ms   memory %6.0f / %6.0f /"
        " %6.0f MB (+%.0f kept)   seats %d, alerts %d\n",
        label, s.firstPongMs, s.longestPauseMs, s.before, s.peak, s.after, s.after - s.before,
        s.seats, s.alerts);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 1;
    double limitMb = 8000;
    std::string only;
    QStringList exes;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == "--only" && i + 1 < args.size())
            only = args[++i].toStdString();
        else if (args[i] == "--limit" && i + 1 < args.size())
            limitMb = args[++i].toDouble();
        else
            exes << args[i];
    }
    if (exes.isEmpty()) exes << QStringLiteral(QUILLORA_BINARY_DIR "/src/quillora");

    std::vector<Burst> bursts;
    for (Burst& b : Bursts())
        if (only.empty() || b.name.find(only) != std::string::npos) bursts.push_back(std::move(b));

    QThread thread;
    Peer peer;
    peer.moveToThread(&thread);
    thread.start();
    OnPeer(peer, [&] { peer.Listen(); });

    // runs[burst][exe][round]: each burst on a client of its own, the executables in turn.
    std::vector<std::vector<std::vector<Figures>>> runs(bursts.size());
    for (size_t i = 0; i < bursts.size(); ++i) {
        runs[i].resize(size_t(exes.size()));
        for (int r = 0; r < rounds; ++r)
            for (int k = 0; k < exes.size(); ++k) {
                const int e = (r % 2 == 0) ? k : int(exes.size()) - 1 - k;
                runs[i][size_t(e)].push_back(Run(exes[e], peer, bursts[i], limitMb));
            }
    }
    OnPeer(peer, [&] { peer.Close(); });
    thread.quit();
    thread.wait();

    std::printf("bursts against the real client (%d round%s; memory: before / peak / 2 s after)\n",
                rounds, rounds == 1 ? "" : "s");
    for (int k = 0; k < exes.size(); ++k) std::printf("  [%c] %s\n", 'A' + k, qPrintable(exes[k]));
    for (size_t i = 0; i < bursts.size(); ++i) {
        size_t bytes = 0;
        for (const std::string& p : bursts[i].packets) bytes += p.size();
        std::printf("%s (%zu frame%s, %zu bytes)\n", bursts[i].name.c_str(),
                    bursts[i].packets.size(), bursts[i].packets.size() == 1 ? "" : "s", bytes);
        std::vector<Summary> s;
        for (int k = 0; k < exes.size(); ++k) {
            s.push_back(Summarise(runs[i][size_t(k)]));
            const char label[] = {'[', char('A' + k), ']', 0};
            Print(label, s.back());
        }
        if (s.size() != 2) continue;
        // The ratio of each round's pair (B's run beside A's), and their median.
        std::vector<double> ratios;
        const auto& a = runs[i][0];
        const auto& b = runs[i][1];
        for (size_t r = 0; r < a.size() && r < b.size(); ++r)
            if (!a[r].stopped && !b[r].stopped && a[r].firstPongMs > 0)
                ratios.push_back(b[r].firstPongMs / a[r].firstPongMs);
        if (ratios.empty())
            std::printf("  B / A  no pair in which both answered\n");
        else
            std::printf("  B / A  ping answered %.3f (median of %zu pair%s)\n", Median(ratios),
                        ratios.size(), ratios.size() == 1 ? "" : "s");
    }
    std::fflush(stdout);
    return 0;
}

#include "flood_bench.moc"
