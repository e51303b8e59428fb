#pragma once

#include "Controller.h"

class GS;
class ScreenUI;
class PreLoader;
class NetworkPreLoader;

// The root of the view model: the design canvas with the main screens, above them the
// overlays (busy indicator) and the toast. The network warning lives on the online table.
class AppUI : public Controller {
    Q_OBJECT
public:
    static constexpr double kWidth = 1280;
    static constexpr double kHeight = 720;

    explicit AppUI(GS& gs);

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
