/*
 * Shows one practice seat by passing the engine's seat record to the general seat view.
 * UpdatePlayer takes the record and showInvite lets go of it; in between, callbacks that run later
 * reach it through live().
 */
#include "HUDPlayerOffline.h"

#include "BeingDestroyed.h"
#include "GS.h"
#include "IMGLoader.h"
#include "TotalBet.h"

HUDPlayerOffline::HUDPlayerOffline(bool local)
    : HUDSeat("HUDPlayerOffline", local, "robot", kLocalFactor, kRobotFactor) {
    userChips = AddNode("userChips", _playerBG);
}

HUDPlayerOffline::~HUDPlayerOffline() = default;

void HUDPlayerOffline::UpdatePlayer(int position, const PracticeSeat* seat, Node* marker) {
    seat_ = seat;
    invitePos = position;
    SitOn(marker);
    TotalBetObj->Init();
    if (seat_) _profileImg->LoadIMG(seat_->_player.profileUrl);
}

const PracticeSeat* HUDPlayerOffline::live() const {
    // Null too while the view is being destroyed, when seat_ may still be set but a late callback
    // must not read through it.
    return BeingDestroyed(this) ? nullptr : seat_;
}

void HUDPlayerOffline::ShowPlayerChip() {
    if (const PracticeSeat* s = live()) userChips->setText(GS::FormatNumber(s->_player.userchips));
}

void HUDPlayerOffline::showInvite() {
    StopTimer();
    // Chips in flight and delayed calls are stopped before seat_ is cleared, so none arrives for a
    // seat already left.
    GroundFlyingChips();
    CancelInvoke("showChips");
    LeaveMarker();
    seat_ = nullptr;
}

void HUDPlayerOffline::TurnTimer(double seconds, double startedAt) {
    // The second callback dereferences live() unchecked: it may be asked only after the first has
    // answered true.
    RunTurnTimer(
        seconds, startedAt, [this] { return live() != nullptr; },
        [this] { return live()->isTurn; });
}

void HUDPlayerOffline::UpdateAmount(int64_t v) {
    ShowPlayerChip();
    FlyBetChip(v, [this] {
        if (const PracticeSeat* s = live()) {
            TotalBetObj->setActive(true);
            TotalBetObj->UpdateAmount(s->totalBetAmount);
        }
    });
}

void HUDPlayerOffline::FoldPlayer(Node* dealerPoint) {
    FoldLook(dealerPoint);
}

void HUDPlayerOffline::DisplayWinner() {
    WinnerLook();
}

void HUDPlayerOffline::ClearPlayer() {
    ClearLook();
}

CardCell* HUDPlayerOffline::AddCard(const CardPtr& card, int pass, Node* dealerPoint, bool local) {
    return DealFlight(card, pass, dealerPoint, local);
}
