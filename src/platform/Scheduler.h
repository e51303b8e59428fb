#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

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
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts the routine at once; it runs until its first wait.
    RoutineHandle Start(Owner* owner, Routine routine, std::string name = {});
    bool IsRunning(uint64_t id) const { return entries_.count(id) != 0; }
    void Stop(uint64_t id);
    void StopAll(const Owner* owner);
    void StopNamed(const Owner* owner, const std::string& name);
    bool HasNamed(const Owner* owner, const std::string& name) const;
    size_t Count() const { return entries_.size(); }

    // Frame phases, called by the runtime.
    void ResumeDue();         // game, real, frame and condition waits
    void ResumeEndOfFrame();  // end-of-frame waits

    // Used by the awaiters.
    void Suspend(std::coroutine_handle<> leaf, Wait wait);

private:
    struct Entry {
        Owner* owner = nullptr;
        std::string name;
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        Wait wait;
        double due = 0;           // for timed waits and polls
        uint64_t sinceFrame = 0;  // frame in which the wait began
        bool waiting = false;
        bool running = false;
        bool stopped = false;
    };
    bool IsDue(const Entry& e) const;
    void Resume(uint64_t id, std::coroutine_handle<> h);
    void Destroy(std::map<uint64_t, Entry>::iterator it);
    template <class Pred>
    void ResumeWhere(Pred pred);

    const Clock& clock_;
    std::map<uint64_t, Entry> entries_;  // ordered by start
    uint64_t nextId_ = 1;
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
