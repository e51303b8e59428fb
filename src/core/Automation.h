#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "JsonAccess.h"

class GS;
class Node;
class Runtime;

// The automation channel's commands: reads the view model and acts as a person would, for
// end-to-end tests and screenshots. One request is one JSON object, one reply is one JSON
// object with the request's "id" and "ok" (false with an "error" text on a refusal):
//
//     {"id":1,"cmd":"state"}         -> {"screen":"Dashboard","state":5,"network":true,...}
//     {"id":2,"cmd":"node","path":"Dashboard/userchipsTxt"} -> text, active, shown, ...
//     {"id":3,"cmd":"find","template":"AlertUI"}          -> {"paths":["Dashboard/AlertUI"]}
//                                          (every node of that template, in drawing order)
//     {"id":4,"cmd":"click","path":"Login","command":"guest"}
//     {"id":5,"cmd":"click","path":"Dashboard/btnOnline","command":"online"}
//     {"id":6,"cmd":"edit","path":"Login/MailLoginUI/lMail","value":"a@b.c"}
//     {"id":7,"cmd":"back"}
//     {"id":8,"cmd":"screenshot","path":"/tmp/shot.png"}
//     {"id":9,"cmd":"quit"}
//     {"id":11,"cmd":"opened"}      -> {"addresses":["http://..."]}
//                                          (every web address the client asked the system to
//                                          open, oldest first: while the channel is on, no
//                                          browser opens; the test plays the browser)
//     {"id":10,"cmd":"usage"}       -> {"switches":N,"guiSwitches":N,"frames":N,"runtimeFrames":N}
//                                          (context switches of the whole process, ended
//                                          threads included, and of the GUI thread; frames
//                                          the window has shown and frames the runtime ran)
//
// A path names nodes from the root of the view model, one segment per level. The first
// segment may be a screen's router name ("splash", "Login", "Dashboard", ...). At each level a
// segment is a declared element of the controller, else the first dynamic child of that name;
// "Name#k" is the k-th (from 0) dynamic child of that name, "#k" the k-th dynamic child.
// Takes the web addresses the client hands to the system (QDesktopServices::openUrl) instead
// of a browser, and keeps them.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QUrl& url) {
        addresses.push_back(url.toString(QUrl::FullyEncoded).toStdString());
    }
    std::vector<std::string> addresses;
};

class Automation {
public:
    struct Hooks {
        // Writes the window to a PNG file; false when there is no window or the file fails.
        std::function<bool(const QString& path)> screenshot;
        std::function<void()> quit;
        // Frames the window has shown, and frames the runtime has run, since the start.
        std::function<uint64_t()> framesShown;
        std::function<uint64_t()> runtimeFrames;
    };

    // Takes over the opening of http and https addresses while it exists.
    Automation(GS& gs, Node& root, Runtime& runtime, Hooks hooks);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // One request line in, one reply line out (compact JSON, no line break).
    std::string Handle(std::string_view line);

    // The node a path names, or nullptr (and the reason in *error).
    Node* Resolve(const QString& path, QString* error = nullptr) const;
    // The path Resolve takes back to `node` (screens by their router names).
    QString PathOf(const Node* node) const;
    // Active, with no zero scale, itself and every node above it.
    static bool Shown(const Node* node);

private:
    Json Run(const Json& request);
    Json Describe(const Node* node) const;
    Json Click(const Json& request);
    void Find(const Node* node, const QString& templateName, Json& paths) const;

    GS& gs_;
    Node& root_;
    Runtime& runtime_;
    Hooks hooks_;
    std::unique_ptr<OpenedAddresses> opened_;
};
