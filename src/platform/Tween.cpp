/*
 * Moves numbers and node properties to an end value over time, one step per Update. New takes a
 * record from a pool and enters it in active_ for stepping, byId_ for handles and byTarget_ for
 * killing by target. Step waits out the delay, then Begin reads the start values and Apply writes
 * the eased ones until Complete. An ended tween leaves the two maps at once, but its record stays
 * in active_ until Update or Sweep recycles it. This is because callbacks may add or kill tweens
 * while the manager is working; busy_ marks those times.
 */
#include "Tween.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Node.h"
#include "Runtime.h"

// The fields a frame steps come first, in one cache line; the rest is read when the tween
// starts, completes, is killed or runs a callback.
struct alignas(64) TweenManager::Tween {
    enum class Kind : uint8_t { Custom, Value, NodeValue, NodeMove, NodeScale };
    double elapsed = 0;  // time since the end of the delay
    double duration = 0;
    // Value and node tweens: the start value (node tweens read it when they start) and the
    // end value.
    double from[2] = {0, 0};
    double to[2] = {0, 0};
    Node* node = nullptr;
    // With 8-byte pointers the stepped fields fill the line exactly: six doubles (48), node (8)
    // and eight single bytes from here to finished. One more field among them would push something
    // out.
    Kind kind = Kind::Custom;
    Property property = Property::X;  // NodeValue
    uint8_t ease = QEasingCurve::OutQuad;
    bool started = false;
    bool realtime = false;
    bool pingPong = false;
    bool forward = true;
    bool finished = false;

    uint64_t id = 0;
    const void* target = nullptr;
    // A list of the target's tweens, newest first; its head is in byTarget_ and has no
    // prevOfTarget.
    Tween* prevOfTarget = nullptr;
    Tween* nextOfTarget = nullptr;
    double delay = 0;
    double waited = 0;                  // time spent in the delay
    bool world = false;                 // NodeMove: the target is in canvas units
    std::function<void()> onStart;      // Custom: captures the start value
    std::function<void(double)> apply;  // Custom: eased progress 0..1 (exactly 1 at the end);
                                        // Value: the value
    std::function<void()> onComplete;
};

namespace {
TweenManager* Running() {
    auto* rt = Runtime::Instance();
    return rt ? &rt->tweens() : nullptr;
}

double Lerp(double from, double to, double p) {
    return p >= 1.0 ? to : from + (to - from) * p;
}

// Begin takes start values from here; a new Property needs a case here and in Write, or it reads
// as 0 and writes nothing.
double Read(const Node* node, TweenManager::Property property) {
    using P = TweenManager::Property;
    switch (property) {
        case P::X:
            return node->x();
        case P::Y:
            return node->y();
        case P::ScaleX:
            return node->scaleX();
        case P::ScaleY:
            return node->scaleY();
        case P::Rotation:
            return node->rotation();
        case P::Opacity:
            return node->opacity();
        case P::Fill:
            return node->fill();
    }
    return 0;
}

void Write(Node* node, TweenManager::Property property, double v) {
    using P = TweenManager::Property;
    switch (property) {
        case P::X:
            node->setX(v);
            break;
        case P::Y:
            node->setY(v);
            break;
        case P::ScaleX:
            node->setScaleX(v);
            break;
        case P::ScaleY:
            node->setScaleY(v);
            break;
        case P::Rotation:
            node->setRotation(v);
            break;
        case P::Opacity:
            node->setOpacity(v);
            break;
        case P::Fill:
            node->setFill(v);
            break;
    }
}

constexpr size_t kBlock = 256;
constexpr size_t kAhead = 8;  // how many tweens ahead the update fetches records and nodes
}  // namespace

// The formulas of QEasingCurve for the curves the client uses (the same operations, so the
// same values); any other curve asks a shared QEasingCurve of its type.
double TweenManager::Ease(QEasingCurve::Type type, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (type) {
        case QEasingCurve::Linear:
            return t;
        case QEasingCurve::InQuad:
            return t * t;
        case QEasingCurve::OutQuad:
            return -t * (t - 2);
        case QEasingCurve::InOutSine:
            return -0.5 * (std::cos(M_PI * t) - 1);
        case QEasingCurve::InExpo:
            // Both ends are returned as they are, since the formula misses them: at 0 it gives
            // 2^-10 - 0.001, about -0.00002, and at 1 it gives 0.999.
            return (t == 0 || t == 1.0) ? t : std::pow(2.0, 10 * (t - 1)) - 0.001;
        case QEasingCurve::OutExpo:
            return t == 1.0 ? 1.0 : 1.001 * (-std::pow(2.0, -10 * t) + 1);
        case QEasingCurve::OutBack: {
            constexpr double s = 1.70158;
            if (t == 0) return 0;  // QEasingCurve starts it exactly there
            t -= 1.0;
            return t * t * ((s + 1) * t + s) + 1;
        }
        default:
            break;
    }
    // One slot per curve type, filled at its first use. The slots have no lock, so calls must stay
    // on one thread.
    static std::vector<std::unique_ptr<QEasingCurve>> curves(QEasingCurve::NCurveTypes);
    auto& curve = curves[size_t(type)];
    if (!curve) curve = std::make_unique<QEasingCurve>(type);
    return curve->valueForProgress(t);
}

// ---- TweenHandle ----

TweenHandle TweenHandle::SetEase(QEasingCurve::Type type) const {
    if (auto* m = Running())
        if (auto* t = m->Find(id_); t && type >= 0 && type < QEasingCurve::NCurveTypes)
            t->ease = uint8_t(type);
    return *this;
}

TweenHandle TweenHandle::SetDelay(double seconds) const {
    // The delay is read only until the tween starts; later changes have no effect.
    if (auto* m = Running())
        if (auto* t = m->Find(id_)) t->delay = seconds;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const {
    if (auto* m = Running())
        if (auto* t = m->Find(id_)) m->SetRealtime(*t, ignoreTimeScale);
    return *this;
}

TweenHandle TweenHandle::SetPingPong() const {
    if (auto* m = Running())
        if (auto* t = m->Find(id_)) t->pingPong = true;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> done) const {
    // Replaces an earlier callback. A ping-pong tween does not get to it, even when killed with
    // complete.
    if (auto* m = Running())
        if (auto* t = m->Find(id_)) t->onComplete = std::move(done);
    return *this;
}

bool TweenHandle::IsRunning() const {
    auto* m = Running();
    return m && id_ && m->IsRunning(id_);
}

void TweenHandle::Kill(bool complete) const {
    if (auto* m = Running(); m && id_) m->Kill(id_, complete);
}

// ---- TweenManager ----

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    ++busy_;  // a callback's captures may kill other tweens while they go
    // With the maps empty, a kill from a released capture finds nothing.
    byId_.clear();
    byTarget_.clear();
    for (Tween* t : active_) *t = Tween{};
    active_.clear();
}

TweenManager::Tween& TweenManager::New(const void* target, double duration) {
    if (onWork_) onWork_();
    if (free_.empty()) {
        // Records are handed out by address and stay put: a new block leaves the older ones where
        // they are, so the pointers in the lists and maps hold.
        blocks_.push_back(std::make_unique<Tween[]>(kBlock));
        Tween* block = blocks_.back().get();
        for (size_t i = kBlock; i-- > 0;) free_.push_back(block + i);
    }
    Tween& t = *free_.back();
    free_.pop_back();
    t.id = nextId_++;
    t.target = target;
    t.duration = std::max(0.0, duration);
    Tween*& head = byTarget_[target];
    t.nextOfTarget = head;
    if (head) head->prevOfTarget = &t;
    head = &t;
    byId_[t.id] = &t;
    active_.push_back(&t);  // stepped from the next update on
    return t;
}

// onStart may be empty, apply may not: Apply calls it unchecked.
TweenHandle TweenManager::Add(const void* target, double duration, std::function<void()> onStart,
                              std::function<void(double)> apply) {
    Tween& t = New(target, duration);
    t.onStart = std::move(onStart);
    t.apply = std::move(apply);
    return TweenHandle(t.id);
}

TweenHandle TweenManager::AddValue(const void* target, double from, double to, double duration,
                                   std::function<void(double)> setter) {
    Tween& t = New(target, duration);
    t.kind = Tween::Kind::Value;
    t.from[0] = from;
    t.to[0] = to;
    t.apply = std::move(setter);
    return TweenHandle(t.id);
}

// The node is used at the start and at each step, so it must live until the tween ends or is
// killed.
TweenHandle TweenManager::AddNodeValue(Node* node, double to, double duration, Property property) {
    Tween& t = New(node, duration);
    t.kind = Tween::Kind::NodeValue;
    t.node = node;
    t.to[0] = to;
    t.property = property;
    return TweenHandle(t.id);
}

TweenHandle TweenManager::AddNodeMove(Node* node, QPointF to, double duration, bool world) {
    Tween& t = New(node, duration);
    t.kind = Tween::Kind::NodeMove;
    t.node = node;
    t.to[0] = to.x();
    t.to[1] = to.y();
    t.world = world;
    return TweenHandle(t.id);
}

TweenHandle TweenManager::AddNodeScale(Node* node, double to, double duration) {
    Tween& t = New(node, duration);
    t.kind = Tween::Kind::NodeScale;
    t.node = node;
    t.to[0] = t.to[1] = to;
    return TweenHandle(t.id);
}

TweenManager::Tween* TweenManager::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void TweenManager::SetRealtime(Tween& t, bool on) {
    // Setting the same value twice must not count twice: WantsNextFrame compares realtime_ with
    // the number of running tweens.
    if (t.realtime == on) return;
    t.realtime = on;
    if (on)
        ++realtime_;
    else
        --realtime_;
}

// The delay is over: start values are read now.
void TweenManager::Begin(Tween& t) {
    switch (t.kind) {
        case Tween::Kind::Custom:
            if (t.onStart) t.onStart();
            break;
        case Tween::Kind::Value:
            break;
        case Tween::Kind::NodeValue:
            t.from[0] = Read(t.node, t.property);
            break;
        case Tween::Kind::NodeMove: {
            t.from[0] = t.node->x();
            t.from[1] = t.node->y();
            if (t.world) {
                // Converted once, at the start: if the canvas conversion changes later, the end
                // point does not follow.
                const QPointF local = t.node->WorldToLocal(QPointF(t.to[0], t.to[1]));
                t.to[0] = local.x();
                t.to[1] = local.y();
                t.world = false;
            }
            break;
        }
        case Tween::Kind::NodeScale:
            t.from[0] = t.node->scaleX();
            t.from[1] = t.node->scaleY();
            break;
    }
}

void TweenManager::Apply(Tween& t, double p) {
    switch (t.kind) {
        case Tween::Kind::Custom:
            t.apply(p);
            break;
        case Tween::Kind::Value:
            t.apply(Lerp(t.from[0], t.to[0], p));
            break;
        case Tween::Kind::NodeValue:
            Write(t.node, t.property, Lerp(t.from[0], t.to[0], p));
            break;
        case Tween::Kind::NodeMove:
            t.node->setPosition(QPointF(Lerp(t.from[0], t.to[0], p), Lerp(t.from[1], t.to[1], p)));
            break;
        case Tween::Kind::NodeScale:
            t.node->setScale(Lerp(t.from[0], t.to[0], p), Lerp(t.from[1], t.to[1], p));
            break;
    }
}

// Unlinks the tween but keeps its record and callbacks, as one of them may be running right now. A
// second call does nothing, so callers need not check.
void TweenManager::Finish(Tween& t) {
    if (t.finished) return;
    t.finished = true;
    ++finished_;
    byId_.erase(t.id);
    if (t.realtime) --realtime_;
    if (t.prevOfTarget) {
        t.prevOfTarget->nextOfTarget = t.nextOfTarget;
    } else if (t.nextOfTarget) {
        byTarget_[t.target] = t.nextOfTarget;
    } else {
        byTarget_.erase(t.target);
    }
    if (t.nextOfTarget) t.nextOfTarget->prevOfTarget = t.prevOfTarget;
    t.prevOfTarget = t.nextOfTarget = nullptr;
}

// At its end: the target exactly, then the completion callback once.
void TweenManager::Complete(Tween& t) {
    Apply(t, 1.0);
    // Finished before the callback runs, so there the tween no longer counts as running and a new
    // one can be started on the same target.
    Finish(t);
    if (t.onComplete) {
        auto done = std::move(t.onComplete);
        t.onComplete = nullptr;
        done();
    }
}

void TweenManager::Step(Tween& t, double delta) {
    if (!t.started) {
        t.waited += delta;
        // The 1e-9 absorbs rounding in the summed frame times. What is left over counts as run
        // time: with a delay of 0.2 and frames of 0.016, the 13th frame reaches 0.208 and the
        // tween starts 0.008 in.
        if (t.waited + 1e-9 < t.delay) return;
        delta = t.waited - t.delay;
        if (delta < 0) delta = 0;
        // Set before Begin: if onStart kills the tween with complete, Kill must not begin it
        // again.
        t.started = true;
        Begin(t);
        if (t.finished) return;
    }
    t.elapsed += delta;
    if (t.pingPong) {
        // A zero duration would divide by zero and never leave the loop below.
        double d = t.duration > 0 ? t.duration : 1e-6;
        // Time past the end carries over into the way back: with d = 1, going from 0.9 by 0.3
        // gives 1.2, so elapsed is 0.2 and forward flips; a linear curve then applies 1 - 0.2 =
        // 0.8.
        while (t.elapsed >= d) {
            t.elapsed -= d;
            t.forward = !t.forward;
        }
        double e = Ease(QEasingCurve::Type(t.ease), t.elapsed / d);
        Apply(t, t.forward ? e : 1.0 - e);
        return;
    }
    if (t.duration <= 0 || t.elapsed + 1e-9 >= t.duration) {
        Complete(t);
        return;
    }
    Apply(t, Ease(QEasingCurve::Type(t.ease), t.elapsed / t.duration));
}

// Steps every running tween once and, in the same pass, drops the ones that ended.
void TweenManager::Update(double gameDelta, double realDelta) {
    ++busy_;
    const size_t count = active_.size();  // tweens added meanwhile start next frame
    std::vector<Tween*> ended;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // The records and their nodes lie anywhere in memory: ask for them ahead.
        if (i + kAhead < count) __builtin_prefetch(active_[i + kAhead]);
        // The distances are staggered: a record is asked for 8 tweens ahead, read for its node at
        // 4, and the node's signal state follows at 2, so that each fetch can build on the one
        // before.
        if (i + kAhead / 2 < count)
            if (const Node* n = active_[i + kAhead / 2]->node) n->Prefetch();
        if (i + kAhead / 4 < count)
            if (const Node* n = active_[i + kAhead / 4]->node) n->PrefetchSignalState();
        // Taken into a local, as a callback may add tweens and make active_ move its storage.
        Tween* t = active_[i];
        if (!t->finished) Step(*t, t->realtime ? realDelta : gameDelta);
        if (t->finished)
            ended.push_back(t);
        else
            active_[kept++] = t;
    }
    // Added tweens move up behind the kept ones: with 5 at the start, 2 ended and 1 added, index 5
    // goes to 3 and the size becomes 4.
    for (size_t i = count; i < active_.size(); ++i) active_[kept++] = active_[i];
    active_.resize(kept);
    finished_ -= ended.size();  // the ones killed in this pass behind it go next frame
    Recycle(ended);
    --busy_;
}

void TweenManager::Recycle(std::vector<Tween*>& ended) {
    ++busy_;  // releasing a callback's captures may kill or add tweens
    for (Tween* t : ended) {
        *t = Tween{};
        // Free only once reset: a tween added by a released capture must not get the record that
        // is being cleared.
        free_.push_back(t);
    }
    --busy_;
}

// Frees the ended tweens between frames, unless a callback of the manager is on the stack.
void TweenManager::Sweep() {
    if (busy_ || finished_ == 0) return;
    std::vector<Tween*> ended;
    ended.reserve(finished_);
    std::erase_if(active_, [&](Tween* t) {
        if (!t->finished) return false;
        ended.push_back(t);
        return true;
    });
    // Zeroed before Recycle, where captures may kill tweens and count anew.
    finished_ = 0;
    Recycle(ended);
}

void TweenManager::Kill(uint64_t id, bool complete) {
    Tween* t = Find(id);
    if (!t) return;
    ++busy_;
    // A ping-pong tween has no end to jump to, so it just stops where it is.
    if (complete && !t->pingPong) {
        if (!t->started) Begin(*t);
        if (!t->finished) Complete(*t);
    }
    Finish(*t);
    --busy_;
    // busy_ is back down first, or Sweep would refuse. Sweeping once over half have ended keeps
    // the cost per kill low: of 100 records the 51st triggers it.
    if (finished_ > active_.size() / 2) Sweep();
}

void TweenManager::Kill(const void* target, bool complete) {
    auto head = byTarget_.find(target);
    if (head == byTarget_.end()) return;
    // Ids and not pointers: a completion callback may end others of this list, and Kill by id then
    // finds nothing. Tweens it adds are not in the copy and are left alone.
    std::vector<uint64_t> ids;
    for (Tween* t = head->second; t; t = t->nextOfTarget) ids.push_back(t->id);
    std::sort(ids.begin(), ids.end());  // in the order they were added
    for (uint64_t id : ids) Kill(id, complete);
}

size_t TweenManager::Count(const void* target) const {
    auto head = byTarget_.find(target);
    size_t n = 0;
    if (head != byTarget_.end())
        for (Tween* t = head->second; t; t = t->nextOfTarget) ++n;
    return n;
}

namespace {
TweenManager& Manager() {
    return Runtime::Current().tweens();
}
}  // namespace

namespace Tweens {
TweenHandle Move(Node* node, QPointF to, double duration, Space space) {
    return Manager().AddNodeMove(node, to, duration, space == Space::World);
}
TweenHandle MoveX(Node* node, double to, double duration) {
    return Manager().AddNodeValue(node, to, duration, TweenManager::Property::X);
}
TweenHandle MoveY(Node* node, double to, double duration) {
    return Manager().AddNodeValue(node, to, duration, TweenManager::Property::Y);
}
TweenHandle Scale(Node* node, double to, double duration) {
    return Manager().AddNodeScale(node, to, duration);
}
TweenHandle ScaleX(Node* node, double to, double duration) {
    return Manager().AddNodeValue(node, to, duration, TweenManager::Property::ScaleX);
}
TweenHandle ScaleY(Node* node, double to, double duration) {
    return Manager().AddNodeValue(node, to, duration, TweenManager::Property::ScaleY);
}
TweenHandle Rotate(Node* node, double degrees, double duration) {
    return Manager().AddNodeValue(node, degrees, duration, TweenManager::Property::Rotation);
}
TweenHandle Fade(Node* node, double opacity, double duration) {
    return Manager().AddNodeValue(node, opacity, duration, TweenManager::Property::Opacity);
}
TweenHandle Fill(Node* node, double amount, double duration) {
    return Manager().AddNodeValue(node, amount, duration, TweenManager::Property::Fill);
}
// The owner serves as a key and is not dereferenced here; Kill needs the same address to find the
// tween.
TweenHandle Value(const Owner* owner, double from, double to, double duration,
                  std::function<void(double)> setter) {
    return Manager().AddValue(owner, from, to, duration, std::move(setter));
}
void Kill(const void* target, bool complete) {
    // Does nothing when there is no runtime; the functions above take Runtime::Current() instead.
    if (auto* rt = Runtime::Instance()) rt->tweens().Kill(target, complete);
}
}  // namespace Tweens
