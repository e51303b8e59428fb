/*
 * Builds the root of the view model: a layer of main screens, a layer of overlays and a toast that
 * starts hidden. The constructor makes a screen with its maker, or a plain ScreenUI when there is
 * none, and hands the screen layer to GS. It also registers ShowToast as the toast service's
 * presenter, so messages arrive later through that callback.
 */
#include "AppUI.h"

#include <QPointer>

#include "GS.h"
#include "PreLoader.h"
#include "ScreenUI.h"

namespace {

ScreenUI* MakeScreen(const ScreenMakers::Maker& maker, Node* screens, const char* name,
                     UIState state) {
    if (maker) return maker(screens);
    return Instantiate<ScreenUI>(screens, "ScreenUI", name, state);
}

}  // namespace

AppUI::AppUI(GS& gs, const ScreenMakers& makers) : Controller("AppUI") {
    screens = AddNode("screens");
    overlays = AddNode("overlays");
    toast = AddNode("toast");
    toast->setActive(false);

    splash = MakeScreen(makers.splash, screens, "splash", UIState::Splash);
    login = MakeScreen(makers.login, screens, "Login", UIState::Login);
    dashboard = MakeScreen(makers.dashboard, screens, "Dashboard", UIState::Dashboard);
    play = MakeScreen(makers.play, screens, "Play", UIState::Play);
    offlinePlay = MakeScreen(makers.offlinePlay, screens, "OfflinePlay", UIState::OfflinePlay);
    preLoader = Instantiate<PreLoader>(overlays);
    // Created under the play screen, so `play` has to be made first.
    networkPreLoader = Instantiate<NetworkPreLoader>(play);

    gs.screensLayer = screens;

    // The toast service may outlive this view model: the presenter checks that it is there.
    if (Toast* service = gs.services.toast.get())
        service->SetPresenter(
            [self = QPointer<AppUI>(this)](const std::string& message, int durationMs) {
                if (self) self->ShowToast(QString::fromStdString(message), durationMs);
            });
}

void AppUI::ShowToast(const QString& text, int durationMs) {
    // A hide still pending from an earlier message would cut this one short. A duration of 2500 ms
    // becomes a delay of 2.5 seconds.
    CancelInvoke("hideToast");
    toast->setText(text);
    toast->setActive(!text.isEmpty());
    if (!text.isEmpty())
        Invoke(
            "hideToast", durationMs / 1000.0, [this] { toast->setActive(false); }, true);
}
