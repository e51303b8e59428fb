#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class Owner;
class Node;

// A tween that was started; configure it right after creation:
//
//     Tweens::Scale(body, 1.0, 0.5).SetEase(QEasingCurve::OutExpo).SetDelay(0.2);
//     Tweens::Fill(icon, 1.0, 3.0).SetEase(QEasingCurve::InOutSine).SetUpdate(true).SetPingPong();
//     TweenHandle spin = Tweens::Rotate(wheel, 360, 2);
//     spin.Kill();
//
// Times are game seconds unless SetUpdate(true) makes them real seconds. A handle is a plain
// value: once its tween has ended or was killed, every call on it does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle SetEase(QEasingCurve::Type type) const;
    TweenHandle SetDelay(double seconds) const;
    TweenHandle SetUpdate(bool ignoreTimeScale) const;
    // Back and forth for ever; never completes.
    TweenHandle SetPingPong() const;
    TweenHandle OnComplete(std::function<void()> done) const;

    bool IsRunning() const;  // started and neither ended nor killed
    explicit operator bool() const { return IsRunning(); }
    // Stops the tween without its completion callback, unless complete is true (then it jumps
    // to its end and completes).
    void Kill(bool complete = false) const;
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

// Runs every tween once per frame, after the routines. A frame steps the tweens that run;
// each target's tweens are listed apart, so killing them touches only them. Tweens of node
// properties and of plain numbers keep their values inline; the records live in blocks and
// are reused. What a frame reads and writes of a running tween fits in one cache line, and
// the update fetches the records and nodes a few tweens ahead of the one it steps.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Any value: onStart runs when the delay is over, apply receives the eased progress.
    TweenHandle Add(const void* target, double duration, std::function<void()> onStart,
                    std::function<void(double)> apply);
    // A plain number from..to; setter receives the eased value.
    TweenHandle AddValue(const void* target, double from, double to, double duration,
                         std::function<void(double)> setter);
    // A number property of a node, from its value when the tween starts.
    enum class Property : uint8_t { X, Y, ScaleX, ScaleY, Rotation, Opacity, Fill };
    TweenHandle AddNodeValue(Node* node, double to, double duration, Property property);
    TweenHandle AddNodeMove(Node* node, QPointF to, double duration, bool world);
    TweenHandle AddNodeScale(Node* node, double to, double duration);

    void Update(double gameDelta, double realDelta);
    // Stops every tween of the target (a node or the owner of a value tween), without
    // running completion callbacks unless complete is true (then they jump to their end).
    void Kill(const void* target, bool complete = false);
    void Kill(uint64_t id, bool complete = false);
    bool IsRunning(uint64_t id) const { return byId_.count(id) != 0; }
    size_t Count(const void* target) const;
    size_t Count() const { return byId_.size(); }

    // Whether the next frame has a tween to step (game-time tweens only while game time moves).
    bool WantsNextFrame(bool gameTimeMoves) const {
        return realtime_ > 0 || (gameTimeMoves && byId_.size() > realtime_);
    }
    // Called before a tween is added (the frame loop wakes up).
    void SetOnWork(std::function<void()> onWork) { onWork_ = std::move(onWork); }

    // The eased progress of a curve, as QEasingCurve(type).valueForProgress(progress) gives
    // it; the curves the client uses are computed inline.
    static double Ease(QEasingCurve::Type type, double progress);

private:
    friend class TweenHandle;
    struct Tween;
    Tween& New(const void* target, double duration);
    Tween* Find(uint64_t id) const;
    void SetRealtime(Tween& t, bool on);
    void Begin(Tween& t);
    void Apply(Tween& t, double progress);
    void Step(Tween& t, double delta);
    void Finish(Tween& t);  // ended or killed: out of the lists, freed later
    void Complete(Tween& t);
    void Sweep();
    void Recycle(std::vector<Tween*>& ended);

    std::vector<Tween*> active_;                 // in the order they were added
    std::unordered_map<uint64_t, Tween*> byId_;  // the ones still running
    std::unordered_map<const void*, Tween*> byTarget_;
    std::vector<std::unique_ptr<Tween[]>> blocks_;
    std::vector<Tween*> free_;
    size_t realtime_ = 0;  // running tweens on real time
    size_t finished_ = 0;  // ended ones still in active_
    int busy_ = 0;         // inside an update or a callback: active_ must not shrink
    uint64_t nextId_ = 1;
    std::function<void()> onWork_;
};

// Tweens of view-model nodes and of plain values.
namespace Tweens {
enum class Space { Local, World };
TweenHandle Move(Node* node, QPointF to, double duration, Space space = Space::Local);
TweenHandle MoveX(Node* node, double to, double duration);
TweenHandle MoveY(Node* node, double to, double duration);
TweenHandle Scale(Node* node, double to, double duration);
TweenHandle ScaleX(Node* node, double to, double duration);
TweenHandle ScaleY(Node* node, double to, double duration);
TweenHandle Rotate(Node* node, double degrees, double duration);
TweenHandle Fade(Node* node, double opacity, double duration);
TweenHandle Fill(Node* node, double amount, double duration);
// Any value: setter receives from..to; the tween belongs to owner (killed with it).
TweenHandle Value(const Owner* owner, double from, double to, double duration,
                  std::function<void(double)> setter);
void Kill(const void* target, bool complete = false);
}  // namespace Tweens
