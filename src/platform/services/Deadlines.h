#pragma once

#include <cstdint>
#include <functional>

// The app's one clock as the services see it (they cannot see the runtime): the real time
// and calls after a real-time delay. The HTTP client's time-outs run on it, so they keep
// the clock of everything else, and tests drive them with the virtual clock. The runtime
// gives the one of the app (RuntimeDeadlines).
class Deadlines {
public:
    // Names one call for Cancel; never 0.
    using Id = std::uint64_t;

    virtual ~Deadlines() = default;

    // Seconds of real time, up to date between frames too.
    virtual double Now() = 0;
    // Calls `call` once, `seconds` of real time from now, unless cancelled first.
    virtual Id After(double seconds, std::function<void()> call) = 0;
    // A call that ran already, or an unknown id, is ignored.
    virtual void Cancel(Id id) = 0;
};
