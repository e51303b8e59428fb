// The practice table from outside: the real executable, opened from the dashboard after a guest
// login against the local game server, played by clicking its options as a person does, and
// left again.
#include <map>
#include <set>

#include "LobbyFixture.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTable = "OfflinePlay";

struct PracticeE2E : LobbyFixture {
    // The guest account of the device that logged in last.
    std::string AccountId() {
        const auto logins = Requests("GAME_LOGIN");
        if (logins.empty()) return {};
        const Json row = server.Control(
            "GET", "accounts?login=guest:" + logins.back().value("DeviceId", std::string()));
        return row.value("id", std::string());
    }
    // The account's chips as the server holds them.
    int64_t ServerChips(const std::string& uid) {
        return server.Control("GET", "accounts?uid=" + uid).value("chips", int64_t(-1));
    }

    // From the dashboard: the practice button, a seat count, play.
    void OpenPracticeTable(int seatChoice) {
        std::string why;
        ASSERT_TRUE(client.Click("Dashboard/btnOffline", "offline", &why)) << why;
        std::string boot;
        ASSERT_TRUE(WaitFor([&] {
            const auto popups = client.Find("BootPopup");
            boot = popups.empty() ? "" : popups.back();
            return !boot.empty() && client.Shown(boot + "/play");
        }));
        // The chosen count is not offered again.
        const std::string seat = boot + "/playerSelectListOffline" + std::to_string(seatChoice);
        if (client.Node(seat).value("interactable", false)) {
            ASSERT_TRUE(client.Click(seat, "offlineseat:" + std::to_string(seatChoice), &why))
                << why;
        }
        EXPECT_EQ(client.Node(seat).value("kind", ""), "selected");
        ASSERT_TRUE(client.Click(boot + "/play", "play", &why)) << why;
        ASSERT_TRUE(WaitForScreen(kTable));
    }

    std::string Table(const std::string& element) { return std::string(kTable) + "/" + element; }

    // The seat views of the table, in seat order.
    std::vector<std::string> Seats() { return client.Find("HUDPlayerOffline"); }

    // Plays the local player's turns until `hands` hands have ended: `act` picks the command of
    // each turn from the options shown. A hand has ended when the waiting label says so.
    // Returns the commands clicked.
    std::vector<std::string> PlayHands(
        int hands, const std::function<std::string(const std::set<std::string>&)>& act) {
        std::vector<std::string> clicked;
        int ended = 0;
        const bool done = WaitFor(
            [&] {
                const bool waiting = client.Text(Table("waitingLbl")) == "Wait for next round..";
                if (waiting && !waitingShown_) ++ended;
                waitingShown_ = waiting;
                if (ended >= hands) return true;
                std::set<std::string> offered;
                for (const char* option : {"btnFold", "btnCheck", "btnCall", "btnAllIn", "btnBet"})
                    if (client.Shown(Table(option))) offered.insert(option);
                if (offered.empty()) return false;
                const std::string command = act(offered);
                static const std::map<std::string, std::string> kButtonOf = {{"fold", "btnFold"},
                                                                             {"check", "btnCheck"},
                                                                             {"callany", "btnCall"},
                                                                             {"AllIn", "btnAllIn"}};
                std::string why;
                // The turn may have ended between the look and the click (the timer).
                if (client.Click(Table(kButtonOf.at(command)), command, &why))
                    clicked.push_back(command);
                return false;
            },
            // A hand of three seats lasts well under a minute; a sanitizer build is slower.
            hands * 150.0);
        EXPECT_TRUE(done) << "played " << ended << " of " << hands << " hands";
        return clicked;
    }

    // The seat's card views.
    size_t CardsOf(const std::string& seat) {
        return client.Node(seat + "/tmpCardParent").value("children", Json::array()).size();
    }

private:
    bool waitingShown_ = false;  // the end of the last hand counted is still on the label
};

TEST_F(PracticeE2E, APlayerPlaysHandsAgainstRobotsAndLeavesWithTheAccountUntouched) {
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    std::string why;
    ASSERT_TRUE(client.Click("Login/btnGuest", "guest", &why)) << why;
    ASSERT_TRUE(WaitForScreen("Dashboard"));
    ASSERT_TRUE(WaitFor([&] { return !client.Text("Dashboard/userchipsTxt").empty(); }));
    const std::string chipsShown = client.Text("Dashboard/userchipsTxt");
    const std::string uid = AccountId();
    ASSERT_FALSE(uid.empty());
    const int64_t chipsHeld = ServerChips(uid);
    ASSERT_GE(chipsHeld, 0);
    server.Control("POST", "clear");

    ASSERT_NO_FATAL_FAILURE(OpenPracticeTable(0));  // three seats
    ASSERT_TRUE(WaitFor([&] { return Seats().size() == 3; })) << Seats().size() << " seats";
    EXPECT_EQ(client.Text(Seats()[0] + "/userChips"), "100,000");
    EXPECT_TRUE(WaitFor([&] {
        return client.Text(Table("waitingLbl")).rfind("Game Starting in ", 0) == 0;
    })) << client.Text(Table("waitingLbl"));

    // A first hand checked or called to its end, then one folded at the first turn. Both
    // robots may fold before the local player's first turn, which ends a hand without one, so
    // a few hands are given until one has a turn.
    std::vector<std::string> staying;
    for (int hand = 0; hand < 4 && staying.empty(); ++hand) {
        staying = PlayHands(1, [](const std::set<std::string>& offered) {
            if (offered.count("btnCheck")) return std::string("check");
            if (offered.count("btnCall")) return std::string("callany");
            return std::string("fold");  // only fold or all-in: keep the chips
        });
    }
    EXPECT_FALSE(staying.empty()) << "the local player was never offered a turn";
    const auto folding =
        PlayHands(1, [](const std::set<std::string>&) { return std::string("fold"); });
    EXPECT_LE(folding.size(), 1u) << "a folded player was offered another turn";

    // Leaving in the middle of the next hand.
    ASSERT_TRUE(WaitFor([&] { return CardsOf(Seats()[0]) == 2; })) << "the next hand was not dealt";
    ASSERT_TRUE(client.Click(Table("backBtn"), "back", &why)) << why;
    std::string alert;
    ASSERT_TRUE(WaitFor([&] {
        const auto alerts = client.Find("AlertUI");
        alert = alerts.empty() ? "" : alerts.back();
        return !alert.empty() && client.Shown(alert + "/btn1");
    })) << "no exit dialog";
    EXPECT_EQ(client.Text(alert + "/Title"), "Exit Table");
    EXPECT_EQ(client.Text(alert + "/Msg"), "Are you sure to leave this table?");
    ASSERT_TRUE(client.Click(alert + "/btn1", "exit", &why)) << why;
    ASSERT_TRUE(WaitForScreen("Dashboard"));

    // The table is gone and stays gone: no seat, card or chip comes back while its routines
    // would still have been running.
    EXPECT_TRUE(WaitFor([&] { return Seats().empty(); }));
    EXPECT_FALSE(WaitFor([&] { return !Seats().empty() || client.Screen() != "Dashboard"; }, 5));
    EXPECT_EQ(client.Text("Dashboard/userchipsTxt"), chipsShown);
    EXPECT_EQ(ServerChips(uid), chipsHeld);
    // Practice play asked the server nothing about chips or tables.
    for (const char* code : {"STAJ", "CALL", "CHECK", "FOLD", "ALLIN", "LT"})
        EXPECT_TRUE(Requests(code).empty()) << code;
    EXPECT_EQ(client.Quit(), 0);
}

}  // namespace
