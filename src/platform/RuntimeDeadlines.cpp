/*
 * Runs each delayed call as a routine waiting on the real-time clock, its handle kept by id so
 * Cancel can stop it before it fires.
 */
#include "RuntimeDeadlines.h"

#include "Runtime.h"

double RuntimeDeadlines::Now() {
    return Runtime::Current().RealTimeNow();
}

// A routine that ends inside StartRoutine has run its erase before the emplace, so storing its
// handle would leave a stale entry.
Deadlines::Id RuntimeDeadlines::After(double seconds, std::function<void()> call) {
    const Id id = next_++;
    RoutineHandle handle = StartRoutine(CallAfter(id, seconds, std::move(call)));
    if (handle.IsRunning()) waiting_.emplace(id, std::move(handle));
    return id;
}

void RuntimeDeadlines::Cancel(Id id) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) return;
    it->second.Stop();
    waiting_.erase(it);
}

Routine RuntimeDeadlines::CallAfter(Id id, double seconds, std::function<void()> call) {
    co_await WaitForSecondsRealtime(seconds);
    waiting_.erase(id);  // the call may cancel others, not itself
    call();
}
