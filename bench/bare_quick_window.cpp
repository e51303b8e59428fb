// The yardstick of startup_bench: a bare Qt Quick window of the client's size that shows one
// line of text in the client's font and quits at its first frame, saying "first frame" and
// its resident memory then on stdout. It starts the way the client does: the same switches
// and platform, the same bundled font faces registered on a thread beside the start and made
// the application's font before the window loads.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>
#include <thread>

namespace {

long ResidentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--offscreen") == 0) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::thread fonts([] {
        for (const char* face : {"Regular", "Medium", "Bold"})
            QFontDatabase::addApplicationFont(QString(":/Fonts/Roboto-%1.ttf").arg(face));
    });
    QQmlApplicationEngine engine;
    fonts.join();
    QFont font("Roboto");
    font.setPixelSize(22);
    QGuiApplication::setFont(font);
    engine.loadData(
        "import QtQuick\n"
        "Window {\n"
        "    width: 1280; height: 720; visible: true; color: \"black\"\n"
        "    Text { anchors.centerIn: parent; color: \"white\"; text: \"Quillora Poker\" }\n"
        "}\n");
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::printf("first frame %ld kB\n", ResidentKb());
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
    return app.exec();
}
