// The cost of a long list: rows of the list demo (a 13-element row template) shown through
// NodeListView, which builds only the rows in sight, beside NodeChildren, which builds every
// row. For 200 and 1,000 rows it reports the time to the first picture and the memory the list
// adds (resident, and the C heap in use, which also counts memory that freed objects left and
// new ones reuse), both from the start: the row controllers made for the rows (their part is
// also given apart) and then the view; a refill of the whole list in one frame (new controllers,
// the view rebuilt, drawn), and the frame while the list scrolls: the C++ work (the runtime's frame
// with every row's one-second timer text) and the whole frame with the view's layout,
// software rendering and read-back. The first view also pays for
// loading the modules, the controls and the font; a second list shows the cost of one more.
//
//     build/bench/list_bench                 every case, each in a fresh process
//     build/bench/list_bench --case listview 200
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "BenchStats.h"
#include "ListDemoUI.h"
#include "QmlModules.h"
#include "Runtime.h"
#include "ScrollNode.h"

namespace {

using bench::HeapMb;
using bench::Ms;
using bench::Percentile;
using bench::ResidentMb;

int CountItems(QQuickItem* item) {
    int n = 1;
    for (QQuickItem* child : item->childItems()) n += CountItems(child);
    return n;
}

QQuickItem* FindItem(QQuickItem* root, const char* className) {
    if (root->inherits(className)) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = FindItem(child, className)) return found;
    return nullptr;
}

// The rows of the list, each with a timer text that a delayed call updates every second
// (staggered over the second, as rows created at different times would be).
void FillRows(ScrollNode* rows, int count) {
    rows->RefillChildren([&] {
        for (int i = 1; i <= count; ++i) {
            auto* row = Instantiate<ListDemoRow>(rows);
            row->Init(i);
            row->InvokeRepeating("timer", (i % 60) / 60.0, 1, [row] {
                static int tick = 0;
                row->timerTxt->setText(QStringLiteral("%1 s").arg(++tick % 60));
            });
        }
    });
}

const char* const kListHost = R"(
import QtQuick
import Quillora.Platform
Item {
    id: root
    required property Node rows
    width: 820; height: 628
    NodeListView { node: root.rows; anchors.fill: parent }
}
)";

// Every row covers the area, as NodeChildren lays out screens and popups; it builds them all.
const char* const kChildrenHost = R"(
import QtQuick
import Quillora.Platform
Item {
    id: root
    required property Node rows
    width: 820; height: 628
    Flickable {
        anchors.fill: parent
        contentHeight: 628
        NodeChildren { node: root.rows; width: 820; height: 84 }
    }
}
)";

int RunCase(const QString& kind, int count) {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    QmlModules::LoadFonts();
    QQmlEngine engine;
    QmlModules::Configure(engine);
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    window.grabWindow();  // the window's own first frame is not the list's
    auto settle = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    settle();

    // The list up to its first picture: the row controllers first, then the view.
    const double memStart = ResidentMb(), heapStart = HeapMb();
    QElapsedTimer t;
    t.start();
    ScrollNode rows("rows");
    FillRows(&rows, count);
    const double controllersMs = Ms(t);
    const double controllersMb = HeapMb() - heapStart;
    QQmlComponent component(&engine);
    component.setData(kind == "listview" ? kListHost : kChildrenHost,
                      QUrl("file:///list_bench/Host.qml"));
    std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{"rows", QVariant::fromValue<QObject*>(&rows)}})));
    if (!host) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    host->setParentItem(window.contentItem());
    window.grabWindow();
    const double firstMs = Ms(t);
    settle();
    const double listMb = ResidentMb() - memStart, listHeapMb = HeapMb() - heapStart;
    const int items = CountItems(host.get());

    // Refills of the whole list, each in one frame (new controllers, the view rebuilt, drawn).
    std::vector<double> refills;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        FillRows(&rows, count);
        rows.ResetScroll();
        drive.Frames(1);
        settle();
        window.grabWindow();
        refills.push_back(Ms(t));
    }

    // Scrolling, as a flick moves the view: 600 frames of 12 px.
    QQuickItem* flick = FindItem(host.get(), "QQuickFlickable");
    std::vector<double> cpp, whole;
    const double range = std::max(0.0, count * 84.0 - 628);
    double y = 0;
    for (int frame = 0; frame < 600; ++frame) {
        QElapsedTimer f;
        f.start();
        y = y + 12 > range ? 0 : y + 12;
        if (flick && kind == "listview")
            flick->setProperty("contentY", flick->property("originY").toDouble() + y);
        QElapsedTimer c;
        c.start();
        drive.Frames(1);
        cpp.push_back(Ms(c));
        settle();
        window.grabWindow();
        whole.push_back(Ms(f));
    }

    // A second list of the same kind, in an engine that has shown one already (the first
    // view also pays for loading the modules, the controls and the font once).
    // Its row controllers count for it as the first list's for the first.
    host->setVisible(false);
    settle();
    const double memBeforeSecond = ResidentMb(), heapBeforeSecond = HeapMb();
    t.restart();
    ScrollNode moreRows("moreRows");
    FillRows(&moreRows, count);
    std::unique_ptr<QQuickItem> second(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"rows", QVariant::fromValue<QObject*>(&moreRows)}})));
    second->setParentItem(window.contentItem());
    window.grabWindow();
    const double secondMs = Ms(t);
    settle();
    const double secondMb = ResidentMb() - memBeforeSecond,
                 secondHeapMb = HeapMb() - heapBeforeSecond;

    std::printf(
        "%-9s %5d | first picture %7.1f ms, +%5.1f MB resident, +%5.1f MB heap (the controllers "
        "%5.1f ms, %5.1f MB heap) %6d items | a second list %7.1f ms, +%5.1f MB resident, +%5.1f "
        "MB heap | refill median %7.1f ms max %7.1f ms | scrolling C++ p50 %.3f ms p99 %.3f ms, "
        "whole frame p50 %.1f ms p99 %.1f ms\n",
        qPrintable(kind), count, firstMs, listMb, listHeapMb, controllersMs, controllersMb, items,
        secondMs, secondMb, secondHeapMb, Percentile(refills, 0.5), Percentile(refills, 1.0),
        Percentile(cpp, 0.5), Percentile(cpp, 0.99), Percentile(whole, 0.5),
        Percentile(whole, 0.99));
    std::fflush(stdout);
    second.reset();
    host.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf("--case"));
    if (at >= 0 && at + 2 < args.size()) return RunCase(args[at + 1], args[at + 2].toInt());

    // Each case in a fresh process, so that one case's memory does not count for the next.
    int failures = 0;
    // One row first: what the first row template costs once (modules, controls, glyphs).
    const std::vector<std::pair<const char*, const char*>> cases = {{"listview", "1"},
                                                                    {"listview", "200"},
                                                                    {"listview", "1000"},
                                                                    {"children", "200"},
                                                                    {"children", "1000"}};
    for (const auto& [kind, count] : cases) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(app.applicationFilePath(), {"--case", kind, count});
        if (!one.waitForFinished(600000) || one.exitCode() != 0) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
