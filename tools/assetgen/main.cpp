// assetgen: synthesises the client's sounds and draws its pictures.
//
//   assetgen OUTDIR         writes the sounds, the app icon, the avatars "0.png" ... "11.png"
//                           and the lobby pictures (LobbyArt.h) into one folder
//   assetgen --sheet PATH   writes a contact sheet of every picture at the size the screens
//                           show it, on the dashboard's felt
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include "LobbyArt.h"
#include "Paint.h"
#include "Pictures.h"
#include "Sounds.h"

namespace {

constexpr int kAvatarCount = 12;

QList<NamedPicture> AllPictures() {
    QList<NamedPicture> pictures = LobbyPictures();
    pictures.push_back({"icon", MakeIcon(512)});
    for (int n = 0; n < kAvatarCount; ++n)
        pictures.push_back({QString::number(n), MakeAvatar(n, 256)});
    return pictures;
}

// Each picture at half its drawn size (its size on a 1280 x 720 screen), a full-screen
// background at a quarter, in rows with their names underneath.
QImage ContactSheet(const QList<NamedPicture>& pictures) {
    constexpr int kWidth = 1800, kGap = 16, kLabel = 22;
    struct Placed {
        const NamedPicture* picture;
        QRect at;
    };
    QList<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const NamedPicture& picture : pictures) {
        const bool background = picture.image.width() >= 1280;
        QSize size = picture.image.size() / (background ? 3 : 2);
        if (x + size.width() > kWidth - kGap) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        placed.push_back({&picture, QRect(QPoint(x, y), size)});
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
    for (const Placed& item : placed) {
        p.drawImage(item.at, item.picture->image);
        p.setPen(QColor(0xf3, 0xd2, 0x7a));
        p.drawText(QRect(item.at.left(), item.at.bottom() + 2, 200, kLabel),
                   Qt::AlignLeft | Qt::AlignTop, item.picture->name);
    }
    return sheet;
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
    if (args.size() == 3 && args[1] == "--sheet") {
        if (!ContactSheet(AllPictures()).save(args[2])) {
            err << "assetgen: cannot write " << args[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() != 2) {
        err << "usage: assetgen OUTDIR | assetgen --sheet PATH\n";
        return 2;
    }
    const QDir out(args[1]);
    if (!QDir().mkpath(out.path())) {
        err << "assetgen: cannot create " << args[1] << "\n";
        return 1;
    }
    bool ok = true;
    const std::vector<Sound> effects = MakeEffects();
    for (size_t i = 0; i < effects.size(); ++i)
        ok &= WriteWav(out.filePath(QStringLiteral("sfx%1.wav").arg(i)), effects[i]);
    ok &= WriteWav(out.filePath("music.wav"), MakeMusicLoop());
    for (const NamedPicture& picture : AllPictures())
        ok &= picture.image.save(out.filePath(picture.name + ".png"));
    if (!ok) {
        err << "assetgen: writing into " << args[1] << " failed\n";
        return 1;
    }
    return 0;
}
