// E-mail accounts from outside: the real executable against the real local game server,
// registering and logging in through the e-mail popup, with the desktop keyring (the Secret
// Service of gnome-keyring on a private session bus each test starts, never the user's): what is
// kept survives a restart, a wrong password typed later leaves it as it was, and the password is
// found nowhere but in the keyring.
#include <QDirIterator>
#include <QFile>
#include <memory>

#include "LobbyFixture.h"
#include "PrivateSessionBus.h"

namespace {

constexpr const char* kPopup = "Login/MailLoginUI";
constexpr const char* kAddress = "Ada@Example.com";

struct MailE2E : LobbyFixture {
    std::unique_ptr<PrivateSessionBus> bus;

    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        bus = std::make_unique<PrivateSessionBus>(PrivateSessionBus::Keyring::Unlocked);
        ASSERT_TRUE(bus->ok()) << bus->error().toStdString();
        client.SetEnvironment(bus->environment());
    }
    void TearDown() override {
        LobbyFixture::TearDown();  // the client ends before its bus
        bus.reset();
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    struct Form {
        std::string address = kAddress;
        std::string password;
    };

    // On the login screen: the popup, its registration panel filled in, sent.
    void Register(const Form& form) {
        std::string why;
        ASSERT_TRUE(client.Click("Login/btnMail", "insta", &why)) << why;
        const std::string popup = kPopup;
        ASSERT_TRUE(WaitFor([&] { return client.Shown(popup + "/btnReg"); }));
        ASSERT_TRUE(client.Click(popup + "/btnReg", "reg", &why)) << why;
        const std::pair<const char*, std::string> fields[] = {
            {"fName", "Ada"},        {"lName", "Lovelace"},       {"email", form.address},
            {"moNumber", "5550100"}, {"password", form.password}, {"cPassword", form.password}};
        for (const auto& [field, value] : fields)
            ASSERT_TRUE(client.Edit(popup + "/" + field, value)) << field;
        ASSERT_TRUE(client.Click(popup + "/btnRegister", "register", &why)) << why;
        EXPECT_TRUE(WaitFor([&] { return client.Find("MailLoginUI").empty(); }))
            << "the popup stayed open";
    }

    // The newest alert once it is shown, or empty.
    std::string ShownAlert() {
        std::string alert;
        WaitFor([&] {
            const auto alerts = client.Find("AlertUI");
            alert = alerts.empty() ? "" : alerts.back();
            return !alert.empty() && client.Shown(alert);
        });
        return alert;
    }

    std::vector<std::string> LoginKinds() {
        std::vector<std::string> out;
        for (const Json& login : Requests("GAME_LOGIN")) out.push_back(login.value("ult", ""));
        return out;
    }
};

TEST_F(MailE2E, ARefusedRegistrationIsToldOnTheLoginScreenAndAnAcceptedOneLandsOnTheDashboard) {
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(WaitForScreen("Login"));

    Register({kAddress, "short"});
    ASSERT_TRUE(WaitFor([&] { return Requests("REGISTER").size() == 1; }));
    const std::string alert = ShownAlert();
    ASSERT_FALSE(alert.empty()) << "the refusal was not seen";
    EXPECT_EQ(client.Text(alert + "/Title"), "Alert");
    EXPECT_EQ(client.Text(alert + "/Msg"), "The password must have at least 8 characters.");
    EXPECT_EQ(client.Screen(), "Login");
    std::string why;
    ASSERT_TRUE(client.Click(alert + "/btn0", "okay", &why)) << why;
    ASSERT_TRUE(WaitFor([&] { return client.Find("AlertUI").empty(); }));

    Register({kAddress, "analytical"});
    ASSERT_TRUE(WaitForScreen("Dashboard"));
    EXPECT_EQ(client.Text("Dashboard/usernameTxt"), "Ada Lovelace");
    ASSERT_EQ(Requests("REGISTER").size(), 2u);
    EXPECT_EQ(Requests("REGISTER")[1].value("ue", ""), kAddress);
    EXPECT_TRUE(LoginKinds().empty()) << "the server logged the new account in by itself";
    const Json row = server.Control("GET", "accounts?login=custom:ada@example.com");
    EXPECT_EQ(row.value("name", ""), "Ada Lovelace");
}

TEST_F(MailE2E, TheKeptPasswordSurvivesRestartsAndAWrongOneAndIsFoundOnlyInTheKeyring) {
    const std::string canary = "Canary-7f3a9c-secret";

    // A first run: registered through the popup, on the dashboard without a login request.
    ASSERT_TRUE(StartClient({"--debug-log"}));
    ASSERT_TRUE(WaitForScreen("Login"));
    Register({kAddress, canary});
    ASSERT_TRUE(WaitForScreen("Dashboard"));
    EXPECT_EQ(client.Text("Dashboard/usernameTxt"), "Ada Lovelace");
    EXPECT_TRUE(LoginKinds().empty());
    EXPECT_EQ(client.Quit(), 0);

    // The next start logs in by itself with what the keyring kept. Over the dashboard, the
    // e-mail popup (as the profile opens it): a wrong password is refused, and the player stays.
    ASSERT_TRUE(StartClient({"--debug-log", "--popup", "mail"}));
    ASSERT_TRUE(WaitFor([&] { return Requests("GAME_LOGIN").size() == 1; }))
        << "the kept login did not run";
    Json login = Requests("GAME_LOGIN")[0];
    EXPECT_EQ(login.value("ue", ""), kAddress);
    EXPECT_EQ(login.value("password", ""), canary);
    ASSERT_TRUE(WaitForScreen("Dashboard"));
    ASSERT_TRUE(WaitFor([&] { return client.Text("Dashboard/usernameTxt") == "Ada Lovelace"; }));
    const std::string popup = "Dashboard/MailLoginUI";
    ASSERT_TRUE(WaitFor([&] { return client.Shown(popup + "/lMail"); }));
    ASSERT_TRUE(client.Edit(popup + "/lMail", kAddress));
    ASSERT_TRUE(client.Edit(popup + "/lPass", "not-the-password"));
    std::string why;
    ASSERT_TRUE(client.Click(popup + "/btnLogin", "login", &why)) << why;
    const std::string alert = ShownAlert();
    ASSERT_FALSE(alert.empty()) << "no alert";
    EXPECT_EQ(client.Text(alert + "/Msg"), "Invalid email or password.");
    ASSERT_EQ(Requests("GAME_LOGIN").size(), 2u);
    EXPECT_EQ(Requests("GAME_LOGIN")[1].value("password", ""), "not-the-password");
    EXPECT_EQ(client.Screen(), "Dashboard");
    EXPECT_EQ(client.Quit(), 0);

    // And the start after that still logs in with the kept one.
    ASSERT_TRUE(StartClient({"--debug-log"}));
    ASSERT_TRUE(WaitFor([&] { return Requests("GAME_LOGIN").size() == 3; }));
    login = Requests("GAME_LOGIN")[2];
    EXPECT_EQ(login.value("ue", ""), kAddress);
    EXPECT_EQ(login.value("password", ""), canary);
    ASSERT_TRUE(WaitForScreen("Dashboard"));
    EXPECT_EQ(client.Quit(), 0);

    // Nowhere else: the settings, the client's log and output, the server's database and log.
    // (Each is read where it holds what it should, so an empty or wrong file does not pass.)
    const QByteArray secret = QByteArray::fromStdString(canary);
    const QByteArray settingsFile = Read(dir.filePath("settings.ini"));
    EXPECT_TRUE(settingsFile.contains(kAddress)) << settingsFile.toStdString();
    EXPECT_FALSE(settingsFile.contains(secret)) << "in the settings";
    const QByteArray log = Read(dir.filePath("client.log"));
    EXPECT_TRUE(log.contains("[SocketIO] SEND")) << "the frames were not logged";
    EXPECT_FALSE(log.contains(secret)) << "in the client's log";
    EXPECT_TRUE(client.Output().contains("\"screen\":\"Dashboard\""));
    EXPECT_FALSE(client.Output().contains(secret)) << "in the client's output";
    QByteArray database;
    for (QDirIterator it(server.DataDir(), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QByteArray content = Read(it.next());
        EXPECT_FALSE(content.contains(secret)) << "in " << it.filePath().toStdString();
        database += content;
    }
    EXPECT_TRUE(database.contains(kAddress)) << "the accounts were not where they were read";
    EXPECT_FALSE(server.Log().toUtf8().contains(secret)) << "in the server's log";
}

}  // namespace
