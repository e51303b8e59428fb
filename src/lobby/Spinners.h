#pragma once

#include <QVector3D>

#include "Node.h"
#include "Routine.h"

// Decoration that turns an element continuously, on the runtime's clock (one step a frame,
// by the frame's game time): declared as the element itself,
//
//     auto* coin = AddNode<CustomizeRotate>("coin", panel);
//     coin->isYAxis = false;
//     coin->isZAxis = true;
//     coin->speed = 0.5;
//
// The element is flat, so a turn about the Y axis shows as its width narrowing and widening
// (the cosine of the angle: a coin turning on its edge), about the X axis as its height, and
// about the Z axis as its rotation. Both start from the element's angles when they are made
// (its rotation; it is not tilted).

// Adds speed × frame time × 100 degrees to each axis whose flag is set.
class CustomizeRotate : public Node {
    Q_OBJECT
public:
    static constexpr double kDegreesPerSecond = 100;

    explicit CustomizeRotate(QString name, Node* parent = nullptr);

    QVector3D angle;  // degrees about X, Y and Z
    bool isXAxis = false;
    bool isYAxis = true;
    bool isZAxis = false;
    double speed = 1;

private:
    Routine Spin();
};

// Adds frame time × 100 degrees to the Y angle: 100 degrees a second.
class Rotate : public Node {
    Q_OBJECT
public:
    explicit Rotate(QString name, Node* parent = nullptr);

    QVector3D angle;

private:
    Routine Spin();
};

// Shows Euler angles on a flat element (see above).
void ShowAngles(Node* element, const QVector3D& angle);
