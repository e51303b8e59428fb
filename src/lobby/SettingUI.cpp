/*
 * Drives a settings panel whose place is a single number, slide_, running from 0 at its laid-out
 * place to 1 at its reference. Init and Close both animate that number through Slide, and
 * PlacePanel turns it into a position at each step and after each new layout. Switch commands flip
 * flags held in GS, redraw the marks from them and save. Taps are dropped while resetTap is set,
 * and closing destroys the object once the slide has ended.
 */
#include "SettingUI.h"

#include <QEasingCurve>
#include <functional>

#include "GS.h"
#include "PopupTweens.h"
#include "Runtime.h"
#include "Spinners.h"
#include "Tween.h"

SettingUI::SettingUI() : Controller("SettingUI") {
    GS& gs = GS::Inst();
    _blurBG = AddNode("_blurBG");
    panelRectRef = AddNode("panelRectRef");
    panelRect = AddNode("panelRect");
    Title = AddNode("Title", panelRect);
    Title->setText("SETTINGS");
    coin = AddNode<CustomizeRotate>("coin", panelRect);
    closeBtn = AddNode("closeBtn", panelRect);
    btnSound = AddNode("btnSound", panelRect);
    btnSound->setText("Sound");
    btnVibrate = AddNode("btnVibrate", panelRect);
    btnVibrate->setText("Vibration");
    btnMusic = AddNode("btnMusic", panelRect);
    btnMusic->setText("Music");
    for (Node* row : {btnSound, btnVibrate, btnMusic}) row->setKind("row");
    SoundOnObj = AddNode("SoundOnObj", btnSound);
    VibrateOnObj = AddNode("VibrateOnObj", btnVibrate);
    musicObj = AddNode("musicObj", btnMusic);
    soundCaption = AddNode("soundCaption", btnSound);
    soundCaption->setText("Cards, chips and buttons");
    vibrateCaption = AddNode("vibrateCaption", btnVibrate);
    vibrateCaption->setText("A buzz when it is your turn");
    musicCaption = AddNode("musicCaption", btnMusic);
    musicCaption->setText("The lobby's music");
    versionText = AddNode("versionText", panelRect);
    versionText->setText(QString::fromStdString(
        "Version " + (gs.services.device ? gs.services.device->AppVersion() : std::string())));

    _blurBG->setOpacity(0);
    // PlacePanel does nothing until both elements have a size, and either one can be laid out
    // last, so both signals lead to it.
    for (Node* laidOut : {panelRect, panelRectRef})
        connect(laidOut, &Node::layoutChanged, this, [this] { PlacePanel(); });
    ShowMarks();
    StartRoutine(WatchBackKey());
}

void SettingUI::Init() {
    panelRect->setActive(true);
    panelRect->setScale(1);
    closing_ = false;
    ShowMarks();
    Slide(1, nullptr);
    GuardTaps();
}

void SettingUI::Slide(double to, std::function<void()> done) {
    // The earlier slide is dropped so that two tweens do not both write slide_. The new one starts
    // from the current value: closing at 0.4 runs from 0.4 to 0, without a jump.
    Tweens::Kill(this);
    const TweenHandle move = Tweens::Value(this, slide_, to, kSlideSeconds, [this](double v) {
                                 slide_ = v;
                                 PlacePanel();
                             }).SetEase(QEasingCurve::OutExpo);
    if (done) move.OnComplete(std::move(done));
    Tweens::Kill(_blurBG);
    Tweens::Fade(_blurBG, to * PopupTweens::kDimmerOpacity, kSlideSeconds)
        .SetEase(QEasingCurve::OutExpo);
}

void SettingUI::PlacePanel() {
    // Where the view lays the panel (closed) and its reference (open), in canvas units. A view
    // still being built reports its sizes on the way, so they are read at every step and
    // again whenever the view lays them out anew.
    if (panelRect->layoutRect().isEmpty() || panelRectRef->layoutRect().isEmpty()) return;
    // Takes the slide's own offset back out. With the panel laid out at x = -600 and shifted by
    // 150, worldPosition gives -450 and the difference is -600 again.
    originalPos = panelRect->worldPosition() - panelRect->position();
    refPos = panelRectRef->worldPosition();
    isOriginal = true;
    // The position is an offset from the laid-out place: from -600 to a reference at 0, a slide_
    // of 0.25 gives 150 and 1 gives 600.
    panelRect->setPosition(slide_ * (refPos - originalPos));
}

void SettingUI::GuardTaps() {
    resetTap = true;
    // A timer still pending from Init would otherwise end the guard of a Close that follows 0.2 s
    // later after only 0.1 s.
    CancelInvoke("resetTap");
    Invoke("resetTap", kTapGuardSeconds, [this] { resetTap = false; });
}

void SettingUI::ShowMarks() {
    const GS& gs = GS::Inst();
    SoundOnObj->setActive(gs.isSound);
    VibrateOnObj->setActive(gs.isVibrate);
    musicObj->setActive(gs.isMusic);
}

void SettingUI::OnSettingBtnClick(const std::string& command) {
    if (resetTap) return;
    GS& gs = GS::Inst();
    // Before the toggle: turning the sound on is silent, turning it off is heard.
    gs.PlaySFX(0);
    if (command == "sound") {
        gs.isSound = !gs.isSound;
    } else if (command == "vibrate") {
        gs.isVibrate = !gs.isVibrate;
    } else if (command == "music") {
        gs.isMusic = !gs.isMusic;
        FollowMusic();
    } else {
        // Leaves before the marks and the save, since no switch has changed; an unknown command
        // has only played the click.
        if (command == "close") Close();
        return;
    }
    ShowMarks();
    gs.SaveSettings();
}

void SettingUI::FollowMusic() {
    // Runs after the flag has flipped. Music that is already playing is not started again.
    GS& gs = GS::Inst();
    AudioService* audio = gs.services.audio.get();
    if (!audio) return;
    if (!gs.isMusic)
        audio->StopMusic();
    else if (!audio->IsMusicPlaying())
        audio->PlayMusic();
}

void SettingUI::Close() {
    if (closing_) return;
    // The back key calls Close directly, past resetTap, so this flag is what keeps a second press
    // from restarting the slide.
    closing_ = true;
    GuardTaps();
    Slide(0, [this] { Destroy(); });
}

Routine SettingUI::WatchBackKey() {
    for (;;) {
        co_await WaitForBackKey();
        Close();
    }
}
