/*
 * Turns elements a little each frame and shows a 3D angle on a flat node. Each Spin loop, started
 * by its constructor, adds a step scaled by the frame's delta time, wraps the angle and hands it
 * to ShowAngles.
 */
#include "Spinners.h"

#include <cmath>
#include <numbers>

#include "Runtime.h"

namespace {

// Keeps an angle in [0, 360) so that hours of turning lose no precision.
float Wrapped(double degrees) {
    // fmod keeps the sign of its first argument, hence the added turn: -30 becomes 330, and 370
    // becomes 10.
    return float(std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0));
}

double Radians(float degrees) {
    return double(degrees) * std::numbers::pi / 180.0;
}

}  // namespace

void ShowAngles(Node* element, const QVector3D& angle) {
    // Turning about y narrows the width by the cosine: 60 degrees halves it, and 180 gives -1, a
    // mirrored element.
    element->setScale(std::cos(Radians(angle.y())), std::cos(Radians(angle.x())));
    element->setRotation(angle.z());
}

CustomizeRotate::CustomizeRotate(QString name, Node* parent)
    : Node(std::move(name), parent), angle(0, 0, float(rotation())) {
    StartRoutine(Spin());
}

Routine CustomizeRotate::Spin() {
    for (;;) {
        co_await NextFrame();
        const double step = speed * Runtime::Current().clock().deltaTime() * kDegreesPerSecond;
        if (isXAxis) angle.setX(Wrapped(angle.x() + step));
        if (isYAxis) angle.setY(Wrapped(angle.y() + step));
        if (isZAxis) angle.setZ(Wrapped(angle.z() + step));
        ShowAngles(this, angle);
    }
}

Rotate::Rotate(QString name, Node* parent)
    : Node(std::move(name), parent), angle(0, 0, float(rotation())) {
    StartRoutine(Spin());
}

Routine Rotate::Spin() {
    for (;;) {
        co_await NextFrame();
        const double step =
            Runtime::Current().clock().deltaTime() * CustomizeRotate::kDegreesPerSecond;
        angle.setY(Wrapped(angle.y() + step));
        ShowAngles(this, angle);
    }
}
