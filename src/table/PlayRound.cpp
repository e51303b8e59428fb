// The betting round of the online table: countdown, dealer, blinds, dealing, rejoining a
// hand, turns and the local player's options.
#include "BetSelection.h"
#include "CardCell.h"
#include "HUDPlayer.h"
#include "PlayUI.h"
#include "Runtime.h"

void PlayUI::StartRoundTIMER(int) {}
void PlayUI::SetDealer(int) {}
void PlayUI::SetBlindBet(const Json&) {}
void PlayUI::CallBet(int64_t, int, int64_t, bool) {}
void PlayUI::Check(int) {}
void PlayUI::Fold(int) {}
void PlayUI::DealingCard(const Json&) {}
void PlayUI::ReInitPileCard(const Json&, const Json&) {}
void PlayUI::RestoreHand(const Json&) {}
void PlayUI::TurnStart(int, const Json&) {}
void PlayUI::UserTurnEnable(HUDPlayer*, const Json&) {}
void PlayUI::DisableTurnEnable() {}
void PlayUI::UserShowOptions() {}
void PlayUI::showTurnHint(const std::string&, double) {}
void PlayUI::OnPlayOptionClick(const std::string&) {}
CardPtr PlayUI::getCardFromDeck(const std::string&) const {
    return nullptr;
}
Routine PlayUI::RoundTimer(int) {
    co_return;
}
Routine PlayUI::Dealing(Json) {
    co_return;
}
Routine PlayUI::TurnHint(std::string, double) {
    co_return;
}
