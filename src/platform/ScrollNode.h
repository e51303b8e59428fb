#pragma once

#include <QtQml/qqmlregistration.h>

#include "Node.h"

// The state of a scrolled area (NodeScroll, NodeListView): how far its content is scrolled
// and how big the content is, in canvas units; the visible size is the node's layout size.
// The view reports what the user scrolls and the content size; C++ scrolls it, for example
// back to the top when its list is refilled, or to a help page by its normalised position.
//
//     list->ResetScroll();                  // refilled: start at the top
//     list->BringIntoView(row);             // a row of the list, even one not built yet
//     Tweens::Value(this, 0, 1, 0.4, [=](double v) { pages->setNormalizedX(v); });
class ScrollNode : public Node {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("nodes are made by their controller in C++")
    Q_PROPERTY(double contentX READ contentX NOTIFY scrollChanged)
    Q_PROPERTY(double contentY READ contentY NOTIFY scrollChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY contentSizeChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentSizeChanged)

public:
    explicit ScrollNode(QString name, Node* parent = nullptr);

    double contentX() const { return scroll_.x(); }
    double contentY() const { return scroll_.y(); }
    QPointF scroll() const { return scroll_; }
    double contentWidth() const { return content_.width(); }
    double contentHeight() const { return content_.height(); }
    // How far the content can scroll (0 when it fits).
    double maxX() const;
    double maxY() const;

    // Scrolls to this offset, kept within the content.
    void ScrollTo(QPointF offset);
    void ResetScroll() { ScrollTo({0, 0}); }
    // 0 = start, 1 = end of the scrollable range.
    double normalizedX() const;
    double normalizedY() const;
    void setNormalizedX(double v) { ScrollTo({v * maxX(), scroll_.y()}); }
    void setNormalizedY(double v) { ScrollTo({scroll_.x(), v * maxY()}); }
    // Scrolls the least that shows the element whole. A dynamic child of this node is a row
    // of its list: the list view brings it in by its index, built or not. Any other element
    // (a node under this one, as its item is in the content) is found by its layout.
    void BringIntoView(const Node* element);

    // View side: what the user scrolled, and the size of the content.
    Q_INVOKABLE void reportScroll(double x, double y);
    Q_INVOKABLE void reportContentSize(double width, double height);

signals:
    void scrollChanged();
    void contentSizeChanged();
    void rowIntoViewRequested(int index);

private:
    QPointF Clamped(QPointF offset) const;
    QPointF scroll_;
    QSizeF content_;
};
