#include "AppUI.h"

#include <QPointer>

#include "GS.h"
#include "PreLoader.h"
#include "ScreenUI.h"

AppUI::AppUI(GS& gs) : Controller("AppUI") {
    screens = AddNode("screens");
    overlays = AddNode("overlays");
    toast = AddNode("toast");
    toast->setActive(false);

    splash = Instantiate<ScreenUI>(screens, "ScreenUI", "splash", UIState::Splash);
    login = Instantiate<ScreenUI>(screens, "ScreenUI", "Login", UIState::Login);
    dashboard = Instantiate<ScreenUI>(screens, "ScreenUI", "Dashboard", UIState::Dashboard);
    play = Instantiate<ScreenUI>(screens, "ScreenUI", "Play", UIState::Play);
    offlinePlay = Instantiate<ScreenUI>(screens, "ScreenUI", "OfflinePlay", UIState::OfflinePlay);
    preLoader = Instantiate<PreLoader>(overlays);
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
    CancelInvoke("hideToast");
    toast->setText(text);
    toast->setActive(!text.isEmpty());
    if (!text.isEmpty())
        Invoke(
            "hideToast", durationMs / 1000.0, [this] { toast->setActive(false); }, true);
}
