/*
 * Throws a pool of reusable nodes outwards with tweens. The constructor makes the whole pool once,
 * hidden; Emit resets it and gives the first nodes random flights. Each flight's fade ends in
 * Land, and the landing that brings flying_ to zero hides the view again.
 */
#include "ParticleBurst.h"

#include <cmath>
#include <numbers>

#include "Random.h"
#include "Tween.h"

namespace {
// Flight of one particle, in canvas units and game seconds.
constexpr double kMinDistance = 140, kMaxDistance = 360;
constexpr double kMinSeconds = 0.8, kMaxSeconds = 1.3;
constexpr double kFall = 90;  // the path bends down by up to this much
constexpr double kMaxSpin = 540;
constexpr double kMinScale = 0.55, kMaxScale = 1.1;

double Between(Random& random, double low, double high) {
    return low + (high - low) * random.fraction();
}
}  // namespace

ParticleBurst::ParticleBurst(const QString& picture) : Controller("ParticleBurst") {
    setSprite(picture);
    particles.reserve(kMaxParticles);
    for (int i = 0; i < kMaxParticles; ++i) {
        Node* p = AddNode(QStringLiteral("p%1").arg(i));
        p->setActive(false);
        particles.push_back(p);
    }
    // The view is built the first time a burst shows it.
    setActive(false);
}

void ParticleBurst::Emit(int count, Random& random) {
    // The upper limit keeps the index inside the pool. Zero or a negative count stops a running
    // burst and hides the view.
    count = std::clamp(count, 0, kMaxParticles);
    // The whole pool is cleared, since the earlier burst may have been larger. A fade left running
    // would call Land and lower the new burst's count.
    for (Node* p : particles) {
        Tweens::Kill(p);
        p->setActive(false);
    }
    flying_ = count;
    setActive(count > 0);
    for (int i = 0; i < count; ++i) {
        Node* p = particles[size_t(i)];
        const double angle = Between(random, 0, 2 * std::numbers::pi);
        const double distance = Between(random, kMinDistance, kMaxDistance);
        const double seconds = Between(random, kMinSeconds, kMaxSeconds);
        // At angle 0, distance 200 and a fall fraction of 0.5, the target is (200, 45).
        const QPointF to(distance * std::cos(angle),
                         distance * std::sin(angle) + kFall * random.fraction());
        p->setPosition({0, 0});
        p->setOpacity(1);
        p->setRotation(Between(random, 0, 360));
        p->setScale(0.3);
        p->setActive(true);
        Tweens::Move(p, to, seconds).SetEase(QEasingCurve::OutCubic);
        // The phases share one duration: with seconds at 1.0, the particle grows until 0.4, holds
        // full opacity until 0.5 and is gone at 1.0, just as its move ends.
        Tweens::Scale(p, Between(random, kMinScale, kMaxScale), seconds * 0.4)
            .SetEase(QEasingCurve::OutBack);
        Tweens::Rotate(p, p->rotation() + Between(random, -kMaxSpin, kMaxSpin), seconds)
            .SetEase(QEasingCurve::OutQuad);
        Tweens::Fade(p, 0, seconds * 0.5)
            .SetDelay(seconds * 0.5)
            .SetEase(QEasingCurve::InQuad)
            .OnComplete([this, p] { Land(p); });
    }
}

void ParticleBurst::Land(Node* particle) {
    particle->setActive(false);
    if (--flying_ <= 0) {
        flying_ = 0;
        setActive(false);
    }
}
