#pragma once

#include <unordered_map>

#include "Deadlines.h"
#include "Scheduler.h"

// The services' clock on the runtime: delayed calls on its real-time clock.
class RuntimeDeadlines : public Deadlines, public Owner {
public:
    double Now() override;
    Id After(double seconds, std::function<void()> call) override;
    void Cancel(Id id) override;

private:
    Routine CallAfter(Id id, double seconds, std::function<void()> call);

    Id next_ = 1;
    std::unordered_map<Id, RoutineHandle> waiting_;
};
