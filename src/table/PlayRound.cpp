// The betting round of the online table: countdown, dealer, blinds, dealing, rejoining a
// hand, turns and the local player's options.
#include <QLoggingCategory>

#include <algorithm>

#include "BetSelection.h"
#include "CardCell.h"
#include "HUDPlayer.h"
#include "PlayUI.h"
#include "Requests.h"
#include "Runtime.h"
#include "TotalBet.h"
#include "TurnHint.h"

namespace {

const QLoggingCategory& lcRound() {
    static const QLoggingCategory category("quillora.table");
    return category;
}

// Seconds of a turn and of the pre-hand countdown when the server's configuration has none.
constexpr int kDefaultTurnSeconds = 10;

const char* const kWaitNextRound = "Wait for next round to start..";
const char* const kSearching = "Searching for a player..";

// An array element's card code with its quote characters trimmed ("" for anything absent).
std::string CodeAt(const Json& codes, size_t i) {
    if (!codes.is_array() || i >= codes.size()) return {};
    return JsonAccess::TextOf(codes[i]);
}

}  // namespace

// ---- countdown and dealer ----

void PlayUI::StartRoundTIMER(int seconds) {
    // A new hand: nothing the last one left running (dealing, pot collection, showdown, hints,
    // delayed balance refreshes, the old countdown) may reach into it, and no chip of it flies on.
    hand.StopAllRoutines();
    ChipFlights::Ground(flyLayer);
    TurnHintObj->setActive(false);
    foldedSeats_.clear();
    ResetTable();
    backBtn->setInteractable(true);
    _roundTimerRoutine = hand.StartRoutine(RoundTimer(seconds));
    minMaxBlindText->setText(
        QStringLiteral("Min/Max Blind : %1/%2").arg(_tableInfo.minBlind).arg(_tableInfo.maxBlind));
}

Routine PlayUI::RoundTimer(int seconds) {
    GS& gs = GS::Inst();
    for (int n = seconds;; --n) {
        if (_Players.size() <= 1) {
            SetCountDownWaitLbl(kSearching, true);
            backBtn->setInteractable(true);
            co_return;
        }
        if (n <= 0) {
            SetCountDownWaitLbl("Start playing..", true);
            co_return;
        }
        gs.PlaySFX(kTickSound);
        SetCountDownWaitLbl("Game Starting in " + std::to_string(n) + " Second..", true);
        co_await WaitForSecondsRealtime(1);
    }
}

void PlayUI::SetDealer(int index) {
    for (HUDPlayer* seat : _Players) seat->SetDealerIcon(index >= 0 && seat->_player.si == index);
}

// ---- bets, checks and folds ----

void PlayUI::SetBlindBet(const Json& list) {
    for (const SeatEntry& e : EntriesBySeat(list, "BLIND"))
        CallBet(JsonAccess::LONG_ParseAndGetValue(*e.entry, "blind", -1), e.seat->_player.si,
                JsonAccess::LONG_ParseAndGetValue(*e.entry, "chips", -1), true);
}

void PlayUI::CallBet(int64_t bet, int si, int64_t remaining, bool isBlind) {
    HUDPlayer* seat = SeatBySi(si);
    if (!seat) return;
    // An amount the server left out (read as -1) is no bet and no balance: the seat keeps what
    // it shows rather than counting a chip of -1 or showing a balance of -1.
    if (remaining >= 0) seat->setBalance(remaining);
    if (bet >= 0)
        seat->UpdateAmount(bet);
    else
        seat->ShowPlayerChip();
    seat->ShowLastTurnStatus(isBlind ? PlayerStatus::Blind : PlayerStatus::Call);
}

void PlayUI::Check(int si) {
    if (HUDPlayer* seat = SeatBySi(si)) seat->ShowLastTurnStatus(PlayerStatus::Check);
}

void PlayUI::Fold(int si) {
    HUDPlayer* seat = SeatBySi(si);
    if (!seat) return;
    GS::Inst().PlaySFX(kFoldSound);
    foldedSeats_.insert(si);
    if (seat->isLocalUser()) {
        userTurn = false;
        UserShowOptions();
        // The folded cards fly away and are destroyed with the seat's other cards.
        UserCards.clear();
    }
    seat->FoldPlayer(dealerRef);
}

// ---- dealing ----

CardPtr PlayUI::getCardFromDeck(const std::string& code) const {
    const std::string trimmed(JsonAccess::TrimQuotes(code));
    // The server does not tell a card before it is due: an empty code is a card not known yet.
    if (trimmed.empty()) return {};
    return GS::Inst().deck.getCardFromDeck(trimmed, [](const std::string& line) {
        qCWarning(lcRound).noquote() << QString::fromStdString(line);
    });
}

CardPtr PlayUI::CardAt(const Json& codes, size_t i) const {
    return getCardFromDeck(CodeAt(codes, i));
}

void PlayUI::DealingCard(const Json& data) {
    foldedSeats_.clear();
    const Json& pile = JsonAccess::Child(data, "pile");
    for (size_t i = 0; i < pileCards.size(); ++i) {
        CardCell* card = pileCards[i];
        // Known now, or (an empty code) told by the pot collection that turns it.
        card->SetCard(CardAt(pile, i));
        card->closeCard();
        card->setActive(false);
    }
    // Each seat at the table is dealt once, from its first entry.
    Json dealt = Json::array();
    for (const SeatEntry& e : EntriesBySeat(JsonAccess::Child(data, "s"), "SDC")) {
        if (e.seat->isLocalUser()) UserCards.clear();
        e.seat->FindAllCardAndClear();
        dealt.push_back(*e.entry);
    }
    hand.StartRoutine(Dealing(std::move(dealt)));
}

Routine PlayUI::Dealing(Json seats) {
    SetCountDownWaitLbl("", false);
    for (size_t pass = 0; pass < 2; ++pass) {
        for (const Json& entry : seats) {
            // Looked up at each card: a player may leave while the cards go round.
            HUDPlayer* seat = SeatBySi(JsonAccess::INT_ParseAndGetValue(entry, "si", -1));
            const Json& cards = JsonAccess::Child(entry, "cards");
            if (!seat || !cards.is_array() || pass >= cards.size()) continue;
            seat->DealCard(CardAt(cards, pass), int(pass), dealerRef);
            co_await WaitForSecondsRealtime(kDealGap);
        }
    }
    co_await WaitForSecondsRealtime(kDealEndWait);
    if (_Players.size() <= 1) {
        SetCountDownWaitLbl(kSearching, true);
        backBtn->setInteractable(true);
    }
}

// ---- joining during a hand ----

void PlayUI::ReInitPileCard(const Json& pile, const Json& dealerflip) {
    std::set<int> turned;
    if (dealerflip.is_array())
        for (const Json& index : dealerflip)
            if (auto i = JsonAccess::IntOf(index)) turned.insert(*i);
    for (size_t i = 0; i < pileCards.size(); ++i) {
        CardCell* card = pileCards[i];
        card->SetCard(CardAt(pile, i));
        // Turned, it shows its face (a card whose code did not come lies there face down).
        const bool open = turned.count(int(i)) > 0;
        if (open)
            card->openCard();
        else
            card->closeCard();
        card->setActive(open);
    }
}

void PlayUI::RestoreHand(const Json& data) {
    const std::string state = JsonAccess::STRING_ParseAndGetValue(data, "tst", "");
    foldedSeats_.clear();
    const int timer = JsonAccess::INT_ParseAndGetValue(data, "Timer", 0);
    if (state == "winnerDeclare") {
        if (JsonAccess::INT_ParseAndGetValue(data, "ap", 0) > 1)
            SetCountDownWaitLbl(kWaitNextRound, true);
    } else if (state == "RoundStarted" || state == "StartDealingCard") {
        SetCountDownWaitLbl(kWaitNextRound, false);
        ReInitPileCard(JsonAccess::Child(data, "pile"), JsonAccess::Child(data, "dealerflip"));
        const int turnSeat = JsonAccess::INT_ParseAndGetValue(data, "tos", 0);
        const Json& entries = JsonAccess::Child(data, "pi");
        if (!entries.is_array()) return;
        RestorePot(data);
        for (const Json& entry : entries) {
            if (!entry.is_object() || !entry.contains("si")) continue;
            HUDPlayer* seat = SeatById(
                JsonAccess::STRING_ParseAndGetValue(JsonAccess::Child(entry, "ui"), "_id", ""));
            if (!seat) continue;
            seat->ReInstantiateCard(entry);
            if (JsonAccess::STRING_ParseAndGetValue(entry, "s", "") == "f")
                foldedSeats_.insert(seat->_player.si);
            if (turnSeat != seat->_player.si) continue;
            seat->isTurn = true;
            if (seat->isLocalUser()) UserTurnEnable(seat, JsonAccess::Child(data, "UTS"));
            seat->TurnTimer(timer);
        }
    } else if (state == "RoundTimerStarted") {
        StartRoundTIMER(timer);
    }
}

// What the pot counter held when the player left: the hand's chips (the turn data's "pot")
// less the bets still standing before the seats.
void PlayUI::RestorePot(const Json& data) {
    int64_t standing = 0;
    for (const Json& entry : JsonAccess::Child(data, "pi"))
        if (entry.is_object() && entry.contains("si"))
            standing += std::max<int64_t>(0, JsonAccess::LONG_ParseAndGetValue(entry, "cbet", 0));
    const int64_t pot =
        JsonAccess::LONG_ParseAndGetValue(JsonAccess::Child(data, "UTS"), "pot", 0) - standing;
    if (pot <= 0) return;
    totalPotvalue = pot;
    TotalBetObj->UpdateAmount(pot);
    TotalBetObj->setActive(true);
}

// ---- turns ----

void PlayUI::TurnStart(int turnSeatIndex, const Json& turn) {
    SetCountDownWaitLbl("", false);
    DisableTurnEnable();
    for (HUDPlayer* seat : _Players) seat->isTurn = false;
    HUDPlayer* seat = SeatBySi(turnSeatIndex);
    if (!seat || foldedSeats_.count(turnSeatIndex)) return;
    seat->isTurn = true;
    if (seat->isLocalUser()) UserTurnEnable(seat, turn);
    const GS& gs = GS::Inst();
    seat->TurnTimer(gs._config ? gs._config->STT : kDefaultTurnSeconds);
}

void PlayUI::UserTurnEnable(HUDPlayer*, const Json& turn) {
    GS& gs = GS::Inst();
    gs.PlaySFX(kTurnSound);
    if (gs.isVibrate && gs.services.vibration) gs.services.vibration->Vibrate();
    userTurn = true;
    const int64_t initbet = JsonAccess::LONG_ParseAndGetValue(turn, "initbet", 0);
    const int64_t pot = JsonAccess::LONG_ParseAndGetValue(turn, "pot", 0);
    const bool call = JsonAccess::BOOL_ParseAndGetValue(turn, "call", false);
    const bool allin = JsonAccess::BOOL_ParseAndGetValue(turn, "allin", false);
    betSelection->setInitValue(initbet, pot);
    // Every option is set, so a turn restored on a rejoin (no turn start before it) shows
    // the same buttons as one announced by the server.
    btnFold->setActive(true);
    btnAllIn->setActive(allin);
    btnCheck->setActive(!allin && !call);
    btnCall->setActive(!allin && call);
    btnBet->setActive(!allin);
    if (allin) {
        showTurnHint("Fold or All-In", kHintSeconds);
    } else if (call) {
        const QString amount = GS::FormatNumber(initbet);
        CallBtnText->setText(amount);
        showTurnHint("Call for " + amount.toStdString() + " ", kHintSeconds);
    } else {
        showTurnHint("Check or Raise", kHintSeconds);
    }
    betSelection->show(false);
}

void PlayUI::DisableTurnEnable() {
    userTurn = false;
    UserShowOptions();
}

void PlayUI::UserShowOptions() {
    for (Node* option : {btnFold, btnCheck, btnCall, btnAllIn, btnBet}) option->setActive(userTurn);
    betSelection->show(false);
}

void PlayUI::showTurnHint(const std::string& text, double seconds) {
    hand.StartRoutine(ShowHintBanner(
        {TurnHintObj, TurnHintTxt, callTurnHint, chipsTurnHintIcon, diamondsTurnHintIcon}, text,
        seconds));
}

// ---- the local player's options ----

void PlayUI::OnPlayOptionClick(const std::string& command) {
    // Taken down by the next server event, or after 10 s without one.
    if (command != "raise") Requests::ShowBusy({command, Json::object(), Requests::Busy::Normal});
    GS::Inst().PlaySFX(kClickSound);
    // The indicator is up already: the requests leave without a second one.
    const auto send = [](Requests::Request request) {
        request.busy = Requests::Busy::None;
        Requests::Send(request);
    };
    if (command == "callany") {
        send(Requests::Call(betSelection->amount, Requests::Busy::None));
    } else if (command == "raise") {
        betSelection->show(true);
    } else if (command == "AllIn") {
        send(Requests::AllIn(Requests::Busy::None));
        betSelection->show(false);
    } else if (command == "fold") {
        send(Requests::Fold());
    } else if (command == "check") {
        send(Requests::Check());
    }
}
