#pragma once

#include <QString>
#include <vector>

#include "Controller.h"

class Random;

// A burst of small pictures (chips, diamonds) flying out of one point in random directions,
// turning and fading as they go. Tween-driven nodes, so it draws on every renderer. Its view
// covers the node it is made under; the particles start at that node's centre.
class ParticleBurst : public Controller {
    Q_OBJECT
public:
    static constexpr int kMaxParticles = 100;

    // picture: the resource address of the particles' picture.
    explicit ParticleBurst(const QString& picture);

    // Flies `count` particles (at most kMaxParticles); a burst still running starts over.
    void Emit(int count, Random& random);
    // Whether particles are still flying.
    bool running() const { return flying_ > 0; }
    int flying() const { return flying_; }

    std::vector<Node*> particles;

private:
    void Land(Node* particle);
    int flying_ = 0;
};
