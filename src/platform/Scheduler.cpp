/*
 * Runs routines as entries found by id and linked per owner. Start runs a routine at once up to
 * its first wait; the wait reaches Suspend, which queues a ticket (id and serial) by the kind of
 * wait. Each frame ResumeDue, and later ResumeEndOfFrame, collect the tickets that are due and
 * resume those whose entry is still in that same wait. Stopping a routine leaves its ticket
 * queued, so each ticket is checked with Live before use. Owner's delayed calls are small named
 * routines on the same path.
 */
#include "Scheduler.h"

#include <QLoggingCategory>
#include <algorithm>
#include <limits>
#include <vector>

#include "Runtime.h"

Q_LOGGING_CATEGORY(lcRoutine, "quillora.routine")

namespace {
// Absorbs rounding in summed frame times: a wait due at 1.0 still ends in the frame where the
// clock reads 0.9999999999.
constexpr double kEpsilon = 1e-9;

// The parameters are taken by value because the coroutine frame outlives the caller. Even with a
// delay of 0 the call is made from a later ResumeDue, not inside Invoke.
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
        // Each interval counts from the frame that made the last call, so lateness adds up and
        // missed calls are not made up. Delay 2 and interval 5 give calls at about 2, 7 and 12
        // seconds.
        wait = interval;
    }
}
}  // namespace

void routine_detail::Suspend(std::coroutine_handle<> leaf, Wait wait) {
    Runtime::Current().scheduler().Suspend(leaf, std::move(wait));
}

bool RoutineHandle::IsRunning() const {
    // Instance() gives null where Current() would throw, so a handle may outlive the runtime.
    auto* rt = Runtime::Instance();
    return rt && id_ && rt->scheduler().IsRunning(id_);
}

void RoutineHandle::Stop() {
    if (auto* rt = Runtime::Instance(); rt && id_) rt->scheduler().Stop(id_);
    id_ = 0;
}

Scheduler::~Scheduler() {
    while (!entries_.empty()) Destroy(entries_.begin()->second);
}

RoutineHandle Scheduler::Start(Owner* owner, Routine routine, std::string name) {
    Routine::Handle root = routine.release();
    if (!root) return {};
    // Comes before the routine runs: a resting driver brings the clock up to now here, and the
    // first wait is timed from that clock.
    Work();
    uint64_t id = nextId_++;
    Entry& e = entries_[id];
    e.id = id;
    e.owner = owner;
    e.name = std::move(name);
    e.root = root;
    Link(e);
    // A routine that never waits has already ended, and its entry is gone, when Start returns.
    Resume(e, root);
    return RoutineHandle(id);
}

void Scheduler::Link(Entry& e) {
    // New entries go to the front, so an owner's list runs from newest to oldest. The links are
    // plain pointers, so an entry must keep its address while it is linked.
    Entry*& head = byOwner_[e.owner];
    e.nextOfOwner = head;
    if (head) head->prevOfOwner = &e;
    head = &e;
}

void Scheduler::Unlink(Entry& e) {
    if (e.prevOfOwner) {
        e.prevOfOwner->nextOfOwner = e.nextOfOwner;
    } else if (e.nextOfOwner) {
        // Without a predecessor the entry is the head, so the map must point to the next one, or
        // lose the owner when this was its last routine.
        byOwner_[e.owner] = e.nextOfOwner;
    } else {
        byOwner_.erase(e.owner);
    }
    if (e.nextOfOwner) e.nextOfOwner->prevOfOwner = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = nullptr;
}

void Scheduler::Suspend(std::coroutine_handle<> leaf, Wait wait) {
    auto it = entries_.find(current_);
    if (it == entries_.end()) {
        qCWarning(lcRoutine) << "a routine waited outside the scheduler; it will not resume";
        return;
    }
    Entry& e = it->second;
    // The innermost routine that waits, which may be one awaited by the root; resuming it carries
    // on into the outer one when it ends.
    e.leaf = leaf;
    e.waiting = true;
    e.sinceFrame = clock_.frame();
    // A new serial for each wait makes tickets from this routine's earlier waits stale.
    e.serial = nextSerial_++;
    e.wait = std::move(wait);
    // Queued last: PushTimed may compact the queue, which would drop this ticket if the entry were
    // not yet marked as waiting with its serial.
    Queue(e);
}

void Scheduler::Queue(Entry& e) {
    switch (e.wait.kind) {
        case Wait::Kind::GameSeconds:
            PushTimed(game_, clock_.gameTime() + e.wait.seconds, e);
            break;
        case Wait::Kind::RealSeconds:
            PushTimed(real_, clock_.realTime() + e.wait.seconds, e);
            break;
        case Wait::Kind::Until:
            // Polls run on real time: a condition checked at 10.0 with an interval of 0.5 is
            // checked again once the clock reaches 10.5.
            if (e.wait.seconds > 0)
                PushTimed(real_, clock_.realTime() + e.wait.seconds, e);
            else
                nextFrame_.push_back({e.id, e.serial});
            break;
        case Wait::Kind::NextFrame:
            nextFrame_.push_back({e.id, e.serial});
            break;
        case Wait::Kind::EndOfFrame:
            endOfFrame_.push_back({e.id, e.serial});
            break;
        case Wait::Kind::BackKey:
            backKey_.push_back({e.id, e.serial});
            break;
    }
}

void Scheduler::PushTimed(TimedQueue& q, double due, const Entry& e) {
    q.push({due, e.id, e.serial});
    Compact(q);
}

// Stopped routines leave their queued waits behind; once they outnumber the live ones the
// queue is rebuilt, so it stays proportional to the routines that exist.
void Scheduler::Compact(TimedQueue& q) {
    // With 10 routines the rebuild comes at 64 tickets, with 100 at 200. An entry has at most one
    // live ticket, so the rebuilt queue is no longer than the number of entries.
    if (q.size() < 64 || q.size() < 2 * entries_.size()) return;
    std::vector<Timed> live;
    live.reserve(entries_.size());
    while (!q.empty()) {
        if (Live(q.top().id, q.top().serial)) live.push_back(q.top());
        q.pop();
    }
    q = TimedQueue(std::greater<Timed>(), std::move(live));
}

Scheduler::Entry* Scheduler::Live(uint64_t id, uint64_t serial) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    return e.serial == serial && e.waiting && !e.stopped ? &e : nullptr;
}

double Scheduler::Earliest(TimedQueue& q) {
    while (!q.empty() && !Live(q.top().id, q.top().serial)) q.pop();
    // Stale tickets were dropped first, so a stopped routine does not cause a wake-up. Infinity
    // means no timed wait is left.
    return q.empty() ? std::numeric_limits<double>::infinity() : q.top().due;
}

double Scheduler::NextGameDue() {
    return Earliest(game_);
}

double Scheduler::NextRealDue() {
    return Earliest(real_);
}

void Scheduler::TakeDue(TimedQueue& q, double now, std::vector<Ticket>& out) {
    while (!q.empty() && q.top().due <= now + kEpsilon) {
        const Timed t = q.top();
        q.pop();
        if (Live(t.id, t.serial)) out.push_back({t.id, t.serial});
    }
}

void Scheduler::Resume(Entry& entry, std::coroutine_handle<> h) {
    const uint64_t id = entry.id;
    // Resumes nest when a running routine starts another, so the outer id is put back afterwards.
    uint64_t previous = current_;
    current_ = id;
    entry.running = true;
    entry.waiting = false;
    h.resume();
    current_ = previous;
    // Looked up again by id, because the code that just ran may have changed entries_.
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    e.running = false;
    if (e.root.done()) {
        // An exception that leaves the root is logged and goes no further, so it does not break
        // off the frame. One from an awaited routine gets here only if the outer routines let it
        // through.
        if (e.root.promise().exception) {
            try {
                std::rethrow_exception(e.root.promise().exception);
            } catch (const std::exception& ex) {
                qCWarning(lcRoutine) << "routine ended with an exception:" << ex.what();
            } catch (...) {
                qCWarning(lcRoutine) << "routine ended with an unknown exception";
            }
        }
        Destroy(e);
    } else if (e.stopped) {
        Destroy(e);
    }
}

void Scheduler::Destroy(Entry& e) {
    // Copied out because the entry dies before the frame does. With the entry gone first, a
    // local's destructor that stops this same id finds nothing, and the frame is not destroyed
    // twice.
    Routine::Handle root = e.root;
    Unlink(e);
    entries_.erase(e.id);
    // Destroying the frame runs the destructors of its locals, which may stop other routines.
    root.destroy();
}

bool Scheduler::IsRunning(uint64_t id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && !it->second.stopped;
}

void Scheduler::Stop(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    // A coroutine may only be destroyed while suspended, so a routine that stops itself, directly
    // or through one it started, is just marked here and Resume destroys it.
    if (e.running) {
        e.stopped = true;  // destroyed as soon as it yields
        e.waiting = false;
        return;
    }
    Destroy(e);
}

void Scheduler::StopAll(const Owner* owner) {
    auto head = byOwner_.find(owner);
    if (head == byOwner_.end()) return;
    // Ids are collected first because Stop unlinks entries, and destructors may stop further ones;
    // Stop ignores an id that has gone.
    std::vector<uint64_t> ids;
    for (Entry* e = head->second; e; e = e->nextOfOwner) ids.push_back(e->id);
    std::sort(ids.begin(), ids.end());  // in the order they were started
    for (uint64_t id : ids) Stop(id);
}

void Scheduler::StopNamed(const Owner* owner, const std::string& name) {
    auto head = byOwner_.find(owner);
    if (head == byOwner_.end()) return;
    std::vector<uint64_t> ids;
    for (Entry* e = head->second; e; e = e->nextOfOwner)
        if (e->name == name && !e->stopped) ids.push_back(e->id);
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids) Stop(id);
}

bool Scheduler::HasNamed(const Owner* owner, const std::string& name) const {
    auto head = byOwner_.find(owner);
    if (head == byOwner_.end()) return false;
    for (const Entry* e = head->second; e; e = e->nextOfOwner)
        if (e->name == name && !e->stopped) return true;
    return false;
}

// Resumes the routines of one phase in the order they were started; a condition that does
// not hold yet waits for its next poll.
void Scheduler::ResumeBatch(std::vector<Ticket>& batch) {
    std::sort(batch.begin(), batch.end(),
              [](const Ticket& a, const Ticket& b) { return a.id < b.id; });
    for (const Ticket& t : batch) {
        // A routine resumed earlier in this batch may have stopped this one.
        Entry* e = Live(t.id, t.serial);
        if (!e) continue;
        if (e->wait.kind == Wait::Kind::Until) {
            const bool holds = e->wait.condition();
            e = Live(t.id, t.serial);  // the condition may have stopped it
            if (!e) continue;
            if (!holds) {
                // The serial stays the same, as it is still the same wait; only the next poll is
                // queued.
                Queue(*e);
                continue;
            }
        }
        Resume(*e, e->leaf);
    }
}

void Scheduler::ResumeDue(bool backReleased) {
    // Borrows the storage of batch_ and returns it at the end, so that frames can reuse it.
    std::vector<Ticket> batch = std::move(batch_);
    batch.clear();
    TakeDue(game_, clock_.gameTime(), batch);
    TakeDue(real_, clock_.realTime(), batch);
    batch.insert(batch.end(), nextFrame_.begin(), nextFrame_.end());
    // Emptied before anything resumes, so a routine that waits for the next frame again lands in
    // the next batch and not in this one.
    nextFrame_.clear();
    if (backReleased) {
        batch.insert(batch.end(), backKey_.begin(), backKey_.end());
        backKey_.clear();
    } else if (backKey_.size() > 64 && backKey_.size() > 2 * entries_.size()) {
        // These tickets are otherwise taken only on a back press, so those of stopped routines are
        // cleared out here when they pile up.
        std::erase_if(backKey_, [this](const Ticket& t) { return !Live(t.id, t.serial); });
    }
    ResumeBatch(batch);
    batch_ = std::move(batch);
}

void Scheduler::ResumeEndOfFrame() {
    std::vector<Ticket> batch = std::move(batch_);
    batch.clear();
    // Leaves endOfFrame_ empty, so end-of-frame waits begun during this batch are held for the
    // next frame.
    batch.swap(endOfFrame_);
    ResumeBatch(batch);
    batch_ = std::move(batch);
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

// A repeating call may cancel itself: the current call finishes, and the routine is destroyed at
// its next wait.
void Owner::CancelInvoke(const std::string& name) {
    if (auto* rt = Runtime::Instance()) rt->scheduler().StopNamed(this, name);
}

bool Owner::IsInvoking(const std::string& name) const {
    auto* rt = Runtime::Instance();
    // Still true inside the delayed call itself, unless it was cancelled, because the entry lasts
    // until the routine ends.
    return rt && rt->scheduler().HasNamed(this, name);
}
