#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Owner;
class Node;

// One running tween. Configure it right after creation:
//
//     Tweens::Scale(body, 1.0, 0.5).SetEase(QEasingCurve::OutExpo).SetDelay(0.2);
//     Tweens::Fill(icon, 1.0, 3.0).SetEase(QEasingCurve::InOutSine).SetUpdate(true).SetPingPong();
//
// Times are game seconds unless SetUpdate(true) makes them real seconds.
class Tween {
public:
    Tween& SetEase(QEasingCurve::Type type) {
        ease_ = QEasingCurve(type);
        return *this;
    }
    Tween& SetDelay(double seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& SetUpdate(bool ignoreTimeScale) {
        realtime_ = ignoreTimeScale;
        return *this;
    }
    // Back and forth for ever; never completes.
    Tween& SetPingPong() {
        pingPong_ = true;
        return *this;
    }
    Tween& OnComplete(std::function<void()> done) {
        onComplete_ = std::move(done);
        return *this;
    }
    uint64_t id() const { return id_; }
    bool finished() const { return finished_; }

private:
    friend class TweenManager;
    uint64_t id_ = 0;
    const void* target_ = nullptr;
    double duration_ = 0;
    double delay_ = 0;
    double elapsed_ = 0;  // time since the end of the delay
    double waited_ = 0;   // time spent in the delay
    bool started_ = false;
    bool realtime_ = false;
    bool pingPong_ = false;
    bool forward_ = true;
    bool finished_ = false;
    QEasingCurve ease_{QEasingCurve::OutQuad};
    std::function<void()> onStart_;      // captures the start value
    std::function<void(double)> apply_;  // eased progress 0..1 (exactly 1 at the end)
    std::function<void()> onComplete_;
};

// Runs every tween once per frame, after the routines.
class TweenManager {
public:
    Tween& Add(const void* target, double duration, std::function<void()> onStart,
               std::function<void(double)> apply);
    void Update(double gameDelta, double realDelta);
    // Stops every tween of the target (a node or the owner of a value tween), without
    // running completion callbacks unless complete is true (then they jump to their end).
    void Kill(const void* target, bool complete = false);
    size_t Count(const void* target) const;
    size_t Count() const { return active_.size() + pending_.size(); }

private:
    void Step(Tween& t, double delta);
    std::vector<std::unique_ptr<Tween>> active_;
    std::vector<std::unique_ptr<Tween>> pending_;  // added during an update
    bool updating_ = false;
    uint64_t nextId_ = 1;
};

// Tweens of view-model nodes and of plain values.
namespace Tweens {
enum class Space { Local, World };
Tween& Move(Node* node, QPointF to, double duration, Space space = Space::Local);
Tween& MoveX(Node* node, double to, double duration);
Tween& MoveY(Node* node, double to, double duration);
Tween& Scale(Node* node, double to, double duration);
Tween& ScaleX(Node* node, double to, double duration);
Tween& ScaleY(Node* node, double to, double duration);
Tween& Rotate(Node* node, double degrees, double duration);
Tween& Fade(Node* node, double opacity, double duration);
Tween& Fill(Node* node, double amount, double duration);
// Any value: setter receives from..to; the tween belongs to owner (killed with it).
Tween& Value(const Owner* owner, double from, double to, double duration,
             std::function<void(double)> setter);
void Kill(const void* target, bool complete = false);
}  // namespace Tweens
