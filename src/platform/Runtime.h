#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

#include "Clock.h"
#include "Scheduler.h"
#include "Tween.h"

class Node;

// Device keys, latched once per frame.
class Input {
public:
    void PressBack() { backPending_ = true; }  // from the window (any time)
    bool BackReleasedThisFrame() const { return backThisFrame_; }

private:
    friend class Runtime;
    bool backPending_ = false;
    bool backThisFrame_ = false;
};

// The clock, the routines, the tweens and the input of one run. Exactly one exists at a
// time (the app's, or a test's); Runtime::Current() reaches it.
//
// One frame: advance the clock, latch input, resume due routines, update tweens, resume
// end-of-frame routines, destroy the nodes whose destruction was requested.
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

private:
    static Runtime* instance_;
    Clock clock_;
    Scheduler scheduler_{clock_};
    TweenManager tweens_;
    Input input_;
    std::vector<QPointer<Node>> doomed_;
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

private:
    Runtime& rt_;
    double frame_;
};

// Drives the runtime in the app: a precise ~60 Hz timer feeding the real elapsed time.
class AppFrameDriver : public QObject {
    Q_OBJECT
public:
    explicit AppFrameDriver(Runtime& rt, QObject* parent = nullptr);
    void start();

protected:
    void timerEvent(QTimerEvent*) override;

private:
    Runtime& rt_;
    qint64 lastNs_ = 0;
    int timerId_ = 0;
};
