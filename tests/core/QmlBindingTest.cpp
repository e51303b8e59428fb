// Loads each controller's QML template against a real controller and checks that the layout
// binds cleanly: no QML or view warnings, no component errors, every declared element bound,
// dynamic children shown and removed, texts shown as the controller set them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "AlertUI.h"
#include "AppUI.h"
#include "BetSelection.h"
#include "BetSelectionOffline.h"
#include "BootPopup.h"
#include "BuildSettings.h"
#include "CardCell.h"
#include "DashboardUI.h"
#include "FakeServices.h"
#include "FakeSocketIo.h"
#include "GS.h"
#include "HUDPlayer.h"
#include "HUDPlayerOffline.h"
#include "HelpUI.h"
#include "IMGLoader.h"
#include "ListDemoUI.h"
#include "LoginUI.h"
#include "MailLoginUI.h"
#include "OfflinePlayUI.h"
#include "ParticleBurst.h"
#include "PictureImages.h"
#include "PlayUI.h"
#include "PracticeTable.h"
#include "PreLoader.h"
#include "ProfileUI.h"
#include "QmlModules.h"
#include "Runtime.h"
#include "ScreenUI.h"
#include "SelectModePopup.h"
#include "SettingUI.h"
#include "SocketHandler.h"
#include "SplashUI.h"
#include "Testingpopup.h"
#include "TotalBet.h"

namespace {

// Every warning and critical message logged while it exists (the previous handler still
// prints them). Qt may log from the render thread, hence the lock.
class MessageRecorder {
public:
    // The lock spans both the store of current_ and the handler swap. A message logged by another
    // thread in between waits in Handle for the same mutex, so it finds current_ and previous_
    // already set. One recorder may exist at a time: a second one would save Handle itself as
    // previous_, and Handle would then call itself.
    MessageRecorder() {
        QMutexLocker lock(&mutex_);
        current_ = this;
        previous_ = qInstallMessageHandler(&MessageRecorder::Handle);
    }
    ~MessageRecorder() {
        // The old handler goes back first, outside the lock. A call to Handle that is already
        // running on another thread then either appends while current_ is still set or finds it
        // null and just forwards the message.
        qInstallMessageHandler(previous_);
        QMutexLocker lock(&mutex_);
        current_ = nullptr;
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Returns a copy taken under the lock, so the caller can walk the list while other threads go
    // on logging.
    QStringList messages() const {
        QMutexLocker lock(&mutex_);
        return messages_;
    }

private:
    // Qt takes a plain function pointer with no user data, so the handler is static and reaches
    // the recorder through current_. The inner block releases the mutex before the previous
    // handler runs, so that handler can take its time or log again without blocking on it.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        {
            QMutexLocker lock(&mutex_);
            if (current_ && (type == QtWarningMsg || type == QtCriticalMsg)) {
                // The category pointer may be null. Messages logged without a category arrive as
                // "default" and are kept bare, while a message of category "qt.qml" is stored as
                // "qt.qml: text", which tells in a failure where it came from.
                const QString category = context.category ? QString(context.category) : QString();
                current_->messages_.push_back(
                    category.isEmpty() || category == "default" ? text : category + ": " + text);
            }
        }
        if (previous_) previous_(type, context, text);
    }

    // Shared by the whole class because the handler is static; the collected texts belong to the
    // single recorder.
    static inline QMutex mutex_;
    static inline MessageRecorder* current_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

// The items below root (root included) that satisfy pred, in tree order.
QList<QQuickItem*> FindItems(QQuickItem* root, const std::function<bool(QQuickItem*)>& pred) {
    // Walks the visual tree depth first, so a parent comes before its children and hidden items
    // are found too. A null root gives an empty list, which lets callers pass on a lookup that
    // found nothing.
    QList<QQuickItem*> found;
    if (!root) return found;
    if (pred(root)) found.push_back(root);
    for (QQuickItem* child : root->childItems()) found += FindItems(child, pred);
    return found;
}

// The root items of loaded templates of one name: their `ctl` is a controller of that template
// and they show the controller node itself (buttons have a `ctl` too, but show their own node).
QList<QQuickItem*> TemplateItems(QQuickItem* root, const QString& templateName) {
    return FindItems(root, [&](QQuickItem* item) {
        // An item without a `ctl` property gives an invalid QVariant, which turns into a null
        // pointer here and fails the test below, so plain items need no check of their own.
        auto* ctl = qobject_cast<Controller*>(item->property("ctl").value<QObject*>());
        return ctl && ctl->templateName() == templateName &&
               item->property("node").value<QObject*>() == ctl;
    });
}

QList<QQuickItem*> TextItemsShowing(QQuickItem* root, const QString& text) {
    // The class is matched by name, which needs no private Qt header and also accepts QML types
    // derived from Text. The text has to match exactly, and hidden texts count as well.
    return FindItems(root, [&](QQuickItem* item) {
        return item->inherits("QQuickText") && item->property("text").toString() == text;
    });
}

Node* NodeOf(QQuickItem* item) {
    // A null result means the item is a plain one such as a row or a loader, or that its node is
    // not set. Callers use it both to read the node and to tell node items from plain ones.
    return item->property("isNodeItem").toBool()
               ? qobject_cast<Node*>(item->property("node").value<QObject*>())
               : nullptr;
}

// The item that shows node (a NodeItem bound to it), or null.
QQuickItem* ItemOf(QQuickItem* root, const Node* node) {
    // The first match in tree order wins. The node must not be null, because NodeOf is null for
    // plain items and they would then match.
    const QList<QQuickItem*> items =
        FindItems(root, [&](QQuickItem* item) { return NodeOf(item) == node; });
    return items.isEmpty() ? nullptr : items.front();
}

// Every node item whose node's reported layout is not where the item is laid out (relative
// to the nearest node item above it, before the node's own offset, scale and rotation),
// and every node shown by more than one item.
QStringList LayoutMismatches(QQuickItem* root) {
    QStringList out;
    QHash<Node*, int> shownBy;
    for (QQuickItem* item : FindItems(root, [](QQuickItem* i) { return NodeOf(i) != nullptr; })) {
        Node* node = NodeOf(item);
        // Compares with exactly 2, so a node shown by three items is reported once and not twice.
        if (++shownBy[node] == 2) out.push_back(node->name() + " is shown by several items");
        // The plain items in between (rows, groups, loaders) are not transformed.
        QPointF at = item->position();
        // Adds up the offsets of the plain parents until the next node item or the top of the
        // tree. A node item at (10,5) in a row at (100,0), itself placed at the origin of a node
        // item, is expected at (110,5).
        for (QQuickItem* p = item->parentItem(); p && !p->property("isNodeItem").toBool();
             p = p->parentItem())
            at += p->position();
        const QRectF expected(at, item->size());
        if (node->layoutRect() != expected) {
            const QRectF r = node->layoutRect();
            out.push_back(QStringLiteral("%1 reports (%2,%3 %4x%5), laid out at (%6,%7 %8x%9)")
                              .arg(node->name())
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(expected.x())
                              .arg(expected.y())
                              .arg(expected.width())
                              .arg(expected.height()));
        }
    }
    // An empty list means the nodes and the view agree; otherwise each line names the node with
    // both rectangles, so a failure can be read without rerunning.
    return out;
}

// Types text into the window's focused item, one key press per character.
void TypeText(QWindow* window, const QString& text) {
    // Text controls insert the text carried by the event, so the key code can stay unknown.
    // sendEvent delivers at once, but an item must already have the focus, which is why callers
    // focus a field and pump a frame first.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }
}

int DistinctColours(const QImage& image) {
    // Looks at every fourth pixel in both directions, which is 57,600 samples for a 1280 × 720
    // picture. That is enough to tell a drawn scene from an empty one, not to count colours
    // exactly.
    QSet<QRgb> colours;
    // RGB32 drops the alpha channel, so pixels that differ just in transparency count as one
    // colour.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 4)
        for (int x = 0; x < rgb.width(); x += 4) colours.insert(rgb.pixel(x, y));
    return int(colours.size());
}

// A value of the Theme singleton (Quillora.Platform) as the engine has it.
QVariant ThemeValue(QQmlEngine& engine, const char* name) {
    // QML singletons are read from QML, so a one-object component is compiled from memory with the
    // name pasted in, for example "Theme.accent". The engine must be able to resolve the
    // Quillora.Platform import.
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nimport Quillora.Platform\n"
                                     "QtObject { property var value: Theme.%1 }")
                          .arg(name)
                          .toUtf8(),
                      QUrl());
    // A component that fails to compile creates nothing, and the caller gets an invalid QVariant;
    // ThemeColour turns that into an invalid colour.
    std::unique_ptr<QObject> probe(component.create());
    return probe ? probe->property("value") : QVariant();
}
QColor ThemeColour(QQmlEngine& engine, const char* name) {
    return ThemeValue(engine, name).value<QColor>();
}

// The sum of the channel differences of two colours (0 = the same).
int ColourDistance(const QColor& a, const QColor& b) {
    // Ranges from 0 to 765 and ignores alpha. (16,32,48) against (18,32,47) gives 2 + 0 + 1 = 3.
    // The tests take small values such as 6 as the same colour and 60 or more as clearly
    // different.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// What an item tells assistive technology (its `Accessible` attached object), if anything.
struct AccessibleFacts {
    int role = -1;  // QAccessible::Role
    QString name;
    bool ignored = false;
};
std::optional<AccessibleFacts> AccessibleOf(QQuickItem* item) {
    // An attached object is a QObject child of the item it is attached to. Searching the children
    // finds one that exists and creates none, so an item that says nothing about accessibility
    // yields nullopt.
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return AccessibleFacts{child->property("role").toInt(),
                                   child->property("name").toString(),
                                   child->property("ignored").toBool()};
    return std::nullopt;
}

// The node an item belongs to: its own, or that of the nearest node item above it.
Node* OwningNode(QQuickItem* item) {
    // Starts with the item itself and climbs, so a text field inside a NodeItem is credited to the
    // node of that NodeItem. Null when nothing up to the top shows a node.
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (Node* n = NodeOf(i)) return n;
    return nullptr;
}

// One run of the client's core without the network or the desktop: the runtime, fake
// services, the global state from the built-in settings, and a 1280 × 720 window with a
// QML engine that templates are loaded into.
class QmlFixture {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // gs takes its services from fakes, which works because fakes is declared before it and so is
    // constructed first. The window stays hidden and empty until Load puts a template in it.
    QmlFixture() : gs(fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath)) {
        window = std::make_unique<QQuickWindow>();
        window->resize(kWidth, kHeight);
        window->setColor(Qt::black);
        QmlModules::LoadFonts();
        QmlModules::Configure(engine);
        // Binding errors at run time reach the engine's signal, and the same text may also be
        // logged, so a warning can be listed twice. That does no harm, as the tests ask whether
        // the list is empty. The handler captures this, so a fixture has to stay where it was
        // built.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list) qmlWarnings.push_back(e.toString());
        });
    }
    ~QmlFixture() {
        // The view goes before the controllers it binds to.
        root.reset();
        // setParentItem makes the window the visual parent and not the owner, so root is deleted
        // separately, and before the window whose content item it hangs in.
        window.reset();
    }

    // Loads the controller's template with ctl = controller into the window, shows the
    // window and runs a few frames. Every warning of the load lands in `problems`.
    bool Load(Controller* controller) {
        // Alive for the whole load, so it catches what is logged while the template compiles,
        // while its bindings are first evaluated and during the first frames.
        MessageRecorder recorder;
        const QUrl url = controller->templateUrl();
        QQmlComponent component(&engine, url);
        // These are the compile errors, such as a syntax error or an unknown type. They are copied
        // before creation is tried, and the loop after it adds what creation itself reports.
        for (const QQmlError& e : component.errors()) problems.push_back(e.toString());
        // Initial properties are set before the bindings are evaluated. Assigning ctl after a
        // plain create would let every binding run once against a null controller and warn.
        QObject* object = component.createWithInitialProperties(
            {{"ctl", QVariant::fromValue<QObject*>(controller)}});
        for (const QQmlError& e : component.errors())
            if (!problems.contains(e.toString())) problems.push_back(e.toString());
        // The cast gives null both when nothing was created and when the root is not an item. The
        // check on object below tells the two apart and deletes the stray object, which has no
        // other owner.
        root.reset(qobject_cast<QQuickItem*>(object));
        if (object && !root) {
            problems.push_back(url.toString() + ": the root is not an item");
            delete object;
        }
        if (root) {
            root->setParentItem(window->contentItem());
            window->show();
            // The first frames give the layout time to settle, the nodes time to receive their
            // rectangles and the window time to be shown.
            Pump(5);
        }
        problems += recorder.messages();
        problems += qmlWarnings;
        // Emptied after the copy so that the next checked pump does not report the same warnings
        // again.
        qmlWarnings.clear();
        // True says merely that a root item exists. Warnings do not make it false, so a test that
        // cares about them has to check problems as well.
        return root != nullptr;
    }

    // Runs runtime frames and lets Qt deliver events, delete what was released and render.
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The order matters: the runtime changes the nodes first, Qt then delivers the events
            // that follow from it, and last the released objects are deleted.
            drive.Frames(1);
            QCoreApplication::processEvents();
            // processEvents called outside a running event loop leaves deferred deletes in the
            // queue. Without this call, views given up with deleteLater would stay in the tree and
            // the tests would still find them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Like Pump, with the warnings of the frames added to `problems`.
    void PumpChecked(int frames) {
        // A recorder of its own means this must not be called while another MessageRecorder is
        // alive; such a test uses Pump and reads its own recorder.
        MessageRecorder recorder;
        Pump(frames);
        problems += recorder.messages();
        problems += qmlWarnings;
        qmlWarnings.clear();
    }

    // The order of these members is the order of their lifetimes, reversed on destruction. The
    // engine goes before the controller, the controller before the session it may refer to, then
    // gs, the fakes, and the runtime last.
    Runtime runtime;
    VirtualFrameDriver drive{runtime};
    FakeServices fakes;
    GS gs;
    std::unique_ptr<SocketHandler> session;  // for the templates that talk to it
    std::unique_ptr<Controller> controller;  // the template's controller, owned here
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
    // Grows over the whole test. A step that wants to judge its own warnings alone has to clear
    // it, as ExpectSilent does.
    QStringList problems;  // warnings and errors seen while loading or pumping
    // Filled by the engine's signal and drained by Load and PumpChecked. What arrives during a
    // plain Pump waits here and shows up at the next checked pump.
    QStringList qmlWarnings;
};

// Software rendering unless the environment chose a backend: grabbing works offscreen.
// Chosen once, before the first window.
void UseSoftwareRenderingByDefault() {
    // A function-local static runs its initialiser once per process, however many suites call
    // this. Each suite does call it, because a filtered run may start with any of them.
    static const bool chosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)chosen;
}

// ---- every controller template binds cleanly ----

struct TemplateCase {
    // Also the last part of the test's name, so it may hold only letters, digits and underscores.
    const char* templateName;
    // Builds the controller in the state its template is checked in.
    std::function<Controller*(QmlFixture&)> make;
    // Screens and popups cover the design canvas; rows have their own size.
    QSizeF size{QmlFixture::kWidth, QmlFixture::kHeight};
};

// The practice bet selector with a table of its own (three seats, 100,000 chips).
struct PracticeTableHolder {
    // Declared before the table because the table is constructed from it.
    Random rng{1};
    PracticeTable table{rng};
};
class PracticeBetSelection : private PracticeTableHolder, public BetSelectionOffline {
public:
    // PracticeTableHolder is the first base, so its table exists before BetSelectionOffline's
    // constructor is handed a reference to it. As an ordinary member it would be constructed after
    // that base. For the same reason it is destroyed last.
    PracticeBetSelection() : BetSelectionOffline(PracticeTableHolder::table) {
        PracticeTableHolder::table.InitTable(3, "me");
    }
};

// Each make returns a new controller whose ownership passes to the caller, which stores it in the
// fixture. It sets the state before the template is loaded, so the first evaluation of the
// bindings already sees it. The same rows serve the binding, layout and accessibility tests.
const TemplateCase kTemplates[] = {
    {"AppUI", [](QmlFixture& f) { return new AppUI(f.gs); }},
    {"ScreenUI",
     [](QmlFixture&) {
         auto* screen = new ScreenUI("ScreenUI", "Dashboard", UIState::Dashboard);
         screen->setScale(1);
         return screen;
     }},
    {"AlertUI",
     [](QmlFixture&) {
         auto* alert = new AlertUI;
         alert->Init("Title", "Message");
         // Two buttons are shown and the others stay hidden: kAccessible lists number 0 as OK and
         // number 2 as Cancel.
         alert->ShowButton(0);
         alert->ShowButton(2);
         return alert;
     }},
    {"PreLoader",
     [](QmlFixture&) {
         auto* loader = new PreLoader;
         loader->EnablePreloader(10, "", false);
         return loader;
     }},
    {"Testingpopup",
     [](QmlFixture& f) {
         // The popup gets a reference, so the session is kept in the fixture, where it is
         // destroyed after the controller.
         f.session = std::make_unique<SocketHandler>(f.gs, std::make_unique<FakeSocketIo>());
         return new Testingpopup(*f.session);
     }},
    {"NetworkPreLoader",
     [](QmlFixture&) {
         auto* warning = new NetworkPreLoader;
         warning->setActive(true);
         return warning;
     }},
    {"IMGLoader",
     [](QmlFixture&) {
         auto* pic = new IMGLoader;
         QImage image(8, 8, QImage::Format_ARGB32);
         image.fill(Qt::red);
         pic->LoadedImage(Picture{{}, {}, image});
         pic->ShowPreLoader(true);
         return pic;
     },
     {96, 96}},
    {"ListDemoUI", [](QmlFixture&) { return new ListDemoUI(2); }},
    {"ListDemoRow",
     [](QmlFixture&) {
         auto* row = new ListDemoRow;
         row->Init(4);
         return row;
     },
     {800, 84}},
    {"ListDemoTag", [](QmlFixture&) { return new ListDemoTag("Friends"); }, {0, 48}},
    {"ListDemoPage", [](QmlFixture&) { return new ListDemoPage("Title", "Body"); }, {400, 160}},
    {"SplashUI", [](QmlFixture&) { return new SplashUI; }},  // it shows itself
    {"SplashPractice",
     [](QmlFixture&) {
         auto* practice = new SplashPractice;
         practice->setActive(true);
         return practice;
     }},
    {"LoginUI",
     [](QmlFixture&) {
         auto* login = new LoginUI;
         login->setScale(1);
         return login;
     }},
    {"MailLoginUI", [](QmlFixture&) { return new MailLoginUI; }},
    {"ProfileUI",
     [](QmlFixture& f) {
         // Another player's profile, with the chooser open and its file dialog asked for.
         f.gs.myProfile.Modify([](PlayerDetail& me) { me._id = "me"; });
         auto* profile = new ProfileUI;
         // The id p-2 differs from the local player's "me", which is what makes this somebody
         // else's profile.
         profile->Init(Json::parse(
             R"({"_id":"p-2","un":"Bo","pp":"3","chips":1250,"diamonds":12,"total_hands_played":40,"biggest_won":900,"best_wining_hand":6,"buddy":true})"));
         profile->OnUIClick("updatepicture");
         return profile;
     }},
    {"SelectModePopup",
     [](QmlFixture&) {
         auto* popup = new SelectModePopup;
         popup->OpenUI();
         return popup;
     }},
    {"BootPopup",
     [](QmlFixture& f) {
         // A diamond table where the server offers 5 and 9 seats: the 3-seat mark shows.
         f.gs._config = Config();
         f.gs._config->SITS = {5, 9};
         // The global state is complete before the popup is constructed, so the constructor
         // already runs under these settings.
         f.gs.playMode = PlayMode::Online;
         f.gs.playType = TableMode::Diamonds;
         return new BootPopup;
     }},
    {"DashboardUI",
     [](QmlFixture& f) {
         f.gs.myProfile.Modify([](PlayerDetail& me) {
             me.username = "Ada";
             me.userchips = 1250000;
             me.userdiamonds = 340;
         });
         f.gs.isKYC = true;
         auto* dashboard = new DashboardUI;
         dashboard->setScale(1);
         dashboard->DashboardDataUI();
         return dashboard;
     }},
    {"SettingUI",
     [](QmlFixture& f) {
         // Sound on, vibration off, music on: both looks of the switch.
         f.gs.isVibrate = false;
         auto* panel = new SettingUI;
         panel->Init();
         return panel;
     }},
    {"HelpUI", [](QmlFixture&) { return new HelpUI; }},  // it fades in by itself
    {"ParticleBurst",
     [](QmlFixture& f) {
         auto* burst = new ParticleBurst("qrc:/Art/icon.png");
         burst->Emit(ParticleBurst::kMaxParticles, f.gs.random);
         return burst;
     }},
    {"CardCell",
     [](QmlFixture& f) {
         f.gs.ShuffleCardAssign();
         auto* card = new CardCell;
         card->SetCard(f.gs.deck.getCardFromDeck("k-12"));
         card->openCard();
         card->HighLightCard(true, false);
         return card;
     },
     {100, 140}},  // Theme.cardWidth x cardHeight
    {"TotalBet",
     [](QmlFixture&) {
         auto* counter = new TotalBet;
         counter->Init();
         counter->UpdateAmount(1234567);
         return counter;
     },
     {168, 40}},  // Theme.counterWidth x counterHeight
    {"HUDPlayerOffline",
     [](QmlFixture& f) {
         // A robot's seat that called 50 with its two cards, holding the dealer button.
         static PracticeSeat seat;
         // The seat is static because the view is given its address and lives on after this lambda
         // returns. More than one test builds this row, so the values are assigned again on each
         // call.
         seat._player.userchips = 2500000;
         seat._player.profileUrl = "3";
         seat.totalBetAmount = 50;
         f.gs.ShuffleCardAssign();
         auto* view = new HUDPlayerOffline(false);
         view->UpdatePlayer(1, &seat, nullptr);
         view->ShowPlayerChip();
         view->ShowLastTurnStatus(PlayerStatus::Call);
         view->SetDealerIcon(true);
         view->UpdateAmount(50);
         view->AddCard(f.gs.deck.getCardFromDeck("k-12"), 0, nullptr, false);
         view->AddCard(f.gs.deck.getCardFromDeck("f-1"), 1, nullptr, false);
         return view;
     },
     {124, 146}},
    {"BetSelection",
     [](QmlFixture& f) {
         // A diamond table's selector, open at a turn.
         f.gs.playType = TableMode::Diamonds;
         f.gs.myProfile.Modify([](PlayerDetail& me) { me.userdiamonds = 400; });
         auto* bets = new BetSelection;
         bets->setInitValue(50, 300);
         bets->show(true);
         return bets;
     }},
    {"HUDPlayer",
     [](QmlFixture& f) {
         // Another player at a chips table who bet 50 with its two cards, holding the dealer
         // button and saying something.
         PlayerDetail player;
         player._id = "p1";
         player.username = "Ada Lovelace";
         player.userchips = 2500000;
         player.profileUrl = "3";
         f.gs.playType = TableMode::Chips;
         f.gs.ShuffleCardAssign();
         auto* view = new HUDPlayer(false);
         view->UpdatePlayer(1, player, nullptr);
         view->ShowPlayerChip();
         view->ShowLastTurnStatus(PlayerStatus::Call);
         view->SetDealerIcon(true);
         view->UpdateAmount(50);
         view->DealCard(f.gs.deck.getCardFromDeck("k-12"), 0, nullptr);
         view->DealCard(f.gs.deck.getCardFromDeck("f-1"), 1, nullptr);
         view->OpenChatMsg("Nice Game");
         return view;
     },
     {124, 146}},
    {"BetSelectionOffline",
     [](QmlFixture&) {
         auto* bets = new PracticeBetSelection;
         bets->setInitValue(50, 300);
         bets->show(true);
         return bets;
     }},
    {"OfflinePlayUI",
     [](QmlFixture& f) {
         // Five seats at the local player's turn, with a hint and the winner label shown.
         f.gs.ShuffleCardAssign();
         // Set before the table is constructed, so that it starts out with five seats.
         f.gs.offlineMaxSeat = 5;
         auto* table = new OfflinePlayUI;
         GS::OpenScreenUI("OfflinePlay");
         table->OnLocalTurn({300, true, false});
         table->OnHint("Call for 300 ", 2);
         table->WinnerLblTxt->setText("FullHouse");
         table->WinnerLblObj->setActive(true);
         return table;
     }},
    {"PlayUI",
     [](QmlFixture& f) {
         // A tournament table in diamonds near its end, the local player and one other
         // seated, at the local player's turn, with a hint and the winner label shown.
         f.gs.ShuffleCardAssign();
         f.gs.myProfile.Modify([](PlayerDetail& me) { me._id = "me"; });
         // One seated player as the server would describe it. The id serves as the name too, and
         // the seat index appears both in the user part and beside it.
         const auto entry = [](const char* id, int si) {
             return Json{
                 {"ui", {{"_id", id}, {"un", id}, {"si", si}, {"diamonds", 250}, {"pp", "2"}}},
                 {"si", si},
                 {"s", "cl"},
                 {"cbet", 100}};
         };
         auto* table = new PlayUI;
         // The entry with the id "me" matches the profile id set above, so seat 2 is the local
         // player's and seat 6 another's. These two seats are the two "frame" rows of PlayUI in
         // kAccessible.
         table->SetupTable({{"_id", "T1"},
                            {"tm", "paid"},
                            {"table_mode", "Tournament"},
                            {"min_blind", 50},
                            {"max_blind", 100},
                            {"ms", 9},
                            {"end_tournament_time", 300},
                            {"pi", Json::array({entry("me", 2), entry("Ada", 6)})}});
         table->TournamentEndTimer->setActive(true);
         table->TournamentEndTimerText->setText("Tournament will ends \n05:00");
         // The nodes are switched on directly, without a turn being played, so the view is checked
         // with the buttons, hint, timer and winner label present together.
         for (Node* option : {table->btnFold, table->btnCall, table->btnBet})
             option->setActive(true);
         table->CallBtnText->setText("300");
         table->TurnHintObj->setActive(true);
         table->callTurnHint->setText("Call for 300 ");
         table->TurnHintTxt->setActive(false);
         table->diamondsTurnHintIcon->setActive(true);
         table->chipsTurnHintIcon->setActive(false);
         table->WinnerLblTxt->setText("FullHouse");
         table->WinnerLblObj->setActive(true);
         return table;
     }},
};

// gtest finds this overload through the argument's namespace and prints the template name in a
// failure, in place of a dump of the struct's bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.templateName;
}

class QmlTemplateTest : public ::testing::TestWithParam<TemplateCase> {
protected:
    // Runs before the first test object of the suite is built. The fixture member creates a
    // QQuickWindow in its constructor, so a choice made in SetUp would come too late.
    static void SetUpTestSuite() { UseSoftwareRenderingByDefault(); }
    QmlFixture f;
};

TEST_P(QmlTemplateTest, LoadsWithoutWarningsAndBindsEveryElement) {
    const TemplateCase& c = GetParam();
    // The fixture takes ownership before anything can fail, so an early return from an ASSERT
    // leaks nothing.
    f.controller.reset(c.make(f));
    // Ties the row to its controller: a row with the right name but the wrong controller would
    // otherwise test another template under this name.
    ASSERT_EQ(f.controller->templateName(), c.templateName);

    ASSERT_TRUE(f.Load(f.controller.get())) << f.problems.join('\n').toStdString();
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
    // A node is unbound when no element of the template shows it. This catches an element missing
    // from the QML, which by itself produces no warning.
    EXPECT_TRUE(f.controller->UnboundNodes().isEmpty())
        << "unbound: " << f.controller->UnboundNodes().join(", ").toStdString();
    // The template covers the design canvas, or has its own size (a width of 0: its text's).
    if (c.size.width() > 0)
        EXPECT_EQ(f.root->size(), c.size);
    else
        EXPECT_GT(f.root->width(), 0);
    // The height is compared in both cases. ListDemoTag, given as {0, 48}, may be as wide as its
    // text but has to be exactly 48 high.
    EXPECT_EQ(f.root->height(), c.size.height());
}

TEST_P(QmlTemplateTest, NodesKnowWhereTheLayoutPutThem) {
    f.controller.reset(GetParam().make(f));
    ASSERT_TRUE(f.Load(f.controller.get())) << f.problems.join('\n').toStdString();
    f.Pump(60);  // appearing animations and late layout changes are over
    // Depends on the frames above: while a panel still moves, a node may report a place the item
    // has already left.
    const QStringList mismatches = LayoutMismatches(f.root.get());
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join('\n').toStdString();
}

// The generator makes the test names readable, for example one that ends in "/AppUI", so a single
// template can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(QmlTemplates, QmlTemplateTest, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.templateName); });

TEST(QmlTemplateListTest, EveryTemplateFileHasARow) {
    // Every module's files but the components of Quillora.Platform and the window.
    QStringList files = QmlModules::Templates().keys();
    QStringList rows;
    for (const TemplateCase& c : kTemplates) rows << c.templateName;
    // Both lists are sorted because the table is in no particular order. Comparing them whole
    // finds a template without a row, a row without a template and a row given twice.
    files.sort();
    rows.sort();
    EXPECT_EQ(files, rows) << "a template without a binding test row, or a row without a file";
}

TEST(QmlTemplateListTest, TemplatesAreFoundByNameInWhicheverModuleHoldsThem) {
    const struct {
        const char* name;
        const char* url;  // empty: not a template
    } cases[] = {
        {"AlertUI", "qrc:/Quillora/Core/AlertUI.qml"},
        {"Testingpopup", "qrc:/Quillora/Net/Testingpopup.qml"},
        {"NodeButton", ""},  // a component of Quillora.Platform
        {"Theme", ""},
        {"Main", ""},  // the window
        {"NoSuchTemplate", ""},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so the count below is that of this one lookup and not a
        // running total.
        MessageRecorder recorder;
        const QUrl url = QmlModules::TemplateUrl(c.name);
        EXPECT_EQ(url, QUrl(c.url)) << c.name;
        // A name no module holds is reported: its view would stay empty.
        EXPECT_EQ(recorder.messages().size(), url.isEmpty() ? 1 : 0) << c.name;
    }
}

// ---- the app shell with its screens and dynamic children ----

class QmlAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseSoftwareRenderingByDefault(); }
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a loaded shell
    // that gave no warning.
    void SetUp() override {
        app = new AppUI(f.gs);
        // The fixture owns the shell; app is a plain pointer to reach its members by type.
        f.controller.reset(app);
        ASSERT_TRUE(f.Load(app)) << f.problems.join('\n').toStdString();
        ASSERT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
    }
    // The start shows the splash, as the app does.
    void ShowSplash() {
        // One frame is enough for the shell to build the view of a screen that has just been
        // opened.
        GS::OpenScreenUI("splash");
        f.Pump(1);
    }
    AlertUI* ShowAlert(const std::string& message) {
        // The alert is added under the screens node, as the app's own popups are in these tests.
        // No frame is run here, so callers pump before they look for its view, and pump longer
        // when they press or photograph it.
        auto* alert = Instantiate<AlertUI>(app->screens);
        alert->ShowButton(0);
        alert->ShowButton(2);
        alert->Init("Alert", message);
        return alert;
    }

    QmlFixture f;
    AppUI* app = nullptr;
};

TEST_F(QmlAppTest, ScreensAndOverlaysAreLoadedFromTheirTemplatesWhenTheyFirstShow) {
    // Nothing shows yet: no screen or overlay view is built.
    EXPECT_TRUE(TemplateItems(f.root.get(), "ScreenUI").isEmpty());
    EXPECT_TRUE(TemplateItems(f.root.get(), "PreLoader").isEmpty());
    EXPECT_TRUE(TemplateItems(f.root.get(), "NetworkPreLoader").isEmpty());

    // The counts below depend on the order of these steps: each screen opened for the first time
    // adds one view, and none is taken away.
    GS::OpenScreenUI("splash");
    f.PumpChecked(1);
    const QList<QQuickItem*> splash = TemplateItems(f.root.get(), "ScreenUI");
    ASSERT_EQ(splash.size(), 1);
    // Compares the controller as well as the count, since any screen would satisfy a count of one.
    EXPECT_EQ(splash.front()->property("ctl").value<QObject*>(), app->splash);

    // A screen shown once keeps its view when another one opens.
    GS::OpenScreenUI("Dashboard");
    f.PumpChecked(1);
    const QList<QQuickItem*> both = TemplateItems(f.root.get(), "ScreenUI");
    EXPECT_EQ(both.size(), 2);
    // The same item pointer has to be in the new list; an equal count alone would not reveal a
    // view that was thrown away and built again.
    EXPECT_TRUE(both.contains(splash.front())) << "the splash view was rebuilt";

    app->preLoader->EnablePreloader(10, "", false);
    GS::OpenScreenUI("Play");
    // Setting the flag is enough to raise the network warning on the next frame; no socket is
    // involved.
    f.gs.isSocketDisconnect = true;
    f.PumpChecked(1);
    // Splash, dashboard and play: the two earlier screens keep their views although they are no
    // longer shown.
    EXPECT_EQ(TemplateItems(f.root.get(), "ScreenUI").size(), 3);
    EXPECT_EQ(TemplateItems(f.root.get(), "PreLoader").size(), 1);
    EXPECT_EQ(TemplateItems(f.root.get(), "NetworkPreLoader").size(), 1);
    for (Controller* c : std::initializer_list<Controller*>{app->splash, app->dashboard, app->play,
                                                            app->preLoader, app->networkPreLoader})
        EXPECT_TRUE(c->UnboundNodes().isEmpty()) << c->name().toStdString();

    // Hidden again, they keep their views.
    f.gs.isSocketDisconnect = false;
    // After hiding, the views must still be found. TemplateItems does not look at visibility, so
    // the counts of one mean kept, not shown.
    app->preLoader->DisablePreloader();
    f.PumpChecked(1);
    EXPECT_EQ(TemplateItems(f.root.get(), "PreLoader").size(), 1);
    EXPECT_EQ(TemplateItems(f.root.get(), "NetworkPreLoader").size(), 1);
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
}

TEST_F(QmlAppTest, AnAlertAppearsWithItsTextAndGoesWhenDestroyed) {
    const QString message = QStringLiteral("The table is full. Try another one.");
    ShowSplash();
    // Kept as item pointers, so the comparisons further down fail if a view was rebuilt, even when
    // it looks the same.
    const QList<QQuickItem*> screens = TemplateItems(f.root.get(), "ScreenUI");
    ASSERT_FALSE(screens.isEmpty());
    AlertUI* alert = ShowAlert(message.toStdString());
    f.PumpChecked(3);
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();

    EXPECT_EQ(TemplateItems(f.root.get(), "ScreenUI"), screens) << "sibling views were rebuilt";
    const QList<QQuickItem*> alerts = TemplateItems(f.root.get(), "AlertUI");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front()->property("ctl").value<QObject*>(), alert);
    EXPECT_EQ(alerts.front()->size(), QSizeF(QmlFixture::kWidth, QmlFixture::kHeight));
    EXPECT_TRUE(alert->UnboundNodes().isEmpty())
        << "unbound: " << alert->UnboundNodes().join(", ").toStdString();
    // Exactly one text: zero would mean the binding is missing, two that the alert is shown twice.
    EXPECT_EQ(TextItemsShowing(alerts.front(), message).size(), 1);

    // A later text change reaches the view too.
    const QString changed = QStringLiteral("Seat taken.");
    alert->Msg->setText(changed);
    // One frame carries a changed text from the node to the element, with no reload of the
    // template.
    f.Pump(1);
    EXPECT_EQ(TextItemsShowing(alerts.front(), changed).size(), 1);

    alert->Destroy();
    // Within this single frame the alert's view has to be removed and deleted; the deferred
    // deletes sent by Pump are part of that.
    f.PumpChecked(1);
    EXPECT_TRUE(TemplateItems(f.root.get(), "AlertUI").isEmpty());
    EXPECT_TRUE(TextItemsShowing(f.root.get(), changed).isEmpty());
    EXPECT_EQ(TemplateItems(f.root.get(), "ScreenUI"), screens);  // siblings stay as they were
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
}

TEST_F(QmlAppTest, APressReachesTheTopmostDialogInSiblingOrder) {
    GS::OpenScreenUI("splash");
    AlertUI* first = ShowAlert("first");
    AlertUI* second = ShowAlert("second");
    // The last sibling is drawn on top and meets a press first. With n dynamic children the last
    // index is n - 1, so this undoes the order of creation, in which the second alert would win.
    first->SetSiblingIndex(int(app->screens->dynamicChildren().size()) - 1);  // back on top
    f.PumpChecked(60);  // both dialogs are fully open
    ASSERT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();

    // Both dialogs put their OK button at the same place; a press there is the top one's.
    auto pressOk = [&](AlertUI* alert) {
        QQuickItem* ok = ItemOf(f.root.get(), alert->buttons[0]);
        // In a lambda an ASSERT leaves the lambda and not the test, so the checks after the call
        // still run and fail on their own.
        ASSERT_NE(ok, nullptr);
        // The press goes to a point of the window and not to the item, so it is Qt's own hit
        // testing that decides which of the overlapping buttons gets it.
        const QPoint centre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint();
        QTest::mouseClick(f.window.get(), Qt::LeftButton, {}, centre);
        f.Pump(1);
    };
    pressOk(first);
    // A pressed alert stops being interactable, which serves here as the sign that it took the
    // press. The other one must stay interactable, or the press went through to both.
    EXPECT_FALSE(first->interactable()) << "the dialog moved on top did not take the press";
    EXPECT_TRUE(second->interactable());

    f.Pump(60);  // the first dialog has closed and is gone
    EXPECT_TRUE(TextItemsShowing(f.root.get(), "first").isEmpty());
    // Created last, so it is the last sibling and lies over the second alert without being moved.
    AlertUI* third = ShowAlert("third");
    f.Pump(60);
    pressOk(third);
    EXPECT_FALSE(third->interactable()) << "the newest dialog did not take the press";
    EXPECT_TRUE(second->interactable());
}

TEST(QmlPopupTest, AnAlertRaisedOverTheMailPopupIsDrawnOverIt) {
    // A plain TEST has no suite set-up, so the backend is chosen here, before the fixture creates
    // its window.
    UseSoftwareRenderingByDefault();
    QmlFixture f;
    auto* popup = new MailLoginUI;
    f.controller.reset(popup);
    ASSERT_TRUE(f.Load(popup)) << f.problems.join('\n').toStdString();
    popup->OnLogin();  // empty fields: the mandatory-fields alert, a child of the popup
    f.PumpChecked(30);
    // The popup's template is the root in this test, so finding the alert below it shows that the
    // popup's own view displays its dynamic children.
    const QList<QQuickItem*> alerts = TemplateItems(f.root.get(), "AlertUI");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.front()->isVisible());
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
}

TEST_F(QmlAppTest, SplashWithAnAlertRendersAPicture) {
    GS::OpenScreenUI("splash");
    ShowAlert("Some message");
    f.PumpChecked(60);  // the alert's appearing animation has ended
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();

    // Renders the window and reads the picture back, which works without a screen because of the
    // software backend.
    const QImage shot = f.window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    // Saved in the test's temporary folder, and the path is part of the failure messages, so the
    // picture can be opened when a colour is off.
    const QString path = QDir(QString::fromStdString(::testing::TempDir()))
                             .filePath("QmlBindingTest_splash_alert.png");
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    EXPECT_GT(DistinctColours(shot), 1) << "a single colour: " << path.toStdString();
    // The dialog's panel is drawn over the dimmed screen, left of the message.
    const QColor panel = shot.pixelColor(shot.width() * 320 / QmlFixture::kWidth,
                                         shot.height() * 300 / QmlFixture::kHeight);
    // The panel (720 × 400, centred) shades from panelTop down to panel.
    const QColor top = ThemeColour(f.engine, "panelTop"), bottom = ThemeColour(f.engine, "panel");
    // How far down the panel the sample lies. The panel starts at (720 - 400) / 2 = 160, so the
    // row at 300 is (300 - 160) / 400 = 0.35 of the way, and the expected colour is mixed from 65
    // % of the top colour and 35 % of the bottom one. The column 320 is 40 inside the panel's left
    // edge at 280.
    const double at = (300 - (QmlFixture::kHeight - 400) / 2.0) / 400;
    const QColor expected = QColor::fromRgbF(top.redF() + at * (bottom.redF() - top.redF()),
                                             top.greenF() + at * (bottom.greenF() - top.greenF()),
                                             top.blueF() + at * (bottom.blueF() - top.blueF()));
    // A sum of 6 leaves 2 per channel for rounding in the gradient, far less than the difference a
    // missing panel would make.
    EXPECT_LE(std::abs(panel.red() - expected.red()) + std::abs(panel.green() - expected.green()) +
                  std::abs(panel.blue() - expected.blue()),
              6)
        << panel.name().toStdString() << " in " << path.toStdString();
}

// ---- accessibility: every interactive element has its role and name ----

struct AccessibleElement {
    // The name of the node that owns the element, which is not unique within a template: the list
    // demo has a "favourite" in each row.
    const char* node;  // the element's node
    QAccessible::Role role;
    const char* name;
};
struct AccessibleCase {
    const char* templateName;
    // The order is free, since the test sorts both sides, but the number of times an element is
    // listed counts.
    std::vector<AccessibleElement> elements;  // every interactive element of the template
};

// Every template's interactive elements (buttons, toggles, sliders, inputs, lists), hidden ones
// included, in the state kTemplates builds them.
const AccessibleCase kAccessible[] = {
    {"AppUI", {}},
    {"ScreenUI", {}},
    {"AlertUI",
     {{"btn0", QAccessible::Button, "OK"},
      {"btn1", QAccessible::Button, "Exit"},
      {"btn2", QAccessible::Button, "Cancel"},
      {"btn3", QAccessible::Button, "Quit"},
      {"btn4", QAccessible::Button, "Play"},
      {"btn5", QAccessible::Button, "OK"},
      {"btn6", QAccessible::Button, "OK"},
      {"btn7", QAccessible::Button, "Fill KYC"},
      {"btn8", QAccessible::Button, "Login"}}},
    {"PreLoader", {}},
    {"CardCell", {}},
    {"TotalBet", {}},
    {"Testingpopup",
     {{"choice0", QAccessible::Button, "Local"},
      {"choice1", QAccessible::Button, "Live"},
      {"confirm", QAccessible::Button, "Connect"}}},
    {"NetworkPreLoader", {}},
    {"IMGLoader", {}},
    {"ListDemoUI",
     {{"search", QAccessible::EditableText, "Search players"},
      {"pin", QAccessible::EditableText, "PIN"},
      {"sortOrder", QAccessible::ComboBox, "Sort by"},
      {"friendsOnly", QAccessible::CheckBox, "Friends only"},
      {"btnRefill", QAccessible::Button, "Refill"},
      {"btnTop", QAccessible::Button, "Top"},
      {"btnLast", QAccessible::Button, "Last row"},
      {"btnClear", QAccessible::Button, "Clear"},
      {"btnNext", QAccessible::Button, "Next page"},
      {"tags", QAccessible::List, "Tags"},
      {"list", QAccessible::List, "Players"},
      // its two rows
      {"favourite", QAccessible::CheckBox, "Friend"},
      {"btnJoin", QAccessible::Button, "Join"},
      {"btnRemove", QAccessible::Button, "Remove"},
      {"favourite", QAccessible::CheckBox, "Friend"},
      {"btnJoin", QAccessible::Button, "Join"},
      {"btnRemove", QAccessible::Button, "Remove"}}},
    {"ListDemoRow",
     {{"favourite", QAccessible::CheckBox, "Friend"},
      {"btnJoin", QAccessible::Button, "Join"},
      {"btnRemove", QAccessible::Button, "Remove"}}},
    {"ListDemoTag", {}},
    {"ListDemoPage", {}},
    {"SplashUI", {}},
    {"SplashPractice", {{"btn", QAccessible::Button, "Practice offline"}}},
    {"LoginUI",
     {{"btnGuest", QAccessible::Button, "Guest"},
      {"btnFacebook", QAccessible::Button, "Facebook"},
      {"btnGoogle", QAccessible::Button, "Google"},
      {"btnMail", QAccessible::Button, "E-mail"}}},
    {"ProfileUI",
     {{"closeBtn", QAccessible::Button, "Close"},
      {"btnPre", QAccessible::Button, "Previous avatar"},
      {"btnNext", QAccessible::Button, "Next avatar"},
      {"btnEditProfile", QAccessible::Button, "Change photo"},
      {"nameField", QAccessible::EditableText, "Your name"},
      {"btnSave", QAccessible::Button, "EDIT"},
      {"btnFbLogIn", QAccessible::Button, "Facebook LOG IN"},
      {"btnGoogle", QAccessible::Button, "Google SIGN IN"},
      {"btnPokerLogIn", QAccessible::Button, "E-mail LOG IN"},
      {"btnPokerLogOut", QAccessible::Button, "E-mail LOG OUT"},
      {"btnAdd", QAccessible::Button, "ADD BUDDY"},
      {"btnRemove", QAccessible::Button, "REMOVE BUDDY"},
      {"btnBlock", QAccessible::Button, "BLOCK"},
      {"btnUnblock", QAccessible::Button, "UNBLOCK"},
      {"btnChooserClose", QAccessible::Button, "Close"},
      {"btnCamera", QAccessible::Button, "CAMERA"},
      {"btnGallery", QAccessible::Button, "GALLERY"}}},
    {"MailLoginUI",
     {{"closeBtn", QAccessible::Button, "Close"},
      {"lMail", QAccessible::EditableText, "E-mail address"},
      {"lPass", QAccessible::EditableText, "Password"},
      {"btnLogin", QAccessible::Button, "Login"},
      {"btnReg", QAccessible::Button, "Create an account"},
      {"fName", QAccessible::EditableText, "First name"},
      {"lName", QAccessible::EditableText, "Last name"},
      {"email", QAccessible::EditableText, "E-mail address"},
      {"moNumber", QAccessible::EditableText, "Mobile number"},
      {"password", QAccessible::EditableText, "Password"},
      {"cPassword", QAccessible::EditableText, "Confirm password"},
      {"btnRegister", QAccessible::Button, "Register"}}},
    {"SelectModePopup",
     {{"btnChips", QAccessible::Button, "Play with chips"},
      {"btnDiamonds", QAccessible::Button, "Play with diamonds"},
      {"btnClose", QAccessible::Button, "Close"}}},
    {"BootPopup",
     {{"btnClose", QAccessible::Button, "Close"},
      {"minus", QAccessible::Button, "Lower stake"},
      {"slider", QAccessible::Slider, "Stake"},
      {"plus", QAccessible::Button, "Raise stake"},
      {"playerSelectList0", QAccessible::Button, "3 Players"},
      {"playerSelectList1", QAccessible::Button, "5 Players"},
      {"playerSelectList2", QAccessible::Button, "9 Players"},
      {"playerSelectListOffline0", QAccessible::Button, "3 Players"},
      {"playerSelectListOffline1", QAccessible::Button, "5 Players"},
      {"playerSelectListOffline2", QAccessible::Button, "9 Players"},
      {"play", QAccessible::Button, "PLAY NOW"}}},
    {"DashboardUI",
     {{"btnProfile", QAccessible::Button, "Profile"},
      {"btnStore", QAccessible::Button, "Store"},
      {"btnSetting", QAccessible::Button, "Settings"},
      {"btnOffline", QAccessible::Button, "Practice"},
      {"btnOnline", QAccessible::Button, "Play Online"},
      {"btnPrivate", QAccessible::Button, "Private Table"},
      {"btnTournament", QAccessible::Button, "Tournaments"},
      {"btnComeplay", QAccessible::Button, "Come N' Play"},
      {"btnFreechips", QAccessible::Button, "Free Chips"},
      {"btnRoullete", QAccessible::Button, "Spin Wheel"},
      {"btnBuddies", QAccessible::Button, "Buddies"},
      {"btnShare", QAccessible::Button, "Share"},
      {"btnRate", QAccessible::Button, "Rate Us"},
      {"btnInfo", QAccessible::Button, "Help"},
      {"WithdrawBtn", QAccessible::Button, "Withdraw"}}},
    {"SettingUI",
     {{"closeBtn", QAccessible::Button, "Close"},
      {"btnSound", QAccessible::Button, "Sound"},
      {"btnVibrate", QAccessible::Button, "Vibration"},
      {"btnMusic", QAccessible::Button, "Music"}}},
    {"HelpUI",
     {{"closeBtn", QAccessible::Button, "Close"},
      {"btnPrevious", QAccessible::Button, "Previous page"},
      {"btnNext", QAccessible::Button, "Next page"}}},
    {"ParticleBurst", {}},
    {"HUDPlayerOffline", {}},
    {"BetSelection",
     {{"btnClose", QAccessible::Button, "Close"},
      {"btnHalfPot", QAccessible::Button, "Half pot"},
      {"btnFullPot", QAccessible::Button, "Full pot"},
      {"btnMinus", QAccessible::Button, "Lower bet"},
      {"slider", QAccessible::Slider, "Bet amount"},
      {"btnPlus", QAccessible::Button, "Raise bet"},
      {"btnAllIn", QAccessible::Button, "ALL IN"},
      {"btnConfirm", QAccessible::Button, "BET"}}},
    {"HUDPlayer", {{"frame", QAccessible::Button, "Player profile"}}},
    {"BetSelectionOffline",
     {{"btnClose", QAccessible::Button, "Close"},
      {"btnHalfPot", QAccessible::Button, "Half pot"},
      {"btnFullPot", QAccessible::Button, "Full pot"},
      {"btnMinus", QAccessible::Button, "Lower bet"},
      {"slider", QAccessible::Slider, "Bet amount"},
      {"btnPlus", QAccessible::Button, "Raise bet"},
      {"btnAllIn", QAccessible::Button, "ALL IN"},
      {"btnConfirm", QAccessible::Button, "BET"}}},
    {"OfflinePlayUI",
     {{"btnFold", QAccessible::Button, "Fold"},
      {"btnCheck", QAccessible::Button, "Check"},
      {"btnCall", QAccessible::Button, "Call"},
      {"btnBet", QAccessible::Button, "Bet"},
      {"btnAllIn", QAccessible::Button, "All-In"},
      {"backBtn", QAccessible::Button, "Leave table"}}},
    {"PlayUI",
     {{"btnFold", QAccessible::Button, "Fold"},
      {"btnCheck", QAccessible::Button, "Check"},
      {"btnCall", QAccessible::Button, "Call"},
      {"btnAllIn", QAccessible::Button, "All-In"},
      {"btnBet", QAccessible::Button, "Bet"},
      {"backBtn", QAccessible::Button, "Leave table"},
      {"settingBtn", QAccessible::Button, "Settings"},
      {"buddiesBtn", QAccessible::Button, "Buddies"},
      {"chatBtn", QAccessible::Button, "Chat"},
      {"inviteBtn", QAccessible::Button, "Invite"},
      // The two seats.
      {"frame", QAccessible::Button, "Player profile"},
      {"frame", QAccessible::Button, "Player profile"}}},
};

void PrintTo(const AccessibleCase& c, std::ostream* os) {
    *os << c.templateName;
}

// Decides which items must appear in kAccessible. A control with a role not listed here would go
// unnoticed, so a new kind of control needs its role added.
bool IsInteractiveRole(int role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::List:
        case QAccessible::ScrollBar:
            return true;
        default:
            return false;
    }
}

// Turns an element into one string, so the lists can be sorted and gtest prints a readable
// difference. The OK button of an alert becomes: btn0 role 43 "OK".
std::string Describe(const QString& node, int role, const QString& name) {
    return QStringLiteral("%1 role %2 \"%3\"").arg(node).arg(role).arg(name).toStdString();
}

class QmlAccessibleTest : public ::testing::TestWithParam<AccessibleCase> {
protected:
    static void SetUpTestSuite() { UseSoftwareRenderingByDefault(); }
    QmlFixture f;
};

TEST_P(QmlAccessibleTest, InteractiveElementsAndTextsHaveTheirRoleAndName) {
    const AccessibleCase& c = GetParam();
    const TemplateCase* t = nullptr;
    // The state is taken from the binding row of the same name, so each template is prepared in
    // one place for both tests.
    for (const TemplateCase& candidate : kTemplates)
        if (std::string(candidate.templateName) == c.templateName) t = &candidate;
    ASSERT_NE(t, nullptr) << "no binding row for " << c.templateName;
    f.controller.reset(t->make(f));
    ASSERT_TRUE(f.Load(f.controller.get())) << f.problems.join('\n').toStdString();
    f.Pump(60);

    std::vector<std::string> found;
    // The predicate accepts every item, hidden ones included, which is why kAccessible lists
    // buttons that are not on show in this state.
    for (QQuickItem* item : FindItems(f.root.get(), [](QQuickItem*) { return true; })) {
        const std::optional<AccessibleFacts> facts = AccessibleOf(item);
        if (!facts || facts->ignored) continue;
        // The role often sits on an inner item, such as the text field inside an input element, so
        // the name of the nearest node above it is used.
        Node* node = OwningNode(item);
        if (IsInteractiveRole(facts->role)) {
            found.push_back(Describe(node ? node->name() : "?", facts->role, facts->name));
            EXPECT_FALSE(facts->name.isEmpty()) << "an interactive element without a name";
        } else if (facts->role == QAccessible::StaticText || facts->role == QAccessible::Heading) {
            // A text element is named by the text it shows.
            ASSERT_NE(node, nullptr);
            // Guards against a text whose spoken name was fixed once and no longer follows the
            // text its controller sets.
            EXPECT_EQ(facts->name, node->text()) << node->name().toStdString();
        }
    }
    std::vector<std::string> expected;
    for (const AccessibleElement& e : c.elements)
        expected.push_back(Describe(e.node, e.role, e.name));
    // Tree order is not part of the contract, so both sides are sorted. Duplicates stay in, so two
    // seats need two rows for "frame".
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(QmlTemplates, QmlAccessibleTest, ::testing::ValuesIn(kAccessible),
                         [](const auto& info) { return std::string(info.param.templateName); });

TEST(QmlAccessibleListTest, EveryTemplateHasAnAccessibilityRow) {
    // Without this check a template missing from kAccessible would simply not be tested, as the
    // parameters come from that table alone.
    QStringList rows, templates;
    for (const AccessibleCase& c : kAccessible) rows << c.templateName;
    for (const TemplateCase& c : kTemplates) templates << c.templateName;
    rows.sort();
    templates.sort();
    EXPECT_EQ(rows, templates);
}

// ---- the keyboard presses buttons ----

class QmlKeyboardTest : public QmlAppTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(QmlKeyboardTest, AFocusedButtonIsPressedByTheKey) {
    AlertUI* alert = ShowAlert("Keys");
    f.PumpChecked(60);
    QQuickItem* ok = ItemOf(f.root.get(), alert->buttons[0]);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->activeFocusOnTab()) << "a button takes the focus from Tab";
    // An item has the active focus only while its window is the active one, so the window is
    // activated first. The frame below lets that take effect before it is asserted.
    f.window->requestActivate();
    ok->forceActiveFocus(Qt::TabFocusReason);
    f.Pump(1);
    ASSERT_TRUE(ok->hasActiveFocus());

    // The key is sent to the window, which passes it to the focused item, just as a real key press
    // travels.
    QTest::keyClick(f.window.get(), GetParam());
    f.Pump(1);
    EXPECT_FALSE(alert->interactable()) << "the key did not press OK";
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, QmlKeyboardTest,
                         ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& info) {
                             // The enum's values would make meaningless test names, so the three
                             // keys are spelled out.
                             return info.param == Qt::Key_Space    ? std::string("Space")
                                    : info.param == Qt::Key_Return ? std::string("Return")
                                                                   : std::string("Enter");
                         });

TEST_F(QmlAppTest, KeysDoNothingOnAButtonThatIsNotInteractable) {
    AlertUI* alert = ShowAlert("Keys");
    f.PumpChecked(60);
    QQuickItem* ok = ItemOf(f.root.get(), alert->buttons[0]);
    ASSERT_NE(ok, nullptr);
    // Switches off the button alone. The alert itself stays interactable, so its flag can still
    // show at the end whether a press got through.
    alert->buttons[0]->setInteractable(false);
    f.Pump(1);
    EXPECT_FALSE(ok->activeFocusOnTab());
    f.window->requestActivate();
    // The focus is forced although Tab would skip the button, so the key has a chance to arrive.
    // Otherwise the test would pass merely because nothing was focused.
    ok->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(f.window.get(), Qt::Key_Space);
    f.Pump(1);
    EXPECT_TRUE(alert->interactable()) << "a disabled button was pressed";
}

// ---- the help turns by swipes, arrow keys and the wheel through its view ----

class QmlHelpInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseSoftwareRenderingByDefault(); }
    void SetUp() override {
        help = new HelpUI;
        f.controller.reset(help);
        ASSERT_TRUE(f.Load(help)) << f.problems.join('\n').toStdString();
        f.PumpChecked(40);  // faded in
        // The page tests start from a still view: a turn asked for during the fade would mix the
        // two movements.
        ASSERT_FALSE(help->isAnim);
        f.window->requestActivate();
        f.Pump(1);
    }
    // Lets the pages slide to their page.
    void Settle() { f.PumpChecked(20); }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(f.window.get(), Qt::LeftButton, {}, from);
        // A press followed directly by a release is a click. The stop halfway, at 700 for a drag
        // from 900 to 500, gives the view a movement to recognise as a swipe.
        QTest::mouseMove(f.window.get(), (from + to) / 2);
        QTest::mouseMove(f.window.get(), to);
        QTest::mouseRelease(f.window.get(), Qt::LeftButton, {}, to);
        Settle();
    }
    // The delta is in eighths of a degree, where 120 is one notch of a usual wheel. The event is
    // sent to the middle of the canvas, and no scroll phase marks it as coming from a plain wheel.
    void Wheel(QPoint angleDelta) {
        const QPointF at(640, 360);
        QWheelEvent wheel(at, f.window->mapToGlobal(at), {}, angleDelta, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.window.get(), &wheel);
        Settle();
    }
    QmlFixture f;
    HelpUI* help = nullptr;
};

TEST(QmlSettingsTest, ThePanelSlidesFromBeyondTheRightEdgeOntoItsReference) {
    UseSoftwareRenderingByDefault();
    QmlFixture f;
    auto* panel = new SettingUI;
    f.controller.reset(panel);
    // Called before Load on purpose: at this point the nodes have no layout yet, so the start and
    // rest positions can be taken only when the template reports them.
    panel->Init();  // before its view exists: the panel follows the layout when it comes
    ASSERT_TRUE(f.Load(panel)) << f.problems.join('\n').toStdString();
    ASSERT_TRUE(panel->isOriginal);
    EXPECT_GE(panel->originalPos.x(), QmlFixture::kWidth) << "closed, it is out of sight";
    // panelRectRef marks where the open panel belongs. The test reads the goal from the layout, so
    // moving the panel in the QML needs no change here.
    const QRectF rest = panel->panelRectRef->layoutRect();
    EXPECT_EQ(panel->refPos, rest.topLeft());
    EXPECT_GE(rest.left(), 0);
    EXPECT_LE(rest.right(), QmlFixture::kWidth) << "open, it is on the canvas";
    f.PumpChecked(30);
    // After the slide the panel lies exactly on the reference. The comparison is exact, so a tween
    // that stops just short of its goal fails.
    EXPECT_EQ(panel->panelRect->worldPosition(), rest.topLeft());
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
}

TEST_F(QmlHelpInputTest, SwipesKeysAndTheWheelTurnThePagesAndTheViewFollows) {
    const double pageWidth = help->_scrolbar->layoutRect().width();
    ASSERT_EQ(pageWidth, QmlFixture::kWidth);
    // Five pages of 1280 make a content width of 6400, and page n is in view when contentX is n ×
    // 1280.
    EXPECT_EQ(help->_scrolbar->contentWidth(), 5 * pageWidth) << "five pages side by side";

    // From page 0, a swipe to the left brings in the next page, so contentX should come to rest at
    // 1280.
    Drag({900, 360}, {500, 360});  // 400 pixels to the left
    EXPECT_EQ(help->page, 1);
    EXPECT_NEAR(help->_scrolbar->contentX(), pageWidth, 0.5);
    // A move of 150 to the right would go back a page if it were long enough; the page stays at 1.
    Drag({500, 360}, {650, 360});  // too short
    EXPECT_EQ(help->page, 1);
    QTest::keyClick(f.window.get(), Qt::Key_Right);
    Settle();
    EXPECT_EQ(help->page, 2);
    QTest::keyClick(f.window.get(), Qt::Key_Left);
    // Pressed again before the first slide has run. Both presses have to count, which takes page 2
    // to page 0.
    QTest::keyClick(f.window.get(), Qt::Key_Left);
    Settle();
    EXPECT_EQ(help->page, 0);
    Wheel({0, -120});  // one notch down the page
    EXPECT_EQ(help->page, 1);
    Wheel({0, 120});
    EXPECT_EQ(help->page, 0);
    // Two steps of 120 in one event turn two pages at once, from 0 to 2, so contentX ends at 2560.
    Wheel({-240, 0});  // two steps of a sideways swipe to the left
    EXPECT_EQ(help->page, 2);
    EXPECT_NEAR(help->_scrolbar->contentX(), 2 * pageWidth, 0.5);
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
}

// ---- the look: a disabled button is not a grey one ----

TEST_F(QmlAppTest, ADisabledButtonReadsDifferentlyFromASecondaryOne) {
    // Testingpopup needs a session, and the fixture holds it so that it outlives the popup.
    f.session = std::make_unique<SocketHandler>(f.gs, std::make_unique<FakeSocketIo>());
    auto* chooser = Instantiate<Testingpopup>(app->screens, *f.session);
    f.PumpChecked(60);
    ASSERT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();

    // The fill just inside a button's edge, away from its label.
    auto fillOf = [&](Node* button) {
        QQuickItem* item = ItemOf(f.root.get(), button);
        // An ASSERT cannot be used here because the lambda returns a value. The failure is
        // recorded, and an invalid colour is returned so the test goes on without touching a null
        // item.
        EXPECT_NE(item, nullptr);
        if (!item) return QColor();
        // Twelve pixels in from the left edge at half height, mapped to the window because the
        // dialog is centred on the canvas.
        const QPoint at = item->mapToScene(QPointF(12, item->height() / 2)).toPoint();
        // Each call takes a new picture, so a colour read after a change shows the changed state.
        return f.window->grabWindow().pixelColor(at);
    };
    ASSERT_EQ(chooser->choices[1]->kind(), "secondary");
    // The unselected choice gives the grey to compare with. It is first checked against the theme,
    // so the later distances are measured from a known colour.
    const QColor secondary = fillOf(chooser->choices[1]);
    EXPECT_LE(ColourDistance(secondary, ThemeColour(f.engine, "secondary")), 6)
        << secondary.name().toStdString();
    const QColor selected = fillOf(chooser->choices[0]);
    EXPECT_GE(ColourDistance(selected, secondary), 60) << "the chosen server is not marked";

    chooser->confirm->setInteractable(false);
    // One frame lets the new state reach the button before the picture is taken.
    f.Pump(1);
    const QColor disabled = fillOf(chooser->confirm);
    f.window->grabWindow().save(QDir(QString::fromStdString(::testing::TempDir()))
                                    .filePath("QmlBindingTest_disabled_button.png"),
                                "PNG");
    // The disabled button has to stand apart from the secondary look here and from the accent
    // colour below, so it can be taken for neither.
    EXPECT_GE(ColourDistance(disabled, secondary), 60)
        << disabled.name().toStdString() << " against " << secondary.name().toStdString();
    EXPECT_GE(ColourDistance(disabled, ThemeColour(f.engine, "accent")), 60);
}

TEST_F(QmlAppTest, TheChosenSeatCountReadsAsChosenAndALockedOneAsDisabled) {
    f.gs._config = Config();
    // The server offers 5 and 9 seats, so of the buttons for 3, 5 and 9 the first is locked, the
    // second becomes the choice and the third is free.
    f.gs._config->SITS = {5, 9};
    f.gs.playMode = PlayMode::Online;
    auto* popup = Instantiate<BootPopup>(app->screens);
    f.PumpChecked(60);
    ASSERT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();

    auto fillOf = [&](Node* button) {
        QQuickItem* item = ItemOf(f.root.get(), button);
        EXPECT_NE(item, nullptr);
        if (!item) return QColor();
        // Sampled near the lower left corner, 12 pixels from both edges, where neither the label
        // nor the mark lies.
        const QPoint at = item->mapToScene(QPointF(12, item->height() - 12)).toPoint();
        return f.window->grabWindow().pixelColor(at);
    };
    // 5 seats is chosen: it cannot be pressed again, and shows as chosen, not as disabled.
    ASSERT_FALSE(popup->playerSelectList[1]->interactable());
    // Index 1 is the button for 5 seats. Like the locked one it cannot be pressed, so its colour
    // is the one thing that tells the player it is the current choice.
    EXPECT_LE(ColourDistance(fillOf(popup->playerSelectList[1]), ThemeColour(f.engine, "primary")),
              6);
    EXPECT_LE(
        ColourDistance(fillOf(popup->playerSelectList[2]), ThemeColour(f.engine, "secondary")), 6);
    EXPECT_LE(
        ColourDistance(fillOf(popup->playerSelectList[0]), ThemeColour(f.engine, "disabledFill")),
        6);
    // Only the 3-seat button carries the lock mark.
    for (int k = 0; k < BootPopup::kSeatChoices; ++k) {
        // The marks of the other two have items as well, merely hidden, so ItemOf finds all three
        // and visibility is what differs.
        QQuickItem* mark = ItemOf(f.root.get(), popup->userSeat[k]);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), k == 0) << k;
    }
}

TEST(QmlStakePopupTest, LeavesTheDashboardsNameAndBalancesInViewAndUndimmed) {
    UseSoftwareRenderingByDefault();
    QmlFixture f;
    f.gs.myProfile.Modify([](PlayerDetail& me) {
        me.username = "Ada Lovelace";
        me.userchips = 1250000;
        me.userdiamonds = 340;
    });
    auto* dashboard = new DashboardUI;
    f.controller.reset(dashboard);
    dashboard->setScale(1);
    dashboard->DashboardDataUI();
    ASSERT_TRUE(f.Load(dashboard)) << f.problems.join('\n').toStdString();
    f.Pump(5);
    // The dashboard alone, as the reference. It has to be still by now, or the comparison below
    // would report its own animation.
    const QImage before = f.window->grabWindow();

    f.gs.playMode = PlayMode::Online;
    // Created under the dashboard, so its view appears inside the dashboard's and both are in the
    // same picture.
    auto* popup = Instantiate<BootPopup>(dashboard);
    f.PumpChecked(60);  // past its opening tween
    ASSERT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
    const QImage after = f.window->grabWindow();
    after.save(QDir(QString::fromStdString(::testing::TempDir()))
                   .filePath("QmlBindingTest_stake_popup_header.png"),
               "PNG");

    QQuickItem* panel = ItemOf(f.root.get(), popup->popupObj);
    ASSERT_NE(panel, nullptr);
    // Measured in window coordinates after the opening tween; a panel that is still scaled would
    // give too small a rectangle.
    const QRectF panelRect = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    // A panel without a size would overlap nothing, and the checks below would pass for the wrong
    // reason.
    EXPECT_GE(panelRect.width(), 800) << "the panel is laid out";
    const struct {
        const char* what;
        Node* node;
    } header[] = {{"name", dashboard->usernameTxt},
                  {"chips", dashboard->userchipsTxt},
                  {"diamonds", dashboard->usermoneyTxt}};
    for (const auto& h : header) {
        SCOPED_TRACE(h.what);
        QQuickItem* item = ItemOf(f.root.get(), h.node);
        ASSERT_NE(item, nullptr);
        // Rounded outwards to whole pixels, so the text's edges are part of the areas that are
        // compared.
        const QRect rect =
            item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        ASSERT_FALSE(rect.isEmpty());
        EXPECT_FALSE(panelRect.intersects(rect)) << "covered by the panel";
        // Compares the two pictures pixel by pixel in the text's area. Even a faint dimming layer
        // changes the pixels and fails here.
        EXPECT_TRUE(before.copy(rect) == after.copy(rect)) << "dimmed or covered";
    }
}

// ---- texts keep their size and elide; shrinking is a choice with a floor ----

TEST_F(QmlAppTest, ALongTextElidesAtItsSizeUnlessItMayShrink) {
    AlertUI* alert = ShowAlert("x");
    f.PumpChecked(60);
    ASSERT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
    // Builds texts of a chosen length: 40 pieces of "W" for a title that fits once it is shrunk,
    // 200 for one that does not fit even at the smallest size.
    auto repeat = [](const char* piece, int n) {
        QString out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    struct Case {
        const char* what;
        Node* node;
        QString fitsWhenShrunk;  // too long at its size, short enough above the floor
        QString tooLong;         // too long even at the floor
    };
    // The two nodes cover both ways a text can overflow: the title runs out of width on its one
    // line, the message out of height after wrapping.
    const Case cases[] = {
        {"one line (the title)", alert->Title, repeat("W", 40), repeat("W", 200)},
        {"wrapped (the message)", alert->Msg, repeat("word ", 90), repeat("word ", 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* element = ItemOf(f.root.get(), c.node);
        ASSERT_NE(element, nullptr);
        const QList<QQuickItem*> texts =
            FindItems(element, [](QQuickItem* i) { return i->inherits("QQuickText"); });
        // The element has one inner Text, which does the drawing; the element itself holds the
        // settings.
        ASSERT_EQ(texts.size(), 1);
        auto drawnSize = [&] {
            // fontInfo tells the size really drawn after fitting, whereas the font property would
            // still give the size asked for.
            return texts.front()->property("fontInfo").toMap().value("pixelSize").toInt();
        };
        auto show = [&](const QString& text) {
            c.node->setText(QString());  // laid out afresh
            f.Pump(1);
            c.node->setText(text);
            f.Pump(1);
        };
        const int size = element->property("font").value<QFont>().pixelSize();
        const int floor = element->property("minimumSize").toInt();
        // The rest makes sense only if there is room between the floor and the normal size.
        ASSERT_LT(floor, size);

        // By default the text keeps its size and elides.
        element->setProperty("shrinkToFit", false);
        show(c.fitsWhenShrunk);
        EXPECT_TRUE(element->property("truncated").toBool()) << "not elided";
        EXPECT_EQ(drawnSize(), size);

        // A label that may shrink takes a smaller size that fits, never below its floor, and
        // elides at the floor what does not fit even there.
        element->setProperty("shrinkToFit", true);
        show(c.fitsWhenShrunk);
        EXPECT_FALSE(element->property("truncated").toBool());
        // Smaller than normal but not below the floor, and nothing cut off: the text was fitted
        // and not merely set to its minimum.
        EXPECT_LT(drawnSize(), size);
        EXPECT_GE(drawnSize(), floor);
        show(c.tooLong);
        EXPECT_TRUE(element->property("truncated").toBool());
        // At the floor the size no longer gives way, so the text is drawn at exactly that size and
        // loses its end.
        EXPECT_EQ(drawnSize(), floor);
    }
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
}

// ---- the window: the canvas in the 16:9 safe area, backgrounds to the edges ----

struct WindowShape {
    int width;
    int height;
};

class QmlWindowTest : public ::testing::TestWithParam<WindowShape> {
protected:
    static void SetUpTestSuite() { UseSoftwareRenderingByDefault(); }
    QmlFixture f;
};

TEST_P(QmlWindowTest, TheCanvasStaysWholeAndTheBackgroundReachesTheEdges) {
    const WindowShape shape = GetParam();
    // Main.qml is a window of its own, so this test takes the runtime, the global state and the
    // engine from the fixture and leaves out its Load and its window.
    auto* app = new AppUI(f.gs);
    f.controller.reset(app);
    // Lives to the end of the test, so the frames below use Pump; PumpChecked would set up a
    // second recorder.
    MessageRecorder recorder;
    QQmlComponent component(&f.engine, QUrl("qrc:/Quillora/Core/Main.qml"));
    // Created invisible so that the size can be set first. Shown at once, the window would lay
    // itself out for another shape and then again for this one.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{"app", QVariant::fromValue<QObject*>(app)}, {"visible", false}}));
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_NE(window, nullptr);
    window->resize(shape.width, shape.height);
    window->show();
    GS::OpenScreenUI("Dashboard");
    f.Pump(5);

    // The smaller ratio keeps the whole canvas visible. For 2400 × 1080 it is min(1.875, 1.5) =
    // 1.5, a canvas of 1920 × 1080 with 240 free on each side. For 1024 × 768 it is 0.8, a canvas
    // of 1024 × 576 with 96 free above and below.
    const double scale = std::min(shape.width / 1280.0, shape.height / 720.0);
    const QRectF canvas((shape.width - 1280 * scale) / 2, (shape.height - 720 * scale) / 2,
                        1280 * scale, 720 * scale);
    // Each edge's middle, and a point of the canvas near it (the felt runs top to bottom, so
    // the left and right edges are compared on their row).
    struct EdgePoint {
        QPoint edge;
        QPoint inside;
    };
    const int midY = shape.height / 2;
    // Each pair compares a pixel at the window's border with one just inside the canvas. At 2400 ×
    // 1080 the first pair is (1,540) and (260,540): the former lies in the free strip, and it has
    // to show the same felt.
    const EdgePoint edges[] = {
        {{1, midY}, {int(canvas.left()) + 20, midY}},
        {{shape.width - 2, midY}, {int(canvas.right()) - 20, midY}},
        {{1, 1}, {int(canvas.left()) + 20, int(canvas.top()) + 4}},
        {{1, shape.height - 2}, {int(canvas.left()) + 20, int(canvas.bottom()) - 4}},
    };
    auto grab = [&](const char* what) {
        // Saves every picture under a name with the window's shape and returns the path with it,
        // so a failure says which file to open.
        const QImage shot = window->grabWindow();
        const QString path = QDir(QString::fromStdString(::testing::TempDir()))
                                 .filePath(QStringLiteral("QmlBindingTest_%1_%2x%3.png")
                                               .arg(what)
                                               .arg(shape.width)
                                               .arg(shape.height));
        shot.save(path, "PNG");
        return std::make_pair(shot, path.toStdString());
    };
    auto expectEdgesLikeTheCanvas = [&](const QImage& shot, const std::string& path) {
        // The points are in window units, so the picture must have one pixel per unit for them to
        // hit the right places.
        ASSERT_EQ(shot.size(), QSize(shape.width, shape.height));
        for (const EdgePoint& p : edges) {
            const QColor edge = shot.pixelColor(p.edge), inside = shot.pixelColor(p.inside);
            // The two points of a pair can lie on slightly different rows of the shaded felt, so a
            // little difference is allowed.
            EXPECT_LE(ColourDistance(edge, inside), 12)
                << edge.name().toStdString() << " at " << p.edge.x() << "," << p.edge.y()
                << " against " << inside.name().toStdString() << " in " << path;
        }
    };

    // The screen's felt reaches every edge.
    const auto [plain, plainPath] = grab("window");
    expectEdgesLikeTheCanvas(plain, plainPath);
    // The window's own colour, which would show at the edges if the felt ended at the canvas. Edge
    // and canvas being alike proves little if both were bare, so the edge must also differ clearly
    // from it.
    const QColor bare = ThemeColour(f.engine, "window");
    EXPECT_GE(ColourDistance(plain.pixelColor(edges[0].edge), bare), 30) << plainPath;

    // A dialog dims all of it, and its buttons keep their size on the scaled canvas.
    auto* alert = Instantiate<AlertUI>(app->screens);
    alert->ShowButton(0);
    alert->Init("Alert", "Wide");
    f.Pump(60);
    // Covers everything since the window was created, both logged messages and the engine's
    // warnings; problems in the fixture is not used in this test.
    const QStringList problems = recorder.messages() + f.qmlWarnings;
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // Grabbed first: the grab lays out the button row, as a shown frame does, so the button is
    // measured where the picture has it.
    const auto [dimmed, dimmedPath] = grab("window_alert");
    expectEdgesLikeTheCanvas(dimmed, dimmedPath);
    // Searched from this window's content item, as the fixture's root is empty here.
    QQuickItem* ok = ItemOf(window->contentItem(), alert->buttons[0]);
    ASSERT_NE(ok, nullptr);
    const QRectF okRect = ok->mapRectToScene(QRectF(0, 0, ok->width(), ok->height()));
    // The item's width is in canvas units and the rectangle in window units, so at a scale of 1.5
    // the button has to be 1.5 times as wide in the window.
    EXPECT_NEAR(okRect.width(), ok->width() * scale, 1);
    EXPECT_NEAR(okRect.center().x(), shape.width / 2.0, 1);  // the only button is centred
    EXPECT_TRUE(canvas.contains(okRect));
    object.reset();  // the window goes before the controllers
}

INSTANTIATE_TEST_SUITE_P(Shapes, QmlWindowTest,
                         ::testing::Values(WindowShape{1280, 720}, WindowShape{2400, 1080},
                                           WindowShape{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// ---- one look: colours come from the theme ----

TEST(QmlThemeTest, NoQmlFileButTheThemeHasAColourOfItsOwn) {
    // A colour written out: "#rrggbb", a named colour given to a colour property, Qt.rgba().
    const QRegularExpression literal(
        R"re("#[0-9A-Fa-f]{3,8}"|Qt\.(rgba|hsla|hsva)\(|[cC]olor:\s*"[a-z]+")re");
    // Counts the files read, so that the check at the end can tell a clean result from an empty
    // search.
    int files = 0;
    const QDir modules(":/Quillora");
    for (const QString& module : modules.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(modules.filePath(module));
        for (const QString& name : dir.entryList({"*.qml"}, QDir::Files)) {
            // The theme is the one place where colours are written out, so it is left out of the
            // search.
            if (module == "Platform" && name == "Theme.qml") continue;
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            ++files;
            // Matched line by line so that a hit can be reported with its line number. The text is
            // not parsed, so a colour in a QML comment counts too. A line with color: "red" or
            // borderColor: "red" is a hit, and so is color: "transparent"; one with color:
            // Theme.panel is not.
            const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
            for (int i = 0; i < lines.size(); ++i)
                EXPECT_FALSE(literal.match(lines[i]).hasMatch())
                    << module.toStdString() << "/" << name.toStdString() << ":" << i + 1 << ": "
                    << lines[i].trimmed().toStdString();
        }
    }
    // An empty resource folder would make the loops above run zero times and pass.
    EXPECT_GT(files, 10) << "the QML sources are not in the resources";
}

TEST(QmlThemeTest, TheBundledFontIsTheApplicationsFont) {
    EXPECT_TRUE(QFile::exists(":/Fonts/Roboto-Regular.ttf"));
    EXPECT_TRUE(QmlModules::LoadFonts());
    EXPECT_EQ(QGuiApplication::font().family(), QmlModules::FontFamily());
    // QGuiApplication::font() gives the family that was asked for. QFontInfo tells which one the
    // system really matched, and it differs when the bundled font could not be used.
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), QmlModules::FontFamily())
        << "the font is not the one drawn";
    QQmlEngine engine;
    QmlModules::Configure(engine);
    // The QML side takes its family from the theme, so it has to agree with the C++ side, or texts
    // would be drawn in another font.
    EXPECT_EQ(ThemeValue(engine, "fontFamily").toString(), QmlModules::FontFamily());
}

}  // namespace

// ---- lists, scrolling and form elements (the list demo) ----

class QmlListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseSoftwareRenderingByDefault(); }
    void SetUp() override {
        // 200 rows are far more than the window can show, which lets the tests tell built rows
        // from those that exist merely as controllers.
        demo = new ListDemoUI(200);
        f.controller.reset(demo);
        ASSERT_TRUE(f.Load(demo)) << f.problems.join('\n').toStdString();
        ASSERT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
        // demo->list is shown by a node item, and the ListView that scrolls is somewhere inside
        // it, so it is looked up by its class.
        listView = Child(ItemOf(f.root.get(), demo->list), "QQuickListView");
        ASSERT_NE(listView, nullptr);
    }
    // The search includes the item itself and returns the first match in tree order. Null goes in
    // and comes out quietly, so callers check the final result once.
    static QQuickItem* Child(QQuickItem* item, const char* className) {
        if (!item) return nullptr;
        const QList<QQuickItem*> found =
            FindItems(item, [&](QQuickItem* i) { return i->inherits(className); });
        return found.isEmpty() ? nullptr : found.front();
    }
    // The row views that exist now (laid out), by their controller.
    QHash<Node*, QQuickItem*> RowViews() const {
        // A ListView creates and places its rows when it is polished, normally just before a frame
        // is drawn. Forcing it here makes the result independent of whether a frame was rendered
        // since the last change.
        listView->ensurePolished();
        QHash<Node*, QQuickItem*> out;
        for (QQuickItem* item : TemplateItems(f.root.get(), "ListDemoRow"))
            out.insert(NodeOf(item), item);
        return out;
    }
    ListDemoRow* Row(int i) const {
        // i is the present position in the list, so the same number can mean another row after a
        // removal or a sort. The unchecked cast relies on the list holding ListDemoRow controllers
        // and nothing else.
        return static_cast<ListDemoRow*>(demo->list->dynamicChildren().at(i));
    }
    // Where an item shows, in the list view's frame.
    QRectF InList(QQuickItem* item) const {
        // A row scrolled off above the list has a negative top here, whatever the place of the
        // list in the window.
        return QRectF(item->mapToItem(listView, QPointF(0, 0)), item->size());
    }
    void ExpectSilent() {
        EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
        // Cleared after the report, so a warning is blamed on the step that caused it and not on
        // each later one as well.
        f.problems.clear();
    }

    QmlFixture f;
    ListDemoUI* demo = nullptr;
    QQuickItem* listView = nullptr;
};

TEST_F(QmlListTest, OnlyTheRowsInSightAreBuiltAtTheListsWidthAndTheirOwnHeight) {
    const QHash<Node*, QQuickItem*> views = RowViews();
    EXPECT_GE(views.size(), 7);
    // The views are created from the 200 controllers on demand. An upper bound is used, not an
    // exact number, because the list may build a few rows beyond its edges.
    EXPECT_LE(views.size(), 20) << "the list built rows far out of sight";
    for (int i = 0; i < 7; ++i) {
        QQuickItem* view = views.value(Row(i));
        ASSERT_NE(view, nullptr) << "row " << i;
        // Rows are 84 high without gaps, so row 6 has its top at 504. The width comes from the
        // list, the height from the row's own template.
        EXPECT_EQ(InList(view), QRectF(0, 84 * i, listView->width(), 84)) << "row " << i;
        // The row's node knows its place too.
        EXPECT_EQ(Row(i)->layoutRect(), QRectF(0, 84 * i, listView->width(), 84)) << "row " << i;
    }
    EXPECT_TRUE(Row(0)->UnboundNodes().isEmpty())
        << "unbound: " << Row(0)->UnboundNodes().join(", ").toStdString();
    // The list's node holds the content size.
    EXPECT_EQ(demo->list->contentHeight(), 200 * 84);
    EXPECT_EQ(demo->list->layoutRect().size(), listView->size());
}

TEST_F(QmlListTest, HorizontalRowsTakeTheStripsHeightAndTheirOwnWidth) {
    QQuickItem* strip = Child(ItemOf(f.root.get(), demo->tags), "QQuickListView");
    ASSERT_NE(strip, nullptr);
    // Adds up where the next tag has to start, since the width of each follows from its text.
    double x = 0;
    for (Node* tag : demo->tags->dynamicChildren()) {
        QQuickItem* view = ItemOf(f.root.get(), tag);
        if (!view) break;  // beyond the strip's end
        const QRectF r(view->mapToItem(strip, QPointF(0, 0)), view->size());
        EXPECT_EQ(r.topLeft(), QPointF(x, 0)) << tag->name().toStdString();
        EXPECT_EQ(r.height(), strip->height());
        EXPECT_GT(r.width(), 40);
        // The tags are 6 apart, so a tag that is 80 wide puts the next one 86 further on.
        x += r.width() + 6;
    }
    // Makes sure several tags were measured; the loop also ends at the first tag without a view,
    // which could have been the very first.
    EXPECT_GT(x, 400);
}

TEST_F(QmlListTest, PagesOfAShortListSitSideBySideAndSlideByTheirPosition) {
    // With three pages all of them are built, in contrast to the long list, so each must have a
    // view.
    const QList<Node*> pages = demo->pageRows->dynamicChildren();
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QQuickItem* view = ItemOf(f.root.get(), pages[i]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->size(), QSizeF(400, 160));
        EXPECT_EQ(pages[i]->layoutRect().topLeft(), QPointF(400 * i, 0));
    }
    EXPECT_EQ(demo->pages->contentWidth(), 1200);
    demo->click("next");
    f.PumpChecked(30);  // the slide takes 0.4 s
    ExpectSilent();
    // Content of 1200 in a view of 400 leaves 800 to scroll, and the second page at 400 is half of
    // that.
    EXPECT_DOUBLE_EQ(demo->pages->normalizedX(), 0.5);
    EXPECT_EQ(demo->pages->contentX(), 400);
    // The node's position and that of the Flickable are separate values, so the test checks that
    // the view really moved to where the node says.
    QQuickItem* flick = Child(ItemOf(f.root.get(), demo->pages), "QQuickFlickable");
    ASSERT_NE(flick, nullptr);
    EXPECT_EQ(flick->property("contentX").toDouble(), 400);
    // The second page is where the first was.
    EXPECT_EQ(pages[1]->worldPosition(), demo->pages->worldPosition());
}

TEST_F(QmlListTest, DestroyingRowsInSightIsSilentAndTheOthersKeepTheirViews) {
    const QHash<Node*, QQuickItem*> before = RowViews();
    // These pointers are kept past the destruction and serve below only as keys to look up, never
    // to reach the row.
    ListDemoRow* second = Row(1);
    ListDemoRow* third = Row(2);
    // Becomes null by itself when the item is deleted, so it is the safe way to ask afterwards
    // whether the view is gone.
    QPointer<QQuickItem> secondView = before.value(second);
    // From its own button, from a routine of the row, and directly.
    second->click("remove");
    // The row is passed as an argument and not captured. Arguments are copied into the coroutine's
    // frame, while the lambda object, and any captures with it, is gone before the routine resumes
    // on the next frame.
    third->StartRoutine([](Node* self) -> Routine {
        co_await NextFrame();
        self->Destroy();
    }(third));
    f.PumpChecked(3);
    ExpectSilent();
    EXPECT_TRUE(secondView.isNull() || !secondView->isVisible());
    const QHash<Node*, QQuickItem*> after = RowViews();
    EXPECT_FALSE(after.contains(second));
    EXPECT_EQ(after.value(Row(0)), before.value(Row(0))) << "a sibling's view was rebuilt";
    // Row(1) is another row by now: with the second and third gone, the former fourth has moved to
    // this place. It has to keep the view it had before.
    EXPECT_EQ(after.value(Row(1)), before.value(Row(1)));
    // The former fourth row moves from 252 up to 84.
    EXPECT_EQ(InList(after.value(Row(1))).top(), 84) << "the next row did not move up";
    EXPECT_EQ(demo->list->dynamicChildren().size(), 198);

    // Here the row is deleted outright, without Destroy, and the remaining ones follow in the same
    // frame. The list must cope with both before it has had a chance to update its views.
    delete Row(0);
    demo->list->DestroyChildren();
    // Takes out the middle one of the three pages, which leaves two views.
    demo->pageRows->dynamicChildren().at(1)->Destroy();  // a short list's row
    f.PumpChecked(3);
    ExpectSilent();
    EXPECT_TRUE(RowViews().isEmpty());
    EXPECT_EQ(TemplateItems(f.root.get(), "ListDemoPage").size(), 2);
}

TEST_F(QmlListTest, ARefillRebuildsTheListAtTheTopInOneFrame) {
    demo->list->ScrollTo({0, 5000});
    f.PumpChecked(1);
    // A ListView may move the origin of its content, so contentY alone is not the distance from
    // the first row. The difference to originY is, and that is what the node reports.
    EXPECT_EQ(listView->property("contentY").toDouble() - listView->property("originY").toDouble(),
              5000);
    // At 5000 the first visible row is number 59 (5000 / 84 = 59.5), so the view of row 0 has long
    // been released.
    EXPECT_FALSE(RowViews().contains(Row(0)));
    demo->click("refill");
    f.PumpChecked(1);
    ExpectSilent();
    // The scroll position has to return to the top with the new content; keeping 5000 would show
    // the middle of the new list.
    EXPECT_EQ(demo->list->contentY(), 0);
    const QHash<Node*, QQuickItem*> views = RowViews();
    ASSERT_TRUE(views.contains(Row(0)));
    EXPECT_EQ(InList(views.value(Row(0))).top(), 0);
    EXPECT_LE(views.size(), 20);
}

TEST_F(QmlListTest, ARowNotBuiltYetIsBroughtIntoView) {
    // The last row starts at 199 × 84 = 16,716, far below the part that is built. Scrolling to it
    // has to work from the row's position alone, before it has a view.
    ListDemoRow* last = Row(199);
    EXPECT_FALSE(RowViews().contains(last));
    demo->click("last");
    f.PumpChecked(1);
    ExpectSilent();
    QQuickItem* view = RowViews().value(last);
    ASSERT_NE(view, nullptr);
    const QRectF r = InList(view);
    EXPECT_GE(r.top(), 0);
    // Half a pixel is allowed for rounding in the scroll position.
    EXPECT_LE(r.bottom(), listView->height() + 0.5);
    EXPECT_DOUBLE_EQ(demo->list->normalizedY(), 1);
    // User scrolling is reported to the node.
    listView->setProperty("contentY", listView->property("originY").toDouble() + 840);
    // Read without a frame in between: the node learns of the new position as soon as the view
    // changes it. 840 is ten rows down.
    EXPECT_EQ(demo->list->contentY(), 840);
}

TEST_F(QmlListTest, MovedRowsKeepTheirViews) {
    const QHash<Node*, QQuickItem*> before = RowViews();
    // edit stands for a user's choice, so the demo reacts to it and sorts. setValue changes the
    // entry without reporting an edit.
    demo->sortOrder->edit("Chips");  // as the drop-down does
    f.PumpChecked(1);
    ExpectSilent();
    const QHash<Node*, QQuickItem*> after = RowViews();
    // Rows that came into sight by the sort have new views, so the comparison is limited to those
    // in sight both before and after.
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.contains(it.key())) {
            EXPECT_EQ(it.value(), before.value(it.key()));
        }
    // Checks nine neighbouring pairs for falling chips. Equal amounts are allowed, so the order
    // among equals is left open.
    for (int i = 0; i + 1 < 10; ++i) EXPECT_GE(Row(i)->chips, Row(i + 1)->chips);
    EXPECT_EQ(InList(after.value(Row(0))).top(), 0);
}

TEST_F(QmlListTest, TheTextFieldTypesSubmitsClearsAndTakesTheFocus) {
    QList<QVariant> edited;
    // Collects each edit reported by the field, to tell typing by the user from changes made by
    // the program.
    QObject::connect(demo->search, &Node::valueEdited, [&](const QVariant& v) { edited << v; });
    demo->search->Focus();
    f.Pump(1);
    // The text has 24 characters; the field accepts the first 16 and drops the rest, as the next
    // check shows.
    TypeText(f.window.get(), "Player 150 and more text");
    f.Pump(1);
    EXPECT_EQ(demo->search->value().toString(), "Player 150 and m") << "the limit is 16";
    EXPECT_FALSE(edited.isEmpty());
    QTest::keyClick(f.window.get(), Qt::Key_Return);
    f.PumpChecked(1);
    ExpectSilent();
    EXPECT_EQ(demo->statusTxt->text(), "Looking for \"Player 150 and m\"");

    // The clear that follows must leave this number as it is.
    const int edits = int(edited.size());
    demo->click("clear");  // Clear() and Focus() from C++
    f.Pump(1);
    QQuickItem* field = Child(ItemOf(f.root.get(), demo->search), "QQuickTextField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(edited.size(), edits) << "a programmatic clear is not an edit";
    // Typed without focusing the field again, so this works only if the clear left the focus in
    // it.
    TypeText(f.window.get(), "Player 42");
    QTest::keyClick(f.window.get(), Qt::Key_Enter);
    f.Pump(1);
    EXPECT_EQ(demo->search->value().toString(), "Player 42");
    // The players are numbered from 1, so Player 42 is at index 41. It starts at 41 × 84 = 3444,
    // so the list must have scrolled to bring it into sight.
    EXPECT_TRUE(RowViews().contains(Row(41))) << "the found row is in sight";

    // The PIN field hides what is typed.
    QQuickItem* pin = Child(ItemOf(f.root.get(), demo->pin), "QQuickTextField");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->property("echoMode").toInt(), 2);  // TextInput.Password
    demo->pin->Focus();
    f.Pump(1);
    TypeText(f.window.get(), "1234");
    f.Pump(1);
    EXPECT_EQ(demo->pin->value().toString(), "1234");
    // The node holds the real digits while the field displays something else.
    EXPECT_NE(pin->property("displayText").toString(), "1234");
}

TEST_F(QmlListTest, TheDropDownShowsAndWritesTheChosenEntry) {
    QQuickItem* box = Child(ItemOf(f.root.get(), demo->sortOrder), "QQuickComboBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("currentText").toString(), "Number");
    demo->sortOrder->setValue("Name");  // from C++: shown, not an edit
    f.Pump(1);
    EXPECT_EQ(box->property("currentText").toString(), "Name");
    // Attached after the change from C++, so the count at the end belongs to the user's choice
    // alone.
    QSignalSpy edited(demo->sortOrder, &Node::valueEdited);
    // Emits the box's own signal with the index of the second entry, which is what picking it from
    // the open list does, without opening the list.
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 1));  // the user picks "Chips"
    f.PumpChecked(1);
    ExpectSilent();
    EXPECT_EQ(demo->sortOrder->value().toString(), "Chips");
    // One choice is one edit. Writing the new value back into the box must not be reported as a
    // second one.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(box->property("currentText").toString(), "Chips");
    // The choice has its effect: the rows are now sorted by chips.
    EXPECT_GE(Row(0)->chips, Row(1)->chips);
}

TEST_F(QmlListTest, TheToggleShowsAndWritesItsMark) {
    QQuickItem* box = ItemOf(f.root.get(), demo->friendsOnly);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->property("checked").toBool());
    QSignalSpy edited(demo->friendsOnly, &Node::valueEdited);
    // The point lies 20 from the left edge, where the mark is, so the click does not depend on the
    // length of the label.
    const QPoint centre = box->mapToScene(QPointF(20, box->height() / 2)).toPoint();
    QTest::mouseClick(f.window.get(), Qt::LeftButton, {}, centre);
    f.PumpChecked(1);
    ExpectSilent();
    EXPECT_EQ(demo->friendsOnly->value(), QVariant(true));
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(demo->statusTxt->text(), "Showing friends");
    demo->friendsOnly->setValue(false);
    f.Pump(1);
    EXPECT_FALSE(box->property("checked").toBool());
    // setValue(false) changed the mark but added no edit; the count is still that of the click.
    EXPECT_EQ(edited.count(), 1);

    // From the keyboard: Space toggles the focused toggle.
    box->forceActiveFocus();
    // Goes the same way as a click: the value changes, the view follows and one more edit is
    // counted.
    QTest::keyClick(f.window.get(), Qt::Key_Space);
    f.PumpChecked(1);
    ExpectSilent();
    EXPECT_EQ(demo->friendsOnly->value(), QVariant(true));
    EXPECT_EQ(edited.count(), 2);
    EXPECT_TRUE(box->property("checked").toBool());

    // A toggle that is not interactable ignores clicks.
    demo->friendsOnly->setInteractable(false);
    f.Pump(1);
    QTest::mouseClick(f.window.get(), Qt::LeftButton, {}, centre);
    f.PumpChecked(1);
    EXPECT_EQ(demo->friendsOnly->value(), QVariant(true));
    // The last click left both the value and the number of edits alone, so a blocked toggle does
    // not even report an attempt.
    EXPECT_EQ(edited.count(), 2);
}

// ---- the picture element draws what its controller holds ----

TEST(QmlPictureTest, ShowsEachNewDownloadedPictureAndTheAvatarsAndLetsGoOfItsOwn) {
    UseSoftwareRenderingByDefault();
    QmlFixture f;
    // The count belongs to the whole process and other tests may have left pictures, so the checks
    // are made relative to this number.
    const int keptBefore = PictureImages::Count();
    auto* pic = new IMGLoader;
    f.controller.reset(pic);
    auto plain = [](QColor colour) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        return Picture{{}, {}, image};
    };
    // Given before the template is loaded, so the first frame already has a picture to show.
    pic->LoadedImage(plain(Qt::red));
    ASSERT_TRUE(f.Load(pic)) << f.problems.join('\n').toStdString();
    auto colourAt = [&](int x, int y) {
        // Two frames let a change reach the element and be drawn; then the colour is read at a
        // point in the element's own coordinates.
        f.Pump(2);
        return f.window->grabWindow().pixelColor(f.root->mapToScene(QPointF(x, y)).toPoint());
    };
    EXPECT_LE(ColourDistance(colourAt(48, 48), Qt::red), 6);
    // A new picture under the same element is drawn, not the one the view had.
    pic->LoadedImage(plain(Qt::blue));
    EXPECT_LE(ColourDistance(colourAt(48, 48), Qt::blue), 6);
    // The spinner turns over the picture while shown; the picture shows at the edge.
    pic->ShowPreLoader(true);
    // Near the corner of the 96 × 96 element, outside the spinner in its middle.
    EXPECT_LE(ColourDistance(colourAt(2, 2), Qt::blue), 6);
    pic->LoadIMG("3");
    // The bundled picture, scaled to the element's size. The two scalings do not give the same
    // pixels, so the tolerance is wider than for the plain colours.
    const QImage avatar = QImage(":/Avatars/3.png").scaled(96, 96);
    EXPECT_LE(ColourDistance(colourAt(48, 48), avatar.pixelColor(48, 48)), 40);
    // Choosing an avatar also ends the waiting state that was switched on above.
    EXPECT_FALSE(pic->preloader->active());
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join('\n').toStdString();
    // An avatar is shown from the resources, so the blue picture must have been released by now. A
    // picture kept for an element that no longer shows it would add up over a long session.
    EXPECT_EQ(PictureImages::Count(), keptBefore) << "an avatar needs no picture of its own";
    pic->LoadedImage(plain(Qt::green));
    EXPECT_EQ(PictureImages::Count(), keptBefore + 1);
    // The view goes first because it is bound to the controller; once the controller is gone, the
    // picture it held must be gone too.
    f.root.reset();
    f.controller.reset();
    EXPECT_EQ(PictureImages::Count(), keptBefore);
}
