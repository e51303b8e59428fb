/*
 * Supplies the online table's side of the bet panel: balance and currency follow the play type,
 * the step is the table's boot value, and the chosen amount or all-in goes out as a request.
 */
#include "BetSelection.h"

#include "GS.h"
#include "PlayUI.h"
#include "Requests.h"

BetSelection* BetSelection::inst_ = nullptr;

BetSelection::BetSelection() : BetSelector("BetSelection") {
    inst_ = this;
}

BetSelection::~BetSelection() {
    // A newer panel may have taken over inst_, and its pointer must survive this one's
    // destruction.
    if (inst_ == this) inst_ = nullptr;
}

int64_t BetSelection::balance() {
    const GS& gs = GS::Inst();
    return gs.playType == TableMode::Chips ? gs.myProfile->userchips : gs.myProfile->userdiamonds;
}

int64_t BetSelection::Step() const {
    const PlayUI* table = PlayUI::Instance();
    return table ? table->_tableInfo.boot_amount : 0;
}

bool BetSelection::Diamonds() const {
    return GS::Inst().playType == TableMode::Diamonds;
}

void BetSelection::Confirm(int64_t chosen) {
    Requests::Send(Requests::Call(chosen, Requests::Busy::None));
}

void BetSelection::AllIn() {
    Requests::Send(Requests::AllIn(Requests::Busy::None));
}
