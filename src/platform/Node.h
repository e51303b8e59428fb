#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "Scheduler.h"

class Runtime;
class NodeListModel;

// One element of the view model: the state a QML item shows. C++ writes it, QML binds to it.
// Position is in design-canvas units, relative to where the layout places the item
// inside its parent node (0,0 = as laid out). Nodes nest as their QML items nest.
//
// A node may hold dynamic children: controllers created from templates (popups, rows,
// cards). QML renders each by its template name; sibling order is the list order. Every
// change of that list is announced at the level of the change (inserted, removed, moved,
// refilled); childModel() shows the list to QML views.
class Node : public QObject, public Owner {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("nodes are made by their controller in C++")
    Q_MOC_INCLUDE("NodeListModel.h")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString templateName READ templateName CONSTANT)
    // The QML file of a controller's template (empty for a plain node).
    Q_PROPERTY(QUrl templateUrl READ templateUrl CONSTANT)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(double x READ x WRITE setX NOTIFY positionChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY positionChanged)
    Q_PROPERTY(double scaleX READ scaleX WRITE setScaleX NOTIFY scaleChanged)
    Q_PROPERTY(double scaleY READ scaleY WRITE setScaleY NOTIFY scaleChanged)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString sprite READ sprite WRITE setSprite NOTIFY spriteChanged)
    // What the element means, for its look: a button's "primary", "secondary", "danger",
    // "accent", "info" or "selected"; empty is the component's default. QML picks the colours.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool interactable READ interactable WRITE setInteractable NOTIFY interactableChanged)
    Q_PROPERTY(double fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QStringList options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit Node(QString name, Node* parent = nullptr);
    ~Node() override;

    const QString& name() const { return name_; }
    virtual QString templateName() const { return {}; }
    QUrl templateUrl() const;
    Node* parentNode() const { return parent_; }

    bool active() const { return active_; }
    void setActive(bool on);
    bool activeInHierarchy() const;

    QPointF position() const { return pos_; }
    void setPosition(QPointF p);
    double x() const { return pos_.x(); }
    double y() const { return pos_.y(); }
    void setX(double v) { setPosition({v, pos_.y()}); }
    void setY(double v) { setPosition({pos_.x(), v}); }

    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScale(double s) { setScale(s, s); }
    void setScale(double sx, double sy);
    void setScaleX(double s) { setScale(s, scaleY_); }
    void setScaleY(double s) { setScale(scaleX_, s); }

    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double opacity() const { return opacity_; }
    void setOpacity(double o);
    // The text shown is at most kMaxTextLength UTF-16 units: a longer one (a server's
    // message, say) is cut and ends in "…", so that no text can stall the laying out of a
    // frame. Texts are always plain text, never markup.
    static constexpr qsizetype kMaxTextLength = 2000;
    static QString BoundedText(const QString& text, qsizetype maxLength = kMaxTextLength);
    const QString& text() const { return text_; }
    void setText(const QString& t);
    const QString& sprite() const { return sprite_; }
    void setSprite(const QString& s);
    const QString& kind() const { return kind_; }
    void setKind(const QString& k);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    double fill() const { return fill_; }
    void setFill(double f);
    QColor color() const { return color_; }
    void setColor(const QColor& c);
    const QVariant& value() const { return value_; }
    void setValue(const QVariant& v);
    // The entries a drop-down list offers; its value is the chosen entry.
    const QStringList& options() const { return options_; }
    void setOptions(const QStringList& entries);

    // Where the layout put this item inside its parent node's item (reported by QML).
    QRectF layoutRect() const { return layout_; }
    Q_INVOKABLE void reportLayout(double x, double y, double width, double height);
    // Top-left corner in canvas units: parent's world + layout + position.
    QPointF worldPosition() const;
    QPointF worldCenter() const;
    QPointF WorldToLocal(QPointF world) const;  // the position that puts the item there
    void setWorldPosition(QPointF world) { setPosition(WorldToLocal(world)); }

    // Written by input fields and sliders; raises valueEdited (programmatic writes do not).
    Q_INVOKABLE void edit(const QVariant& v);
    // Text fields: asks the view for the keyboard focus; empties the field.
    void Focus() { emit focusRequested(); }
    void Clear() { setValue(QString()); }

    // Dynamic children.
    const QList<Node*>& dynamicChildren() const { return children_; }
    void AddChild(Node* child);  // appended last (drawn on top)
    void InsertChild(int index, Node* child);
    void SetSiblingIndex(int index);
    int SiblingIndex() const;
    // Destroys every dynamic child, then fill() creates the new ones: the views rebuild
    // once instead of once per row.
    void RefillChildren(const std::function<void()>& fill);
    void DestroyChildren();
    // The dynamic children as a list model (made on first use, one per node).
    Q_INVOKABLE NodeListModel* childModel();

    // Ask the memory ahead of a property write for what it reads: first the node, then (once
    // the node is there) the object's signal state.
    void Prefetch() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&fill_);
    }
    void PrefetchSignalState() const { __builtin_prefetch(d_ptr.get()); }

    // Leaves the parent's list now and is deleted at the end of this frame (safe from its
    // own routines and callbacks).
    void Destroy();
    bool destroyPending() const { return destroyPending_; }

signals:
    void activeChanged();
    void positionChanged();
    void scaleChanged();
    void rotationChanged();
    void opacityChanged();
    void textChanged();
    void spriteChanged();
    void kindChanged();
    void interactableChanged();
    void fillChanged();
    void colorChanged();
    void valueChanged();
    void valueEdited(const QVariant& value);
    void optionsChanged();
    void focusRequested();
    void layoutChanged();
    // The dynamic children, after each change: rows first..last are new, rows first..last
    // are gone, one row moved, the whole list was replaced. childrenChanged follows each.
    void childrenInserted(int first, int last);
    void childrenRemoved(int first, int last);
    void childMoved(int from, int to);
    void childrenReset();
    void childrenChanged();
    // Destroy() was called, or the node is being deleted: views of it let go now, so that
    // nothing of theirs reads the node while it dies.
    void aboutToBeDestroyed();

private:
    friend class Runtime;
    void DetachFromParent();
    void RemoveChildAt(int index);
    void ScheduleDestroy();
    static void ForgetRunning(Runtime& rt, Node* node);
    void AnnounceChildren(void (Node::*signal)(int, int), int first, int last);

    // First the values that tweens write every frame, beside the object's own header.
    QPointF pos_;
    double scaleX_ = 1, scaleY_ = 1;
    double rotation_ = 0;
    double opacity_ = 1;
    double fill_ = 1;
    QString name_;
    Node* parent_ = nullptr;
    QList<Node*> children_;
    bool active_ = true;
    QString text_;
    QString sprite_;
    QString kind_;
    bool interactable_ = true;
    QColor color_{Qt::transparent};  // transparent: the view's own colour
    QVariant value_;
    QStringList options_;
    QRectF layout_;
    NodeListModel* model_ = nullptr;
    bool destroyPending_ = false;
    bool refilling_ = false;  // inside RefillChildren: one reset instead of per-row signals
};
