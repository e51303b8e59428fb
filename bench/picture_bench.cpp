// The cost of the picture element where it is used most: 50 of them (every seat of five
// nine-seat tables, or a long buddy list in sight) showing built-in avatars. It reports the
// controllers with their avatars set, the view up to its first picture and its memory, a
// second set in an engine that has drawn one already, the frame at rest, and the frame while
// all 50 spinners turn (as while 50 downloads run): the C++ work of the runtime's frame and
// the whole frame with software rendering and read-back. Last, 50 downloaded pictures of
// 512 x 512 (the largest an element keeps) held by the elements.
//
//     build/bench/picture_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchStats.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "IMGLoader.h"
#include "QmlModules.h"
#include "Runtime.h"

namespace {

using bench::Ms;
using bench::Percentile;
using bench::ResidentMb;

constexpr int kCount = 50;

// Ten columns of 96 x 96 pictures, each the template of its element.
const char* const kHost = R"(
import QtQuick
import Quillora.Platform
Grid {
    id: root
    required property Node pictures
    columns: 10
    spacing: 8
    NodeRepeater { node: root.pictures }
}
)";

std::vector<IMGLoader*> MakePictures(Node* parent, const GS& gs) {
    std::vector<IMGLoader*> pictures;
    for (int i = 0; i < kCount; ++i) {
        auto* pic = Instantiate<IMGLoader>(parent);
        const auto& avatars = gs.playerProfileList;
        pic->LoadIMG(avatars[size_t(i) % avatars.size()].name.toStdString());
        pictures.push_back(pic);
    }
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    GS gs(fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath));
    QmlModules::LoadFonts();
    QQmlEngine engine;
    QmlModules::Configure(engine);
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    window.grabWindow();
    auto settle = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    settle();

    QElapsedTimer t;
    t.start();
    Node first("first");
    std::vector<IMGLoader*> pictures = MakePictures(&first, gs);
    const double controllersMs = Ms(t);

    QQmlComponent component(&engine);
    component.setData(kHost, QUrl("file:///picture_bench/Host.qml"));
    auto show = [&](Node* pics) {
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"pictures", QVariant::fromValue<QObject*>(pics)}}));
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        item->setParentItem(window.contentItem());
        return std::unique_ptr<QQuickItem>(item);
    };
    double mem = ResidentMb();
    t.restart();
    std::unique_ptr<QQuickItem> host = show(&first);
    window.grabWindow();
    const double firstMs = Ms(t);
    settle();
    const double firstMb = ResidentMb() - mem;

    // Frames with nothing to do, then with every spinner turning.
    auto frames = [&](std::vector<double>& cpp, std::vector<double>& whole) {
        for (int frame = 0; frame < 300; ++frame) {
            QElapsedTimer f, c;
            f.start();
            c.start();
            drive.Frames(1);
            cpp.push_back(Ms(c));
            settle();
            window.grabWindow();
            whole.push_back(Ms(f));
        }
    };
    std::vector<double> restCpp, restWhole, spinCpp, spinWhole;
    frames(restCpp, restWhole);
    for (IMGLoader* pic : pictures) pic->ShowPreLoader(true);
    frames(spinCpp, spinWhole);
    for (IMGLoader* pic : pictures) pic->ShowPreLoader(false);

    // A second set, in an engine that has drawn the avatars already.
    host->setVisible(false);
    Node second("second");
    MakePictures(&second, gs);
    settle();
    mem = ResidentMb();
    t.restart();
    std::unique_ptr<QQuickItem> secondHost = show(&second);
    window.grabWindow();
    const double secondMs = Ms(t);
    settle();
    const double secondMb = ResidentMb() - mem;

    // 50 downloaded pictures, each the element's own.
    mem = ResidentMb();
    t.restart();
    for (int i = 0; i < kCount; ++i) {
        QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromHsv(i * 7, 200, 200));
        pictures[size_t(i)]->LoadedImage(Picture{{}, {}, image});
    }
    host->setVisible(true);
    secondHost->setVisible(false);
    window.grabWindow();
    const double downloadedMs = Ms(t);
    settle();
    const double downloadedMb = ResidentMb() - mem;

    std::printf(
        "%d pictures | controllers with avatars %.2f ms | first picture %.1f ms +%.1f MB | a "
        "second set %.1f ms +%.1f MB | at rest: C++ p50 %.3f ms, whole frame p50 %.1f ms | "
        "50 spinners: C++ p50 %.3f ms p99 %.3f ms, whole frame p50 %.1f ms p99 %.1f ms | 50 "
        "downloaded 512 x 512 shown %.1f ms +%.1f MB\n",
        kCount, controllersMs, firstMs, firstMb, secondMs, secondMb, Percentile(restCpp, 0.5),
        Percentile(restWhole, 0.5), Percentile(spinCpp, 0.5), Percentile(spinCpp, 0.99),
        Percentile(spinWhole, 0.5), Percentile(spinWhole, 0.99), downloadedMs, downloadedMb);
    secondHost.reset();
    host.reset();
    return 0;
}
