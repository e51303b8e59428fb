// The real executable against a hostile server: the local game server's control API sends a
// table of hostile frames, plain and encrypted, with the debug log on and off. The client
// stays alive, keeps its one session, answers its heartbeat after the last frame, logs what
// it dropped, and its memory comes back down.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "Aes.h"
#include "GameServer.h"
#include "HostileText.h"

namespace {

using Json = nlohmann::ordered_json;
using HostileText::DeepArray;
using HostileText::DeepObject;

struct Variant {
    bool encrypt;
    bool debugLog;
};
std::string Name(const testing::TestParamInfo<Variant>& info) {
    return std::string(info.param.encrypt ? "Encrypted" : "Plain") +
           (info.param.debugLog ? "DebugLog" : "Quiet");
}

class HostileServer : public testing::TestWithParam<Variant> {
protected:
    GameServer server;
    QTemporaryDir dir;
    QProcess client;
    Json settings;

    void SetUp() override {
        QFile f(QUILLORA_CONFIG);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        settings = Json::parse(f.readAll().toStdString());
        GameServer::Options options;
        options.encrypt = GetParam().encrypt;
        // The official server's ping timings: the client answers a ping after the frames queued
        // before it, and a burst of frames must not cost the session on a slow (sanitizer) build.
        options.pingIntervalMs = 25000;
        options.pingTimeoutMs = 20000;
        options.key = settings["encryption"]["key"];
        options.iv = settings["encryption"]["iv"];
        ASSERT_TRUE(server.Start(options)) << server.Log().toStdString();
    }
    void TearDown() override {
        if (client.state() != QProcess::NotRunning) {
            client.kill();
            client.waitForFinished();
        }
    }

    // Starts the executable on settings that find this server.
    void StartClient() {
        settings["debugLog"] = GetParam().debugLog;
        settings["encryption"]["enabled"] = GetParam().encrypt;
        settings["internetCheckUrl"] = server.HttpUrl("/ping");
        settings["socket"]["chooseServer"][0] = server.HttpUrl("/discovery");
        settings["socket"]["pushServers"][0] = server.HttpUrl("/push/");
        settings["socket"]["serverType"] = 0;
        QFile f(dir.filePath("client.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(settings.dump()));
        f.close();
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.setStandardOutputFile(dir.filePath("client.log"));
        client.start(QUILLORA_EXE, {"--offscreen", "--config", f.fileName(), "--settings",
                                    dir.filePath("settings.ini")});
        ASSERT_TRUE(client.waitForStarted());
    }

    bool WaitUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }
    int Clients() { return server.Control("GET", "state")["clients"].get<int>(); }
    // Namespace connects the server saw: one per session.
    int Sessions() {
        int n = 0;
        for (const Json& f : server.Received()) n += f["raw"] == "40";
        return n;
    }
    bool HeartbeatArrived() {
        for (const Json& f : server.Received())
            if (f["event"] == "hb") return true;
        return false;
    }
    // Resident memory of the client, in MB.
    double ResidentMb() {
        QFile status(QString("/proc/%1/status").arg(client.processId()));
        if (!status.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
        return -1;
    }
    // What the client wrote so far (standard output and error).
    std::string Output() {
        QFile f(dir.filePath("client.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    // A server frame as raw packet text: its cipher text when the session encrypts.
    std::string Packet(const std::string& frame) const {
        if (!GetParam().encrypt) return "42[\"res\"," + frame + "]";
        const auto cipher = Aes::Encrypt(frame, settings["encryption"]["key"].get<std::string>(),
                                         settings["encryption"]["iv"].get<std::string>());
        return "42[\"res\",{\"data\":\"" + cipher.value() + "\"}]";
    }
};

TEST_P(HostileServer, TheClientSurvivesEveryHostileFrame) {
    StartClient();
    ASSERT_TRUE(WaitUntil([&] { return Clients() == 1; }, 20)) << Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double before = ResidentMb();
    server.Control("POST", "clear");

    const std::string around = R"({"data":{"status":"success","en":"UC","data":)";
    // The long alert text stays under the incoming limit on the wire: its cipher text is a
    // third longer than the text (a frame over the limit is its own case, at the end).
    const std::size_t longMessage = GetParam().encrypt ? 700000 : 900000;
    const std::vector<Json> table = {
        {{"raw", Packet(around + DeepArray(100000) + "}}")}},
        {{"raw", Packet(around + DeepObject(100000) + "}}")}},
        {{"raw", Packet(DeepArray(100000))}},
        {{"raw", "42[\"res\"," + DeepArray(100000) + "]"}},  // never decrypted: plain and deep
        {{"raw", "42[" + DeepObject(100000) + "]"}},         // deep as the event name
        {{"frame",
          {{"data",
            {{"status", "error"}, {"en", "STAJ"}, {"message", std::string(longMessage, 'x')}}}}}},
        {{"raw", Packet(R"({"data":{"status":"success","en":"UC","data":{"chips":1e400,)"
                        R"("n":123456789012345678901234567890123}}})")}},
        {{"raw", Packet(R"({"data":{"status":"error","en":"X","message":"\ud800"}})")}},
        {{"raw", Packet(R"({"data":{"status":"error","en":"X","message":"a\u0000b"}})")}},
        {{"raw", Packet(R"({"data":{"status":7,"en":["UC"],"message":{"a":1},"data":"s"}})")}},
        {{"raw", "42[\"res\",{\"data\":"}},
        {{"raw", "4"}},
        {{"raw", "42[\"\",{}]"}},
        {{"raw", "42[7,{}]"}},
        {{"raw", "42[\"res\"]"}},
        {{"raw", "42[\"res\",null]"}},
        {{"raw", "451-[\"res\",{\"_placeholder\":true,\"num\":0}]"}},
        {{"binary", true}},
        {{"raw", "43[\"res\"]"}},
        {{"raw", "4399[\"x\"]"}},
    };
    for (const Json& push : table) server.Control("POST", "push", push);

    // A burst of 10,000 small frames, back to back in one push.
    const Json small = {{"frame", {{"data", {{"status", "success"}, {"en", "TUT"}}}}},
                        {"count", 10000}};
    const auto burstStart = std::chrono::steady_clock::now();
    server.Control("POST", "push", small);
    const double burstSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - burstStart).count();
    std::printf("burst of 10,000 frames pushed in %.3f s\n", burstSeconds);
    server.Control("POST", "clear");

    // Alive, on its one session, and its heartbeat comes after the last frame.
    EXPECT_TRUE(WaitUntil([&] { return HeartbeatArrived(); }, 20)) << Output();
    EXPECT_EQ(client.state(), QProcess::Running);
    EXPECT_EQ(Clients(), 1);
    EXPECT_EQ(Sessions(), 0) << "the client connected again";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double after = ResidentMb();
    std::printf("resident memory %.1f MB before the table, %.1f MB after\n", before, after);
#ifndef __SANITIZE_ADDRESS__
    // (The address sanitizer keeps freed memory in quarantine: checked on the normal build.)
    EXPECT_LT(after, before + 64) << "memory did not come back down";
#endif

    const std::string log = Output();
    EXPECT_NE(log.find("dropped a frame: nested deeper than 128 levels"), std::string::npos)
        << log.substr(0, 4000);
    EXPECT_EQ(log.find("Received: </color>[[[["), std::string::npos);

    // Over the size limit: the connection closes, and the client comes back on a new session.
    server.Control("POST", "push", {{"size", 1100000}});
    EXPECT_TRUE(WaitUntil([&] { return Sessions() == 1 && Clients() == 1; }, 20)) << Output();
    EXPECT_EQ(client.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Variants, HostileServer,
                         testing::Values(Variant{false, false}, Variant{false, true},
                                         Variant{true, false}, Variant{true, true}),
                         Name);

}  // namespace
