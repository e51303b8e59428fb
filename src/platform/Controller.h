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
//         ExitDialog() : Controller("ExitDialog") {
//             title = AddNode("Title");
//             AddNode("btnYes");
//         }
//         void OnUIClick(const std::string& command) override { if (command == "yes") ...; }
//         Node* title;
//     };
//
// Instantiate<T>(parent, ...) creates a controller from its template as the parent's
// dynamic child; Destroy() removes it at the end of the frame.
class Controller : public Node {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("controllers are made in C++")
public:
    explicit Controller(QString templateName);

    QString templateName() const override { return template_; }

    // Declares a named element (a Node, or a kind of node such as ScrollNode); parent
    // defaults to the controller itself.
    template <class T = Node>
    T* AddNode(const QString& name, Node* parent = nullptr) {
        if (Node* existing = Redeclared(name)) return qobject_cast<T*>(existing);
        T* n = new T(name, parent ? parent : this);
        Declare(n);
        return n;
    }
    Node* Find(const QString& name) const { return nodes_.value(name); }

    // QML side: fetch a declared element (marks it bound). Unknown names warn.
    Q_INVOKABLE Node* node(const QString& name);
    // QML side: a button was pressed.
    Q_INVOKABLE void click(const QString& command);

    virtual void OnUIClick(const std::string& command);
    QStringList UnboundNodes() const;
    QStringList NodeNames() const { return order_; }

private:
    Node* Redeclared(const QString& name) const;
    void Declare(Node* node);
    QString template_;
    QHash<QString, Node*> nodes_;
    QStringList order_;
    QSet<QString> bound_;
};

// Creates a controller and makes it the last dynamic child of parent, once it is fully
// built (its QML appears with every element declared).
template <class T, class... Args>
T* Instantiate(Node* parent, Args&&... args) {
    T* controller = new T(std::forward<Args>(args)...);
    if (parent) parent->AddChild(controller);
    return controller;
}
