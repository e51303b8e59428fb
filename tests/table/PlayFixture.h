#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppUI.h"
#include "BetSelection.h"
#include "BuildSettings.h"
#include "CardCell.h"
#include "FakeServices.h"
#include "GS.h"
#include "HUDPlayer.h"
#include "LobbyScreens.h"
#include "PlayUI.h"
#include "Runtime.h"
#include "SplashUI.h"
#include "TableScreens.h"
#include "TotalBet.h"

// The app's core with the lobby and the online table's screens, on fake services and the
// virtual clock: server frames go in through the dispatcher as they would from the socket
// (Receive), requests that leave are kept in `sent`. The local player is "me".
struct PlayFixture : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    std::vector<Json> sent;
    size_t baseRoutines = 0;
    size_t baseTweens = 0;

    PlayFixture() {
        gs = std::make_unique<GS>(fakes.services(),
                                  BuildSettings::Load(BuildSettings::kDefaultPath));
        gs->sendData = [this](const Json& frame) { sent.push_back(frame); };
        gs->random = Random(7);
        gs->ShuffleCardAssign();
        gs->myProfile.Modify([](PlayerDetail& me) {
            me._id = "me";
            me.username = "Me";
            me.userchips = 50000;
            me.userdiamonds = 100;
        });
        ScreenMakers makers;
        AddLobbyScreens(makers);
        AddTableScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        // The splash's start animation (its sounds, the login it opens) stays out of the table.
        if (SplashUI* splash = SplashUI::Instance()) splash->StopAllRoutines();
        drive.Frames(1);
        baseRoutines = rt.scheduler().Count();
        baseTweens = rt.tweens().Count();
    }
    ~PlayFixture() override {
        ui.reset();
        gs.reset();
    }

    PlayUI& play() { return PlayUI::Inst(); }

    // One server event, as the session hands it on: {"data":{"status","en","data"}}.
    void Receive(const std::string& code, const Json& data) {
        gs->OnReceiveData(Json{{"data", {{"status", "success"}, {"en", code}, {"data", data}}}});
    }

    // A seated player entry of "GT": {"ui": {...}, "si", "s", "cbet", "cards"}.
    static Json Entry(const std::string& id, int si, const std::string& status = "cl",
                      int64_t chips = 10000, int64_t cbet = 0, Json cards = Json::array()) {
        return {{"ui",
                 {{"_id", id},
                  {"un", "Player " + id},
                  {"si", si},
                  {"chips", chips},
                  {"diamonds", chips},
                  {"pp", "1"}}},
                {"si", si},
                {"s", status},
                {"cbet", cbet},
                {"cards", cards}};
    }
    // "GT" for a table of `seats` with these entries, chips ("free") and Online.
    static Json Table(int seats, Json entries, const std::string& tm = "free") {
        return {{"_id", "T1"},     {"tm", tm},         {"table_mode", "Online"},
                {"min_blind", 50}, {"max_blind", 100}, {"bv", 50},
                {"ms", seats},     {"pi", entries},    {"end_tournament_time", 0}};
    }

    std::vector<Json> SentWith(const std::string& code) const {
        std::vector<Json> out;
        for (const Json& frame : sent)
            if (frame.value("en", "") == code) out.push_back(frame["data"]);
        return out;
    }
    const std::vector<int>& played() { return fakes.audio().Played(); }
    size_t routines() { return rt.scheduler().Count(); }
    size_t tweens() { return rt.tweens().Count(); }
};
