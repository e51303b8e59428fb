#pragma once

#include <QEasingCurve>
#include <functional>

#include "Node.h"
#include "Tween.h"

// How the lobby's popups come and go: the panel scales from zero to one and back in 0.3 s,
// easing out, and the dimmer (when the popup has one) fades with it.
namespace PopupTweens {

constexpr double kSeconds = 0.3;
constexpr double kDimmerOpacity = 0.6;  // the lobby shows through

inline void In(Node* panel, Node* dimmer = nullptr) {
    Tweens::Kill(panel);
    Tweens::Scale(panel, 1, kSeconds).SetEase(QEasingCurve::OutExpo);
    if (!dimmer) return;
    Tweens::Kill(dimmer);
    Tweens::Fade(dimmer, kDimmerOpacity, kSeconds).SetEase(QEasingCurve::OutExpo);
}

// `done` runs when the panel has shrunk to nothing.
inline void Out(Node* panel, Node* dimmer, std::function<void()> done) {
    Tweens::Kill(panel);
    if (dimmer) {
        Tweens::Kill(dimmer);
        Tweens::Fade(dimmer, 0, kSeconds).SetEase(QEasingCurve::OutExpo);
    }
    Tweens::Scale(panel, 0, kSeconds).SetEase(QEasingCurve::OutExpo).OnComplete(std::move(done));
}

}  // namespace PopupTweens
