#include "Runtime.h"

#include <QElapsedTimer>
#include <QTimerEvent>
#include <cmath>
#include <stdexcept>

#include "Node.h"

Runtime* Runtime::instance_ = nullptr;

Runtime::Runtime() {
    if (instance_) throw std::logic_error("only one Runtime may exist at a time");
    instance_ = this;
}

Runtime::~Runtime() {
    for (auto& n : doomed_) delete n.data();
    doomed_.clear();
    instance_ = nullptr;
}

Runtime& Runtime::Current() {
    if (!instance_) throw std::logic_error("no Runtime exists");
    return *instance_;
}

void Runtime::Tick(double realSeconds) {
    clock_.advance(realSeconds);
    input_.backThisFrame_ = input_.backPending_;
    input_.backPending_ = false;

    scheduler_.ResumeDue();
    tweens_.Update(clock_.deltaTime(), clock_.realDeltaTime());
    scheduler_.ResumeEndOfFrame();

    // Destruction requested during this frame; a destructor may request more.
    while (!doomed_.empty()) {
        auto batch = std::move(doomed_);
        doomed_.clear();
        for (auto& n : batch) delete n.data();
    }
    input_.backThisFrame_ = false;
}

void Runtime::DeferDestroy(Node* node) {
    doomed_.emplace_back(node);
}

void Runtime::ForgetOwner(const Owner* owner) {
    scheduler_.StopAll(owner);
    tweens_.Kill(owner);
}

void VirtualFrameDriver::Advance(double seconds) {
    const double target = rt_.clock().realTime() + seconds;
    while (rt_.clock().realTime() + 1e-12 < target) {
        double step = std::min(frame_, target - rt_.clock().realTime());
        // A remainder below a microsecond is folded into this frame.
        if (target - rt_.clock().realTime() - step < 1e-6) step = target - rt_.clock().realTime();
        rt_.Tick(step);
    }
}

void VirtualFrameDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) rt_.Tick(frame_);
}

AppFrameDriver::AppFrameDriver(Runtime& rt, QObject* parent) : QObject(parent), rt_(rt) {}

static QElapsedTimer& Wall() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t;
}

void AppFrameDriver::start() {
    lastNs_ = Wall().nsecsElapsed();
    if (!timerId_) timerId_ = startTimer(16, Qt::PreciseTimer);
}

void AppFrameDriver::timerEvent(QTimerEvent* e) {
    if (e->timerId() != timerId_) return;
    qint64 now = Wall().nsecsElapsed();
    double dt = double(now - lastNs_) / 1e9;
    lastNs_ = now;
    rt_.Tick(dt);
}
