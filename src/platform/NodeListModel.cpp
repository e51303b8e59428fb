/*
 * Mirrors a node's dynamic children as a flat list for QML. It keeps its own copy in rows_,
 * because Qt's begin and end calls need the old rows in place until the change is declared, while
 * the node signals after its list has changed. Each slot replays one signalled change on the copy,
 * so the two agree only if no signal is missed.
 */
#include "NodeListModel.h"

#include "Node.h"

NodeListModel::NodeListModel(Node* node, QObject* parent)
    : QAbstractListModel(parent), node_(node) {
    if (!node) return;
    rows_ = node->dynamicChildren();
    connect(node, &Node::childrenInserted, this, &NodeListModel::Inserted);
    connect(node, &Node::childrenRemoved, this, &NodeListModel::Removed);
    connect(node, &Node::childMoved, this, &NodeListModel::Moved);
    connect(node, &Node::childrenReset, this, &NodeListModel::Reset);
    connect(node, &QObject::destroyed, this, &NodeListModel::NodeGone);
}

Node* NodeListModel::at(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row] : nullptr;
}

int NodeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant NodeListModel::data(const QModelIndex& index, int role) const {
    // Rejects rows out of range and indexes with a parent, so rows_ can be read unchecked below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    Node* child = rows_[index.row()];
    switch (role) {
        case ControllerRole:
            return QVariant::fromValue<QObject*>(child);
        case TemplateNameRole:
            return child->templateName();
        case Qt::DisplayRole:
            return child->name();
        default:
            return {};
    }
}

QHash<int, QByteArray> NodeListModel::roleNames() const {
    return {
        {ControllerRole, "ctl"}, {TemplateNameRole, "templateName"}, {Qt::DisplayRole, "display"}};
}

void NodeListModel::Inserted(int first, int last) {
    beginInsertRows({}, first, last);
    const QList<Node*>& now = node_->dynamicChildren();
    // Ascending order matters: row i of the node's list fits at i only once the rows before it are
    // in.
    for (int i = first; i <= last; ++i) rows_.insert(i, now[i]);
    endInsertRows();
    emit countChanged();
}

void NodeListModel::Removed(int first, int last) {
    beginRemoveRows({}, first, last);
    rows_.remove(first, last - first + 1);
    endRemoveRows();
    emit countChanged();
}

void NodeListModel::Moved(int from, int to) {
    // beginMoveRows names the row before which the moved row lands, in the old numbering.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // QList::move takes the final index instead. Moving row 0 to 2 passes 3 above and 2 here.
    rows_.move(from, to);
    endMoveRows();
}

void NodeListModel::Reset() {
    const qsizetype before = rows_.size();
    beginResetModel();
    rows_ = node_->dynamicChildren();
    endResetModel();
    // A refill with as many rows as before resets the views without a count signal.
    if (rows_.size() != before) emit countChanged();
}

// QObject sends destroyed() from its own destructor, when the Node part is already gone, so this
// slot uses rows_ and leaves node_ alone.
void NodeListModel::NodeGone() {
    if (rows_.isEmpty()) return;
    beginRemoveRows({}, 0, int(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
    emit countChanged();
}
