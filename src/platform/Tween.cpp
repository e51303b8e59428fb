#include "Tween.h"

#include <algorithm>

#include "Node.h"
#include "Runtime.h"

struct TweenManager::Tween {
    enum class Kind { Custom, NodeValue, NodeMove, NodeScale };
    uint64_t id = 0;
    const void* target = nullptr;
    Tween* prevOfTarget = nullptr;
    Tween* nextOfTarget = nullptr;
    double duration = 0;
    double delay = 0;
    double elapsed = 0;  // time since the end of the delay
    double waited = 0;   // time spent in the delay
    bool started = false;
    bool realtime = false;
    bool pingPong = false;
    bool forward = true;
    bool finished = false;
    bool world = false;  // NodeMove: the target is in canvas units
    QEasingCurve::Type ease = QEasingCurve::OutQuad;
    Kind kind = Kind::Custom;
    // Node tweens: the start value (read when the tween starts) and the end value.
    Node* node = nullptr;
    double from[2] = {0, 0};
    double to[2] = {0, 0};
    double (Node::*get)() const = nullptr;
    void (Node::*set)(double) = nullptr;
    // Custom tweens.
    std::function<void()> onStart;      // captures the start value
    std::function<void(double)> apply;  // eased progress 0..1 (exactly 1 at the end)
    std::function<void()> onComplete;
};

namespace {
TweenManager* Running() {
    auto* rt = Runtime::Instance();
    return rt ? &rt->tweens() : nullptr;
}

// One shared curve per type: valueForProgress is a pure function of the type.
double Ease(QEasingCurve::Type type, double progress) {
    static std::vector<std::unique_ptr<QEasingCurve>> curves(QEasingCurve::NCurveTypes);
    auto& curve = curves[size_t(type)];
    if (!curve) curve = std::make_unique<QEasingCurve>(type);
    return curve->valueForProgress(progress);
}

double Lerp(double from, double to, double p) {
    return p >= 1.0 ? to : from + (to - from) * p;
}

constexpr size_t kBlock = 256;
}  // namespace

// ---- TweenHandle ----

TweenHandle TweenHandle::SetEase(QEasingCurve::Type type) const {
    if (auto* m = Running())
        if (auto* t = m->Find(id_); t && type >= 0 && type < QEasingCurve::NCurveTypes)
            t->ease = type;
    return *this;
}

TweenHandle TweenHandle::SetDelay(double seconds) const {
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
    byId_.clear();
    byTarget_.clear();
    for (Tween* t : active_) *t = Tween{};
    active_.clear();
}

TweenManager::Tween& TweenManager::New(const void* target, double duration) {
    if (onWork_) onWork_();
    if (free_.empty()) {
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

TweenHandle TweenManager::Add(const void* target, double duration, std::function<void()> onStart,
                              std::function<void(double)> apply) {
    Tween& t = New(target, duration);
    t.onStart = std::move(onStart);
    t.apply = std::move(apply);
    return TweenHandle(t.id);
}

TweenHandle TweenManager::AddNodeValue(Node* node, double to, double duration,
                                       double (Node::*get)() const, void (Node::*set)(double)) {
    Tween& t = New(node, duration);
    t.kind = Tween::Kind::NodeValue;
    t.node = node;
    t.to[0] = to;
    t.get = get;
    t.set = set;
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
        case Tween::Kind::NodeValue:
            t.from[0] = (t.node->*t.get)();
            break;
        case Tween::Kind::NodeMove: {
            t.from[0] = t.node->x();
            t.from[1] = t.node->y();
            if (t.world) {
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
        case Tween::Kind::NodeValue:
            (t.node->*t.set)(Lerp(t.from[0], t.to[0], p));
            break;
        case Tween::Kind::NodeMove:
            t.node->setPosition(QPointF(Lerp(t.from[0], t.to[0], p), Lerp(t.from[1], t.to[1], p)));
            break;
        case Tween::Kind::NodeScale:
            t.node->setScale(Lerp(t.from[0], t.to[0], p), Lerp(t.from[1], t.to[1], p));
            break;
    }
}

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
        if (t.waited + 1e-9 < t.delay) return;
        delta = t.waited - t.delay;
        if (delta < 0) delta = 0;
        t.started = true;
        Begin(t);
        if (t.finished) return;
    }
    t.elapsed += delta;
    if (t.pingPong) {
        double d = t.duration > 0 ? t.duration : 1e-6;
        while (t.elapsed >= d) {
            t.elapsed -= d;
            t.forward = !t.forward;
        }
        double e = Ease(t.ease, t.elapsed / d);
        Apply(t, t.forward ? e : 1.0 - e);
        return;
    }
    if (t.duration <= 0 || t.elapsed + 1e-9 >= t.duration) {
        Complete(t);
        return;
    }
    Apply(t, Ease(t.ease, t.elapsed / t.duration));
}

// Steps every running tween once and, in the same pass, drops the ones that ended.
void TweenManager::Update(double gameDelta, double realDelta) {
    ++busy_;
    const size_t count = active_.size();  // tweens added meanwhile start next frame
    std::vector<Tween*> ended;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Tween* t = active_[i];
        if (!t->finished) Step(*t, t->realtime ? realDelta : gameDelta);
        if (t->finished)
            ended.push_back(t);
        else
            active_[kept++] = t;
    }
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
    finished_ = 0;
    Recycle(ended);
}

void TweenManager::Kill(uint64_t id, bool complete) {
    Tween* t = Find(id);
    if (!t) return;
    ++busy_;
    if (complete && !t->pingPong) {
        if (!t->started) Begin(*t);
        if (!t->finished) Complete(*t);
    }
    Finish(*t);
    --busy_;
    if (finished_ > active_.size() / 2) Sweep();
}

void TweenManager::Kill(const void* target, bool complete) {
    auto head = byTarget_.find(target);
    if (head == byTarget_.end()) return;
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
    return Manager().AddNodeValue(node, to, duration, &Node::x, &Node::setX);
}
TweenHandle MoveY(Node* node, double to, double duration) {
    return Manager().AddNodeValue(node, to, duration, &Node::y, &Node::setY);
}
TweenHandle Scale(Node* node, double to, double duration) {
    return Manager().AddNodeScale(node, to, duration);
}
TweenHandle ScaleX(Node* node, double to, double duration) {
    return Manager().AddNodeValue(node, to, duration, &Node::scaleX, &Node::setScaleX);
}
TweenHandle ScaleY(Node* node, double to, double duration) {
    return Manager().AddNodeValue(node, to, duration, &Node::scaleY, &Node::setScaleY);
}
TweenHandle Rotate(Node* node, double degrees, double duration) {
    return Manager().AddNodeValue(node, degrees, duration, &Node::rotation, &Node::setRotation);
}
TweenHandle Fade(Node* node, double opacity, double duration) {
    return Manager().AddNodeValue(node, opacity, duration, &Node::opacity, &Node::setOpacity);
}
TweenHandle Fill(Node* node, double amount, double duration) {
    return Manager().AddNodeValue(node, amount, duration, &Node::fill, &Node::setFill);
}
TweenHandle Value(const Owner* owner, double from, double to, double duration,
                  std::function<void(double)> setter) {
    return Manager().Add(
        owner, duration, nullptr,
        [from, to, setter = std::move(setter)](double p) { setter(Lerp(from, to, p)); });
}
void Kill(const void* target, bool complete) {
    if (auto* rt = Runtime::Instance()) rt->tweens().Kill(target, complete);
}
}  // namespace Tweens
