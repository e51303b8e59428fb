// The settings panel from outside: switches toggled in the real executable are still as the
// player left them after the process is killed (no pause, no quit) and started again.
#include <QSettings>

#include "LobbyFixture.h"

namespace {

struct SettingsE2E : LobbyFixture {
    // The dashboard's settings panel, opened from its button.
    std::string OpenSettings() {
        std::string why;
        EXPECT_TRUE(client.Click("Dashboard/btnSetting", "setting", &why)) << why;
        std::string panel;
        EXPECT_TRUE(WaitFor([&] {
            const auto found = client.Find("SettingUI");
            if (found.empty()) return false;
            panel = found.back();
            return client.Shown(panel + "/panelRect");
        }));
        return panel;
    }
    // Presses a switch until it answers: presses during the panel's opening slide are ignored.
    bool Toggle(const std::string& panel, const std::string& command, const std::string& mark) {
        const bool before = client.Node(panel + "/" + mark).value("active", false);
        return WaitFor([&] {
            if (client.Node(panel + "/" + mark).value("active", before) != before) return true;
            std::string button = command == "sound"     ? "btnSound"
                                 : command == "vibrate" ? "btnVibrate"
                                                        : "btnMusic";
            client.Click(panel + "/" + button, command);
            return client.Node(panel + "/" + mark).value("active", before) != before;
        });
    }
};

TEST_F(SettingsE2E, SwitchesToggledInThePanelSurviveAKilledClient) {
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    std::string why;
    ASSERT_TRUE(client.Click("Login/btnGuest", "guest", &why)) << why;
    ASSERT_TRUE(WaitForScreen("Dashboard"));

    std::string panel = OpenSettings();
    ASSERT_FALSE(panel.empty());
    EXPECT_EQ(client.Text(panel + "/versionText").rfind("Version ", 0), 0u);
    for (const char* mark : {"SoundOnObj", "VibrateOnObj", "musicObj"})
        EXPECT_TRUE(client.Node(panel + "/" + mark).value("active", false)) << "on at first";
    ASSERT_TRUE(Toggle(panel, "sound", "SoundOnObj"));
    ASSERT_TRUE(Toggle(panel, "music", "musicObj"));
    {
        const QSettings stored(dir.filePath("settings.ini"), QSettings::IniFormat);
        EXPECT_EQ(stored.value("sound").toInt(), 0) << "written as toggled";
        EXPECT_EQ(stored.value("vibrate").toInt(), 1);
        EXPECT_EQ(stored.value("music").toInt(), 0);
    }
    client.Kill();  // neither a pause nor a quit saves anything now

    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Dashboard")) << "the stored guest login";
    panel = OpenSettings();
    ASSERT_FALSE(panel.empty());
    EXPECT_FALSE(client.Node(panel + "/SoundOnObj").value("active", true));
    EXPECT_TRUE(client.Node(panel + "/VibrateOnObj").value("active", false));
    EXPECT_FALSE(client.Node(panel + "/musicObj").value("active", true));

    // The back key closes the panel; the next one asks to quit.
    ASSERT_TRUE(client.Back());
    EXPECT_TRUE(WaitFor([&] { return client.Find("SettingUI").empty(); }));
    EXPECT_TRUE(client.Find("AlertUI").empty());
    EXPECT_EQ(client.Quit(), 0);
}

TEST_F(SettingsE2E, TheHelpOpensTurnsByItsButtonsAndClosesOnTheBackKey) {
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));
    std::string why;
    ASSERT_TRUE(client.Click("Login/btnGuest", "guest", &why)) << why;
    ASSERT_TRUE(WaitForScreen("Dashboard"));

    ASSERT_TRUE(client.Click("Dashboard/btnInfo", "info", &why)) << why;
    std::string help;
    ASSERT_TRUE(WaitFor([&] {
        const auto found = client.Find("HelpUI");
        if (found.empty()) return false;
        help = found.back();
        return true;
    }));
    EXPECT_EQ(client.Text(help + "/pageTitle0"), "How a hand is played");
    EXPECT_FALSE(client.Shown(help + "/btnPrevious")) << "the first page";
    // "next" is ignored while the help fades in: press until it turns.
    ASSERT_TRUE(WaitFor([&] {
        client.Click(help + "/btnNext", "next");
        return client.Node(help + "/dot1").value("kind", "") == "selected";
    }));
    EXPECT_EQ(client.Node(help + "/dot0").value("kind", "x"), "");
    EXPECT_TRUE(client.Shown(help + "/btnPrevious"));

    ASSERT_TRUE(client.Back());
    EXPECT_TRUE(WaitFor([&] { return client.Find("HelpUI").empty(); }));
    EXPECT_EQ(client.Screen(), "Dashboard");
    EXPECT_TRUE(client.Find("AlertUI").empty()) << "the key was the help's";
    EXPECT_EQ(client.Quit(), 0);
}

}  // namespace
