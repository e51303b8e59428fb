/*
 * Keeps the named elements of a template in a hash for look-up, with a list beside it for their
 * order, and records which ones the QML side has fetched.
 */
#include "Controller.h"

#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcView, "quillora.view")

Controller::Controller(QString templateName)
    : Node(templateName, nullptr), template_(std::move(templateName)) {}

// AddNode hands the node found here back to its caller, so a name declared twice gives one node,
// or null if it is not of the requested kind.
Node* Controller::Redeclared(const QString& name) const {
    Node* n = nodes_.value(name);
    if (n) qCWarning(lcView) << template_ << "declares" << name << "twice";
    return n;
}

void Controller::Declare(Node* node) {
    nodes_.insert(node->name(), node);
    order_.push_back(node->name());
}

Node* Controller::node(const QString& name) {
    Node* n = nodes_.value(name);
    if (!n) {
        qCWarning(lcView) << template_ << "has no element named" << name;
        return nullptr;
    }
    bound_.insert(name);
    return n;
}

void Controller::click(const QString& command) {
    if (!interactable()) return;
    OnUIClick(command.toStdString());
}

void Controller::OnUIClick(const std::string&) {}

QStringList Controller::UnboundNodes() const {
    QStringList out;
    for (const QString& n : order_)
        if (!bound_.contains(n)) out.push_back(n);
    return out;
}
