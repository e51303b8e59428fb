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
    std::vector<std::string> effects = assets::EffectPaths();
    effects.push_back(assets::ChipSoundPath());
    for (const std::string& path : effects) {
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

// A phone's small speaker plays little below 250 Hz: an effect whose sound lives down there
// (a deep thud, say) is not heard at all. Two one-pole low-passes at 250 Hz keep that part.
TEST(GeneratedAssetsTest, EffectsAreHeardOnAPhoneSpeaker) {
    std::vector<std::string> effects = assets::EffectPaths();
    effects.push_back(assets::ChipSoundPath());
    for (const std::string& path : effects) {
        SCOPED_TRACE(path);
        const Wav wav = ReadWav(path);
        ASSERT_GT(wav.sampleRate, 0);
        const double a = 1 - std::exp(-2 * 3.14159265358979 * 250 / wav.sampleRate);
        double first = 0, second = 0, low = 0, all = 0;
        for (const int sample : wav.samples) {
            first += a * (sample - first);
            second += a * (first - second);
            low += second * second;
            all += double(sample) * sample;
        }
        ASSERT_GT(all, 0);
        EXPECT_LT(low / all, 0.3);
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

// The pictures the screens are built with, at twice their size on a 1280 x 720 screen.
TEST(GeneratedAssetsTest, BackgroundsAreOpaqueAndTheOtherPicturesStandFree) {
    const std::vector<std::string> backgrounds = {
        "splash_bg", "login_bg",  "dashboard_bg", "table_felt", "play_bg_0",
        "play_bg_1", "play_bg_2", "play_bg_3",    "play_bg_4",  "help_bg"};
    for (const std::string& name : backgrounds) {
        const QImage image(QString::fromStdString(assets::ArtPath(name)));
        EXPECT_EQ(image.size(), QSize(1280, 720)) << name;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << name << " is opaque";
    }
    std::vector<std::string> shapes = {
        "splash_logo",   "splash_icon0",    "splash_icon1",  "splash_icon2",  "splash_icon3",
        "splash_icon4",  "btn_guest",       "btn_facebook",  "btn_google",    "btn_mail",
        "chip",          "diamond",         "kyc",           "mode_practice", "mode_online",
        "mode_private",  "mode_tournament", "mode_comeplay", "icon_store",    "icon_freechips",
        "icon_rate",     "icon_info",       "icon_setting",  "icon_share",    "icon_buddies",
        "icon_withdraw", "icon_roullete",   "icon_profile",  "lock",          "spinner"};
    // The table's solid pieces (its glass plates, glows and overlays are see-through).
    for (const char* name : {"seat_frame_local", "seat_frame_robot", "dealer_button", "chip_stack",
                             "mark_call", "mark_check", "mark_fold", "mark_blind", "winner_label",
                             "btn_fold", "btn_check", "btn_call", "btn_bet", "btn_allin",
                             "chat_bubble", "icon_leave", "icon_chat", "icon_invite"})
        shapes.push_back(name);
    // The settings' switches and the help's pages.
    for (const char* name : {"icon_sound", "icon_vibrate", "icon_music", "help_hand", "help_ranks",
                             "help_table", "help_wallet", "help_modes"})
        shapes.push_back(name);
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

QImage Art(const std::string& name) {
    return QImage(QString::fromStdString(assets::ArtPath(name)));
}

// The table's pictures are laid over each other by position: each has the size the seat and
// card views place it at, and the parts that line up are where they are drawn.
TEST(GeneratedAssetsTest, TablePicturesHaveTheSizesTheViewsPlaceThemAt) {
    const struct {
        const char* name;
        QSize size;
    } sizes[] = {
        {"table_felt", {1280, 720}},      {"seat_frame_local", {248, 292}},
        {"seat_frame_robot", {248, 292}}, {"seat_invite", {200, 200}},
        {"glow_turn", {344, 388}},        {"glow_winner", {344, 388}},
        {"timer_ring", {208, 208}},       {"dealer_button", {80, 80}},
        {"chip_stack", {96, 96}},         {"pot_plate", {336, 80}},
        {"mark_call", {168, 60}},         {"mark_check", {168, 60}},
        {"mark_fold", {168, 60}},         {"mark_blind", {168, 60}},
        {"hint_banner", {760, 96}},       {"winner_label", {760, 176}},
        {"btn_fold", {288, 104}},         {"btn_check", {288, 104}},
        {"btn_call", {288, 104}},         {"btn_bet", {288, 104}},
        {"btn_allin", {288, 104}},        {"card_glow", {240, 336}},
        {"card_shine", {200, 280}},       {"play_bg_0", {1280, 720}},
        {"play_bg_1", {1280, 720}},       {"play_bg_2", {1280, 720}},
        {"play_bg_3", {1280, 720}},       {"play_bg_4", {1280, 720}},
        {"play_felt_0", {1280, 720}},     {"play_felt_1", {1280, 720}},
        {"play_felt_2", {1280, 720}},     {"play_felt_3", {1280, 720}},
        {"play_felt_4", {1280, 720}},     {"logo_side_diamonds", {256, 256}},
        {"logo_side_chips", {256, 256}},  {"logo_center", {560, 160}},
        {"chat_bubble", {320, 144}},      {"tournament_banner", {560, 168}},
        {"icon_leave", {192, 192}},       {"icon_chat", {192, 192}},
        {"icon_invite", {192, 192}},
    };
    for (const auto& [name, size] : sizes) EXPECT_EQ(Art(name).size(), size) << name;
}

TEST(GeneratedAssetsTest, SeatFramesShowTheAvatarOnlyThroughTheirWindow) {
    for (const char* name : {"seat_frame_local", "seat_frame_robot"}) {
        SCOPED_TRACE(name);
        const QImage frame = Art(name);
        ASSERT_FALSE(frame.isNull());
        // The window, centre (124, 110), radius 84: clear in the middle, where the face is.
        for (const QPoint at : {QPoint(124, 110), QPoint(124, 50), QPoint(70, 110)})
            EXPECT_EQ(qAlpha(frame.pixel(at)), 0) << at.x() << "," << at.y();
        // The avatar's square (40, 26) to (208, 194) lies under the frame: its corners are covered.
        for (const QPoint at : {QPoint(41, 27), QPoint(206, 27), QPoint(41, 192), QPoint(206, 192)})
            EXPECT_EQ(qAlpha(frame.pixel(at)), 255) << at.x() << "," << at.y();
        // The balance plate is solid.
        EXPECT_EQ(qAlpha(frame.pixel(124, 250)), 255);
    }
    EXPECT_NE(Art("seat_frame_local").pixel(124, 8), Art("seat_frame_robot").pixel(124, 8))
        << "the local seat looks different";
}

// Overlays lie on top of what they light: their middles let it show through.
TEST(GeneratedAssetsTest, GlowsAndTheTimerRingAreClearInTheMiddle) {
    const struct {
        const char* name;
        QPoint middle, lit;
    } overlays[] = {
        {"glow_turn", {172, 158}, {66, 150}},  // the frame at (48, 48) has its left edge at 66
        {"glow_winner", {172, 158}, {66, 150}},
        {"card_glow", {120, 168}, {20, 168}},   // the card's edge at x 20
        {"timer_ring", {104, 104}, {104, 12}},  // the ring between radii 84 and 100
    };
    for (const auto& o : overlays) {
        SCOPED_TRACE(o.name);
        const QImage image = Art(o.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qAlpha(image.pixel(o.middle)), 0);
        EXPECT_GT(qAlpha(image.pixel(o.lit)), 128);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    // The ring is white so that the view's tint gives its colour.
    const QRgb ring = Art("timer_ring").pixel(104, 12);
    EXPECT_EQ(qRed(ring), qGreen(ring));
    EXPECT_EQ(qGreen(ring), qBlue(ring));
    EXPECT_GT(qRed(ring), 200);
    // The shine only brightens: never more than half opaque anywhere.
    const QImage shine = Art("card_shine");
    int most = 0;
    for (int y = 0; y < shine.height(); ++y)
        for (int x = 0; x < shine.width(); ++x) most = std::max(most, qAlpha(shine.pixel(x, y)));
    EXPECT_GT(most, 0);
    EXPECT_LT(most, 128);
}

// The online table lays one of five felts over the room of the same look: each felt covers
// the room only where the table stands, has its rail and cloth where the practice table has
// them, and every look can be told from the others and from the practice table.
TEST(GeneratedAssetsTest, OnlineLooksLayTheirTableOverTheirRoom) {
    const QImage practice = Art("table_felt");
    ASSERT_FALSE(practice.isNull());
    std::set<QRgb> cloths{practice.pixel(640, 330)}, rooms{practice.pixel(60, 200)};
    for (int look = 0; look < 5; ++look) {
        SCOPED_TRACE(look);
        const QImage felt = Art("play_felt_" + std::to_string(look));
        const QImage room = Art("play_bg_" + std::to_string(look));
        ASSERT_FALSE(felt.isNull());
        ASSERT_FALSE(room.isNull());
        // The room shows round the table and at the borders.
        for (const QPoint at : {QPoint(0, 0), QPoint(60, 360), QPoint(1220, 360), QPoint(640, 40),
                                QPoint(640, 700), QPoint(1279, 719)})
            EXPECT_EQ(qAlpha(felt.pixel(at)), 0) << at.x() << "," << at.y();
        // The rail's outer edge at x 170 .. 1110 and y 110 .. 578, the cloth inside it.
        for (const QPoint at : {QPoint(640, 114), QPoint(640, 574), QPoint(174, 344),
                                QPoint(1106, 344), QPoint(640, 344), QPoint(300, 344)})
            EXPECT_EQ(qAlpha(felt.pixel(at)), 255) << at.x() << "," << at.y();
        // The room's borders end in the window's colour, as the practice table's do.
        EXPECT_EQ(room.pixel(0, 360), practice.pixel(0, 360));
        cloths.insert(felt.pixel(640, 330));
        rooms.insert(room.pixel(60, 200));
    }
    EXPECT_EQ(cloths.size(), 6u) << "every cloth has its own colour";
    EXPECT_EQ(rooms.size(), 6u) << "every room has its own colour";
}

// The logos are printed into the cloth: the felt shows through every part of them.
TEST(GeneratedAssetsTest, TableLogosArePrintedIntoTheCloth) {
    for (const char* name : {"logo_side_diamonds", "logo_side_chips", "logo_center"}) {
        SCOPED_TRACE(name);
        const QImage logo = Art(name);
        ASSERT_FALSE(logo.isNull());
        int most = 0;
        qsizetype inked = 0;
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x) {
                const int a = qAlpha(logo.pixel(x, y));
                most = std::max(most, a);
                inked += a > 64;
            }
        EXPECT_LT(most, 200) << "see-through";
        EXPECT_GT(inked, logo.width() * logo.height() / 20) << "drawn";
    }
    EXPECT_NE(Art("logo_side_diamonds").pixel(128, 128), Art("logo_side_chips").pixel(128, 128))
        << "the chips tables' mark has its own colour";
}

// Text is written on the chat bubble and the tournament banner inside the rectangles the views
// place it in: those lie on solid picture, and the bubble's tail points down to the seat.
TEST(GeneratedAssetsTest, BubbleAndBannerCarryTheirTextWhereTheViewsWriteIt) {
    const struct {
        const char* name;
        QRect text;
        int alpha;
    } plates[] = {
        {"chat_bubble", QRect(QPoint(22, 14), QPoint(298, 100)), 255},
        {"tournament_banner", QRect(QPoint(128, 28), QPoint(536, 140)), 230},
    };
    for (const auto& plate : plates) {
        SCOPED_TRACE(plate.name);
        const QImage image = Art(plate.name);
        ASSERT_FALSE(image.isNull());
        for (const QPoint at :
             {plate.text.topLeft(), plate.text.topRight(), plate.text.bottomLeft(),
              plate.text.bottomRight(), plate.text.center()})
            EXPECT_GE(qAlpha(image.pixel(at)), plate.alpha) << at.x() << "," << at.y();
    }
    const QImage bubble = Art("chat_bubble");
    EXPECT_GT(qAlpha(bubble.pixel(24, 134)), 128) << "the tail's tip";
    EXPECT_EQ(qAlpha(bubble.pixel(300, 136)), 0) << "no tail at the right";
}

}  // namespace
