#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "Clock.h"
#include "Routine.h"

class Owner;

// A routine that was started; Stop() ends it, even from inside itself.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

// Runs the routines of every owner. Part of the runtime; one per run.
//
// A frame costs what is due in it: timed waits sit in two queues ordered by their wake time
// (game time and real time), frame waits and end-of-frame waits in their own lists, and each
// owner's routines in a list of their own, so stopping an owner's routines touches only them.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts the routine at once; it runs until its first wait.
    RoutineHandle Start(Owner* owner, Routine routine, std::string name = {});
    bool IsRunning(uint64_t id) const;
    void Stop(uint64_t id);
    void StopAll(const Owner* owner);
    void StopNamed(const Owner* owner, const std::string& name);
    bool HasNamed(const Owner* owner, const std::string& name) const;
    size_t Count() const { return entries_.size(); }

    // Frame phases, called by the runtime.
    void ResumeDue(bool backReleased = false);  // game, real, frame, condition and key waits
    void ResumeEndOfFrame();                    // end-of-frame waits

    // What the frame loop needs to know to rest: a wait on the next frame (or a condition
    // polled every frame), else the earliest timed wait on each clock (infinity: none).
    bool WantsNextFrame() const { return !nextFrame_.empty() || !endOfFrame_.empty(); }
    double NextGameDue();
    double NextRealDue();

    // Called before anything is scheduled (the frame loop wakes up and brings the clock
    // up to date).
    void SetOnWork(std::function<void()> onWork) { onWork_ = std::move(onWork); }

    // Used by the awaiters.
    void Suspend(std::coroutine_handle<> leaf, Wait wait);

private:
    struct Entry {
        uint64_t id = 0;
        Owner* owner = nullptr;
        Entry* prevOfOwner = nullptr;
        Entry* nextOfOwner = nullptr;
        std::string name;
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        Wait wait;
        uint64_t serial = 0;      // of the current wait; queued items of older ones are stale
        uint64_t sinceFrame = 0;  // frame in which the wait began
        bool waiting = false;
        bool running = false;
        bool stopped = false;
    };
    struct Timed {
        double due;
        uint64_t id;
        uint64_t serial;
        bool operator>(const Timed& o) const { return due > o.due || (due == o.due && id > o.id); }
    };
    struct Ticket {
        uint64_t id;
        uint64_t serial;
    };
    using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    Entry* Live(uint64_t id, uint64_t serial);
    void Queue(Entry& e);
    void PushTimed(TimedQueue& q, double due, const Entry& e);
    void Compact(TimedQueue& q);
    double Earliest(TimedQueue& q);
    void TakeDue(TimedQueue& q, double now, std::vector<Ticket>& out);
    void ResumeBatch(std::vector<Ticket>& batch);
    void Resume(Entry& e, std::coroutine_handle<> h);
    void Destroy(Entry& e);
    void Link(Entry& e);
    void Unlink(Entry& e);
    void Work() {
        if (onWork_) onWork_();
    }

    const Clock& clock_;
    std::unordered_map<uint64_t, Entry> entries_;       // stable addresses
    std::unordered_map<const Owner*, Entry*> byOwner_;  // first of each owner's list
    TimedQueue game_, real_;
    std::vector<Ticket> nextFrame_, endOfFrame_, backKey_;
    std::vector<Ticket> batch_;  // reused by the frame phases
    std::function<void()> onWork_;
    uint64_t nextId_ = 1;
    uint64_t nextSerial_ = 1;
    uint64_t current_ = 0;  // the routine being resumed
};

// Anything that owns routines, delayed calls and tweens. Destroying it stops them all.
class Owner {
public:
    Owner() = default;
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    virtual ~Owner();

    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Delayed and repeating calls by name, on game time unless realtime is set.
    void Invoke(const std::string& name, double delay, std::function<void()> call,
                bool realtime = false);
    void InvokeRepeating(const std::string& name, double delay, double interval,
                         std::function<void()> call, bool realtime = false);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
};
