// Pots and showdown of the online table: collecting the bets, returning unmatched ones, the
// winners and the highlighting of their cards. The server decides every amount; the screen
// moves the chips and keeps the counters and balances it shows in step.
#include <QPointer>
#include <algorithm>
#include <cctype>

#include "BeingDestroyed.h"
#include "CardCell.h"
#include "GS.h"
#include "HUDPlayer.h"
#include "PlayUI.h"
#include "Runtime.h"
#include "TotalBet.h"

namespace {

// Card codes compare in upper case, without quotes ("k-12" is the card named "K-12").
std::string CodeOf(std::string_view text) {
    std::string code(JsonAccess::TrimQuotes(text));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return code;
}

std::vector<std::string> CodesOf(const Json& list) {
    std::vector<std::string> codes;
    if (!list.is_array()) return codes;
    for (const Json& code : list) codes.push_back(CodeOf(JsonAccess::TextOf(code)));
    return codes;
}

bool InHand(const std::vector<std::string>& codes, const CardPtr& card) {
    if (!card) return false;
    return std::find(codes.begin(), codes.end(), CodeOf(card->card_name)) != codes.end();
}

}  // namespace

QPointF PlayUI::ChipPointOf(const Node* node) const {
    // A flying chip's top-left corner that puts it on the centre of `node`.
    const QRectF chip = TotalBetObj->layoutRect();
    return node->worldCenter() - QPointF(chip.width() / 2, chip.height() / 2);
}

void PlayUI::FlyChip(int64_t amount, QPointF from, QPointF to, double seconds, bool sound,
                     std::function<void()> arrived) {
    // Clearing the table grounds flyLayer's chips: they never arrive.
    TotalBet* chip = ChipFlights::Fly(flyLayer, amount, from, to, seconds, std::move(arrived),
                                      QEasingCurve::OutExpo, true);
    if (sound) chip->playSound();
}

int PlayUI::FlyingChips() const {
    return ChipFlights::InFlight(flyLayer);
}

void PlayUI::ShowPotIfAny() {
    TotalBetObj->setActive(TotalBetObj->totalAmount > 0);
}

// ---- collecting the bets ----

void PlayUI::DealerPot(int64_t pot, std::vector<int> indexes, const Json& pile) {
    for (size_t i = 0; i < pileCards.size(); ++i) pileCards[i]->LearnCard(CardAt(pile, i));
    hand.StartRoutine(CollectPot(pot, std::move(indexes)));
}

Routine PlayUI::CollectPot(int64_t pot, std::vector<int> indexes) {
    // Taken at once: a return that comes during the wait lowers it (ReturnBet).
    totalPotvalue = pot;
    co_await WaitForSecondsRealtime(kCollectDelay);
    for (HUDPlayer* seat : _Players) {
        TotalBet* bet = seat->TotalBetObj;
        if (!bet->active()) continue;
        const int64_t amount = bet->totalAmount;
        const QPointF from = ChipPointOf(bet);
        seat->resetBet();
        FlyChip(amount, from, ChipPointOf(potArea), kCollectSeconds, true, [this] {
            TotalBetObj->setActive(true);
            TotalBetObj->UpdateAmount(totalPotvalue);
        });
    }
    co_await WaitForSecondsRealtime(kFlipDelay);
    for (int index : indexes) {
        if (index < 0 || index >= int(pileCards.size())) continue;
        CardCell* card = pileCards[size_t(index)];
        if (card->active()) continue;  // turned by an earlier collection
        // Without its code (a server that did not tell it) the card lies there face down.
        card->setActive(true);
        card->FlipTableCard();
    }
}

// ---- unmatched bets ----

void PlayUI::ReturnBet(const Json& list) {
    for (const SeatEntry& e : EntriesBySeat(list, "ADJUSTPOT")) {
        const Json& entry = *e.entry;
        HUDPlayer* seat = e.seat;
        const int si = seat->_player.si;
        const int64_t back = JsonAccess::LONG_ParseAndGetValue(entry, "userbet", 0);
        seat->setBalance(seat->balance() + back);
        const int64_t newPot =
            JsonAccess::LONG_ParseAndGetValue(entry, "pot", TotalBetObj->totalAmount);
        TotalBetObj->UpdateAmount(newPot);
        // The server hands a bet back right after it announces the collected pot: chips of
        // that collection still in the air must not bring the old total back when they land.
        if (entry.contains("pot")) totalPotvalue = newPot;
        if (back > 0)
            FlyChip(back, ChipPointOf(potArea), ChipPointOf(seat), kReturnSeconds, false,
                    [this] { ShowPotIfAny(); });
        else
            ShowPotIfAny();
        QPointer<HUDPlayer> returned(seat);
        hand.Invoke(
            "returnBalance" + std::to_string(si), kReturnBalanceDelay,
            [returned] {
                if (returned && !BeingDestroyed(returned)) returned->ShowPlayerChip();
            },
            true);
    }
}

// ---- the showdown ----

void PlayUI::WinDeclare(const Json& data) {
    // The hands shown at the showdown give their cards a face before they open, each seat
    // at the table once.
    for (const SeatEntry& e : EntriesBySeat(JsonAccess::Child(data, "shown"), "WD shown", true)) {
        const Json& codes = JsonAccess::Child(*e.entry, "cards");
        const std::vector<CardCell*> cards = e.seat->playerCardList();
        for (size_t k = 0; k < cards.size(); ++k) cards[k]->LearnCard(CardAt(codes, k));
    }
    // The winners' list of the seats at the table, each once: the showdown waits 3 s for each.
    Json winners = Json::array();
    for (const SeatEntry& e : EntriesBySeat(JsonAccess::Child(data, "pi"), "WD", true))
        winners.push_back(*e.entry);
    hand.StartRoutine(Showdown(WithList(data, "pi", std::move(winners))));
}

Routine PlayUI::Showdown(Json data) {
    co_await WaitForSecondsRealtime(kRevealDelay);
    GS& gs = GS::Inst();
    userTurn = false;
    UserShowOptions();
    gs.PlaySFX(kWinSound);
    for (HUDPlayer* seat : _Players) {
        seat->isTurn = false;
        seat->OpenCards();
    }

    const Json& winners = JsonAccess::Child(data, "pi");
    const size_t count = winners.is_array() ? winners.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const Json& entry = winners[i];
        const std::optional<int> si = JsonAccess::RequiredInt(entry, "si");
        if (!si || JsonAccess::STRING_ParseAndGetValue(entry, "w", "") != "true") continue;
        HUDPlayer* seat = SeatBySi(*si);
        if (!seat) continue;

        const std::string status = JsonAccess::STRING_ParseAndGetValue(entry, "status", "");
        WinnerLblTxt->setText(QString::fromStdString(status));
        WinnerLblObj->setActive(!status.empty());
        HighlightPlayerCards(seat, CodesOf(JsonAccess::Child(entry, "player_hand")));
        HighlightTableCards(CodesOf(JsonAccess::Child(entry, "table_hand")));

        const int64_t win = JsonAccess::LONG_ParseAndGetValue(entry, "win", 0);
        seat->setBalance(seat->balance() + win);
        seat->DisplayWinner();
        if (win > 0) {
            if (seat->isLocalUser()) {
                const char* currency = gs.playType == TableMode::Diamonds ? " Diamonds" : " Chips";
                showTurnHint("You won " + GS::FormatNumber(win).toStdString() + currency,
                             kHintSeconds);
            }
            // A pot counter that was never told the whole pot does not go below nothing.
            TotalBetObj->UpdateAmount(std::max<int64_t>(0, TotalBetObj->totalAmount - win));
            FlyChip(win, ChipPointOf(potArea), ChipPointOf(seat), kWinSeconds, false,
                    [this] { ShowPotIfAny(); });
        }
        co_await WaitForSecondsRealtime(kWinnerGap);
    }

    if (TotalBetObj->totalAmount >= 1) {
        const int64_t leftover = TotalBetObj->totalAmount;
        TotalBetObj->UpdateAmount(0);
        TotalBetObj->setActive(false);
        FlyChip(leftover, ChipPointOf(potArea), ChipPointOf(dealerRef), kLeftoverSeconds, false);
        co_await WaitForSecondsRealtime(kLeftoverWait);
    }
    ResetTable();
    SetCountDownWaitLbl(_Players.size() < 2 ? "Searching for a player.." : "Wait for next round..",
                        true);
}

// ---- card highlighting ----

void PlayUI::HighlightPlayerCards(HUDPlayer* seat, const std::vector<std::string>& codes) {
    if (!seat) return;
    for (CardCell* card : seat->playerCardList()) {
        if (!card->hasFace()) continue;  // a hand that is not shown stays face down
        const bool inHand = InHand(codes, card->_card);
        card->openCard();
        card->HighLightCard(inHand, !inHand);
        card->UpCard(seat->OpenRowY());
    }
}

void PlayUI::HighlightTableCards(const std::vector<std::string>& codes) {
    for (CardCell* card : pileCards) {
        const bool inHand = InHand(codes, card->_card);
        card->HighLightCard(inHand, !inHand);
    }
}
