// The executable as a person starts it: switches, build settings errors, screenshots.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode;
    QString output;
};

Outcome Quillora(const QStringList& args, int timeoutMs = 30000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList all = args;
    all << "--offscreen";
    p.start(QUILLORA_EXE, all);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, "timed out: " + QString::fromUtf8(p.readAll())};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

TEST(AppShellTest, HelpListsTheSwitches) {
    Outcome r = Quillora({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* opt : {"--config", "--screen", "--screenshot", "--after", "--offscreen"})
        EXPECT_TRUE(r.output.contains(opt)) << opt;
}

TEST(AppShellTest, BadBuildSettingsStopTheStartWithTheirKey) {
    QTemporaryDir dir;
    QFile f(dir.filePath("client.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"debugLog": true})");
    f.close();
    Outcome missing = Quillora({"--config", f.fileName()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.output.contains("build setting \"internetCheckUrl\" is missing"))
        << missing.output.toStdString();

    Outcome absent = Quillora({"--config", dir.filePath("nope.json")});
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_TRUE(absent.output.contains("cannot read build settings"))
        << absent.output.toStdString();
}

TEST(AppShellTest, ScreenshotShowsTheRequestedScreenAndQuits) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("dashboard.png");
    Outcome r = Quillora({"--settings", dir.filePath("settings.ini"), "--screen", "Dashboard",
                          "--alert", "Hello", "--screenshot", shot, "--after", "0.5"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    QImage image(shot);
    ASSERT_FALSE(image.isNull()) << r.output.toStdString();
    EXPECT_EQ(image.size(), QSize(1280, 720));
    EXPECT_FALSE(r.output.contains("qrc:/Quillora/")) << "QML warnings: " << r.output.toStdString();
}

TEST(AppShellTest, TheWindowTakesTheRequestedSize) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("chooser.png");
    Outcome r = Quillora({"--settings", dir.filePath("settings.ini"), "--size", "2400x1080",
                          "--chooser", "--screenshot", shot, "--after", "0.5"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(QImage(shot).size(), QSize(2400, 1080)) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains("qrc:/Quillora/")) << "QML warnings: " << r.output.toStdString();

    for (const char* bad : {"2400", "2400x", "x1080", "10x10", "2400x1080x2", "wide"}) {
        Outcome refused = Quillora({"--size", bad});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_TRUE(refused.output.contains("--size wants WIDTHxHEIGHT")) << bad;
    }
}

}  // namespace
