// The frame that shows a server's text: an alert given a message of N characters, laid out and
// drawn in an offscreen window (software renderer), against a bare QML Text given the same
// message uncut. A node shows at most Node::kMaxTextLength characters, so the alert's frame
// stays small however long the message is; the bare Text shows what an uncut one would cost.
//
//     build/bench/text_bench [--benchmark_filter=Alert]
//
// Each iteration changes the text and renders one frame (QQuickWindow::grabWindow).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <memory>

#include "AlertUI.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "QmlModules.h"
#include "Runtime.h"

namespace {

// Words of a message, `length` characters in all; `variant` changes the first word so that
// two calls give different texts.
QString Message(qsizetype length, int variant) {
    QString text = QStringLiteral("Table%1 ").arg(variant % 10);
    const QString words = QStringLiteral("the seat you asked for is taken, try another table ");
    while (text.size() < length) text += words;
    text.truncate(length);
    return text;
}

struct Window {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;

    Window() {
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 720);
        QmlModules::LoadFonts();
        QmlModules::Configure(engine);
    }
    ~Window() {
        root.reset();
        window.reset();
    }
    bool Load(QQmlComponent& component, const QVariantMap& properties) {
        root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!root) return false;
        root->setParentItem(window->contentItem());
        window->show();
        window->grabWindow();
        return true;
    }
};

void BM_AlertMessage(benchmark::State& state) {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    GS gs(fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath));
    Window w;
    auto* alert = new AlertUI;
    alert->ShowButton(0);
    drive.Advance(1);  // fully open
    QQmlComponent component(&w.engine, alert->templateUrl());
    if (!w.Load(component, {{"ctl", QVariant::fromValue<QObject*>(alert)}})) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        delete alert;
        return;
    }
    const std::string messages[] = {Message(state.range(0), 0).toStdString(),
                                    Message(state.range(0), 1).toStdString()};
    int i = 0;
    for (auto _ : state) {
        alert->Init("Alert", messages[i++ % 2]);
        benchmark::DoNotOptimize(w.window->grabWindow());
    }
    state.counters["shown_chars"] = double(alert->Msg->text().size());
    w.root.reset();
    delete alert;
}
BENCHMARK(BM_AlertMessage)
    ->Arg(100)
    ->Arg(2000)
    ->Arg(100000)
    ->Arg(900000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_UncutText(benchmark::State& state) {
    Window w;
    QQmlComponent component(&w.engine);
    component.setData(
        "import QtQuick\n"
        "Text { x: 280; y: 256; width: 640; height: 180; font.pixelSize: 26;\n"
        "       wrapMode: Text.WordWrap; elide: Text.ElideRight;\n"
        "       textFormat: Text.PlainText }\n",
        QUrl());
    if (!w.Load(component, {})) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    const QString messages[] = {Message(state.range(0), 0), Message(state.range(0), 1)};
    int i = 0;
    for (auto _ : state) {
        w.root->setProperty("text", messages[i++ % 2]);
        benchmark::DoNotOptimize(w.window->grabWindow());
    }
}
BENCHMARK(BM_UncutText)
    ->Arg(2000)
    ->Arg(100000)
    ->Arg(900000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
