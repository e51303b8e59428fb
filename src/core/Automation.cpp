/*
 * Answers one JSON request line with one JSON reply line by reading or driving the node tree.
 * Handle parses the line and wraps the result, and Run picks the command. Resolve turns a path
 * into a node and PathOf turns a node back into a path, so the two must keep the same naming
 * rules. Edits and clicks check Shown and interactable first, so that a request cannot do what a
 * person at the window could not. While the object exists, web addresses are collected in opened_
 * instead of reaching a browser.
 */
#include "Automation.h"

#include <sys/resource.h>

#include <QDesktopServices>
#include <QStringList>

#include "Controller.h"
#include "GS.h"
#include "JsonText.h"
#include "Runtime.h"
#include "ScreenUI.h"

namespace {

// A state without a case gives an empty name; the "state" reply still carries its number.
const char* ScreenName(UIState state) {
    switch (state) {
        case UIState::Splash:
            return "splash";
        case UIState::Login:
            return "Login";
        case UIState::Dashboard:
            return "Dashboard";
        case UIState::Play:
            return "Play";
        case UIState::OfflinePlay:
            return "OfflinePlay";
        default:
            return "";
    }
}

// Brings its own "ok", which keeps Handle from adding a true one.
Json Refusal(const QString& error) {
    return {{"ok", false}, {"error", error.toStdString()}};
}

// An unset value becomes null, and a type without a case goes out as whatever text QVariant makes
// of it.
Json ValueOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::UnknownType:
            return nullptr;
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return v.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return v.toDouble();
        default:
            return v.toString().toStdString();
    }
}

QVariant VariantOf(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Must come before is_number, which also holds for integers: 5 stays a whole number, while 5.0
    // becomes a double. Null, arrays and objects end up as an invalid QVariant.
    if (v.is_number_integer()) return QVariant::fromValue<qlonglong>(v.get<int64_t>());
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    return {};
}

// "Name#k": the name and k; "Name": the name and -1.
std::pair<QString, int> SplitSegment(const QString& segment) {
    // The last '#' counts, so "a#b#2" is child 2 of the name "a#b". When no valid number follows,
    // as in "Name#x", the whole segment is taken as the name.
    const qsizetype hash = segment.lastIndexOf('#');
    if (hash < 0) return {segment, -1};
    bool ok = false;
    const int k = segment.mid(hash + 1).toInt(&ok);
    if (!ok || k < 0) return {segment, -1};
    return {segment.left(hash), k};
}

// A declared element wins over a dynamic child of the same name. Among dynamic children A, B, A,
// the segment "A#1" gives the third, because B is skipped uncounted, while "#1" has an empty name
// that matches every child and gives B.
Node* Step(const Node* node, const QString& segment) {
    if (auto* controller = qobject_cast<const Controller*>(node)) {
        if (Node* declared = controller->Find(segment)) return declared;
    }
    const auto [name, k] = SplitSegment(segment);
    int seen = 0;
    for (Node* child : node->dynamicChildren()) {
        if (!name.isEmpty() && child->name() != name) continue;
        // Without a rank the first match is taken.
        if (k < 0 || seen == k) return child;
        ++seen;
    }
    return nullptr;
}

}  // namespace

Automation::Automation(GS& gs, Node& root, Runtime& runtime, Hooks hooks)
    : gs_(gs),
      root_(root),
      runtime_(runtime),
      hooks_(std::move(hooks)),
      opened_(std::make_unique<OpenedAddresses>()) {
    // URL handlers are global to the process and Qt keeps a bare pointer to the receiver, so
    // opened_ must outlive the registration.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(scheme, opened_.get(), "open");
}

Automation::~Automation() {
    // Runs before the members are destroyed, so Qt lets go of the receiver while opened_ still
    // exists.
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
}

std::string Automation::Handle(std::string_view line) {
    std::string error;
    std::optional<Json> request = JsonText::Parse(line, &error);
    Json reply;
    if (!request) {
        reply = Refusal(QString::fromStdString(error));
    } else if (!request->is_object()) {
        reply = Refusal("a request is a JSON object");
    } else {
        reply = Run(*request);
    }
    Json out = Json::object();
    // The id is echoed on refusals too, but a line that did not parse or is not an object has none
    // to echo.
    if (request && request->is_object() && request->contains("id")) out["id"] = (*request)["id"];
    // Commands return just their data; success is assumed unless the reply says otherwise.
    if (!reply.contains("ok")) out["ok"] = true;
    for (auto& [key, value] : reply.items()) out[key] = value;
    return JsonAccess::Print(out);
}

Json Automation::Run(const Json& request) {
    const std::string cmd = JsonAccess::STRING_ParseAndGetValue(request, "cmd", "");
    // A missing path is read as empty, which Resolve takes as the root, so "node" without a path
    // describes the root.
    const QString path =
        QString::fromStdString(JsonAccess::STRING_ParseAndGetValue(request, "path", ""));
    if (cmd == "state") {
        const UIState state = gs_.currentState;
        return {{"screen", ScreenName(state)},
                {"state", int(state)},
                {"network", gs_.internetAvail()},
                {"reachable", gs_.INTERNETAvail()}};
    }
    if (cmd == "node") {
        QString why;
        Node* node = Resolve(path, &why);
        return node ? Describe(node) : Refusal(why);
    }
    if (cmd == "find") {
        const QString templateName =
            QString::fromStdString(JsonAccess::STRING_ParseAndGetValue(request, "template", ""));
        if (templateName.isEmpty()) return Refusal("find needs a \"template\"");
        Json paths = Json::array();
        Find(&root_, templateName, paths);
        return {{"paths", paths}};
    }
    if (cmd == "click") return Click(request);
    if (cmd == "edit") {
        QString why;
        Node* node = Resolve(path, &why);
        if (!node) return Refusal(why);
        // A missing value is refused, but an explicit null passes and reaches the node as an
        // invalid QVariant.
        if (!request.contains("value")) return Refusal("edit needs a \"value\"");
        if (!Shown(node) || !node->interactable()) return Refusal(path + " is not interactable");
        node->edit(VariantOf(request["value"]));
        return Json::object();
    }
    if (cmd == "back") {
        runtime_.input().PressBack();
        return Json::object();
    }
    if (cmd == "screenshot") {
        if (path.isEmpty()) return Refusal("screenshot needs a \"path\"");
        // Having no screenshot hook is reported the same way as a failed write.
        if (!hooks_.screenshot || !hooks_.screenshot(path))
            return Refusal("could not write " + path);
        return Json::object();
    }
    if (cmd == "usage") {
        // Every sleep that ends is a switch: the process's count sums its threads, the ended
        // ones too, which a look at /proc/<pid>/task from outside would miss.
        const auto switches = [](int who) {
            rusage u{};
            // Voluntary and forced switches are added together; -1 marks a failed query.
            return getrusage(who, &u) == 0 ? int64_t(u.ru_nvcsw) + int64_t(u.ru_nivcsw) : -1;
        };
        // RUSAGE_THREAD counts the calling thread, so "guiSwitches" holds its meaning only when
        // Handle runs on the GUI thread.
        return {{"switches", switches(RUSAGE_SELF)},
                {"guiSwitches", switches(RUSAGE_THREAD)},
                {"frames", hooks_.framesShown ? hooks_.framesShown() : 0},
                {"runtimeFrames", hooks_.runtimeFrames ? hooks_.runtimeFrames() : 0}};
    }
    if (cmd == "opened") {
        Json addresses = Json::array();
        // Reading does not clear the list; each reply repeats the earlier addresses.
        for (const std::string& a : opened_->addresses) addresses.push_back(a);
        return {{"addresses", addresses}};
    }
    if (cmd == "quit") {
        // The hook runs before the reply is returned, so a hook that ended the process at once
        // would lose the reply.
        if (hooks_.quit) hooks_.quit();
        return Json::object();
    }
    return Refusal("unknown command \"" + QString::fromStdString(cmd) + "\"");
}

// A click as the button's view makes it: a button that is hidden or not interactable takes
// none, and the controller receives the command only while it is interactable itself.
Json Automation::Click(const Json& request) {
    const QString path =
        QString::fromStdString(JsonAccess::STRING_ParseAndGetValue(request, "path", ""));
    const std::string command = JsonAccess::STRING_ParseAndGetValue(request, "command", "");
    if (command.empty()) return Refusal("click needs a \"command\"");
    QString why;
    Node* node = Resolve(path, &why);
    if (!node) return Refusal(why);
    // A path that names a controller sends the command straight to it. For any other node, the
    // node itself must be usable, and the nearest controller among its QObject parents receives
    // the command.
    Controller* controller = qobject_cast<Controller*>(node);
    if (!controller) {
        if (!Shown(node) || !node->interactable()) return Refusal(path + " is not interactable");
        for (QObject* up = node->parent(); up && !controller; up = up->parent())
            controller = qobject_cast<Controller*>(up);
        if (!controller) return Refusal(path + " belongs to no controller");
    }
    // Checked for both kinds of path: a usable button under a disabled controller is still
    // refused.
    if (!Shown(controller)) return Refusal(PathOf(controller) + " is not shown");
    if (!controller->interactable()) return Refusal(PathOf(controller) + " is not interactable");
    controller->click(QString::fromStdString(command));
    return Json::object();
}

// Walks down one segment at a time from the root. Empty segments are dropped, so "/Login//x"
// equals "Login/x" and an empty path gives the root itself.
Node* Automation::Resolve(const QString& path, QString* error) const {
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    Node* node = &root_;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        Node* next = nullptr;
        // Only the first segment may be a screen name, and it is tried before the root's own
        // elements.
        if (i == 0) next = gs_.router.Screen(segments[0].toStdString());
        if (!next) next = Step(node, segments[i]);
        if (!next) {
            // The message gives the path up to the segment that failed and what could have stood
            // there, dynamic children marked with a trailing '#'.
            if (error)
                *error = "no node " + segments.mid(0, i + 1).join('/') + " (" +
                         (node == &root_ ? QStringLiteral("the root") : PathOf(node)) + " has " +
                         [&] {
                             QStringList names;
                             if (auto* c = qobject_cast<const Controller*>(node))
                                 names = c->NodeNames();
                             for (Node* child : node->dynamicChildren())
                                 names << child->name() + "#";
                             return names.isEmpty() ? QStringLiteral("nothing") : names.join(", ");
                         }() +
                         ")";
            return nullptr;
        }
        node = next;
    }
    return node;
}

// Climbs from the node and prepends segments until it meets the root or a routed screen. Each step
// must yield a segment that Step would resolve to the same node.
QString Automation::PathOf(const Node* node) const {
    QStringList segments;
    for (const Node* n = node; n && n != &root_;) {
        // The name alone is not enough: the router must return this very screen, or Resolve would
        // lead to another one.
        if (auto* screen = qobject_cast<const ScreenUI*>(n);
            screen && gs_.router.Screen(screen->screenName()) == screen) {
            segments.prepend(QString::fromStdString(screen->screenName()));
            break;
        }
        // A declared element is found by its name under its controller, however deep it sits.
        const Controller* owner = nullptr;
        for (QObject* up = n->parent(); up && !owner; up = up->parent())
            owner = qobject_cast<const Controller*>(up);
        // Comparing the result with n rules out a different element declared under the same name.
        // On a match the climb jumps to the owner, leaving out the nodes between, since Step finds
        // declared elements directly.
        if (owner && owner->Find(n->name()) == n) {
            segments.prepend(n->name());
            n = owner;
            continue;
        }
        // A dynamic child by its name, and its rank when siblings share the name.
        const Node* parent = n->parentNode();
        QString segment = n->name();
        if (parent) {
            // The rank counts same-named siblings in the order Step does: the second of three
            // "Row" children becomes "Row#1", while a single one stays "Row".
            int rank = 0, same = 0;
            for (Node* child : parent->dynamicChildren()) {
                if (child->name() != n->name()) continue;
                if (child == n) rank = same;
                ++same;
            }
            if (same > 1) segment += "#" + QString::number(rank);
        }
        segments.prepend(segment);
        n = parent;
    }
    return segments.join('/');
}

// Opacity plays no part: a fully transparent node still counts as shown.
bool Automation::Shown(const Node* node) {
    for (const Node* n = node; n; n = n->parentNode())
        if (!n->active() || n->scaleX() == 0 || n->scaleY() == 0) return false;
    return true;
}

Json Automation::Describe(const Node* node) const {
    Json children = Json::array();
    // "children" holds the dynamic ones only; a controller's declared elements are listed by name
    // under "nodes".
    for (const Node* child : node->dynamicChildren())
        children.push_back({{"name", child->name().toStdString()},
                            {"template", child->templateName().toStdString()},
                            {"shown", Shown(child)}});
    Json out = {{"path", PathOf(node).toStdString()},
                {"name", node->name().toStdString()},
                {"template", node->templateName().toStdString()},
                {"active", node->active()},
                {"shown", Shown(node)},
                {"interactable", node->interactable()},
                {"text", node->text().toStdString()},
                {"value", ValueOf(node->value())},
                {"sprite", node->sprite().toStdString()},
                {"kind", node->kind().toStdString()},
                {"x", node->x()},
                {"y", node->y()},
                {"scaleX", node->scaleX()},
                {"scaleY", node->scaleY()},
                {"opacity", node->opacity()},
                {"children", children}};
    if (auto* controller = qobject_cast<const Controller*>(node)) {
        Json names = Json::array();
        for (const QString& n : controller->NodeNames()) names.push_back(n.toStdString());
        out["nodes"] = names;
    }
    return out;
}

void Automation::Find(const Node* node, const QString& templateName, Json& paths) const {
    // Drops the whole subtree, so a dialog already on its way out is not found.
    if (node->destroyPending()) return;
    if (node != &root_ && node->templateName() == templateName)
        paths.push_back(PathOf(node).toStdString());
    // The declared elements, then the dynamic children in their order (later ones on top).
    for (QObject* obj : node->children()) {
        auto* child = qobject_cast<const Node*>(obj);
        // Dynamic children can also be QObject children; skipping them here keeps them from being
        // reported twice.
        if (child && child->parentNode() == node && node->dynamicChildren().contains(child))
            continue;
        if (child) Find(child, templateName, paths);
    }
    for (const Node* child : node->dynamicChildren()) Find(child, templateName, paths);
}
