#include "Runtime.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Node.h"

Runtime* Runtime::instance_ = nullptr;

Runtime::Runtime() {
    if (instance_) throw std::logic_error("only one Runtime may exist at a time");
    instance_ = this;
    scheduler_.SetOnWork([this] { Wake(); });
    tweens_.SetOnWork([this] { Wake(); });
    clock_.setOnTimeScale([this] { Wake(); });
    input_.onPress_ = [this] { Wake(); };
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
    inFrame_ = true;
    clock_.advance(realSeconds);
    input_.backThisFrame_ = input_.backPending_;
    input_.backPending_ = false;

    scheduler_.ResumeDue(input_.backThisFrame_);
    tweens_.Update(clock_.deltaTime(), clock_.realDeltaTime());
    scheduler_.ResumeEndOfFrame();

    // Destruction requested during this frame; a destructor may request more.
    while (!doomed_.empty()) {
        auto batch = std::move(doomed_);
        doomed_.clear();
        for (auto& n : batch) delete n.data();
    }
    input_.backThisFrame_ = false;
    inFrame_ = false;
}

void Runtime::DeferDestroy(Node* node) {
    Wake();
    doomed_.emplace_back(node);
}

void Runtime::ForgetOwner(const Owner* owner) {
    scheduler_.StopAll(owner);
    tweens_.Kill(owner);
}

double Runtime::SecondsToNextWork() {
    const bool gameTimeMoves = clock_.timeScale() > 0;
    if (scheduler_.WantsNextFrame() || tweens_.WantsNextFrame(gameTimeMoves) || !doomed_.empty() ||
        input_.backPending_)
        return 0;
    double seconds = std::numeric_limits<double>::infinity();
    const double real = scheduler_.NextRealDue();
    if (std::isfinite(real)) seconds = std::max(0.0, real - clock_.realTime());
    const double game = scheduler_.NextGameDue();
    if (std::isfinite(game) && gameTimeMoves)
        seconds = std::min(seconds, std::max(0.0, (game - clock_.gameTime()) / clock_.timeScale()));
    return seconds;
}

// ---- VirtualFrameDriver ----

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

int VirtualFrameDriver::Run(double seconds) {
    const double target = rt_.clock().realTime() + seconds;
    int frames = 0;
    for (;;) {
        const double left = target - rt_.clock().realTime();
        if (left <= 1e-12) break;
        const double next = rt_.SecondsToNextWork();
        double step;
        if (next <= 0) {
            step = std::min(frame_, left);
            if (left - step < 1e-6) step = left;
        } else if (next <= left) {
            step = next;  // one wake at the timed wait
        } else {
            rt_.CatchUp(left);  // rests to the end
            break;
        }
        rt_.Tick(step);
        ++frames;
    }
    return frames;
}

// ---- AppFrameDriver ----

namespace {
qint64 MonotonicNs() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t.nsecsElapsed();
}

constexpr int kStandInFrameMs = 16;  // frames without a shown window
constexpr int kMissedFrameMs = 250;  // a requested frame the window did not draw
constexpr double kLongestWaitMs = 3600e3;
}  // namespace

AppFrameDriver::AppFrameDriver(Runtime& rt, QQuickWindow* window, std::function<qint64()> now,
                               QObject* parent)
    : QObject(parent), rt_(rt), window_(window), now_(now ? std::move(now) : MonotonicNs) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AppFrameDriver::OnTimer);
    if (window) {
        connect(window, &QQuickWindow::afterAnimating, this, &AppFrameDriver::DisplayFrame);
        // Shown or hidden: a requested frame comes from the other source now.
        connect(window, &QWindow::visibleChanged, this, [this] {
            if (state_ == State::FrameRequested) RequestFrame();
        });
    }
}

void AppFrameDriver::PaceWindowFrames() {
    // Qt reads it when a window first asks for a frame: the delay from a request to the frame.
    constexpr const char* kPacing = "QT_QPA_UPDATE_IDLE_TIME";
    if (qEnvironmentVariableIsSet(kPacing)) return;
    const QString platform = QGuiApplication::platformName();
    if (platform != "offscreen" && platform != "minimal" &&
        QQuickWindow::sceneGraphBackend() != "software")
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    qputenv(kPacing, QByteArray::number(std::max(1, int(std::lround(1000 / hz)))));
}

AppFrameDriver::~AppFrameDriver() {
    if (started_) rt_.SetDriver(nullptr);
}

void AppFrameDriver::start() {
    if (started_) return;
    started_ = true;
    lastNs_ = now_();
    rt_.SetDriver(this);
    Plan();
}

bool AppFrameDriver::WindowShows() const {
    return window_ && window_->isVisible() && window_->isExposed();
}

void AppFrameDriver::WorkScheduled() {
    if (!started_) return;
    if (state_ != State::FrameRequested) {
        // The clock stood still while the loop rested: bring it to now before the work is
        // timed from it.
        const qint64 now = now_();
        rt_.CatchUp(double(now - lastNs_) / 1e9);
        lastNs_ = now;
    }
    if (planPosted_) return;
    planPosted_ = true;
    // Planned once the current event is handled, with everything it scheduled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            planPosted_ = false;
            if (state_ != State::FrameRequested) Plan();
        },
        Qt::QueuedConnection);
}

// Wall milliseconds until the runtime's next work (0: the next frame; infinity: none).
double AppFrameDriver::MsToNextWork() const {
    const double seconds = rt_.SecondsToNextWork();
    if (seconds <= 0 || !std::isfinite(seconds)) return seconds;
    const double sinceClock = double(now_() - lastNs_) / 1e6;  // the clock stands at lastNs_
    return std::max(seconds * 1e3 - sinceClock, 0.0);
}

void AppFrameDriver::Plan() {
    const double ms = MsToNextWork();
    if (ms <= 0) {
        RequestFrame();
    } else if (std::isfinite(ms)) {
        state_ = State::WaitingTimed;
        timer_.start(int(std::clamp(std::ceil(ms), 1.0, kLongestWaitMs)));
    } else {
        state_ = State::Resting;
        timer_.stop();
    }
}

void AppFrameDriver::RequestFrame() {
    state_ = State::FrameRequested;
    if (WindowShows()) {
        // Asked for after the current event: a request made while the window draws a frame
        // would be cleared with it.
        QMetaObject::invokeMethod(window_.data(), &QQuickWindow::update, Qt::QueuedConnection);
        timer_.start(kMissedFrameMs);
    } else {
        timer_.start(kStandInFrameMs);
    }
}

void AppFrameDriver::DisplayFrame() {
    if (state_ == State::FrameRequested || (state_ == State::WaitingTimed && MsToNextWork() <= 0))
        RunFrame();
}

void AppFrameDriver::OnTimer() {
    ++wakeUps_;
    if (state_ == State::WaitingTimed && MsToNextWork() > 0) {
        Plan();  // woken early (or the time scale changed): wait for the rest
        return;
    }
    if (state_ != State::Resting) RunFrame();  // a timed wait is due, or a frame was missed
}

void AppFrameDriver::RunFrame() {
    if (rt_.InFrame()) return;  // an event loop spun inside a frame
    const qint64 now = now_();
    const double dt = double(now - lastNs_) / 1e9;
    lastNs_ = now;
    timer_.stop();
    state_ = State::Resting;
    rt_.Tick(dt);
    ++frames_;
    Plan();
}
