#include "Node.h"

#include "QmlModules.h"
#include "Runtime.h"

Node::Node(QString name, Node* parent) : QObject(parent), name_(std::move(name)), parent_(parent) {
    setObjectName(name_);
}

Node::~Node() {
    // Child nodes (declared and dynamic) go first, while this node is still whole.
    children_.clear();
    const QObjectList kids = children();
    for (QObject* obj : kids) {
        if (auto* child = qobject_cast<Node*>(obj)) {
            child->parent_ = nullptr;
            delete child;
        }
    }
    DetachFromParent();
    Tweens::Kill(this);
}

void Node::DetachFromParent() {
    if (parent_ && parent_->children_.removeOne(this)) emit parent_->childrenChanged();
    parent_ = nullptr;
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
    emit valueEdited(v);
}

void Node::reportLayout(double x, double y, double width, double height) {
    QRectF r(x, y, width, height);
    if (layout_ == r) return;
    layout_ = r;
    emit layoutChanged();
}

QPointF Node::worldPosition() const {
    QPointF p = layout_.topLeft() + pos_;
    return parent_ ? parent_->worldPosition() + p : p;
}

QPointF Node::worldCenter() const {
    return worldPosition() + QPointF(layout_.width() / 2, layout_.height() / 2);
}

QPointF Node::WorldToLocal(QPointF world) const {
    QPointF parentWorld = parent_ ? parent_->worldPosition() : QPointF();
    return world - parentWorld - layout_.topLeft();
}

QUrl Node::templateUrl() const {
    const QString name = templateName();
    return name.isEmpty() ? QUrl() : QmlModules::TemplateUrl(name);
}

QQmlListProperty<Node> Node::childrenList() {
    return QQmlListProperty<Node>(
        this, &children_,
        [](QQmlListProperty<Node>* list) -> qsizetype {
            return static_cast<QList<Node*>*>(list->data)->size();
        },
        [](QQmlListProperty<Node>* list, qsizetype i) -> Node* {
            return static_cast<QList<Node*>*>(list->data)->at(i);
        });
}

void Node::AddChild(Node* child) {
    if (!child || (child->parent_ == this && children_.contains(child))) return;
    if (child->parent_) child->DetachFromParent();
    child->parent_ = this;
    child->setParent(this);
    children_.push_back(child);
    emit childrenChanged();
}

int Node::SiblingIndex() const {
    return parent_ ? parent_->children_.indexOf(this) : -1;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    int from = list.indexOf(this);
    if (from < 0) return;
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == from) return;
    list.move(from, index);
    emit parent_->childrenChanged();
}

void Node::Destroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    if (auto* rt = Runtime::Instance())
        rt->DeferDestroy(this);
    else
        deleteLater();
}
