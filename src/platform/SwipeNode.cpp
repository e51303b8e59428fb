/*
 * Passes each pointer, wheel and arrow-key report to its callback when one is set, cutting a step
 * to its sign.
 */
#include "SwipeNode.h"

SwipeNode::SwipeNode(QString name, Node* parent) : Node(std::move(name), parent) {}

void SwipeNode::press(double x) {
    if (onPress) onPress(x);
}

void SwipeNode::release(double x) {
    if (onRelease) onRelease(x);
}

void SwipeNode::wheel(double degrees) {
    if (onWheel) onWheel(degrees);
}

void SwipeNode::step(int direction) {
    if (onStep && direction != 0) onStep(direction > 0 ? 1 : -1);
}
