#include "Node.h"

#include <utility>

#include "NodeListModel.h"
#include "QmlModules.h"
#include "Runtime.h"

// A parent given here sets parent_ and Qt ownership but adds no entry to children_, so such a node
// has sibling index -1 until it is inserted.
Node::Node(QString name, Node* parent) : QObject(parent), name_(std::move(name)), parent_(parent) {
    setObjectName(name_);
}

Node::~Node() {
    // After Destroy() the signal has already gone out, so it is not sent twice.
    if (!destroyPending_) emit aboutToBeDestroyed();
    // Views drop this node before any part of it dies: it leaves its parent's list first,
    // then its own dynamic children leave its list.
    DetachFromParent();
    if (!children_.isEmpty()) {
        const int count = int(children_.size());
        // Cleared before the signal, so a listener that reads the list finds it empty.
        children_.clear();
        AnnounceChildren(&Node::childrenRemoved, 0, count - 1);
    }
    // Child nodes (declared and dynamic) go next, while this node is still whole.
    const QObjectList kids = children();
    for (QObject* obj : kids) {
        if (auto* child = qobject_cast<Node*>(obj)) {
            // Without a parent link the child's destructor skips its detach and leaves this dying
            // node alone. The loop runs over a copy because each deletion changes children().
            child->parent_ = nullptr;
            delete child;
        }
    }
    Tweens::Kill(this);
}

void Node::DetachFromParent() {
    if (parent_) {
        const int index = int(parent_->children_.indexOf(this));
        // Nodes that were never inserted, or that Destroy() already took out, have index -1 and
        // need no announcement.
        if (index >= 0) parent_->RemoveChildAt(index);
    }
    parent_ = nullptr;
}

void Node::RemoveChildAt(int index) {
    children_.removeAt(index);
    AnnounceChildren(&Node::childrenRemoved, index, index);
}

void Node::AnnounceChildren(void (Node::*signal)(int, int), int first, int last) {
    if (refilling_) return;  // the refill announces one reset at its end
    emit(this->*signal)(first, last);
    emit childrenChanged();
}

void Node::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    emit activeChanged();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::setPosition(QPointF p) {
    // QPointF compares approximately, unlike the exact tests on plain doubles below: a move too
    // small to register is neither stored nor signalled.
    if (pos_ == p) return;
    pos_ = p;
    emit positionChanged();
}

void Node::setScale(double sx, double sy) {
    if (scaleX_ == sx && scaleY_ == sy) return;
    scaleX_ = sx;
    scaleY_ = sy;
    emit scaleChanged();
}

void Node::setRotation(double degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    emit rotationChanged();
}

void Node::setOpacity(double o) {
    if (opacity_ == o) return;
    opacity_ = o;
    emit opacityChanged();
}

QString Node::BoundedText(const QString& text, qsizetype maxLength) {
    if (text.size() <= maxLength) return text;
    if (maxLength <= 0) return {};
    qsizetype keep = maxLength - 1;  // room for the ellipsis
    // Never half a surrogate pair.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep) + QChar(0x2026);
}

void Node::setText(const QString& t) {
    // The cut text is compared, so two long texts that differ only past the limit count as equal.
    QString shown = BoundedText(t);
    if (text_ == shown) return;
    text_ = std::move(shown);
    emit textChanged();
}

void Node::setSprite(const QString& s) {
    if (sprite_ == s) return;
    sprite_ = s;
    emit spriteChanged();
}

void Node::setKind(const QString& k) {
    if (kind_ == k) return;
    kind_ = k;
    emit kindChanged();
}

void Node::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    emit interactableChanged();
}

void Node::setFill(double f) {
    if (fill_ == f) return;
    fill_ = f;
    emit fillChanged();
}

void Node::setColor(const QColor& c) {
    if (color_ == c) return;
    color_ = c;
    emit colorChanged();
}

void Node::setValue(const QVariant& v) {
    if (value_ == v) return;
    value_ = v;
    emit valueChanged();
}

void Node::edit(const QVariant& v) {
    setValue(v);
    // Sent even when the value is unchanged, after it has been stored.
    emit valueEdited(v);
}

void Node::setOptions(const QStringList& entries) {
    if (options_ == entries) return;
    options_ = entries;
    emit optionsChanged();
}

void Node::reportLayout(double x, double y, double width, double height) {
    QRectF r(x, y, width, height);
    if (layout_ == r) return;
    layout_ = r;
    emit layoutChanged();
}

// Offsets simply add up to the root; scale and rotation do not enter the sum.
QPointF Node::worldPosition() const {
    QPointF p = layout_.topLeft() + pos_;
    return parent_ ? parent_->worldPosition() + p : p;
}

QPointF Node::worldCenter() const {
    return worldPosition() + QPointF(layout_.width() / 2, layout_.height() / 2);
}

// Inverts worldPosition(): with the parent at (100,50) and the layout at (10,20), world (130,90)
// gives position (20,20).
QPointF Node::WorldToLocal(QPointF world) const {
    QPointF parentWorld = parent_ ? parent_->worldPosition() : QPointF();
    return world - parentWorld - layout_.topLeft();
}

QUrl Node::templateUrl() const {
    const QString name = templateName();
    return name.isEmpty() ? QUrl() : QmlModules::TemplateUrl(name);
}

void Node::AddChild(Node* child) {
    InsertChild(int(children_.size()), child);
}

void Node::InsertChild(int index, Node* child) {
    if (!child || child == this || child->destroyPending_) return;
    if (child->parent_ == this && children_.contains(child)) {
        // Already in this list: a move, so views keep the row instead of removing and creating it.
        child->SetSiblingIndex(index);
        return;
    }
    // The old parent announces its removal before the new parent announces the insertion.
    if (child->parent_) child->DetachFromParent();
    child->parent_ = this;
    child->setParent(this);
    index = std::clamp(index, 0, int(children_.size()));
    children_.insert(index, child);
    AnnounceChildren(&Node::childrenInserted, index, index);
}

int Node::SiblingIndex() const {
    return parent_ ? int(parent_->children_.indexOf(this)) : -1;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    const int from = int(list.indexOf(this));
    if (from < 0) return;
    // `index` is the final place in the list: moving row 0 of a, b, c to 2 gives b, c, a.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == from) return;
    list.move(from, index);
    if (parent_->refilling_) return;
    emit parent_->childMoved(from, index);
    emit parent_->childrenChanged();
}

void Node::RefillChildren(const std::function<void()>& fill) {
    struct Refill {
        Node* node;
        // True only for the outermost call, as it is read before the flag is set. A nested refill
        // stays silent, and the destructor sends the one reset even if fill() throws.
        bool outer;
        ~Refill() {
            if (!outer) return;
            node->refilling_ = false;
            emit node->childrenReset();
            emit node->childrenChanged();
        }
    } refill{this, !refilling_};
    refilling_ = true;
    DestroyChildren();
    if (fill) fill();
}

void Node::DestroyChildren() {
    if (children_.isEmpty()) return;
    // The list is emptied before the children announce their end, so a handler that reads it meets
    // no doomed child.
    const QList<Node*> doomed = std::exchange(children_, {});
    for (Node* child : doomed) child->ScheduleDestroy();
    AnnounceChildren(&Node::childrenRemoved, 0, int(doomed.size()) - 1);
}

NodeListModel* Node::childModel() {
    if (!model_) model_ = new NodeListModel(this, this);
    return model_;
}

void Node::Destroy() {
    if (destroyPending_) return;
    ScheduleDestroy();
    // Out of the parent's list at once (its views let go of it now); the parent link stays
    // until the deletion, so the world position still answers.
    if (parent_) {
        const int index = int(parent_->children_.indexOf(this));
        if (index >= 0) parent_->RemoveChildAt(index);
    }
}

void Node::ScheduleDestroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    // The views unload first, while the node is still in its list and whole.
    emit aboutToBeDestroyed();
    if (auto* rt = Runtime::Instance()) {
        // Nothing of a node that is going runs on until its deletion: its routines, delayed
        // calls and tweens stop now, and so do those of every node under it.
        ForgetRunning(*rt, this);
        for (Node* n : findChildren<Node*>()) ForgetRunning(*rt, n);
        rt->DeferDestroy(this);
    } else {
        deleteLater();
    }
}

void Node::ForgetRunning(Runtime& rt, Node* node) {
    rt.ForgetOwner(node);    // routines, delayed calls, value tweens it owns
    rt.tweens().Kill(node);  // tweens of the node itself
}
