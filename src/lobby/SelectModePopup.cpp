/*
 * Shows and hides one lasting popup by scale instead of creating it anew for each choice. Its
 * state lies in its own scale and closing_: collapsed, open or closing. OpenUI expands it, a
 * command records the currency and continues according to GS.playMode, which must be set
 * beforehand, and Close shrinks the panel until Collapse resets everything for the next opening.
 */
#include "SelectModePopup.h"

#include "BootPopup.h"
#include "GS.h"
#include "PopupTweens.h"
#include "Requests.h"
#include "Runtime.h"
#include "Tween.h"

SelectModePopup* SelectModePopup::inst_ = nullptr;

namespace {}

SelectModePopup::SelectModePopup() : Controller("SelectModePopup") {
    _blurBG = AddNode("_blurBG");
    popupObj = AddNode("popupObj");
    Title = AddNode("Title", popupObj);
    btnChips = AddNode("btnChips", popupObj);
    btnDiamonds = AddNode("btnDiamonds", popupObj);
    chipsLabel = AddNode("chipsLabel", btnChips);
    diamondsLabel = AddNode("diamondsLabel", btnDiamonds);
    chipsCaption = AddNode("chipsCaption", btnChips);
    diamondsCaption = AddNode("diamondsCaption", btnDiamonds);
    btnClose = AddNode("btnClose", popupObj);

    Title->setText("PLAY WITH");
    btnChips->setText("Play with chips");
    btnDiamonds->setText("Play with diamonds");
    chipsLabel->setText("CHIPS");
    diamondsLabel->setText("DIAMONDS");
    btnChips->setKind("primary");
    btnDiamonds->setKind("info");
    chipsCaption->setText("Free tables, everyday fun");
    diamondsCaption->setText("Cash tables, real rewards");

    _blurBG->setOpacity(0);
    popupObj->setScale(0);
    setScale(0);
    inst_ = this;
    StartRoutine(WatchBackKey());
}

SelectModePopup::~SelectModePopup() {
    if (inst_ == this) inst_ = nullptr;
}

void SelectModePopup::OpenUI() {
    // Read before setScale(1) below, because IsCollapsed tests that very scale.
    const bool wasCollapsed = IsCollapsed();
    closing_ = false;
    // Reopening during a close stops the shrinking tween, whose completion would collapse the
    // popup again. The panel then grows from its present size instead of jumping to zero.
    Tweens::Kill(popupObj);
    Tweens::Kill(_blurBG);
    setScale(1);
    if (wasCollapsed) {
        popupObj->setScale(0);
        _blurBG->setOpacity(0);
    }
    PopupTweens::In(popupObj, _blurBG);
}

void SelectModePopup::OnUIClick(const std::string& command) {
    if (!IsOpen()) return;  // a popup that is closing has had its answer
    GS& gs = GS::Inst();
    gs.PlaySFX(0);
    if (command == "playchips" || command == "playdiamonds") {
        const bool chips = command == "playchips";
        gs.playType = chips ? TableMode::Chips : TableMode::Diamonds;
        // "playdiamonds" in tournament mode requests the list with isChips false and opens no
        // stake popup. In other modes BootPopup goes under this popup's parent, as a child would
        // shrink away with it.
        if (gs.playMode == PlayMode::Tournament)
            OpenTournament(chips);
        else
            Instantiate<BootPopup>(parentNode());
    }
    Close();
}

void SelectModePopup::OpenTournament(bool isChips) {
    Requests::Send(Requests::TournamentList(isChips));
}

void SelectModePopup::Close() {
    if (closing_ || IsCollapsed()) return;
    closing_ = true;
    PopupTweens::Out(popupObj, _blurBG, [this] { Collapse(); });
}

void SelectModePopup::Collapse() {
    closing_ = false;
    popupObj->setScale(0);
    _blurBG->setOpacity(0);
    setScale(0);
}

Routine SelectModePopup::WatchBackKey() {
    // The popup outlives each closing, so the watch must loop; a press while it is collapsed or
    // closing does nothing here.
    for (;;) {
        co_await WaitForBackKey();
        if (IsOpen()) Close();
    }
}
