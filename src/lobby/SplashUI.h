#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "Event.h"
#include "ScreenUI.h"

// The practice button the splash offers when it ends without internet. The splash is hidden
// by then (the dashboard opens), so the button is a small overlay of its own above the
// screens; it goes when the player leaves the dashboard.
class SplashPractice : public Controller {
    Q_OBJECT
public:
    SplashPractice();
    void OnUIClick(const std::string& command) override;

    Node* btn;
};

// The first screen: the opening animation (the still picture, icons flying in one after the
// other with their sounds), then the login gate: the login screen, the automatic login of a
// stored login kind, or (without internet) the dashboard with the practice button.
class SplashUI : public ScreenUI {
    Q_OBJECT
public:
    // One flying icon, as the layout gives it (build settings "splash" / "icons").
    struct Icon {
        QString picture;
        int sound = 0;
        QPointF from;  // where it waits before its flight (canvas units)
        QPointF to;    // its reference element
    };
    // Timings of the animation (seconds from its start).
    static constexpr double kFirstDelay = 0.5;
    static constexpr double kStep = 0.18;
    static constexpr double kLastExtra = 0.7;  // the last icon waits this much longer
    static constexpr double kFlight = 0.6;
    static constexpr double kEndFactor = 1.5;  // the end comes at 1.5 x the delay sum
    static constexpr double kGatePause = 2;    // from the end to the login gate

    // The pictures of the splash's first frame (its background and logo), decoded from the
    // start of the run (EarlyPictures).
    static constexpr const char* kBackground = ":/Art/splash_bg.png";
    static constexpr const char* kLogo = ":/Art/splash_logo.png";

    SplashUI();
    ~SplashUI() override;
    static SplashUI* Instance() { return inst_; }

    void OnUIClick(const std::string& command) override { OnUIBtnCLick(command); }
    void OnUIBtnCLick(const std::string& command);
    // Plays the sound of an icon; called when its flight starts.
    void onStartSound(int icon);
    // After the animation and its pause: where the player goes.
    void OpenLogin();

    // The delay of each icon's flight, in order, and when the animation ends.
    static std::vector<double> FlightDelays(size_t icons);
    static double EndTime(size_t icons);
    // The icons of the build settings; none when the section is missing or malformed.
    static std::vector<Icon> IconsFromSettings(const Json& raw);

    Node* splashUI;       // the screen's panel
    Node* defaultSpalsh;  // the still picture
    Node* icons;          // the layer of the flying icons (its value: how many)
    Node* refs;           // the layer of their reference elements
    std::vector<Node*> IconsList;
    std::vector<Node*> refList;
    // Made with the splash; it joins the screens layer when the splash first offers it.
    QPointer<SplashPractice> practiceBtn;
    bool isLogin = false;         // the automatic login was triggered (once per run)
    bool isSplashLoaded = false;  // the animation and its pause are over

protected:
    void OnOpened() override;

private:
    void Animate();
    void Fly(size_t icon);
    void OnConnection(bool open);

    static SplashUI* inst_;
    std::vector<Icon> layout_;
    bool animated_ = false;
    Event<const bool&>::Subscription connectionWatch_;
    Event<const std::string&>::Subscription screenWatch_;
};
