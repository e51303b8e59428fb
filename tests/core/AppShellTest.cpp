// The executable as a person starts it: switches, build settings errors, screenshots.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>
#include <nlohmann/json.hpp>

#include "GameServer.h"

namespace {

struct Outcome {
    // The process's own code, or -1 after a timeout and -2 after a crash, so neither can pass for
    // the 0 or 2 that the tests expect.
    int exitCode;
    QString output;
};

// Starts the executable; with `environment` given, in that environment and without adding
// --offscreen. A crash counts as exit code -2.
Outcome RunQuillora(const QStringList& args, const QProcessEnvironment* environment,
                    int timeoutMs = 30000) {
    QProcess p;
    // Both output streams land in one text, so a test can look for a message without knowing which
    // stream carried it.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList all = args;
    if (environment)
        p.setProcessEnvironment(*environment);
    else
        all << "--offscreen";
    p.start(QUILLORA_EXE, all);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits for the killed process to end, so that the text read next holds all it wrote and
        // no running child is left when p goes out of scope.
        p.waitForFinished();
        return {-1, "timed out: " + QString::fromUtf8(p.readAll())};
    }
    const QString output = QString::fromUtf8(p.readAll());
    return {p.exitStatus() == QProcess::CrashExit ? -2 : p.exitCode(), output};
}

// The usual way to run: the test's own environment, with --offscreen added after the given
// switches.
Outcome Quillora(const QStringList& args, int timeoutMs = 30000) {
    return RunQuillora(args, nullptr, timeoutMs);
}

// The shipped build settings with changes, written to a file in `dir`.
QString SettingsFile(const QTemporaryDir& dir, const std::function<void(nlohmann::json&)>& change) {
    // Starting from the shipped settings keeps every other key valid, so what a run reports comes
    // from the change alone.
    QFile shipped(":/config/client.json");
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    nlohmann::json doc = nlohmann::json::parse(shipped.readAll().toStdString());
    change(doc);
    // The name is fixed, so a second call with the same directory overwrites the first file.
    const QString path = dir.filePath("client.json");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // The file is closed when out goes out of scope on return, so the text is on disk before a
    // caller starts the executable.
    out.write(QByteArray::fromStdString(doc.dump()));
    return path;
}

TEST(AppShellTest, HelpListsTheSwitches) {
    Outcome r = Quillora({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* opt : {"--config", "--screen", "--screenshot", "--after", "--offscreen",
                            "--debug-log", "--quit-after-first-frame", "--automation"})
        EXPECT_TRUE(r.output.contains(opt)) << opt;
}

TEST(AppShellTest, WithoutADisplayTheOffscreenPlatformIsChosen) {
    QTemporaryDir dir;
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    // All three are removed because the machine running the tests may have a display or a platform
    // already chosen, which would hide the case under test.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        headless.remove(name);
    // Help needs no window whatever the environment names.
    QProcessEnvironment unreachable = headless;
    // Names a platform and a display that the help text must not try to open; a run that did would
    // not be expected to exit with 0.
    unreachable.insert("DISPLAY", ":97");
    unreachable.insert("QT_QPA_PLATFORM", "xcb");
    const QString shot = dir.filePath("shot.png");
    struct Case {
        const char* name;
        const QProcessEnvironment* environment;
        QStringList args;
    } cases[] = {
        {"help, no display", &headless, {"--help"}},
        {"help, unreachable display", &unreachable, {"--help"}},
        {"version, no display", &headless, {"--version"}},
        {"a run, no display",
         &headless,
         {"--settings", dir.filePath("s.ini"), "--screenshot", shot, "--after", "0.2"}},
    };
    // These runs get an explicit environment, so --offscreen is not added and the executable has
    // to choose the platform itself.
    for (const Case& c : cases) {
        Outcome r = RunQuillora(c.args, c.environment);
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.output.toStdString();
    }
    // Only the last case writes the picture. A missing file gives a null image of size 0x0, so
    // this also fails when nothing was saved.
    EXPECT_EQ(QImage(shot).size(), QSize(1280, 720));
}

TEST(AppShellTest, AnUnknownScreenIsRefusedAndTheSplashStays) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("shot.png");
    Outcome r = Quillora({"--settings", dir.filePath("s.ini"), "--screen", "dashboard",
                          "--screenshot", shot, "--after", "0.3"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("no screen is called dashboard")) << r.output.toStdString();
    const QImage image(shot);
    // Has to stop the test here: a null image gives an invalid colour, which differs from black
    // and would let the check below pass.
    ASSERT_FALSE(image.isNull());
    // The splash's page, not the black of the window behind the screens.
    EXPECT_NE(image.pixelColor(640, 700), QColor(Qt::black));
}

TEST(AppShellTest, AKeyOrVectorAesCannotTakeStopsTheStart) {
    QTemporaryDir dir;
    struct Case {
        const char* setting;
        const char* value;
        const char* message;
    } cases[] = {
        {"key", "Qu1ll0raKey2026!abcd",
         "build setting \"encryption.key\" must be 16, 24 or 32 bytes long for AES (it is 20)"},
        {"iv", "short",
         "build setting \"encryption.iv\" must be 16 bytes long for AES-CBC (it is 5)"},
    };
    for (const Case& c : cases) {
        // Only the named member of "encryption" changes, so the message can be tied to it. The key
        // has 20 characters, between the allowed 16 and 24, and the vector has 5 instead of 16.
        const QString config =
            SettingsFile(dir, [&](nlohmann::json& doc) { doc["encryption"][c.setting] = c.value; });
        Outcome r = Quillora({"--config", config});
        EXPECT_EQ(r.exitCode, 2) << c.setting;
        EXPECT_TRUE(r.output.contains(c.message)) << r.output.toStdString();
    }
}

TEST(AppShellTest, FramesAreLoggedOnlyWithTheDebugLogSwitch) {
    // A local server answers the addresses set below, so the run depends on no outside network.
    GameServer server;
    ASSERT_TRUE(server.Start());
    QTemporaryDir dir;
    const QString config = SettingsFile(dir, [&](nlohmann::json& doc) {
        // If the shipped file turned the log on, the run without the switch would no longer show
        // that the switch is what matters.
        EXPECT_EQ(doc["debugLog"], false);  // shipped off
        doc["internetCheckUrl"] = server.HttpUrl("/ping");
        doc["socket"]["chooseServer"][0] = server.HttpUrl("/discovery");
        doc["socket"]["pushServers"][0] = server.HttpUrl("/push/");
    });
    // Both runs share one settings file and differ only in the switch.
    for (bool debugLog : {false, true}) {
        QStringList args{"--config",     config,
                         "--settings",   dir.filePath("s.ini"),
                         "--screenshot", dir.filePath("shot.png"),
                         "--after",      "2.5"};
        if (debugLog) args << "--debug-log";
        Outcome r = Quillora(args);
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        // Checks both directions: the line must be absent in the first run and present in the
        // second.
        EXPECT_EQ(r.output.contains("[SocketIO] TestOpen"), debugLog) << r.output.toStdString();
    }
}

TEST(AppShellTest, BadBuildSettingsStopTheStartWithTheirKey) {
    QTemporaryDir dir;
    QFile f(dir.filePath("client.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Valid JSON with one known key, so the start fails over a missing setting and not over the
    // syntax.
    f.write(R"({"debugLog": true})");
    f.close();
    Outcome missing = Quillora({"--config", f.fileName()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.output.contains("build setting \"internetCheckUrl\" is missing"))
        << missing.output.toStdString();

    // A file that can't be read ends with the same code 2 as a missing key, so the message is what
    // tells the two apart.
    Outcome absent = Quillora({"--config", dir.filePath("nope.json")});
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_TRUE(absent.output.contains("cannot read build settings"))
        << absent.output.toStdString();
}

TEST(AppShellTest, ScreenshotShowsTheRequestedScreenAndQuits) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("dashboard.png");
    // The capital letter matters: "dashboard" is the name refused in the test of unknown screens.
    Outcome r = Quillora({"--settings", dir.filePath("settings.ini"), "--screen", "Dashboard",
                          "--alert", "Hello", "--screenshot", shot, "--after", "0.5"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    QImage image(shot);
    ASSERT_FALSE(image.isNull()) << r.output.toStdString();
    EXPECT_EQ(image.size(), QSize(1280, 720));
    // QML warnings begin with the address of the file they come from, so this prefix in the output
    // gives away a warning even when the exit code is 0.
    EXPECT_FALSE(r.output.contains("qrc:/Quillora/")) << "QML warnings: " << r.output.toStdString();
}

TEST(AppShellTest, TheWindowTakesTheRequestedSize) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("chooser.png");
    // Neither side matches the 1280x720 that runs without --size give, so an ignored switch can't
    // pass.
    Outcome r = Quillora({"--settings", dir.filePath("settings.ini"), "--size", "2400x1080",
                          "--chooser", "--screenshot", shot, "--after", "0.5"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(QImage(shot).size(), QSize(2400, 1080)) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains("qrc:/Quillora/")) << "QML warnings: " << r.output.toStdString();

    // A missing separator, a missing height or width, a third part and a plain word are malformed;
    // 10x10 has the right form but must be refused as well.
    for (const char* bad : {"2400", "2400x", "x1080", "10x10", "2400x1080x2", "wide"}) {
        Outcome refused = Quillora({"--size", bad});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_TRUE(refused.output.contains("--size wants WIDTHxHEIGHT")) << bad;
    }
}

}  // namespace
