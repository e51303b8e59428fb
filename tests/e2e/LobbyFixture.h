#pragma once

// The local game server on a free port with a fresh data folder, and the real client with a
// fresh settings file and build settings that find that server.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <nlohmann/json.hpp>

#include "ClientProcess.h"
#include "GameServer.h"

struct LobbyFixture : ::testing::Test {
    using Json = nlohmann::ordered_json;

    // Generous: the CI machine is slow, and a sanitizer build slower still.
    static constexpr double kPatience = 60;

    GameServer server;
    QTemporaryDir dir;
    ClientProcess client;
    Json settings;
    QString config;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile shipped(QUILLORA_CONFIG);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        settings = Json::parse(shipped.readAll().toStdString());
        GameServer::Options options;
        // The official server's ping timings: a client busy for a moment on a slow machine
        // keeps its session.
        options.pingIntervalMs = 25000;
        options.pingTimeoutMs = 20000;
        options.encrypt = settings["encryption"]["enabled"].get<bool>();
        options.key = settings["encryption"]["key"];
        options.iv = settings["encryption"]["iv"];
        ChangeServerOptions(options);
        ASSERT_TRUE(server.Start(options)) << server.Log().toStdString();
        WriteConfig();
    }
    void TearDown() override {
        if (HasFailure())
            std::fprintf(stderr, "---- client log ----\n%s\n---- server log ----\n%s\n",
                         client.Log().right(20000).toStdString().c_str(),
                         server.Log().right(20000).toStdString().c_str());
        client.Kill();
    }

    // A fixture's own server options (its table timing, say), before the server starts.
    virtual void ChangeServerOptions(GameServer::Options&) {}

    // The shipped build settings, pointed at this server (its discovery, ping and push).
    void WriteConfig(const std::function<void(Json&)>& change = {}) {
        settings["internetCheckUrl"] = server.HttpUrl("/ping");
        settings["socket"]["chooseServer"][0] = server.HttpUrl("/discovery");
        settings["socket"]["pushServers"][0] = server.HttpUrl("/push/");
        settings["socket"]["uploadPaths"][0] = server.HttpUrl("/upload/");
        settings["socket"]["serverType"] = 0;
        settings["socket"]["isDirect"] = false;
        // The sign-in providers are the server's stand-ins.
        const std::string shipped = "http://127.0.0.1:7300/";
        const std::function<void(Json&)> local = [&](Json& node) {
            if (node.is_object() || node.is_array())
                for (Json& child : node) local(child);
            else if (node.is_string() && node.get<std::string>().rfind(shipped, 0) == 0)
                node = server.HttpUrl("/" + node.get<std::string>().substr(shipped.size()));
        };
        local(settings["signin"]);
        if (change) change(settings);
        config = dir.filePath("client.json");
        QFile out(config);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(settings.dump(2)));
    }

    // Starts the client on the fixture's build settings and settings file (kept across starts).
    bool StartClient(const QStringList& extra = {}) {
        return client.Start(
            QStringList{"--config", config, "--settings", dir.filePath("settings.ini")} + extra,
            dir.filePath("client.log"));
    }

    // Socket.IO clients connected to the server now.
    int Clients() { return server.Control("GET", "state").value("clients", -1); }
    // The requests of this code the server received so far (their "data"), in order.
    std::vector<Json> Requests(const std::string& code) {
        std::vector<Json> out;
        for (const Json& f : server.Received()) {
            if (f.value("event", Json()) != "req") continue;
            Json frame = Json::parse(f.value("decrypted", Json()).is_string()
                                         ? f["decrypted"].get<std::string>()
                                         : RawArgument(f.value("raw", std::string())),
                                     nullptr, false);
            if (frame.is_object() && frame.value("en", Json()) == code)
                out.push_back(frame.value("data", Json::object()));
        }
        return out;
    }

    bool WaitFor(const std::function<bool()>& done, double seconds = kPatience) {
        return ClientProcess::WaitUntil(done, seconds);
    }
    bool WaitForScreen(const std::string& screen, double seconds = kPatience) {
        return WaitFor([&] { return client.Screen() == screen; }, seconds);
    }

private:
    // The frame of a plain `42["req",{...}]` packet.
    static std::string RawArgument(const std::string& raw) {
        const Json packet = Json::parse(raw.size() > 2 ? raw.substr(2) : "", nullptr, false);
        if (!packet.is_array() || packet.size() < 2) return "null";
        return packet[1].dump();
    }
};
