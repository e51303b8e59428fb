// Pots and showdown of the online table: collecting the bets, returning unmatched ones, the
// winners and the highlighting of their cards.
#include "CardCell.h"
#include "HUDPlayer.h"
#include "PlayUI.h"
#include "Runtime.h"
#include "TotalBet.h"

void PlayUI::DealerPot(int64_t, std::vector<int>) {}
void PlayUI::ReturnBet(const Json&) {}
void PlayUI::WinDeclare(const Json&) {}
void PlayUI::HighlightPlayerCards(HUDPlayer*, const std::vector<std::string>&) {}
void PlayUI::HighlightTableCards(const std::vector<std::string>&) {}
void PlayUI::FlyChip(int64_t, QPointF, QPointF, double, bool, std::function<void()>) {}
int PlayUI::FlyingChips() const {
    return int(flyLayer->dynamicChildren().size());
}
Routine PlayUI::CollectPot(int64_t, std::vector<int>) {
    co_return;
}
Routine PlayUI::Showdown(Json) {
    co_return;
}
