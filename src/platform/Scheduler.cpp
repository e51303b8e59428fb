#include "Scheduler.h"

#include <QLoggingCategory>
#include <vector>

#include "Runtime.h"

Q_LOGGING_CATEGORY(lcRoutine, "quillora.routine")

namespace {
constexpr double kEpsilon = 1e-9;

Routine CallLater(double delay, bool realtime, std::function<void()> call) {
    if (realtime)
        co_await WaitForSecondsRealtime(delay);
    else
        co_await WaitForSeconds(delay);
    call();
}

Routine CallRepeating(double delay, double interval, bool realtime, std::function<void()> call) {
    double wait = delay;
    for (;;) {
        if (realtime)
            co_await WaitForSecondsRealtime(wait);
        else
            co_await WaitForSeconds(wait);
        call();
        wait = interval;
    }
}
}  // namespace

void routine_detail::Suspend(std::coroutine_handle<> leaf, Wait wait) {
    Runtime::Current().scheduler().Suspend(leaf, std::move(wait));
}

bool RoutineHandle::IsRunning() const {
    auto* rt = Runtime::Instance();
    return rt && id_ && rt->scheduler().IsRunning(id_);
}

void RoutineHandle::Stop() {
    if (auto* rt = Runtime::Instance(); rt && id_) rt->scheduler().Stop(id_);
    id_ = 0;
}

Scheduler::~Scheduler() {
    while (!entries_.empty()) Destroy(entries_.begin());
}

RoutineHandle Scheduler::Start(Owner* owner, Routine routine, std::string name) {
    Routine::Handle root = routine.release();
    if (!root) return {};
    uint64_t id = nextId_++;
    Entry& e = entries_[id];
    e.owner = owner;
    e.name = std::move(name);
    e.root = root;
    Resume(id, root);
    return RoutineHandle(id);
}

void Scheduler::Suspend(std::coroutine_handle<> leaf, Wait wait) {
    auto it = entries_.find(current_);
    if (it == entries_.end()) {
        qCWarning(lcRoutine) << "a routine waited outside the scheduler; it will not resume";
        return;
    }
    Entry& e = it->second;
    e.leaf = leaf;
    e.waiting = true;
    e.sinceFrame = clock_.frame();
    switch (wait.kind) {
        case Wait::Kind::GameSeconds:
            e.due = clock_.gameTime() + wait.seconds;
            break;
        case Wait::Kind::RealSeconds:
            e.due = clock_.realTime() + wait.seconds;
            break;
        case Wait::Kind::Until:
            e.due = clock_.realTime() + wait.seconds;
            break;
        default:
            e.due = 0;
            break;
    }
    e.wait = std::move(wait);
}

void Scheduler::Resume(uint64_t id, std::coroutine_handle<> h) {
    auto it = entries_.find(id);
    uint64_t previous = current_;
    current_ = id;
    it->second.running = true;
    it->second.waiting = false;
    h.resume();
    current_ = previous;
    it = entries_.find(id);  // entries_ is a map: the iterator stays valid, but re-find for clarity
    if (it == entries_.end()) return;
    Entry& e = it->second;
    e.running = false;
    if (e.root.done()) {
        if (e.root.promise().exception) {
            try {
                std::rethrow_exception(e.root.promise().exception);
            } catch (const std::exception& ex) {
                qCWarning(lcRoutine) << "routine ended with an exception:" << ex.what();
            } catch (...) {
                qCWarning(lcRoutine) << "routine ended with an unknown exception";
            }
        }
        Destroy(it);
    } else if (e.stopped) {
        Destroy(it);
    }
}

void Scheduler::Destroy(std::map<uint64_t, Entry>::iterator it) {
    Routine::Handle root = it->second.root;
    entries_.erase(it);
    // Destroying the frame runs the destructors of its locals, which may stop other routines.
    root.destroy();
}

void Scheduler::Stop(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (it->second.running) {
        it->second.stopped = true;  // destroyed as soon as it yields
        it->second.waiting = false;
        return;
    }
    Destroy(it);
}

void Scheduler::StopAll(const Owner* owner) {
    std::vector<uint64_t> ids;
    for (auto& [id, e] : entries_)
        if (e.owner == owner) ids.push_back(id);
    for (uint64_t id : ids) Stop(id);
}

void Scheduler::StopNamed(const Owner* owner, const std::string& name) {
    std::vector<uint64_t> ids;
    for (auto& [id, e] : entries_)
        if (e.owner == owner && e.name == name && !e.stopped) ids.push_back(id);
    for (uint64_t id : ids) Stop(id);
}

bool Scheduler::HasNamed(const Owner* owner, const std::string& name) const {
    for (auto& [id, e] : entries_)
        if (e.owner == owner && e.name == name && !e.stopped) return true;
    return false;
}

bool Scheduler::IsDue(const Entry& e) const {
    if (!e.waiting || e.stopped || clock_.frame() <= e.sinceFrame) return false;
    switch (e.wait.kind) {
        case Wait::Kind::GameSeconds:
            return clock_.gameTime() + kEpsilon >= e.due;
        case Wait::Kind::RealSeconds:
            return clock_.realTime() + kEpsilon >= e.due;
        case Wait::Kind::NextFrame:
            return true;
        case Wait::Kind::EndOfFrame:
            return false;
        case Wait::Kind::Until:
            return clock_.realTime() + kEpsilon >= e.due;
    }
    return false;
}

template <class Pred>
void Scheduler::ResumeWhere(Pred pred) {
    std::vector<uint64_t> ids;
    ids.reserve(entries_.size());
    for (auto& [id, e] : entries_)
        if (pred(e)) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = entries_.find(id);
        if (it == entries_.end() || !pred(it->second)) continue;
        Entry& e = it->second;
        if (e.wait.kind == Wait::Kind::Until) {
            if (!e.wait.condition()) {
                e.due = clock_.realTime() + e.wait.seconds;
                continue;
            }
        }
        Resume(id, e.leaf);
    }
}

void Scheduler::ResumeDue() {
    ResumeWhere([this](const Entry& e) { return IsDue(e); });
}

void Scheduler::ResumeEndOfFrame() {
    uint64_t frame = clock_.frame();
    ResumeWhere([frame](const Entry& e) {
        return e.waiting && !e.stopped && e.wait.kind == Wait::Kind::EndOfFrame &&
               e.sinceFrame <= frame;
    });
}

// ---- Owner ----

Owner::~Owner() {
    if (auto* rt = Runtime::Instance()) rt->ForgetOwner(this);
}

RoutineHandle Owner::StartRoutine(Routine routine) {
    return Runtime::Current().scheduler().Start(this, std::move(routine));
}

void Owner::StopAllRoutines() {
    if (auto* rt = Runtime::Instance()) rt->scheduler().StopAll(this);
}

void Owner::Invoke(const std::string& name, double delay, std::function<void()> call,
                   bool realtime) {
    Runtime::Current().scheduler().Start(this, CallLater(delay, realtime, std::move(call)), name);
}

void Owner::InvokeRepeating(const std::string& name, double delay, double interval,
                            std::function<void()> call, bool realtime) {
    Runtime::Current().scheduler().Start(
        this, CallRepeating(delay, interval, realtime, std::move(call)), name);
}

void Owner::CancelInvoke(const std::string& name) {
    if (auto* rt = Runtime::Instance()) rt->scheduler().StopNamed(this, name);
}

bool Owner::IsInvoking(const std::string& name) const {
    auto* rt = Runtime::Instance();
    return rt && rt->scheduler().HasNamed(this, name);
}
