#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "Clock.h"
#include "Scheduler.h"
#include "Tween.h"

class Node;
class QQuickWindow;

// Device keys, latched once per frame.
class Input {
public:
    void PressBack() {  // from the window (any time)
        backPending_ = true;
        if (onPress_) onPress_();
    }
    bool BackReleasedThisFrame() const { return backThisFrame_; }

private:
    friend class Runtime;
    bool backPending_ = false;
    bool backThisFrame_ = false;
    std::function<void()> onPress_;
};

// Whatever runs the runtime's frames. Between frames it asks Runtime::SecondsToNextWork()
// whether to run the next frame, to wake once for a timed wait, or to rest.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Something is about to be scheduled (a routine, a tween, a delayed call, a destruction,
    // a key, a time scale) outside a frame. Called before it is registered, so a resting
    // driver brings the clock up to date (Runtime::CatchUp) and the work is timed from now.
    virtual void WorkScheduled() = 0;
};

// The clock, the routines, the tweens and the input of one run. Exactly one exists at a
// time (the app's, or a test's); Runtime::Current() reaches it.
//
// One frame: advance the clock, latch input, resume due routines, update tweens, resume
// end-of-frame routines, destroy the nodes whose destruction was requested. A frame costs
// what is due in it, and with nothing due the driver runs no frame at all.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* Instance() { return instance_; }

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }
    Input& input() { return input_; }

    void Tick(double realSeconds);
    void DeferDestroy(Node* node);
    void ForgetOwner(const Owner* owner);

    // The frame loop. SecondsToNextWork: 0 when the next frame has work (a frame wait, an
    // end-of-frame wait, a running tween, a pending destruction or key), else the real
    // seconds to the earliest timed wait, infinity when nothing waits.
    void SetDriver(FrameDriver* driver) { driver_ = driver; }
    double SecondsToNextWork();
    // Real time that passed while no frame ran.
    void CatchUp(double realSeconds) { clock_.skip(realSeconds); }
    // The real time now, between frames too: a resting frame loop brings the clock up to
    // date first (as it does for work scheduled between frames).
    double RealTimeNow() {
        Wake();
        return clock_.realTime();
    }
    bool InFrame() const { return inFrame_; }

private:
    void Wake() {
        if (driver_ && !inFrame_) driver_->WorkScheduled();
    }
    static Runtime* instance_;
    Clock clock_;
    Scheduler scheduler_{clock_};
    TweenManager tweens_;
    Input input_;
    std::vector<QPointer<Node>> doomed_;
    FrameDriver* driver_ = nullptr;
    bool inFrame_ = false;
};

// Drives the runtime in tests: exact, instant frames of virtual time.
class VirtualFrameDriver {
public:
    explicit VirtualFrameDriver(Runtime& rt, double frameSeconds = 1.0 / 60.0)
        : rt_(rt), frame_(frameSeconds) {}
    // Runs whole frames covering the given seconds; the last frame is shortened so that
    // real time lands exactly on the total.
    void Advance(double seconds);
    void Frames(int count);
    // Like the app's loop: frames only while the runtime has work for the next frame, one
    // frame at each timed wait in between, rest otherwise; real time lands on the total.
    // Returns the number of frames run.
    int Run(double seconds);

private:
    Runtime& rt_;
    double frame_;
};

// Drives the runtime in the app from the window's frames: one runtime frame per displayed
// frame (QQuickWindow::afterAnimating, asked for with QQuickWindow::update()) while
// something is due on the next frame; a single-shot wake for the earliest timed wait; no
// frame and no wake-up while nothing waits. Without a shown window (none, or hidden), a
// 60 Hz timer stands in for the display while frames are due.
class AppFrameDriver : public QObject, public FrameDriver {
    Q_OBJECT
public:
    // now: the wall clock in nanoseconds (a monotonic one by default).
    explicit AppFrameDriver(Runtime& rt, QQuickWindow* window = nullptr,
                            std::function<qint64()> now = {}, QObject* parent = nullptr);
    ~AppFrameDriver() override;
    void start();
    void WorkScheduled() override;
    // One displayed frame (the window's afterAnimating).
    void DisplayFrame();

    // Paces the window's own frames to the display's refresh where nothing waits for the
    // display: the offscreen platform, or the software renderer, whose frames Qt otherwise
    // draws 5 ms after each request, some 200 a second. A renderer that waits for the
    // display's vsync is left alone. Call after the application object exists and before the
    // first window shows; a pacing the environment sets is kept.
    static void PaceWindowFrames();

    uint64_t framesRun() const { return frames_; }
    uint64_t wakeUps() const { return wakeUps_; }  // timer wakes, for statistics

private:
    enum class State { Resting, WaitingTimed, FrameRequested };
    double MsToNextWork() const;
    void Plan();
    void RequestFrame();
    void RunFrame();
    void OnTimer();
    bool WindowShows() const;

    Runtime& rt_;
    QPointer<QQuickWindow> window_;
    std::function<qint64()> now_;
    QTimer timer_;
    qint64 lastNs_ = 0;  // the wall time the clock stands at
    State state_ = State::Resting;
    bool planPosted_ = false;
    bool started_ = false;
    uint64_t frames_ = 0;
    uint64_t wakeUps_ = 0;
};
