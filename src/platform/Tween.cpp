#include "Tween.h"

#include <algorithm>

#include "Node.h"
#include "Runtime.h"

Tween& TweenManager::Add(const void* target, double duration, std::function<void()> onStart,
                         std::function<void(double)> apply) {
    auto t = std::make_unique<Tween>();
    t->id_ = nextId_++;
    t->target_ = target;
    t->duration_ = std::max(0.0, duration);
    t->onStart_ = std::move(onStart);
    t->apply_ = std::move(apply);
    Tween& ref = *t;
    (updating_ ? pending_ : active_).push_back(std::move(t));
    return ref;
}

void TweenManager::Step(Tween& t, double delta) {
    if (!t.started_) {
        t.waited_ += delta;
        if (t.waited_ + 1e-9 < t.delay_) return;
        delta = t.waited_ - t.delay_;
        if (delta < 0) delta = 0;
        t.started_ = true;
        if (t.onStart_) t.onStart_();
        if (t.finished_) return;
    }
    t.elapsed_ += delta;
    if (t.pingPong_) {
        double d = t.duration_ > 0 ? t.duration_ : 1e-6;
        while (t.elapsed_ >= d) {
            t.elapsed_ -= d;
            t.forward_ = !t.forward_;
        }
        double p = t.elapsed_ / d;
        double e = t.ease_.valueForProgress(p);
        t.apply_(t.forward_ ? e : 1.0 - e);
        return;
    }
    if (t.duration_ <= 0 || t.elapsed_ + 1e-9 >= t.duration_) {
        t.apply_(1.0);
        t.finished_ = true;
        if (t.onComplete_) {
            auto done = std::move(t.onComplete_);
            done();
        }
        return;
    }
    t.apply_(t.ease_.valueForProgress(t.elapsed_ / t.duration_));
}

void TweenManager::Update(double gameDelta, double realDelta) {
    updating_ = true;
    for (size_t i = 0; i < active_.size(); ++i) {
        Tween& t = *active_[i];
        if (t.finished_) continue;
        Step(t, t.realtime_ ? realDelta : gameDelta);
    }
    updating_ = false;
    std::erase_if(active_, [](const auto& t) { return t->finished_; });
    for (auto& t : pending_) active_.push_back(std::move(t));
    pending_.clear();
}

void TweenManager::Kill(const void* target, bool complete) {
    auto killIn = [&](std::vector<std::unique_ptr<Tween>>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            Tween& t = *list[i];
            if (t.target_ != target || t.finished_) continue;
            if (complete && !t.pingPong_) {
                if (!t.started_ && t.onStart_) t.onStart_();
                t.apply_(1.0);
                t.finished_ = true;
                if (t.onComplete_) {
                    auto done = std::move(t.onComplete_);
                    done();
                }
            }
            t.finished_ = true;
        }
        if (!updating_) std::erase_if(list, [](const auto& t) { return t->finished_; });
    };
    killIn(active_);
    killIn(pending_);
}

size_t TweenManager::Count(const void* target) const {
    size_t n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& t : *list)
            if (t->target_ == target && !t->finished_) ++n;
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
Tween& NodeValue(Node* node, double to, double duration, double (Node::*get)() const,
                 void (Node::*set)(double)) {
    auto from = std::make_shared<double>(0);
    return Manager().Add(
        node, duration, [node, from, get] { *from = (node->*get)(); },
        [node, from, to, set](double p) { (node->*set)(Lerp(*from, to, p)); });
}
}  // namespace

namespace Tweens {
Tween& Move(Node* node, QPointF to, double duration, Space space) {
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
Tween& MoveX(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::x, &Node::setX);
}
Tween& MoveY(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::y, &Node::setY);
}
Tween& Scale(Node* node, double to, double duration) {
    auto from = std::make_shared<QPointF>();
    return Manager().Add(
        node, duration, [node, from] { *from = QPointF(node->scaleX(), node->scaleY()); },
        [node, from, to](double p) {
            node->setScale(Lerp(from->x(), to, p), Lerp(from->y(), to, p));
        });
}
Tween& ScaleX(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::scaleX, &Node::setScaleX);
}
Tween& ScaleY(Node* node, double to, double duration) {
    return NodeValue(node, to, duration, &Node::scaleY, &Node::setScaleY);
}
Tween& Rotate(Node* node, double degrees, double duration) {
    return NodeValue(node, degrees, duration, &Node::rotation, &Node::setRotation);
}
Tween& Fade(Node* node, double opacity, double duration) {
    return NodeValue(node, opacity, duration, &Node::opacity, &Node::setOpacity);
}
Tween& Fill(Node* node, double amount, double duration) {
    return NodeValue(node, amount, duration, &Node::fill, &Node::setFill);
}
Tween& Value(const Owner* owner, double from, double to, double duration,
             std::function<void(double)> setter) {
    return Manager().Add(
        owner, duration, nullptr,
        [from, to, setter = std::move(setter)](double p) { setter(Lerp(from, to, p)); });
}
void Kill(const void* target, bool complete) {
    if (auto* rt = Runtime::Instance()) rt->tweens().Kill(target, complete);
}
}  // namespace Tweens
