// assetgen: synthesises the client's sounds and draws its pictures.
//
//   assetgen OUTDIR         writes the sounds, the app icon, the avatars "0.png" ... "11.png",
//                           the lobby pictures (LobbyArt.h) and the table pictures
//                           (TableArt.h) into one folder
//   assetgen --sheet PATH   writes a contact sheet of every picture at the size the screens
//                           show it, on the dashboard's felt
//   assetgen --sheet PATH NAME...   the named pictures only, at the size they are drawn
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "LobbyArt.h"
#include "Paint.h"
#include "Pictures.h"
#include "Sounds.h"
#include "TableArt.h"

namespace {

constexpr int kAvatarCount = 12;
// The pictures are drawn and compressed on a few threads while another one makes the sounds.
// More threads gain nothing: painting gradients shares one cache between them.
constexpr unsigned kMaxThreads = 3;

QList<PictureJob> AllPictures() {
    // The table's felt, the longest drawing, starts first.
    QList<PictureJob> jobs = TablePictures();
    jobs.append(LobbyPictures());
    jobs.push_back({"icon", [] { return MakeIcon(512); }});
    for (int n = 0; n < kAvatarCount; ++n)
        jobs.push_back({QString::number(n), [n] { return MakeAvatar(n, 256); }});
    return jobs;
}

// Runs `work(i)` for every i below `count` on a few threads.
void ForEach(qsizetype count, const std::function<void(qsizetype)>& work) {
    std::atomic<qsizetype> next{0};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (qsizetype i = next++; i < count; i = next++) work(i);
        });
    for (std::thread& thread : pool) thread.join();
}

// Each picture at half its drawn size (its size on a 1280 x 720 screen), a full-screen
// background at a third, in rows with their names underneath.
QImage ContactSheet(const QList<PictureJob>& jobs, const std::vector<QImage>& images,
                    bool fullSize) {
    constexpr int kWidth = 1800, kGap = 16, kLabel = 22;
    std::vector<QRect> at;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const QImage& image : images) {
        const bool background = image.width() >= 1280;
        const QSize size = fullSize ? image.size() : image.size() / (background ? 3 : 2);
        if (x + size.width() > kWidth - kGap) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        at.emplace_back(QPoint(x, y), size);
        x += std::max(size.width(), 110) + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    QImage sheet(kWidth, y + rowHeight + kLabel + kGap, QImage::Format_RGB32);
    sheet.fill(paint::tone::kTealDark);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("Roboto");
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(paint::tone::kGold);
    for (size_t i = 0; i < images.size(); ++i) {
        p.drawImage(at[i], images[i]);
        p.drawText(QRect(at[i].left(), at[i].bottom() + 2, 200, kLabel),
                   Qt::AlignLeft | Qt::AlignTop, jobs[qsizetype(i)].name);
    }
    return sheet;
}

// A picture without a see-through pixel (a full-screen background) is written without an
// alpha channel: the app decodes a quarter less and draws it as an opaque blit.
QImage WithoutUnusedAlpha(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255) return image;
    }
    return argb.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (!paint::LoadFonts()) {
        err << "assetgen: the Roboto fonts are missing (install fonts-roboto-unhinted)\n";
        return 1;
    }
    QList<PictureJob> jobs = AllPictures();
    if (args.size() >= 3 && args[1] == "--sheet") {
        const QStringList names = args.mid(3);
        if (!names.isEmpty())
            jobs.removeIf([&](const PictureJob& job) { return !names.contains(job.name); });
        std::vector<QImage> images(jobs.size());
        ForEach(jobs.size(), [&](qsizetype i) { images[i] = jobs[i].draw(); });
        if (!ContactSheet(jobs, images, !names.isEmpty()).save(args[2])) {
            err << "assetgen: cannot write " << args[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() != 2) {
        err << "usage: assetgen OUTDIR | assetgen --sheet PATH [NAME...]\n";
        return 2;
    }
    const QDir out(args[1]);
    if (!QDir().mkpath(out.path())) {
        err << "assetgen: cannot create " << args[1] << "\n";
        return 1;
    }
    std::atomic<bool> ok{true};
    std::thread sounds([&] {
        const std::vector<Sound> effects = MakeEffects();
        for (size_t i = 0; i < effects.size(); ++i)
            if (!WriteWav(out.filePath(QStringLiteral("sfx%1.wav").arg(i)), effects[i])) ok = false;
        if (!WriteWav(out.filePath("chip.wav"), MakeChipSound())) ok = false;
        if (!WriteWav(out.filePath("music.wav"), MakeMusicLoop())) ok = false;
    });
    ForEach(jobs.size(), [&](qsizetype i) {
        if (!WithoutUnusedAlpha(jobs[i].draw()).save(out.filePath(jobs[i].name + ".png")))
            ok = false;
    });
    sounds.join();
    if (!ok) {
        err << "assetgen: writing into " << args[1] << " failed\n";
        return 1;
    }
    return 0;
}
