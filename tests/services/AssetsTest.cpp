#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <set>

#include "QuilloraAssets.h"

namespace {

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<int> samples;
};

// Reads a canonical PCM WAV; fails the test on anything else.
Wav ReadWav(const std::string& path) {
    Wav wav;
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    const QByteArray data = file.readAll();
    EXPECT_GE(data.size(), 44) << path;
    if (data.size() < 44) return wav;
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    EXPECT_EQ(data.mid(0, 4), "RIFF");
    EXPECT_EQ(u32(4), quint32(data.size() - 8)) << path;
    EXPECT_EQ(data.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1) << "PCM";
    wav.channels = u16(22);
    wav.sampleRate = static_cast<int>(u32(24));
    wav.bits = u16(34);
    EXPECT_EQ(u32(28), quint32(wav.sampleRate * wav.channels * wav.bits / 8)) << "byte rate";
    EXPECT_EQ(data.mid(36, 4), "data");
    const quint32 bytes = u32(40);
    EXPECT_EQ(bytes, quint32(data.size() - 44)) << path;
    for (quint32 i = 0; i + 1 < bytes && 44 + i + 1 < quint32(data.size()); i += 2)
        wav.samples.push_back(qFromLittleEndian<qint16>(data.constData() + 44 + i));
    return wav;
}

int Peak(const std::vector<int>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(GeneratedAssetsTest, EffectsAreShortMono44kWithoutClippingOrClicks) {
    for (const std::string& path : assets::EffectPaths()) {
        SCOPED_TRACE(path);
        const Wav wav = ReadWav(path);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 44100);
        EXPECT_EQ(wav.bits, 16);
        ASSERT_FALSE(wav.samples.empty());
        EXPECT_LT(wav.samples.size(), 0.6 * 44100);
        const int peak = Peak(wav.samples);
        EXPECT_GT(peak, 32767 / 20) << "audible";
        EXPECT_LT(peak, 32767 * 9 / 10) << "headroom";
        // Fades: the first and last few samples are near silence.
        EXPECT_LT(Peak(wav.samples, 0, 8), peak / 4);
        EXPECT_LT(Peak(wav.samples, wav.samples.size() - 8), peak / 20);
    }
}

TEST(GeneratedAssetsTest, MusicIsAQuietSeamlessLoop) {
    const Wav wav = ReadWav(assets::MusicPath());
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_GT(wav.sampleRate, 0);
    const double seconds = double(wav.samples.size()) / wav.sampleRate;
    EXPECT_NEAR(seconds, 16, 1);
    EXPECT_LT(Peak(wav.samples), 32767 / 2);
    // The jump from the last sample back to the first is no bigger than the largest
    // step anywhere inside the loop.
    int largestStep = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
}

TEST(GeneratedAssetsTest, IconAndAvatarsHaveTheirSizesAndAvatarsDiffer) {
    const QImage icon(QString::fromStdString(assets::IconPath()));
    EXPECT_EQ(icon.size(), QSize(512, 512));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "rounded corner";
    EXPECT_EQ(qAlpha(icon.pixel(256, 256)), 255);

    // The avatars are named by number from "0": the practice table shows avatar i at seat i,
    // the server hands out numbers for robots and new accounts ("1" by default).
    std::set<QRgb> backgrounds;
    std::set<QByteArray> pictures;
    for (int n = 0; n < assets::kAvatarCount; ++n) {
        const QImage avatar(QString::fromStdString(assets::AvatarPath(n)));
        ASSERT_EQ(avatar.size(), QSize(256, 256)) << n;
        backgrounds.insert(avatar.pixel(4, 4));
        pictures.insert(
            QByteArray(reinterpret_cast<const char*>(avatar.constBits()), avatar.sizeInBytes()));
    }
    EXPECT_EQ(backgrounds.size(), size_t(assets::kAvatarCount));
    EXPECT_EQ(pictures.size(), size_t(assets::kAvatarCount));
    EXPECT_TRUE(QImage(QString::fromStdString(assets::AvatarPath(assets::kAvatarCount))).isNull());
    EXPECT_TRUE(QImage(QString::fromStdString(assets::AvatarPath(-1))).isNull());
}

// Every picture that a screen, a controller or the configuration names literally
// ("qrc:/Art/<name>.png", ":/Avatars/<n>.png") is compiled in and decodes.
TEST(GeneratedAssetsTest, EveryPictureTheSourcesNameExists) {
    const QString root = QStringLiteral(QUILLORA_SOURCE_TREE);
    const QRegularExpression named(QStringLiteral(R"(:/(Art|Avatars)/([A-Za-z0-9_]+)\.png)"));
    std::set<QString> seen;
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("config")}) {
        QDirIterator files(root + "/" + folder, {"*.qml", "*.cpp", "*.h", "*.json"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = named.globalMatch(text); match.hasNext();) {
                const auto m = match.next();
                const QString path = ":/" + m.captured(1) + "/" + m.captured(2) + ".png";
                if (!seen.insert(path).second) continue;
                EXPECT_FALSE(QImage(path).isNull())
                    << path.toStdString() << " named in " << file.fileName().toStdString();
            }
        }
    }
    EXPECT_TRUE(seen.count(QString::fromStdString(assets::IconPath()))) << "the scan found nothing";
}

// The pictures the lobby screens are built with, at twice their size on a 1280 x 720 screen.
TEST(GeneratedAssetsTest, LobbyBackgroundsAreOpaqueAndTheOtherPicturesStandFree) {
    const std::vector<std::string> backgrounds = {"splash_bg", "login_bg", "dashboard_bg"};
    for (const std::string& name : backgrounds) {
        const QImage image(QString::fromStdString(assets::ArtPath(name)));
        EXPECT_EQ(image.size(), QSize(1280, 720)) << name;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << name << " is opaque";
    }
    const std::vector<std::string> shapes = {
        "splash_logo",   "splash_icon0",    "splash_icon1",  "splash_icon2",  "splash_icon3",
        "splash_icon4",  "btn_guest",       "btn_facebook",  "btn_google",    "btn_mail",
        "chip",          "diamond",         "kyc",           "mode_practice", "mode_online",
        "mode_private",  "mode_tournament", "mode_comeplay", "icon_store",    "icon_freechips",
        "icon_rate",     "icon_info",       "icon_setting",  "icon_share",    "icon_buddies",
        "icon_withdraw", "icon_roullete",   "icon_profile",  "lock",          "spinner"};
    for (const std::string& name : shapes) {
        const QImage image(QString::fromStdString(assets::ArtPath(name)));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(image.hasAlphaChannel()) << name;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name << " has a clear corner";
        qsizetype solid = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) solid += qAlpha(image.pixel(x, y)) == 255;
        EXPECT_GT(solid, image.width() * image.height() / 20) << name << " is drawn";
    }
}

}  // namespace
