#pragma once

#include <string>

#include "Controller.h"
#include "Event.h"
#include "GameEnums.h"

// The busy indicator: a blocking overlay with a spinner and a text, in the normal style
// (small spinner over the screen) or the splash style (a full cover).
class PreLoader : public Controller {
    Q_OBJECT
public:
    PreLoader();
    ~PreLoader() override;
    static PreLoader& Inst();
    static PreLoader* Instance() { return inst_; }

    // Shows the indicator and schedules it to hide after `seconds` of game time. Each
    // call adds a scheduled hide; the first to fall due hides it (and drops the rest).
    void EnablePreloader(double seconds, const std::string& message, bool normalStyle);
    // Hides it now and cancels every scheduled hide.
    void DisablePreloader();
    bool shown() const { return active(); }

    Node* loadTxt;
    Node* normalLoader;
    Node* splashLoader;
    Node* spinner;
    const std::vector<std::string> loadindStr{"Loading ...", "Please wait ...", "Connecting ..."};

private:
    Routine Spin();
    static PreLoader* inst_;
    RoutineHandle spin_;  // runs only while the indicator is shown
};

// The network warning on the online table: shown while the connection is lost and the
// online table is the current screen; it follows both as they change.
class NetworkPreLoader : public Controller {
    Q_OBJECT
public:
    NetworkPreLoader();
    ~NetworkPreLoader() override;
    static NetworkPreLoader* Instance() { return inst_; }

    Node* NwTowerIcon;
    Node* warningTxt;

private:
    void Update();
    static NetworkPreLoader* inst_;
    Event<const bool&>::Subscription disconnectWatch_;
    Event<const UIState&>::Subscription screenWatch_;
};
