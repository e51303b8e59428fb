/*
 * Gives tests a fresh core and view model, a clock they move by hand, and ways to feed frames in
 * and read outgoing ones. Open and Receive need Create to have run, which SetUp does.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AlertQueries.h"
#include "AlertUI.h"
#include "AppUI.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "ScreenUI.h"

// The core as the app builds it, on fake services and the virtual clock; every request
// that leaves is kept in `sent`.
struct CoreFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    std::vector<Json> sent;

    void SetUp() override { Create(); }

    void Create() {
        // The view model goes first because it was built on the core, and both are gone before
        // their successors are made.
        ui.reset();
        gs.reset();
        gs = std::make_unique<GS>(fakes.services(),
                                  BuildSettings::Load(BuildSettings::kDefaultPath));
        gs->sendData = [this](const Json& frame) { sent.push_back(frame); };
        ui = std::make_unique<AppUI>(*gs);
    }

    void Receive(const char* text) { gs->OnReceiveData(Json::parse(text)); }

    void Open(const char* screen) {
        // One frame follows the request, so tests look at the screen after it has had a chance to
        // react.
        GS::OpenScreenUI(screen);
        drive.Frames(1);
    }

    std::vector<std::string> SentCodes() const {
        std::vector<std::string> out;
        for (const Json& f : sent) out.push_back(f["en"].get<std::string>());
        return out;
    }
};
