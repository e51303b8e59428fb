// The profile popup from outside: the real executable against the local game server. A guest
// uploads a photo from the own profile (the gallery's answer is the view's command, as the
// file dialog sends it): the server keeps the picture, the dashboard and the own seat at a
// table show it. At a table, a tap on another player's seat opens that player's profile;
// adding them as a buddy and blocking them change the buttons as the server answers.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include "LobbyFixture.h"

namespace {

using Json = nlohmann::ordered_json;

struct ProfileE2E : LobbyFixture {
    void ChangeServerOptions(GameServer::Options& options) override {
        options.rtsSeconds = 1;
        options.sttSeconds = 60;
        options.robotJoinMs = 300;
        options.robotThinkMs = 100;
    }

    std::string uid;

    void LogInAsGuest() {
        ASSERT_TRUE(StartClient());
        ASSERT_TRUE(WaitForScreen("Login"));
        std::string why;
        ASSERT_TRUE(client.Click("Login/btnGuest", "guest", &why)) << why;
        ASSERT_TRUE(WaitForScreen("Dashboard"));
        const auto logins = Requests("GAME_LOGIN");
        ASSERT_FALSE(logins.empty());
        uid = server
                  .Control("GET",
                           "accounts?login=guest:" + logins.back().value("DeviceId", std::string()))
                  .value("id", std::string());
        ASSERT_FALSE(uid.empty());
        ASSERT_TRUE(WaitFor(
            [&] { return client.Node("Dashboard/btnProfile").value("interactable", false); }));
    }

    // The open profile popup's path, once it has scaled in.
    std::string WaitForProfile() {
        std::string profile;
        EXPECT_TRUE(WaitFor([&] {
            const auto found = client.Find("ProfileUI");
            profile = found.empty() ? "" : found.back();
            return !profile.empty() &&
                   client.Node(profile + "/popupObj").value("scaleX", 0.0) >= 0.999;
        }));
        return profile;
    }

    void Click(const std::string& path, const std::string& command) {
        std::string why;
        ASSERT_TRUE(WaitFor([&] {
            return client.Node(path).value("interactable", false) && client.Shown(path);
        })) << path;
        ASSERT_TRUE(client.Click(path, command, &why)) << why;
    }

    // The sprite the picture element under `area` shows.
    std::string PictureOf(const std::string& area) {
        return client.Node(area + "/IMGLoader/icon").value("sprite", std::string());
    }

    // Joins a five-seat chips table of robots that call.
    void JoinRobotTable() {
        server.Control(
            "POST", "table",
            {{"bv", 100}, {"ms", 5}, {"robots", true}, {"robotPolicy", "call"}, {"seed", 3}});
        Click("Dashboard/btnOnline", "online");
        Click("Dashboard/SelectModePopup/btnChips", "playchips");
        std::string boot;
        ASSERT_TRUE(WaitFor([&] {
            const auto popups = client.Find("BootPopup");
            boot = popups.empty() ? "" : popups.back();
            return !boot.empty() && client.Shown(boot + "/play");
        }));
        if (client.Node(boot + "/playerSelectList1").value("interactable", false))
            Click(boot + "/playerSelectList1", "seat:1");
        Click(boot + "/play", "play");
        ASSERT_TRUE(WaitForScreen("Play"));
    }

    // A GET of the server's, blocking (the client runs in its own process).
    static QByteArray Fetch(const std::string& url) {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(QString::fromStdString(url))));
        QDeadlineTimer deadline(int(kPatience * 1000));
        while (!reply->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : "";
        delete reply;
        return body;
    }
};

TEST_F(ProfileE2E, AnUploadedPhotoBecomesThePictureOnTheDashboardAndAtATable) {
    LogInAsGuest();
    const std::string before = PictureOf("Dashboard/avatarArea");
    ASSERT_EQ(before.rfind("qrc:/Avatars/", 0), 0u) << before;

    // A wide photo: its centred square (orange, a blue bar across the middle) is what goes.
    QImage photo(1600, 1000, QImage::Format_RGB32);
    photo.fill(QColor(255, 140, 0));
    for (int y = 450; y < 550; ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixelColor(x, y, QColor(0, 0, 255));
    const QString file = dir.filePath("photo.jpg");
    ASSERT_TRUE(photo.save(file, "JPG", 95));

    Click("Dashboard/btnProfile", "profile");
    const std::string profile = WaitForProfile();
    ASSERT_FALSE(profile.empty());
    Click(profile + "/btnEditProfile", "updatepicture");
    Click(profile + "/btnGallery", "gallery");
    ASSERT_TRUE(
        WaitFor([&] { return client.Node(profile + "/filePicker").value("active", false); }));
    std::string why;
    ASSERT_TRUE(
        client.Click(profile, "picked:" + QUrl::fromLocalFile(file).toString().toStdString(), &why))
        << why;

    // The server keeps it as the account's picture, and the dashboard shows it downloaded.
    std::string address;
    ASSERT_TRUE(WaitFor([&] {
        address = server.Control("GET", "accounts?uid=" + uid).value("picture", std::string());
        return address.find("/pictures/") != std::string::npos;
    })) << address;
    ASSERT_TRUE(WaitFor(
        [&] { return PictureOf("Dashboard/avatarArea").rfind("image://pictures/", 0) == 0; }));
    EXPECT_EQ(PictureOf(profile + "/avatarArea").rfind("image://pictures/", 0), 0u);

    const QImage kept = QImage::fromData(Fetch(address), "PNG");
    ASSERT_EQ(kept.size(), QSize(512, 512));
    const QColor middle = kept.pixelColor(256, 256), top = kept.pixelColor(256, 40);
    EXPECT_GT(middle.blue(), 200) << "the bar across the middle";
    EXPECT_GT(top.red(), 200) << "orange above it";
    EXPECT_LT(top.blue(), 60);

    // The own seat at a table shows the same picture.
    Click(profile + "/closeBtn", "close");
    ASSERT_TRUE(WaitFor([&] { return client.Find("ProfileUI").empty(); }));
    JoinRobotTable();
    std::string seat;
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& s : client.Find("HUDPlayer"))
            if (client.Text(s + "/userName") ==
                server.Control("GET", "accounts?uid=" + uid).value("name", std::string()))
                seat = s;
        return !seat.empty();
    }));
    EXPECT_TRUE(WaitFor([&] {
        return PictureOf(seat + "/avatarArea").rfind("image://pictures/", 0) == 0;
    })) << PictureOf(seat + "/avatarArea");
}

TEST_F(ProfileE2E, AnotherPlayersProfileFromASeatAddsABuddyAndBlocksAsTheServerAnswers) {
    LogInAsGuest();
    JoinRobotTable();
    // A robot's seat.
    const std::string me =
        server.Control("GET", "accounts?uid=" + uid).value("name", std::string());
    std::string seat, other;
    ASSERT_TRUE(WaitFor([&] {
        for (const std::string& s : client.Find("HUDPlayer")) {
            const std::string name = client.Text(s + "/userName");
            if (!name.empty() && name != me) {
                seat = s;
                other = name;
            }
        }
        return !seat.empty();
    }));
    std::string why;
    ASSERT_TRUE(client.Click(seat, "profile", &why)) << why;
    const std::string profile = WaitForProfile();
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(profile.rfind("Play/", 0), 0u) << "on the table";
    EXPECT_EQ(client.Text(profile + "/usernameTxt"), other);
    EXPECT_TRUE(client.Shown(profile + "/statasticsObj"));
    EXPECT_FALSE(client.Shown(profile + "/btnFbLogIn"));
    EXPECT_TRUE(client.Shown(profile + "/walleteObj"));
    EXPECT_EQ(client.Text(profile + "/walletLbl"), "CHIPS");

    Click(profile + "/btnAdd", "add");
    ASSERT_TRUE(WaitFor([&] {
        return !client.Node(profile + "/btnAdd").value("interactable", true);
    })) << "the request was sent";
    ASSERT_EQ(Requests("AB").size(), 1u);
    const std::string otherId = Requests("AB")[0].value("BuId", std::string());
    const Json graph = server.Control("GET", "graph?uid=" + otherId);
    ASSERT_TRUE(graph.contains("requests")) << graph.dump();
    EXPECT_NE(graph["requests"].dump().find(uid), std::string::npos) << graph.dump();

    Click(profile + "/btnBlock", "block");
    ASSERT_TRUE(WaitFor([&] { return client.Shown(profile + "/btnUnblock"); }));
    EXPECT_FALSE(client.Shown(profile + "/btnBlock"));
    const Json mine = server.Control("GET", "graph?uid=" + uid);
    EXPECT_NE(mine.value("blocked", Json::array()).dump().find(otherId), std::string::npos)
        << mine.dump();

    Click(profile + "/btnUnblock", "unblock");
    ASSERT_TRUE(WaitFor([&] { return client.Shown(profile + "/btnBlock"); }));

    // A second look at the same player shows what the server now says.
    Click(profile + "/closeBtn", "close");
    ASSERT_TRUE(WaitFor([&] { return client.Find("ProfileUI").empty(); }));
    ASSERT_TRUE(client.Click(seat, "profile", &why)) << why;
    const std::string again = WaitForProfile();
    EXPECT_TRUE(client.Shown(again + "/btnBlock"));
    EXPECT_FALSE(client.Shown(again + "/btnUnblock"));
}

}  // namespace
