#include "Tween.h"

#include <algorithm>

#include "Node.h"
#include "Runtime.h"

// ---- TweenHandle ----

namespace {
TweenManager* Running() {
    auto* rt = Runtime::Instance();
    return rt ? &rt->tweens() : nullptr;
}
}  // namespace

TweenHandle TweenHandle::SetEase(QEasingCurve::Type type) const {
    if (auto* m = Running())
        if (auto* t = m->Find(id_)) t->ease = QEasingCurve(type);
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

TweenManager::~TweenManager() {
    ++busy_;  // a callback's captures may kill other tweens while they go
    byId_.clear();
    byTarget_.clear();
    active_.clear();
}

TweenHandle TweenManager::Add(const void* target, double duration, std::function<void()> onStart,
                              std::function<void(double)> apply) {
    if (onWork_) onWork_();
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->target = target;
    t->duration = std::max(0.0, duration);
    t->onStart = std::move(onStart);
    t->apply = std::move(apply);
    Tween*& head = byTarget_[target];
    t->nextOfTarget = head;
    if (head) head->prevOfTarget = t.get();
    head = t.get();
    byId_[t->id] = t.get();
    TweenHandle handle(t->id);
    active_.push_back(std::move(t));  // stepped from the next update on
    return handle;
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
    t.apply(1.0);
    Finish(t);
    if (t.onComplete) {
        auto done = std::move(t.onComplete);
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
        if (t.onStart) t.onStart();
        if (t.finished) return;
    }
    t.elapsed += delta;
    if (t.pingPong) {
        double d = t.duration > 0 ? t.duration : 1e-6;
        while (t.elapsed >= d) {
            t.elapsed -= d;
            t.forward = !t.forward;
        }
        double p = t.elapsed / d;
        double e = t.ease.valueForProgress(p);
        t.apply(t.forward ? e : 1.0 - e);
        return;
    }
    if (t.duration <= 0 || t.elapsed + 1e-9 >= t.duration) {
        Complete(t);
        return;
    }
    t.apply(t.ease.valueForProgress(t.elapsed / t.duration));
}

void TweenManager::Update(double gameDelta, double realDelta) {
    ++busy_;
    const size_t count = active_.size();  // tweens added meanwhile start next frame
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *active_[i];
        if (t.finished) continue;
        Step(t, t.realtime ? realDelta : gameDelta);
    }
    --busy_;
    Sweep();
}

// Frees the tweens that ended, unless a callback of the manager is on the stack.
void TweenManager::Sweep() {
    if (busy_ || finished_ == 0) return;
    std::erase_if(active_, [](const auto& t) { return t->finished; });
    finished_ = 0;
}

void TweenManager::Kill(uint64_t id, bool complete) {
    Tween* t = Find(id);
    if (!t) return;
    ++busy_;
    if (complete && !t->pingPong) {
        if (!t->started && t->onStart) t->onStart();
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
double Lerp(double from, double to, double p) {
    return p >= 1.0 ? to : from + (to - from) * p;
}

TweenManager& Manager() {
    return Runtime::Current().tweens();
}

// A tween of one double property of a node, read when the tween starts.
TweenHandle NodeValue(Node* node, double to, double duration, double (Node::*get)() const,
                      void (Node::*set)(double)) {
    auto from = std::make_shared<double>(0);
    return Manager().Add(
        node, duration, [node, from, get] { *from = (node->*get)(); },
        [node, from, to, set](double p) { (node->*set)(Lerp(*from, to, p)); });
}
}  // namespace

namespace Tweens {
TweenHandle Move(Node* node, QPointF to, double duration, Space space) {
    auto from = std::make_shared<QPointF>();
    auto target = std::make_shared<QPointF>(to);
    return Manager().Add(
        node, duration,
        [node, from, target, space] {
            *from = node->position();
            if (space == Space::World) *target = node->WorldToLocal(*target);
        },
        [node, from, target](double p) {
            node->setPosition(
                QPointF(Lerp(from->x(), target->x(), p), Lerp(from->y(), target->y(), p)));
        });
}
TweenHandle MoveX(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::x, &Node::setX);
}
TweenHandle MoveY(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::y, &Node::setY);
}
TweenHandle Scale(Node* node, double to, double duration) {
    auto from = std::make_shared<QPointF>();
    return Manager().Add(
        node, duration, [node, from] { *from = QPointF(node->scaleX(), node->scaleY()); },
        [node, from, to](double p) {
            node->setScale(Lerp(from->x(), to, p), Lerp(from->y(), to, p));
        });
}
TweenHandle ScaleX(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::scaleX, &Node::setScaleX);
}
TweenHandle ScaleY(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::scaleY, &Node::setScaleY);
}
TweenHandle Rotate(Node* node, double degrees, double duration) {
    return NodeValue(node, degrees, duration, &Node::rotation, &Node::setRotation);
}
TweenHandle Fade(Node* node, double opacity, double duration) {
    return NodeValue(node, opacity, duration, &Node::opacity, &Node::setOpacity);
}
TweenHandle Fill(Node* node, double amount, double duration) {
    return NodeValue(node, amount, duration, &Node::fill, &Node::setFill);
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
