#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class Node;

// The dynamic children of one node as a list model: one row per child, in sibling order,
// with the child controller ("ctl") and its template name ("templateName") as roles. It
// follows the node's child signals row by row (inserted, removed, moved); only a refill of
// the whole list is a reset. A child leaves the model when Destroy() is called, before its
// object dies, so a view never holds a row whose controller is gone.
//
// Views get it from the node (`node.childModel()`); NodeListView, NodeRepeater and
// NodeChildren show it.
class NodeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a node makes its own: node.childModel()")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ControllerRole = Qt::UserRole + 1, TemplateNameRole };

    explicit NodeListModel(Node* node, QObject* parent = nullptr);

    Node* node() const { return node_; }
    int count() const { return int(rows_.size()); }
    Node* at(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void Inserted(int first, int last);
    void Removed(int first, int last);
    void Moved(int from, int to);
    void Reset();
    void NodeGone();

    QPointer<Node> node_;
    QList<Node*> rows_;  // the node's list as the views last heard of it
};
