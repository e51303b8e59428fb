#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlertUI.h"
#include "AppUI.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "LobbyScreens.h"
#include "LoginUI.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "SplashUI.h"

// The app's core with the lobby's screens, on fake services and the virtual clock. The
// settings store is arranged first (GS reads it when it is made), then Create() builds the
// state and the screens: the splash starts its animation at that moment. Every request that
// leaves is kept in `sent`.
struct ScreensFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    std::vector<Json> sent;

    ~ScreensFixture() override {
        ui.reset();
        gs.reset();
    }

    void Create() {
        gs = std::make_unique<GS>(fakes.services(),
                                  BuildSettings::Load(BuildSettings::kDefaultPath));
        gs->sendData = [this](const Json& frame) { sent.push_back(frame); };
        ScreenMakers makers;
        AddLobbyScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
    }

    SplashUI& splash() { return *SplashUI::Instance(); }
    LoginUI& login() { return LoginUI::Inst(); }
    PreLoader& busy() { return *ui->preLoader; }

    // Past the splash's animation and its pause: the login gate has run.
    void FinishSplash() { drive.Advance(SplashUI::EndTime(splash().IconsList.size()) + 2.1); }

    void Receive(const Json& frame) { gs->OnReceiveData(frame); }
    void ReceiveLogin(const Json& payload) {
        Receive({{"data", {{"status", "success"}, {"en", "GAME_LOGIN"}, {"data", payload}}}});
    }

    std::vector<Json> SentWith(const std::string& code) const {
        std::vector<Json> out;
        for (const Json& frame : sent)
            if (frame.value("en", "") == code) out.push_back(frame["data"]);
        return out;
    }

    // The sounds played so far apart from the click (sound 0).
    std::vector<int> SoundsBesidesClicks() {
        std::vector<int> out;
        for (int id : fakes.audio().Played())
            if (id != 0) out.push_back(id);
        return out;
    }

    template <class T>
    static std::vector<T*> ChildrenOf(Node* node) {
        std::vector<T*> out;
        for (Node* child : node->dynamicChildren())
            if (auto* c = qobject_cast<T*>(child)) out.push_back(c);
        return out;
    }
};
