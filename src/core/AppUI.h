#pragma once

#include <functional>

#include "Controller.h"

class GS;
class ScreenUI;
class PreLoader;
class NetworkPreLoader;

// Builders of the main screens, each making its screen under `screens`. The subsystems that
// own a screen fill theirs in (the lobby's AddLobbyScreens, say); a screen without a builder
// is a placeholder that only answers the router under its name.
struct ScreenMakers {
    using Maker = std::function<ScreenUI*(Node* screens)>;
    Maker splash, login, dashboard, play, offlinePlay;
};

// The root of the view model: the design canvas with the main screens, above them the
// overlays (busy indicator) and the toast. The network warning lives on the online table.
class AppUI : public Controller {
    Q_OBJECT
public:
    static constexpr double kWidth = 1280;
    static constexpr double kHeight = 720;

    explicit AppUI(GS& gs, const ScreenMakers& makers = {});

    Node* screens;   // the main screens; top-level alerts are created here too
    Node* overlays;  // the busy indicator
    Node* toast;
    ScreenUI* splash;
    ScreenUI* login;
    ScreenUI* dashboard;
    ScreenUI* play;
    ScreenUI* offlinePlay;
    PreLoader* preLoader;
    NetworkPreLoader* networkPreLoader;  // on the online table screen

private:
    void ShowToast(const QString& text, int durationMs);
};
