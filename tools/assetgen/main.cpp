// Writes the client's generated sounds and pictures into one folder:
//   assetgen <output folder>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "Pictures.h"
#include "Sounds.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "assetgen: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    const std::vector<Sound> effects = MakeEffects();
    for (size_t i = 0; i < effects.size(); ++i)
        ok &= WriteWav(out.filePath(QStringLiteral("sfx%1.wav").arg(i)), effects[i]);
    ok &= WriteWav(out.filePath("music.wav"), MakeMusicLoop());
    ok &= MakeIcon(512).save(out.filePath("icon.png"));
    for (int n = 1; n <= 12; ++n)
        ok &= MakeAvatar(n, 256).save(out.filePath(QStringLiteral("%1.png").arg(n)));
    if (!ok) {
        std::fprintf(stderr, "assetgen: writing into %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
