#pragma once

#include <QPointF>
#include <functional>
#include <string>

#include "Controller.h"

class CustomizeRotate;

// The settings panel: the sound, vibration and music switches and the version. Made on the
// dashboard per use; Init() slides the panel in from where the layout puts it (off the canvas)
// onto its reference element, and closing ("close" or the back key) slides it back and
// destroys it. Each switch is saved to the settings store as it is toggled.
//
//     Instantiate<SettingUI>(dashboard)->Init();
class SettingUI : public Controller {
    Q_OBJECT
public:
    // The slide and the guard against taps during it.
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kTapGuardSeconds = 0.3;

    SettingUI();

    // Shows the panel and slides it in; taps are ignored for kTapGuardSeconds.
    void Init();
    // "sound", "vibrate", "music" toggle their switch; "close" slides the panel out. Ignored
    // while resetTap is set; otherwise the click plays first (silent while sound is off).
    void OnSettingBtnClick(const std::string& command);
    void OnUIClick(const std::string& command) override { OnSettingBtnClick(command); }
    // Slides the panel out, then destroys it.
    void Close();

    // ---- elements ----
    Node* _blurBG;       // the dimmer, faded with the slide
    Node* panelRect;     // the sliding panel
    Node* panelRectRef;  // where the panel rests when open
    Node* Title;
    Node* closeBtn;
    Node* btnSound;
    Node* btnVibrate;
    Node* btnMusic;
    Node* SoundOnObj;  // the "on" marks of the switches
    Node* VibrateOnObj;
    Node* musicObj;
    Node* soundCaption;
    Node* vibrateCaption;
    Node* musicCaption;
    Node* versionText;
    CustomizeRotate* coin;  // decoration beside the title

    // ---- state ----
    // The panel's place when closed (where the view lays it out) and when open (its
    // reference's), in world positions; isOriginal once the view has reported them.
    QPointF originalPos;
    QPointF refPos;
    bool isOriginal = false;
    bool resetTap = false;

private:
    // Slides the panel from where it is to `to` (0 closed, 1 open), then runs done.
    void Slide(double to, std::function<void()> done);
    void PlacePanel();
    void ShowMarks();
    void GuardTaps();
    void FollowMusic();
    Routine WatchBackKey();
    double slide_ = 0;  // 0: at originalPos, 1: at refPos
    bool closing_ = false;
};
