// A frame with a burst of 100 particles flying (the share bonus's chips): the logic of the
// frame alone (400 tweens of 100 nodes), and the frame drawn by the software renderer into an
// offscreen 1280 x 720 window beside the same window with no burst.
//
//     build/bench/burst_bench
//
// Every frame of a burst is timed; a burst that has landed starts again.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <memory>

#include "Controller.h"
#include "ParticleBurst.h"
#include "QmlModules.h"
#include "Random.h"
#include "Runtime.h"

namespace {

void BM_BurstLogicFrame(benchmark::State& state) {
    Runtime rt;
    VirtualFrameDriver drive(rt);
    Random random(7);
    Controller area("Area");
    auto* burst = Instantiate<ParticleBurst>(&area, QStringLiteral("qrc:/Art/chip.png"));
    for (auto _ : state) {
        if (!burst->running()) {
            state.PauseTiming();
            burst->Emit(ParticleBurst::kMaxParticles, random);
            state.ResumeTiming();
        }
        drive.Frames(1);
    }
}
BENCHMARK(BM_BurstLogicFrame)->Unit(benchmark::kMicrosecond);

// Arg 1: a burst flies; arg 0: the same window without one.
void BM_BurstDrawnFrame(benchmark::State& state) {
    Runtime rt;
    VirtualFrameDriver drive(rt);
    Random random(7);
    QQmlEngine engine;
    QmlModules::Configure(engine);
    QmlModules::LoadFonts();
    QQuickWindow window;
    window.resize(1280, 720);
    auto burst = std::make_unique<ParticleBurst>(QStringLiteral("qrc:/Art/chip.png"));
    burst->setActive(true);
    QQmlComponent component(&engine, burst->templateUrl());
    std::unique_ptr<QQuickItem> view(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"ctl", QVariant::fromValue<QObject*>(burst.get())}})));
    if (!view) {
        state.SkipWithError("the burst's template did not load");
        return;
    }
    view->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();
    const bool flying = state.range(0) == 1;
    for (auto _ : state) {
        if (flying && !burst->running()) {
            state.PauseTiming();
            burst->Emit(ParticleBurst::kMaxParticles, random);
            state.ResumeTiming();
        }
        drive.Frames(1);
        window.grabWindow();
    }
    view.reset();
}
BENCHMARK(BM_BurstDrawnFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
