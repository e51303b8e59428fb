// A profile photo from the player's pick to its display: the client (build/src/quillora,
// offscreen, software renderer) logged in as a guest at the local game server (a database of
// its own), its profile open with the photo chooser's gallery asked for. Each upload starts
// with the command the file dialog sends ("picked:<file URL>") and is timed, through the
// automation channel, until
//   - the popup shows the photo (the picture read at most 512 a side, cropped, scaled, encoded
//     as PNG, posted as the multipart form, the server's checks and answer), and
//   - the dashboard shows it (downloaded again from the address the server answered).
// The measured picture is a 1 MB JPEG photo (2000 x 1500); the anchor is a small PNG (64 x 64,
// a few hundred bytes) that takes the same way. Each round uploads both, the order swapped
// every round, after one warming round of each; each figure is the median of the rounds, and
// the ratio photo / anchor is the median of the rounds' pairs.
//
//     build/bench/upload_bench [ROUNDS]     (default 9)
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AutomatedClient.h"
#include "BenchStats.h"
#include "LocalServer.h"

namespace {

using bench::Of;
using bench::Spread;
using Json = nlohmann::ordered_json;

const QString kClient = QStringLiteral(QUILLORA_BINARY_DIR "/src/quillora");
constexpr const char* kProfile = "Dashboard/ProfileUI";
constexpr const char* kPopupPicture = "Dashboard/ProfileUI/avatarArea/IMGLoader/icon";
constexpr const char* kDashboardPicture = "Dashboard/avatarArea/IMGLoader/icon";

// A photo-like picture: soft gradients, shapes and grain, saved as JPEG at the quality that
// brings it nearest to `bytes`.
QByteArray Photo(int width, int height, qint64 bytes) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(1, QColor(230, 170, 90));
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), 120 + random.bounded(100),
                                   120 + random.bounded(120), 140));
        p.setPen(Qt::NoPen);
        const int r = 20 + random.bounded(160);
        p.drawEllipse(QPoint(random.bounded(width), random.bounded(height)), r, r);
    }
    p.end();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = random.bounded(41) - 20;
            const QRgb c = line[x];
            line[x] =
                qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                     std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
    QByteArray best;
    for (int quality = 98; quality >= 40; quality -= 2) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
        if (best.isEmpty() || std::abs(out.size() - bytes) < std::abs(best.size() - bytes))
            best = out;
        if (out.size() <= bytes) break;
    }
    return best;
}

QByteArray SmallPng() {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

struct Timing {
    double popupMs = -1, dashboardMs = -1;
};

std::string Sprite(AutomatedClient& client, const char* path) {
    return client.Ask({{"cmd", "node"}, {"path", path}}).value("sprite", std::string());
}

// One upload of `file`, from the pick to both displays; -1 for what did not happen in 30 s.
Timing Upload(AutomatedClient& client, const QString& file) {
    Timing t;
    if (!client.Click(kProfile, "gallery") || !client.WaitFor([&] {
            return client.Ask({{"cmd", "node"}, {"path", "Dashboard/ProfileUI/filePicker"}})
                .value("active", false);
        })) {
        return t;
    }
    const std::string popupBefore = Sprite(client, kPopupPicture);
    const std::string dashboardBefore = Sprite(client, kDashboardPicture);
    QElapsedTimer timer;
    timer.start();
    client.Click(kProfile, "picked:" + QUrl::fromLocalFile(file).toString().toStdString());
    client.WaitFor(
        [&] {
            if (t.popupMs < 0 && Sprite(client, kPopupPicture) != popupBefore)
                t.popupMs = bench::Ms(timer);
            if (t.dashboardMs < 0 && Sprite(client, kDashboardPicture) != dashboardBefore)
                t.dashboardMs = bench::Ms(timer);
            return t.popupMs >= 0 && t.dashboardMs >= 0;
        },
        30);
    // The busy indicator and the toast have gone before the next pick.
    QThread::msleep(300);
    return t;
}

double Median(std::vector<double> v) {
    return v.empty() ? 0 : Of(std::move(v)).median;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir dir;
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.setStandardErrorFile(QProcess::nullDevice());
    int port = 0;
    if (!StartLocalServer(server, QStringLiteral(QUILLORA_SOURCE_DIR "/tools/gameserver"), &port,
                          {"--data", dir.filePath("data")})) {
        std::fprintf(stderr, "upload_bench: the game server did not start\n");
        return 1;
    }
    const QString config = dir.filePath("client.json");
    if (!WriteClientConfig(config, port)) {
        std::fprintf(stderr, "upload_bench: cannot write %s\n", qPrintable(config));
        return 1;
    }
    const QString photo = dir.filePath("photo.jpg"), anchor = dir.filePath("anchor.png");
    const QByteArray photoBytes = Photo(2000, 1500, 1000 * 1000);
    for (const auto& [path, bytes] :
         {std::pair{photo, photoBytes}, std::pair{anchor, SmallPng()}}) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "upload_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    AutomatedClient client;
    const QStringList args{"--config", config, "--settings", dir.filePath("settings.ini")};
    if (!client.Start(kClient, args) || !client.WaitForScreen("Login") ||
        !client.Click("Login/btnGuest", "guest") || !client.WaitForScreen("Dashboard") ||
        !client.WaitFor([&] {
            return client.Ask({{"cmd", "node"}, {"path", "Dashboard/btnProfile"}})
                .value("interactable", false);
        }) ||
        !client.Click("Dashboard/btnProfile", "profile") ||
        !client.WaitFor([&] { return client.Shown("Dashboard/ProfileUI/popupObj"); })) {
        std::fprintf(stderr, "upload_bench: the guest did not reach the profile\n");
        return 1;
    }
    QThread::msleep(500);  // the popup's opening tween

    // Warming: one of each, not counted.
    for (const QString& file : {anchor, photo})
        if (Upload(client, file).dashboardMs < 0) {
            std::fprintf(stderr, "upload_bench: the warming upload of %s did not show\n",
                         qPrintable(file));
            return 1;
        }

    std::vector<double> photoPopup, photoDashboard, anchorPopup, anchorDashboard, ratios;
    for (int r = 0; r < rounds; ++r) {
        Timing p, a;
        if (r % 2 == 0) {
            p = Upload(client, photo);
            a = Upload(client, anchor);
        } else {
            a = Upload(client, anchor);
            p = Upload(client, photo);
        }
        if (p.dashboardMs < 0 || a.dashboardMs < 0 || p.popupMs < 0 || a.popupMs < 0) {
            std::fprintf(stderr, "upload_bench: round %d did not show both pictures\n", r);
            return 1;
        }
        photoPopup.push_back(p.popupMs);
        photoDashboard.push_back(p.dashboardMs);
        anchorPopup.push_back(a.popupMs);
        anchorDashboard.push_back(a.dashboardMs);
        ratios.push_back(p.dashboardMs / a.dashboardMs);
    }
    const Spread pp = Of(photoPopup), pd = Of(photoDashboard), ap = Of(anchorPopup),
                 ad = Of(anchorDashboard);
    std::printf("profile photo upload, %d rounds (min / median / max), from the pick\n", rounds);
    std::printf("  photo (%.2f MB JPEG, 2000 x 1500)\n", photoBytes.size() / 1e6);
    std::printf("    shown in the popup          %8.1f %8.1f %8.1f ms\n", pp.min, pp.median,
                pp.max);
    std::printf("    shown on the dashboard      %8.1f %8.1f %8.1f ms\n", pd.min, pd.median,
                pd.max);
    std::printf("  anchor (64 x 64 PNG)\n");
    std::printf("    shown in the popup          %8.1f %8.1f %8.1f ms\n", ap.min, ap.median,
                ap.max);
    std::printf("    shown on the dashboard      %8.1f %8.1f %8.1f ms\n", ad.min, ad.median,
                ad.max);
    std::printf("  photo / anchor, dashboard     %8.3f (median of %d pairs)\n", Median(ratios),
                rounds);
    std::fflush(stdout);
    client.Quit();
    server.closeWriteChannel();  // the server stops with its stdin
    server.waitForFinished(10000);
    return 0;
}
