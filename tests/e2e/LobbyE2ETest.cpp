// From launch to the lobby, from outside: the real executable against the real local game
// server, a fresh settings file and a fresh accounts database each time.
#include <QImage>
#include <QLocale>
#include <QNetworkInterface>
#include <set>

#include "LobbyFixture.h"

namespace {

// Above 2^53 and 2^32: a client (or server) that takes amounts through a double or 32 bits
// shows something else.
constexpr int64_t kBigChips = 9007199254740993;
constexpr const char* kBigChipsText = "9,007,199,254,740,993";
constexpr int64_t kBigDiamonds = 4294967301;
constexpr const char* kBigDiamondsText = "4,294,967,301";

// The dashboard's buttons that need the server, and the one that does not.
constexpr const char* kServerButtons[] = {"Dashboard/btnOnline", "Dashboard/btnStore",
                                          "Dashboard/btnTournament"};

struct LobbyE2E : LobbyFixture {
    // The id of the guest account of the device that logged in last.
    std::string GuestAccountId() {
        const auto logins = Requests("GAME_LOGIN");
        if (logins.empty()) return {};
        const Json row = server.Control(
            "GET", "accounts?login=guest:" + logins.back().value("DeviceId", std::string()));
        return row.value("id", std::string());
    }

    bool ServerButtonsInteractable(bool on) {
        for (const char* path : kServerButtons)
            if (client.Node(path).value("interactable", !on) != on) return false;
        return true;
    }

    // Waits until `done`, noting every screen seen on the way.
    bool WaitNotingScreens(const std::function<bool()>& done, std::set<std::string>* seen,
                           double seconds = kPatience) {
        return WaitFor(
            [&] {
                seen->insert(client.Screen());
                if (!done()) return false;
                // The screen may have changed since it was noted: note the one `done` saw.
                seen->insert(client.Screen());
                return true;
            },
            seconds);
    }

    // From the login screen, the guest button to the dashboard.
    void LogInAsGuest() {
        std::string why;
        ASSERT_TRUE(client.Click("Login/btnGuest", "guest", &why)) << why;
        ASSERT_TRUE(WaitForScreen("Dashboard"));
    }

    std::vector<std::string> LoginKinds() {
        std::vector<std::string> out;
        for (const Json& login : Requests("GAME_LOGIN")) out.push_back(login.value("ult", ""));
        return out;
    }
};

TEST_F(LobbyE2E, TheClientStartsOnTheSplashConnectsAndAnswersItsChannel) {
    ASSERT_TRUE(StartClient());
    EXPECT_EQ(client.Screen(), "splash");
    EXPECT_TRUE(client.Shown("splash"));
    EXPECT_TRUE(WaitFor([&] { return Clients() == 1; })) << "the client did not connect";

    const QString shot = dir.filePath("splash.png");
    ASSERT_TRUE(client.Screenshot(shot));
    EXPECT_EQ(QImage(shot).size(), QSize(1280, 720));
    EXPECT_EQ(client.Quit(), 0);

    // Closing its input ends the client as well: a client never outlives its driver.
    ASSERT_TRUE(StartClient());
    EXPECT_EQ(client.CloseInput(), 0);
}

TEST_F(LobbyE2E, AFirstRunGoesThroughTheLoginScreenAndARestartLogsInByItself) {
    ASSERT_TRUE(StartClient());
    // The splash plays: its still picture first, then the icons fly and the picture goes.
    EXPECT_EQ(client.Screen(), "splash");
    EXPECT_TRUE(client.Shown("splash/defaultSpalsh"));
    const Json lastIcon = client.Node("splash/icon4");
    ASSERT_TRUE(lastIcon.value("ok", false)) << lastIcon.dump();
    EXPECT_TRUE(WaitFor([&] {
        return client.Node("splash/icon4")["x"] != lastIcon["x"] ||
               client.Node("splash/icon4")["y"] != lastIcon["y"];
    })) << "the last icon never flew";
    ASSERT_TRUE(WaitForScreen("Login"));
    EXPECT_FALSE(client.Shown("splash"));
    EXPECT_TRUE(LoginKinds().empty()) << "no login kind stored: nothing logs in by itself";

    LogInAsGuest();
    EXPECT_EQ(LoginKinds(), std::vector<std::string>{"guest"});
    const std::string uid = GuestAccountId();
    ASSERT_FALSE(uid.empty()) << "no account for the device";
    server.Control("POST", "balance",
                   {{"uid", uid}, {"chips", kBigChips}, {"diamonds", kBigDiamonds}});
    EXPECT_TRUE(WaitFor([&] {
        return client.Text("Dashboard/userchipsTxt") == kBigChipsText &&
               client.Text("Dashboard/usermoneyTxt") == kBigDiamondsText;
    })) << client.Text("Dashboard/userchipsTxt")
        << " / " << client.Text("Dashboard/usermoneyTxt");
    EXPECT_EQ(client.Quit(), 0);

    // Again, on the same settings: the stored guest login runs once, after the splash, and
    // the dashboard shows what the server holds.
    server.Control("POST", "clear");
    ASSERT_TRUE(StartClient());
    std::set<std::string> seen;
    ASSERT_TRUE(WaitNotingScreens([&] { return client.Screen() == "Dashboard"; }, &seen));
    EXPECT_EQ(seen, (std::set<std::string>{"splash", "Dashboard"}));
    EXPECT_EQ(client.Text("Dashboard/userchipsTxt"), kBigChipsText);
    EXPECT_EQ(client.Text("Dashboard/usermoneyTxt"), kBigDiamondsText);
    EXPECT_EQ(LoginKinds(), std::vector<std::string>{"guest"});
}

TEST_F(LobbyE2E, AServerThatDiesAndComesBackLogsTheClientInAgainOnTheDashboard) {
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    LogInAsGuest();
    ASSERT_TRUE(WaitFor([&] { return ServerButtonsInteractable(true); }));
    const std::string chips = client.Text("Dashboard/userchipsTxt");

    server.Kill();
    EXPECT_TRUE(WaitFor([&] { return ServerButtonsInteractable(false); }))
        << "the buttons stayed enabled without a server";
    EXPECT_EQ(client.Screen(), "Dashboard");

    ASSERT_TRUE(server.Restart());  // the same port and accounts
    std::set<std::string> seen;
    EXPECT_TRUE(
        WaitNotingScreens([&] { return LoginKinds() == std::vector<std::string>{"guest"}; }, &seen))
        << "no login after the server came back";
    EXPECT_TRUE(WaitNotingScreens([&] { return ServerButtonsInteractable(true); }, &seen));
    EXPECT_EQ(seen, std::set<std::string>{"Dashboard"});
    EXPECT_EQ(client.Text("Dashboard/userchipsTxt"), chips);
    EXPECT_EQ(Clients(), 1);
}

TEST_F(LobbyE2E, ChipsAStakeAndATableSizeSendTheJoinRequestAndPracticeNeedsNoServer) {
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    LogInAsGuest();
    ASSERT_TRUE(WaitFor([&] { return ServerButtonsInteractable(true); }));
    const Json stakes = Json::parse(server.Http("GET", "/discovery").body)["config"]["STACKS"];
    ASSERT_GE(stakes.size(), 3u);
    std::string why;

    // Online, for chips: the third stake, five seats.
    ASSERT_TRUE(client.Click("Dashboard/btnOnline", "online", &why)) << why;
    const std::string mode = "Dashboard/SelectModePopup";
    ASSERT_TRUE(WaitFor([&] { return client.Shown(mode + "/btnChips"); }));
    ASSERT_TRUE(client.Click(mode + "/btnChips", "playchips", &why)) << why;
    std::string boot;
    ASSERT_TRUE(WaitFor([&] {
        const auto popups = client.Find("BootPopup");
        boot = popups.empty() ? "" : popups.back();
        return !boot.empty() && client.Shown(boot + "/play");
    }));
    EXPECT_EQ(client.Text(boot + "/titleText"), "FREE TABLE");
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(client.Click(boot + "/plus", "plus", &why)) << why;
    ASSERT_TRUE(client.Click(boot + "/playerSelectList1", "seat:1", &why)) << why;
    const int64_t stake = stakes[2].get<int64_t>();
    EXPECT_EQ(client.Text(boot + "/stakesValue"),
              QLocale(QLocale::English).toString(qlonglong(stake)).toStdString() + " / " +
                  QLocale(QLocale::English).toString(qlonglong(2 * stake)).toStdString());
    ASSERT_TRUE(client.Click(boot + "/play", "play", &why)) << why;
    ASSERT_TRUE(WaitFor([&] { return Requests("STAJ").size() == 1; })) << "no join request";
    EXPECT_EQ(
        Requests("STAJ")[0].dump(),
        Json(
            {{"game_type", "free"}, {"bv", stake}, {"_ip", 0}, {"ms", 5}, {"table_mode", "Online"}})
            .dump());

    // The server seats the player at a table: its leave button and the exit question bring
    // them back to the dashboard.
    ASSERT_TRUE(WaitFor([&] { return client.Find("BootPopup").empty(); }));
    ASSERT_TRUE(WaitForScreen("Play"));
    ASSERT_TRUE(client.Click("Play/backBtn", "back", &why)) << why;
    std::string question;
    ASSERT_TRUE(WaitFor([&] {
        const auto alerts = client.Find("AlertUI");
        question = alerts.empty() ? "" : alerts.back();
        return !question.empty() && client.Shown(question + "/btn1");
    }));
    ASSERT_TRUE(client.Click(question + "/btn1", "exit", &why)) << why;
    ASSERT_TRUE(WaitForScreen("Dashboard"));

    // Practice: its stake popup opens the practice table and asks the server nothing.
    server.Control("POST", "clear");
    ASSERT_TRUE(client.Click("Dashboard/btnOffline", "offline", &why)) << why;
    ASSERT_TRUE(WaitFor([&] {
        const auto popups = client.Find("BootPopup");
        boot = popups.empty() ? "" : popups.back();
        return !boot.empty() && client.Shown(boot + "/play");
    }));
    EXPECT_EQ(client.Text(boot + "/titleText"), "PRACTICE TABLE");
    ASSERT_TRUE(client.Click(boot + "/play", "play", &why)) << why;
    ASSERT_TRUE(WaitForScreen("OfflinePlay"));
    EXPECT_TRUE(Requests("STAJ").empty());
}

// A device without any network, as a phone in a tunnel: these tests run in a network namespace
// of their own (the CTest entry e2e.offline) where only the loopback is up, which the game
// server and the client share. Anywhere else they are skipped.
struct LobbyOffline : LobbyE2E {
    void SetUp() override {
        for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
            const auto flags = iface.flags();
            if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
                continue;
            // Inside the namespace a network is a fault of the set-up, not a reason to skip.
            if (qEnvironmentVariableIsSet("QUILLORA_OFFLINE_NAMESPACE"))
                FAIL() << iface.name().toStdString() << " is up in the offline namespace";
            GTEST_SKIP() << "the machine has a network (" << iface.name().toStdString()
                         << "): run through the CTest entry e2e.offline";
        }
        LobbyE2E::SetUp();
    }
};

TEST_F(LobbyOffline, OfflineAtStartTheSplashEndsOnTheDashboardAndTheStoredLoginRunsLater) {
    // A first run stores the guest login.
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    LogInAsGuest();
    const std::string chips = client.Text("Dashboard/userchipsTxt");
    EXPECT_EQ(client.Quit(), 0);

    // No network and no server: the splash ends on the dashboard, its server buttons off and
    // the practice button offered.
    server.Kill();
    ASSERT_TRUE(StartClient());
    std::set<std::string> seen;
    ASSERT_TRUE(WaitNotingScreens([&] { return client.Screen() == "Dashboard"; }, &seen));
    EXPECT_EQ(seen, (std::set<std::string>{"splash", "Dashboard"}));
    EXPECT_TRUE(ServerButtonsInteractable(false));
    const auto practice = client.Find("SplashPractice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_TRUE(client.Shown(practice[0] + "/btn"));

    // The server comes up: the stored login runs, once, and the dashboard stays. (The device
    // still reports no network, so its server buttons stay off.)
    ASSERT_TRUE(server.Restart());
    EXPECT_TRUE(WaitFor([&] { return LoginKinds() == std::vector<std::string>{"guest"}; }))
        << "the stored login did not run";
    EXPECT_TRUE(WaitFor([&] { return client.Text("Dashboard/userchipsTxt") == chips; }));
    EXPECT_EQ(client.Screen(), "Dashboard");
    EXPECT_EQ(LoginKinds(), std::vector<std::string>{"guest"});
}

}  // namespace
