/*
 * Raises the dialog, fills it, and turns one answer into one action. The creator calls Init and
 * ShowButton after construction. Button commands arrive at OnAlertBtnClick and the back key at
 * WatchBackKey, and both end in onCloseScreen. That sets closing_, after which later clicks and
 * key presses are ignored while the dialog shrinks away and is destroyed.
 */
#include "AlertUI.h"

#include "GS.h"
#include "PreLoader.h"
#include "Runtime.h"

AlertUI* AlertUI::inst_ = nullptr;

namespace {
// Each button's label and what it means (its look); the command is its place in the row.
struct ButtonFace {
    const char* label;
    const char* kind;
};
// ShowButton takes the index in this row, not the label: 0, 5 and 6 all read "OK" but are separate
// buttons.
const ButtonFace kButtonFaces[AlertUI::kButtons] = {
    {"OK", "primary"},  {"Exit", "danger"},     {"Cancel", "secondary"},
    {"Quit", "danger"}, {"Play", "primary"},    {"OK", "primary"},
    {"OK", "primary"},  {"Fill KYC", "accent"}, {"Login", "info"},
};
}  // namespace

AlertUI::AlertUI() : Controller("AlertUI") {
    _blurBG = AddNode("_blurBG");
    playBG = AddNode("playBG");
    _rect = AddNode("_rect");
    Title = AddNode("Title", _rect);
    Msg = AddNode("Msg", _rect);
    ButtonObjs = AddNode("ButtonObjs", _rect);
    for (int i = 0; i < kButtons; ++i) {
        buttons[i] = AddNode(QStringLiteral("btn%1").arg(i), ButtonObjs);
        buttons[i]->setText(kButtonFaces[i].label);
        buttons[i]->setKind(kButtonFaces[i].kind);
        buttons[i]->setActive(false);
    }
    playBG->setActive(false);
    _blurBG->setOpacity(0);
    _rect->setScale(0);
    inst_ = this;

    // Appear 0.2 s (real time) after creation.
    Invoke(
        "appear", 0.2,
        [this] {
            // The fade is bound to this and the growth to _rect, so onCloseScreen has to kill the
            // tweens of both.
            Tweens::Value(this, 0, 0.7, 0.3, [this](double v) {
                _blurBG->setOpacity(v);
            }).SetEase(QEasingCurve::OutExpo);
            Tweens::Scale(_rect, 1, 0.5).SetEase(QEasingCurve::OutExpo);
        },
        true);
    StartRoutine(WatchBackKey());
}

AlertUI::~AlertUI() {
    // A newer dialog may have taken inst_ over; clearing it unconditionally would lose that one.
    if (inst_ == this) inst_ = nullptr;
}

void AlertUI::Init(const std::string& title, const std::string& message) {
    Title->setText(QString::fromStdString(title));
    Msg->setText(QString::fromStdString(message));
}

void AlertUI::ShowButton(int index) {
    if (index >= 0 && index < kButtons) buttons[index]->setActive(true);
}

void AlertUI::MakeExitPopup(const QString& room) {
    isExitPopup = true;
    _blurBG->setActive(false);
    playBG->setSprite(room);
    playBG->setActive(true);
}

void AlertUI::OnAlertBtnClick(const std::string& command) {
    if (closing_) return;  // one command per dialog
    GS& gs = GS::Inst();
    gs.PlaySFX(0);
    if (command == "login") {
        if (gs.seams.dashboardClick) gs.seams.dashboardClick("profile");
    } else if (command == "kyc") {
        if (gs.seams.openKyc) gs.seams.openKyc();
    } else if (command == "quit") {
        if (gs.services.lifecycle) gs.services.lifecycle->Quit();
    } else if (command == "exit") {
        // Exit closes the dialog itself, at the point its own sequence needs.
        Exit();
        return;
    } else if (command == "playtournament") {
        gs.CallCustomPlayNow(Requests::TournamentTable(TableMode::Diamonds, tournament_list_id));
    }
    // A command with no branch above simply closes the dialog.
    onCloseScreen();
}

void AlertUI::Exit() {
    GS& gs = GS::Inst();
    if (gs.currentState == UIState::OfflinePlay) {
        PreLoader::Inst().EnablePreloader(2, "", false);
        onCloseScreen();
        if (gs.seams.offlineClearResetTable) gs.seams.offlineClearResetTable(true);
        GS::OpenScreenUI("Dashboard");
    } else {
        onCloseScreen();
        Requests::Send(Requests::LeaveTable());  // with its busy indicator
    }
}

Routine AlertUI::WatchBackKey() {
    for (;;) {
        // The flag is tested after each key press, so MakeExitPopup may be called well after the
        // constructor started this routine.
        co_await WaitForBackKey();
        // A dialog already closing has had its answer.
        if (isExitPopup && !closing_) {
            isExitPopup = false;
            Exit();
        }
    }
}

void AlertUI::onCloseScreen() {
    if (closing_) return;
    closing_ = true;
    setInteractable(false);
    // A dialog answered within its first 0.2 s still has "appear" pending; left alone, it would
    // grow _rect again during the closing.
    CancelInvoke("appear");
    Tweens::Kill(_rect);
    Tweens::Kill(this);
    Tweens::Scale(_rect, 0, 0.3).SetEase(QEasingCurve::InExpo).OnComplete([this] {
        // The store opens only once the shrink has finished, just before the dialog goes.
        if (isRedirectToStore) {
            GS& gs = GS::Inst();
            if (gs.seams.dashboardClick) gs.seams.dashboardClick("store");
        }
        Destroy();
    });
}
