// The runtime's own logic per frame, at a table's load and at ×10 and ×100 of it, and the
// destruction of a 500-row list under the ×100 load.
//
// One table's load: 210 nodes (10 controllers of 21), 27 routines (3 stepping every frame,
// 2 polling every frame, 2 polling every 0.1 s, 10 on game-time waits, 5 on real-time waits,
// 5 repeating calls) and 45 tweens (15 ping-pong fills, 30 scale and move tweens that start
// again when they end).
//
//     build/bench/runtime_bench [--benchmark_filter=Frame]
//
// BM_FrameWithoutNodeTweens runs the same tweens on plain numbers (the runtime's own share).
//
// The tables open one frame apart. Each frame is timed alone: p50_us and p99_us are the
// percentiles of one Tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Controller.h"
#include "Runtime.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Panel : public Controller {
public:
    Panel() : Controller("Panel") {
        for (int i = 0; i < 20; ++i) nodes.push_back(AddNode(QString("n%1").arg(i)));
    }
    std::vector<Node*> nodes;
};

Routine StepEveryFrame(Node* node) {
    for (;;) {
        node->setRotation(std::fmod(node->rotation() + 3, 360.0));
        co_await NextFrame();
    }
}

Routine PollEveryFrame(const bool* flag, double interval) {
    for (;;) co_await WaitUntil([flag] { return *flag; }, interval);
}

Routine WaitGame(Node* node, double seconds) {
    for (;;) {
        co_await WaitForSeconds(seconds);
        node->setText(node->text().isEmpty() ? "x" : "");
    }
}

Routine WaitReal(Node* node, double seconds) {
    for (;;) {
        co_await WaitForSecondsRealtime(seconds);
        node->setValue(node->value().toInt() + 1);
    }
}

void Bounce(Node* node, double duration, int kind) {
    if (kind == 0)
        Tweens::Scale(node, node->scaleX() > 1 ? 1.0 : 1.2, duration)
            .SetEase(QEasingCurve::OutExpo)
            .OnComplete([=] { Bounce(node, duration, kind); });
    else
        Tweens::Move(node, QPointF(node->x() > 0 ? 0 : 40, 0), duration)
            .SetEase(QEasingCurve::InOutSine)
            .OnComplete([=] { Bounce(node, duration, kind); });
}

// The same tweens on plain numbers instead of node properties: the runtime's own share.
void BounceValue(Owner* owner, double* value, double duration, int kind) {
    Tweens::Value(owner, *value, *value > 0.5 ? 0 : 1, duration, [value](double v) { *value = v; })
        .SetEase(kind == 0 ? QEasingCurve::OutExpo : QEasingCurve::InOutSine)
        .OnComplete([=] { BounceValue(owner, value, duration, kind); });
}

// One table's worth of nodes, routines and tweens.
struct TableLoad {
    std::vector<Panel*> panels;
    bool never = false;
    double values[45] = {};

    TableLoad(Node* root, bool views) {
        for (int i = 0; i < 10; ++i) panels.push_back(Instantiate<Panel>(root));
        auto node = [this](int i) { return panels[size_t(i % 10)]->nodes[size_t(i % 20)]; };
        Panel* p = panels[0];
        for (int i = 0; i < 3; ++i) p->StartRoutine(StepEveryFrame(node(i)));
        for (int i = 0; i < 2; ++i) p->StartRoutine(PollEveryFrame(&never, 0));
        for (int i = 0; i < 2; ++i) p->StartRoutine(PollEveryFrame(&never, 0.1));
        for (int i = 0; i < 10; ++i)
            panels[size_t(i)]->StartRoutine(WaitGame(node(i + 3), 0.5 + 0.5 * i));
        for (int i = 0; i < 5; ++i)
            panels[size_t(i)]->StartRoutine(WaitReal(node(i + 13), 1.0 + i));
        for (int i = 0; i < 5; ++i) {
            Node* n = node(i + 18);
            panels[size_t(i)]->InvokeRepeating("tick", 0.5, 1 + 0.25 * i,
                                               [n] { n->setText(n->text() + "."); });
        }
        if (!views) {
            for (int i = 0; i < 15; ++i) {
                double* v = &values[i];
                Tweens::Value(p, 1, 0, 1.5, [v](double x) { *v = x; })
                    .SetEase(QEasingCurve::InOutSine)
                    .SetPingPong()
                    .SetUpdate(true);
            }
            for (int i = 0; i < 30; ++i)
                BounceValue(panels[size_t(i % 10)], &values[15 + i], 0.3 + 0.05 * (i % 20), i % 2);
            return;
        }
        for (int i = 0; i < 15; ++i) {
            Node* n = panels[size_t(i % 10)]->nodes[size_t(15 + i % 5)];
            Tweens::Fill(n, 0, 1.5).SetEase(QEasingCurve::InOutSine).SetPingPong().SetUpdate(true);
        }
        for (int i = 0; i < 30; ++i)
            Bounce(panels[size_t(i % 10)]->nodes[size_t(i % 15)], 0.3 + 0.05 * (i % 20), i % 2);
    }
};

struct World {
    Runtime rt;
    std::unique_ptr<Node> root = std::make_unique<Node>("root");
    std::vector<std::unique_ptr<TableLoad>> loads;

    // Tables open one frame after another (as they would), so their timers are not in step.
    explicit World(int tables, bool views = true) {
        for (int i = 0; i < tables; ++i) {
            loads.push_back(std::make_unique<TableLoad>(root.get(), views));
            rt.Tick(kFrame);
        }
        for (int i = 0; i < 120; ++i) rt.Tick(kFrame);  // past the first starts
    }
};

double Percentile(std::vector<double>& samples, double p) {
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(p / 100 * double(samples.size())))];
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty()) return;
    state.counters["p50_us"] = Percentile(samples, 50);
    state.counters["p99_us"] = Percentile(samples, 99);
}

double MicrosecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Frame(benchmark::State& state) {
    World world(int(state.range(0)));
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world.rt.Tick(kFrame);
        samples.push_back(MicrosecondsSince(t0));
    }
    state.counters["routines"] = double(world.rt.scheduler().Count());
    state.counters["tweens"] = double(world.rt.tweens().Count());
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same load with its tweens on plain numbers: what the runtime itself costs, without
// the writes into 4,500 view-model nodes (each a QObject that announces its change).
void BM_FrameWithoutNodeTweens(benchmark::State& state) {
    World world(int(state.range(0)), false);
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world.rt.Tick(kFrame);
        samples.push_back(MicrosecondsSince(t0));
    }
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_FrameWithoutNodeTweens)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

class Row : public Controller {
public:
    Row() : Controller("Row") {
        Node* icon = nullptr;
        for (int i = 0; i < 12; ++i) icon = AddNode(QString("e%1").arg(i));
        Invoke("blink", 5, [icon] { icon->setActive(false); });
        Tweens::Fade(icon, 0.5, 2).SetEase(QEasingCurve::Linear);
    }
};

// Deleting a list of 500 rows (13 nodes, a delayed call and a tween each) beside ×100 the
// table's load.
void BM_DestroyList(benchmark::State& state) {
    World world(100);
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = new Node("list");
        for (int i = 0; i < 500; ++i) Instantiate<Row>(list);
        world.rt.Tick(kFrame);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        delete list;
        samples.push_back(MicrosecondsSince(t0));
    }
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_DestroyList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
