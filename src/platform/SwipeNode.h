#pragma once

#include <QtQml/qqmlregistration.h>

#include <functional>

#include "Node.h"

// An area that reports the pointer and the page keys to its controller (NodeSwipe): where a
// press began and where it ended, in window pixels, the wheel's turns and the arrow keys. The
// controller decides what a swipe is; the view only reports.
//
//     area = AddNode<SwipeNode>("swipeArea");
//     area->onPress = [this](double x) { touchPos = x; };
//     area->onRelease = [this](double x) { Swiped(x - touchPos); };
//     area->onWheel = [this](double degrees) { ... };   // positive: towards the next page
//     area->onStep = [this](int step) { ... };          // +1 right arrow, -1 left arrow
class SwipeNode : public Node {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("nodes are made by their controller in C++")

public:
    explicit SwipeNode(QString name, Node* parent = nullptr);

    std::function<void(double x)> onPress;
    std::function<void(double x)> onRelease;
    std::function<void(double degrees)> onWheel;
    std::function<void(int step)> onStep;

    // View side. x: the pointer's horizontal position in window pixels.
    Q_INVOKABLE void press(double x);
    Q_INVOKABLE void release(double x);
    // The wheel's turn in degrees (a notch is 15), positive when it turns towards the reader
    // (down the page, or a horizontal swipe to the left): towards the next page.
    Q_INVOKABLE void wheel(double degrees);
    // An arrow key: +1 right (next), -1 left (previous).
    Q_INVOKABLE void step(int direction);
};
