/*
 * Holds the scroll offset and content size that the view and C++ share. Both sides change the
 * offset through reportScroll: the view passes raw values, while ScrollTo clamps first. The range
 * comes from the reported content size, so programmatic scrolling stays at 0 until one arrives.
 */
#include "ScrollNode.h"

#include <algorithm>

ScrollNode::ScrollNode(QString name, Node* parent) : Node(std::move(name), parent) {}

double ScrollNode::maxX() const {
    return std::max(0.0, content_.width() - layoutRect().width());
}

double ScrollNode::maxY() const {
    return std::max(0.0, content_.height() - layoutRect().height());
}

QPointF ScrollNode::Clamped(QPointF offset) const {
    // maxX and maxY never go below 0, which keeps the bounds in the order std::clamp requires.
    return {std::clamp(offset.x(), 0.0, maxX()), std::clamp(offset.y(), 0.0, maxY())};
}

void ScrollNode::ScrollTo(QPointF offset) {
    reportScroll(Clamped(offset).x(), Clamped(offset).y());
}

double ScrollNode::normalizedX() const {
    return maxX() > 0 ? scroll_.x() / maxX() : 0;
}

double ScrollNode::normalizedY() const {
    return maxY() > 0 ? scroll_.y() / maxY() : 0;
}

void ScrollNode::BringIntoView(const Node* element) {
    if (!element) return;
    if (element->parentNode() == this) {
        const int index = element->SiblingIndex();
        // The offset is left alone here; whoever handles the signal does the scrolling.
        if (index >= 0) emit rowIntoViewRequested(index);
        return;
    }
    // Elements nest in the content as their nodes nest under this one.
    const Node* up = element->parentNode();
    while (up && up != this) up = up->parentNode();
    if (!up) return;
    // The element's place in the content: where it shows now, plus the current scroll.
    const QPointF shown = element->worldPosition() - worldPosition();
    const QRectF rect(shown + scroll_, element->layoutRect().size());
    const QSizeF view = layoutRect().size();
    QPointF to = scroll_;
    if (rect.right() > to.x() + view.width()) to.setX(rect.right() - view.width());
    // Tested after the right edge so the start wins when the element is wider than the view: view
    // 100, element 150 to 300, offset 0 gives 200, then 150.
    if (rect.left() < to.x()) to.setX(rect.left());
    if (rect.bottom() > to.y() + view.height()) to.setY(rect.bottom() - view.height());
    if (rect.top() < to.y()) to.setY(rect.top());
    ScrollTo(to);
}

void ScrollNode::reportScroll(double x, double y) {
    const QPointF p(x, y);
    // An unchanged offset emits nothing, which stops echoes between view and node.
    if (p == scroll_) return;
    scroll_ = p;
    emit scrollChanged();
}

void ScrollNode::reportContentSize(double width, double height) {
    const QSizeF size(width, height);
    if (size == content_) return;
    content_ = size;
    emit contentSizeChanged();
}
