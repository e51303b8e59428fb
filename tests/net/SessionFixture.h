#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "BuildSettings.h"
#include "FakeServices.h"
#include "FakeSocketIo.h"
#include "GS.h"
#include "LogCapture.h"
#include "Runtime.h"
#include "SocketHandler.h"

// The session on fake services, a scripted socket and the virtual clock. The internet
// check and the discovery address answer well unless a test says otherwise.
struct SessionFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<SocketHandler> session;
    FakeSocketIo* socket = nullptr;
    BuildSettings settings = BuildSettings::Load(BuildSettings::kDefaultPath);

    static constexpr const char* kDiscovery =
        R"({"host":"10.0.0.7","port":"3000","proto":"http","config":{"AV":"1.0","IV":"1.0"}})";

    std::string PingUrl() const { return settings.internetCheckUrl; }
    std::string DiscoveryUrl(int type = 0) const { return settings.socket.chooseServer[type]; }

    void SetUp() override {
        fakes.http().Respond(PingUrl(), {true, "pong", ""});
        fakes.http().Respond(DiscoveryUrl(), {true, kDiscovery, ""});
    }

    // Builds GS and the session from the (possibly changed) settings and starts both.
    void Start() {
        gs = std::make_unique<GS>(fakes.services(), settings);
        auto io = std::make_unique<FakeSocketIo>();
        socket = io.get();
        session = std::make_unique<SocketHandler>(*gs, std::move(io));
        gs->Start();
        session->Start();
    }

    // Connected and past the first heartbeat wait's start.
    void StartConnected() {
        Start();
        drive.Advance(1.1);  // discovery, then Init one second later
        ASSERT_TRUE(socket->IsConnected());
    }

    int DiscoveryRequests(int type = 0) {
        int n = 0;
        for (const std::string& url : fakes.http().Requests()) n += url == DiscoveryUrl(type);
        return n;
    }
};
