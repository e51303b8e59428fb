#pragma once
// The client's view model with the lobby and practice screens, on fake services and the
// virtual clock, optionally with the app's window (Main.qml) loaded offscreen: the practice
// table as the app runs it, for the practice benchmarks. The local player is played through
// the automation channel's commands, as the end-to-end tests play it.
#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <memory>
#include <string>

#include "AlertUI.h"
#include "AppUI.h"
#include "Automation.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "LobbyScreens.h"
#include "PracticeScreens.h"
#include "QmlModules.h"
#include "Runtime.h"
#include "SplashUI.h"

namespace bench {

class PracticeApp {
public:
    // `frameSeconds`: the length of one virtual frame. `window`: load Main.qml into an
    // offscreen window (its views then follow the view model inside every frame).
    PracticeApp(double frameSeconds, bool window) : drive_(rt_, frameSeconds) {
        gs_ = std::make_unique<GS>(fakes_.services(),
                                   BuildSettings::Load(BuildSettings::kDefaultPath));
        gs_->ShuffleCardAssign();  // the deck, as the start builds it (without the network)
        ScreenMakers makers;
        AddLobbyScreens(makers);
        AddPracticeScreens(makers);
        ui_ = std::make_unique<AppUI>(*gs_, makers);
        automation_ = std::make_unique<Automation>(*gs_, *ui_, rt_, Automation::Hooks{});
        // Past the splash: its gate opens the next screen about seven seconds in.
        drive_.Run(SplashUI::EndTime(SplashUI::Instance()->IconsList.size()) + 3);
        if (!window) return;
        engine_ = std::make_unique<QQmlApplicationEngine>();
        QmlModules::Configure(*engine_);
        QmlModules::LoadFonts();
        engine_->setInitialProperties(
            {{"app", QVariant::fromValue<QObject*>(ui_.get())}, {"width", 1280}, {"height", 720}});
        engine_->load(QUrl("qrc:/Quillora/Core/Main.qml"));
        if (!engine_->rootObjects().isEmpty())
            window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
        // The window's size and exposure arrive as events.
        QCoreApplication::processEvents();
    }
    ~PracticeApp() {
        engine_.reset();
        automation_.reset();
        ui_.reset();
        gs_.reset();
    }

    bool windowLoaded() const { return window_ != nullptr; }
    QQuickWindow* window() const { return window_; }
    Runtime& runtime() { return rt_; }
    // Every node of the view model.
    size_t CountNodes() const { return size_t(ui_->findChildren<Node*>().size()); }
    GS& gs() { return *gs_; }

    // Opens the practice table at `seats` seats, every draw from `seed`.
    void Open(int seats, uint64_t seed) {
        gs_->random = Random(seed);
        gs_->offlineMaxSeat = seats;
        GS::OpenScreenUI("OfflinePlay");
    }

    // One virtual frame of the runtime.
    void Frame() { drive_.Frames(1); }
    // What the event loop does between frames: posted events, and the objects whose deletion
    // was deferred (views the QML side let go of; processEvents alone leaves those while no
    // event loop runs).
    static void Events() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The local player's move when it is offered: check when it can, else call when it may
    // (`call`), else fold. The exit dialog (the player is out of chips) is answered by leaving
    // and a new table is opened. Returns true when it acted.
    bool PlayLocal(bool call, int seats, uint64_t* seed) {
        if (Shown("OfflinePlay/btnCheck")) return Click("OfflinePlay", "check");
        if (call && Shown("OfflinePlay/btnCall")) return Click("OfflinePlay", "callany");
        if (Shown("OfflinePlay/btnFold")) return Click("OfflinePlay", "fold");
        if (AlertUI* alert = AlertUI::Inst(); alert && alert->isExitPopup) {
            alert->OnUIClick("exit");
            return true;
        }
        if (gs_->currentState == UIState::Dashboard) {
            Open(seats, ++*seed);
            return true;
        }
        return false;
    }

    // True on the frame the waiting label first says a hand has ended.
    bool HandEnded() {
        const bool waiting = Text("OfflinePlay/waitingLbl") == "Wait for next round..";
        const bool ended = waiting && !waiting_;
        waiting_ = waiting;
        return ended;
    }

    bool Shown(const char* path) {
        Node* node = automation_->Resolve(QString::fromLatin1(path));
        return node && Automation::Shown(node) && node->interactable();
    }
    QString Text(const char* path) {
        Node* node = automation_->Resolve(QString::fromLatin1(path));
        return node ? node->text() : QString();
    }
    bool Click(const char* path, const char* command) {
        Node* node = automation_->Resolve(QString::fromLatin1(path));
        auto* controller = qobject_cast<Controller*>(node);
        if (!controller) return false;
        controller->click(QString::fromLatin1(command));
        return true;
    }

private:
    Runtime rt_;
    VirtualFrameDriver drive_;
    FakeServices fakes_;
    std::unique_ptr<GS> gs_;
    std::unique_ptr<AppUI> ui_;
    std::unique_ptr<Automation> automation_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    bool waiting_ = false;
};

}  // namespace bench
