#pragma once

#include <QHash>
#include <QStringList>
#include <string>

#include "Node.h"

// One screen, popup or row. The controller is the root node of its template; it declares
// its named elements, owns their routines and tweens, and receives every click as a
// command text. Its QML file (named like templateName()) binds ctl.node("name").
//
//     class ExitDialog : public Controller {
//     public:
//         explicit ExitDialog(Node* parent) : Controller("ExitDialog", parent) {
//             title = AddNode("Title");
//             AddNode("btnYes");
//         }
//         void OnUIClick(const std::string& command) override { if (command == "yes") ...; }
//         Node* title;
//     };
//
// A controller given a parent becomes that node's dynamic child (created from a template);
// Destroy() removes it at the end of the frame.
class Controller : public Node {
    Q_OBJECT
public:
    Controller(QString templateName, Node* parent = nullptr);

    QString templateName() const override { return template_; }

    // Declares a named element; parent defaults to the controller itself.
    Node* AddNode(const QString& name, Node* parent = nullptr);
    Node* Find(const QString& name) const { return nodes_.value(name); }

    // QML side: fetch a declared element (marks it bound). Unknown names warn.
    Q_INVOKABLE Node* node(const QString& name);
    // QML side: a button was pressed.
    Q_INVOKABLE void click(const QString& command);

    virtual void OnUIClick(const std::string& command);
    QStringList UnboundNodes() const;
    QStringList NodeNames() const { return order_; }

private:
    QString template_;
    QHash<QString, Node*> nodes_;
    QStringList order_;
    QSet<QString> bound_;
};
