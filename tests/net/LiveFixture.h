#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameServer.h"
#include "Runtime.h"
#include "SocketIoClient.h"

// A client against the real local game server, on real time: the runtime's clock follows
// the wall clock while the test waits, so the client's deadlines behave as in the app.
struct LiveFixture : ::testing::Test {
    using Json = nlohmann::ordered_json;

    Runtime rt;
    GameServer server;
    QElapsedTimer wall;
    qint64 lastNs = 0;

    // What the client raised, in order: "open", "error: reason", "close: reason",
    // "event name", ...
    std::vector<std::string> raised;
    std::vector<Json> payloads;  // of the events, in order

    void SetUp() override { wall.start(); }

    // Runs the event loop and the runtime until done() holds; false after the safety limit.
    bool RunUntil(const std::function<bool()>& done, double safetySeconds = 10) {
        const qint64 limit = wall.nsecsElapsed() + qint64(safetySeconds * 1e9);
        for (;;) {
            Tick();
            if (done()) return true;
            if (wall.nsecsElapsed() > limit) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void RunFor(double seconds) {
        const qint64 end = wall.nsecsElapsed() + qint64(seconds * 1e9);
        RunUntil([&] { return wall.nsecsElapsed() >= end; }, seconds + 1);
    }
    void Tick() {
        const qint64 now = wall.nsecsElapsed();
        rt.Tick(double(now - lastNs) / 1e9);
        lastNs = now;
    }

    std::unique_ptr<SocketIoClient> MakeClient(SocketIoClient::Options options = {}) {
        auto client = std::make_unique<SocketIoClient>(std::move(options));
        client->SetUrl(server.SocketUrl());
        Record(*client);
        return client;
    }
    void Record(SocketIoClient& client) {
        client.OnOpen([this](const std::string&) { raised.push_back("open"); });
        client.OnError([this](const std::string& r) { raised.push_back("error: " + r); });
        client.OnClose([this](const std::string& r) { raised.push_back("close: " + r); });
        for (const char* event : {"res", "hb"})
            client.On(event, [this, event](const Json& payload) {
                raised.push_back(event);
                payloads.push_back(payload);
            });
    }
    bool Raised(const std::string& what) const {
        for (const std::string& r : raised)
            if (r.rfind(what, 0) == 0) return true;
        return false;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const std::string& r : raised) n += r == what;
        return n;
    }
    // Connects and waits for "open".
    bool Open(SocketIoClient& client) {
        client.Connect();
        return RunUntil([&] { return client.IsConnected() || Raised("error"); }) &&
               client.IsConnected();
    }
    std::string ServerLog() const { return server.Log().toStdString(); }
};
