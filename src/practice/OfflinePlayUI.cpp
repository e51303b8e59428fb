/*
 * Turns the practice engine's callbacks into what the player sees at the table, and the player's
 * buttons into engine calls. The engine owns the betting state; the seat views here point into its
 * seat records, so they must let go before those records are dropped. A hand runs from the deal
 * through turns and collections to the winners and a reset, with chips flying between seats and
 * pot and their arrivals settling the counters. Commands enter through OnUIClick.
 */
#include "OfflinePlayUI.h"

#include <QPointer>
#include <algorithm>

#include "AlertUI.h"
#include "BetSelectionOffline.h"
#include "CardCell.h"
#include "HUDPlayerOffline.h"
#include "Runtime.h"
#include "TotalBet.h"
#include "TurnHint.h"

OfflinePlayUI* OfflinePlayUI::inst_ = nullptr;

namespace {

constexpr int kPileCards = 5;
const char* const kOptionCommands[] = {"callany", "raise", "AllIn",
                                       "fold",    "check", "checkConsition"};

// Makes nodes named by prefix and index, such as "threePlayers0" to "threePlayers2". The place in
// the returned list is the seat position, which PlaceSeat and PlaceBet rely on.
std::vector<Node*> AddMarkers(Controller& screen, const QString& prefix, Node* parent, int n) {
    std::vector<Node*> markers;
    for (int i = 0; i < n; ++i)
        markers.push_back(screen.AddNode(prefix + QString::number(i), parent));
    return markers;
}

// Card codes compare in upper case ("k-12" is the card named "K-12").
std::string Upper(std::string code) {
    // The parameter is an unsigned char because toupper is undefined for negative values, which a
    // plain char can have.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return code;
}

// A missing card or a list that is no array counts as not held, and entries that are not strings
// are skipped.
bool Holds(const Json& codes, const CardPtr& card) {
    if (!card || !codes.is_array()) return false;
    const std::string name = Upper(card->card_name);
    for (const Json& code : codes)
        if (code.is_string() && Upper(code.get<std::string>()) == name) return true;
    return false;
}

}  // namespace

OfflinePlayUI::OfflinePlayUI()
    : ScreenUI("OfflinePlayUI", "OfflinePlay", UIState::OfflinePlay),
      engine_(GS::Inst().random, this) {
    inst_ = this;
    GS& gs = GS::Inst();
    titleTxt->setActive(false);

    threePlayersParent = AddNode("threePlayersParent");
    fivePlayerParent = AddNode("fivePlayerParent");
    ninePlayerParent = AddNode("ninePlayerParent");
    threePlayers = AddMarkers(*this, "threePlayers", threePlayersParent, 3);
    fivePlayers = AddMarkers(*this, "fivePlayers", fivePlayerParent, 5);
    ninePlayers = AddMarkers(*this, "ninePlayers", ninePlayerParent, 9);
    threeBets = AddMarkers(*this, "threePlayersBet", threePlayersParent, 3);
    fiveBets = AddMarkers(*this, "fivePlayersBet", fivePlayerParent, 5);
    nineBets = AddMarkers(*this, "ninePlayersBet", ninePlayerParent, 9);
    dealerRef = AddNode("dealerRef");
    for (int i = 0; i < kPileCards; ++i) {
        Node* slot = AddNode(QStringLiteral("pileCard%1").arg(i));
        // Slot and card are added in step, so one index serves both and matches the index in the
        // engine's pile.
        pileSlots.push_back(slot);
        CardCell* card = Instantiate<CardCell>(slot);
        card->_isTable = true;
        card->setActive(false);
        pileCards.push_back(card);
    }
    potArea = AddNode("potArea");
    TotalBetObj = Instantiate<TotalBet>(potArea);
    TotalBetObj->setActive(false);
    _playerParent = AddNode("_playerParent");
    WinnerLblObj = AddNode("WinnerLblObj");
    WinnerLblTxt = AddNode("WinnerLblTxt", WinnerLblObj);
    WinnerLblObj->setActive(false);
    waitingParent = AddNode("waitingParent");
    waitingLbl = AddNode("waitingLbl", waitingParent);
    waitingParent->setActive(false);
    TurnHintObj = AddNode("TurnHintObj");
    TurnHintTxt = AddNode("TurnHintTxt", TurnHintObj);
    callTurnHint = AddNode("callTurnHint", TurnHintObj);
    chipsTurnHintIcon = AddNode("chipsTurnHintIcon", TurnHintObj);
    diamondsTurnHintIcon = AddNode("diamondsTurnHintIcon", TurnHintObj);
    TurnHintObj->setActive(false);

    backBtn = AddNode("backBtn");
    backBtn->setText("Leave table");
    btnFold = AddNode("btnFold");
    btnFold->setText("Fold");
    btnFold->setKind("danger");
    btnCheck = AddNode("btnCheck");
    btnCheck->setText("Check");
    btnCheck->setKind("info");
    btnCall = AddNode("btnCall");
    btnCall->setText("Call");
    CallBtnText = AddNode("CallBtnText", btnCall);
    btnBet = AddNode("btnBet");
    btnBet->setText("Bet");
    btnBet->setKind("accent");
    btnAllIn = AddNode("btnAllIn");
    btnAllIn->setText("All-In");
    btnAllIn->setKind("danger");
    HideOptions();

    selectorArea = AddNode("selectorArea");
    betSelection = Instantiate<BetSelectionOffline>(selectorArea, engine_);
    betSelection->show(false);
    flyLayer = AddNode("flyLayer");
    ChipFlights::Prepare(flyLayer, kKeptFlyingChips);
    cardPictures = AddNode("cardPictures");

    // Needs the markers and bet places made above, since it picks among those lists.
    SelectLayout(gs.offlineMaxSeat);
    StartRoutine(WatchBackKey());
    // Goes through inst_ instead of capturing this, so a call after the screen is gone does
    // nothing.
    gs.seams.offlineClearResetTable = [](bool) {
        if (inst_) inst_->ClearResetTable();
    };
}

OfflinePlayUI::~OfflinePlayUI() {
    // Comes first, so that the engine cannot call back into a screen that is being torn down.
    engine_.SetView(nullptr);
    // A later screen may have taken inst_ and the seam; only the one still registered clears them.
    if (inst_ != this) return;
    inst_ = nullptr;
    if (GS* gs = GS::Instance()) gs->seams.offlineClearResetTable = nullptr;
}

OfflinePlayUI& OfflinePlayUI::Inst() {
    if (!inst_) qFatal("OfflinePlayUI used before it was created");
    return *inst_;
}

// ---- opening and seating ----

void OfflinePlayUI::OnOpened() {
    GS& gs = GS::Inst();
    if (AudioService* audio = gs.services.audio.get()) audio->StopMusic();
    TotalBetObj->Init();
    InitTable();
    // Decoded off the GUI thread now, so that no deal, flip or showdown decodes a card.
    cardPictures->setOptions(CardCell::PictureSources(gs.totalCards()));
}

void OfflinePlayUI::OnClosed() {
    // Only the picture list is dropped here. A table still running stays until ClearResetTable,
    // which InitTable calls when it finds one.
    cardPictures->setOptions({});
}

void OfflinePlayUI::InitTable() {
    GS& gs = GS::Inst();
    // Opened again while a table runs (a second open): that table is left first, so that no
    // seat, robot or routine of it stays behind.
    if (!_Players.empty() || !engine_.seats().empty()) ClearResetTable();
    gs.playType = TableMode::Chips;
    gs.playMode = PlayMode::Offline;
    // The layout must be chosen before the engine starts: OnSeated places its view by _userRef and
    // _betRef.
    SelectLayout(gs.offlineMaxSeat);
    // The local player takes seat 0, ahead of the engine seating anyone.
    gs.myProfile.Modify([](PlayerDetail& me) { me.si = 0; });
    engine_.InitTable(gs.offlineMaxSeat, gs.myProfile->_id,
                      [&gs](Random& rng) { ShuffleList(gs.playerProfileList, rng); });
}

// Three and five seats have layouts of their own; any other number, say 7, gets the nine-seat one.
// The lists switch along with the visible parent, so positions refer to the markers on show.
void OfflinePlayUI::SelectLayout(int maxSeat) {
    threePlayersParent->setActive(maxSeat == 3);
    fivePlayerParent->setActive(maxSeat == 5);
    ninePlayerParent->setActive(maxSeat != 3 && maxSeat != 5);
    _userRef = maxSeat == 3 ? threePlayers : maxSeat == 5 ? fivePlayers : ninePlayers;
    _betRef = maxSeat == 3 ? threeBets : maxSeat == 5 ? fiveBets : nineBets;
    // Seating a view hides its marker, so the markers of the chosen layout are shown again for a
    // new table.
    for (Node* marker : _userRef) marker->setActive(true);
}

void OfflinePlayUI::OnSeated(int si) {
    const std::vector<PracticeSeat>& seats = engine_.seats();
    if (si < 0 || si >= int(seats.size())) return;
    const PracticeSeat& seat = seats[size_t(si)];
    auto* view = Instantiate<HUDPlayerOffline>(_playerParent, seat.isLocal);
    // The list grows with nulls so that the index stays the seat number: if seat 3 came first,
    // entries 0 to 2 would be null until theirs arrive.
    if (int(_Players.size()) <= si) _Players.resize(size_t(si) + 1, nullptr);
    _Players[size_t(si)] = view;
    // Hands the view its seat record, which ShowPlayerChip below needs to read the balance.
    PlaceSeat(si);
    // The bet counter stands between the seat and the cards on the table, wherever the
    // layout and the seat view's own layout put them.
    const auto placeBet = [this, si] { PlaceBet(si); };
    if (size_t(si) < _betRef.size())
        connect(_betRef[size_t(si)], &Node::layoutChanged, view, placeBet);
    // The view is the context object of these connections, so they end with it and the captured si
    // is not used for a seat that has left.
    connect(view, &Node::positionChanged, view, placeBet);
    connect(view->betSlot, &Node::layoutChanged, view, placeBet);
    PlaceBet(si);
    view->ShowPlayerChip();
    if (!seat.isLocal) view->PlaySitSound();
}

void OfflinePlayUI::PlaceSeat(int position) {
    HUDPlayerOffline* view = SeatView(position);
    if (!view || position >= int(_userRef.size())) return;
    Node* marker = _userRef[size_t(position)];
    // The view keeps this pointer into the engine's seat list. The list must not be reallocated
    // while views hold its records.
    view->UpdatePlayer(position, &engine_.seats()[size_t(position)], marker);
}

void OfflinePlayUI::PlaceBet(int position) {
    HUDPlayerOffline* view = SeatView(position);
    if (!view || position >= int(_betRef.size())) return;
    Node* slot = view->betSlot;
    // The offset that puts the counter's centre on the layout's place for this seat's bet.
    const QPointF laidOut = slot->worldCenter() - slot->position();
    slot->setPosition(_betRef[size_t(position)]->worldCenter() - laidOut);
}

// Returns null for a number out of range as well as for a seat whose view has gone, so callers
// need one test. Event entries without a seat number arrive here as -1.
HUDPlayerOffline* OfflinePlayUI::SeatView(int si) const {
    if (si < 0 || si >= int(_Players.size())) return nullptr;
    return _Players[size_t(si)];
}

// ---- countdown, dealer and the deal ----

void OfflinePlayUI::OnWaitLabel(const std::string& text, bool shown) {
    waitingLbl->setText(QString::fromStdString(text));
    waitingParent->setActive(shown);
}

void OfflinePlayUI::OnCountdownTick(int) {
    GS::Inst().PlaySFX(8);
}

void OfflinePlayUI::OnBackUsable(bool usable) {
    backBtn->setInteractable(usable);
}

void OfflinePlayUI::OnPlayersCleared() {
    for (HUDPlayerOffline* seat : _Players)
        if (seat) seat->ClearPlayer();
    // UserCards points at cells that belong to a seat view, so it is emptied along with them.
    UserCards.clear();
}

void OfflinePlayUI::OnDealer(int dealerIndex) {
    // Goes through all seats so that the previous dealer loses the button; an index that no seat
    // has takes it off everyone.
    for (size_t i = 0; i < _Players.size(); ++i)
        if (_Players[i]) _Players[i]->SetDealerIcon(int(i) == dealerIndex);
}

void OfflinePlayUI::OnDealt(const Json& deal) {
    const Json& pile = JsonAccess::Child(deal, "pile");
    for (int i = 0; i < kPileCards; ++i) {
        CardCell* card = pileCards[size_t(i)];
        const bool known =
            pile.is_array() && size_t(i) < pile.size() && pile[size_t(i)].is_string();
        // A pile that is short or holds something other than a string at this place gives an empty
        // card, never the card of the last hand.
        card->SetCard(known ? GS::Inst().deck.getCardFromDeck(pile[size_t(i)].get<std::string>())
                            : CardPtr());
        card->closeCard();
        // Hidden until OnFlipTableCard, which takes a visible card for one already turned.
        card->setActive(false);
    }
    for (HUDPlayerOffline* seat : _Players)
        if (seat) seat->FindAllCardAndClear();
    UserCards.clear();
}

void OfflinePlayUI::OnDealCard(int si, int pass, const std::string& code) {
    HUDPlayerOffline* seat = SeatView(si);
    if (!seat) return;
    const bool local = engine_.seats()[size_t(si)].isLocal;
    CardCell* card = seat->AddCard(GS::Inst().deck.getCardFromDeck(code), pass, dealerRef, local);
    // Only the local seat's cells are kept in UserCards; the other seats' cells are reached
    // through their views.
    if (local && card) UserCards.push_back(card);
}

// ---- bets, checks and folds ----

void OfflinePlayUI::OnBet(int si, int64_t amount, bool) {
    HUDPlayerOffline* seat = SeatView(si);
    if (!seat) return;
    seat->UpdateAmount(amount);
    // The mark comes from the engine's record, so a bet that took the last chips can show as an
    // all-in.
    seat->ShowLastTurnStatus(engine_.seats()[size_t(si)].status);
}

void OfflinePlayUI::OnCheck(int si) {
    if (HUDPlayerOffline* seat = SeatView(si)) seat->ShowLastTurnStatus(PlayerStatus::Check);
}

void OfflinePlayUI::OnFold(int si) {
    GS::Inst().PlaySFX(6);
    HUDPlayerOffline* seat = SeatView(si);
    if (!seat) return;
    // Runs for any fold of the local seat, whether a button or the engine made it, so no option
    // stays behind for a hand the player has left.
    if (engine_.seats()[size_t(si)].isLocal) {
        HideOptions();
        betSelection->show(false);
        UserCards.clear();
    }
    seat->FoldPlayer(dealerRef);
}

// ---- turns ----

void OfflinePlayUI::HideOptions() {
    for (Node* option : {btnFold, btnCheck, btnCall, btnAllIn, btnBet}) option->setActive(false);
}

void OfflinePlayUI::OnTurnStepBegin() {
    // Each turn step starts with nothing on offer; OnLocalTurn then shows what the turn allows.
    HideOptions();
    betSelection->show(false);
}

void OfflinePlayUI::OnTurn(int si, double seconds) {
    // The ring counts from the engine's start of the turn, so a late call here gives the player no
    // extra time.
    if (HUDPlayerOffline* seat = SeatView(si)) seat->TurnTimer(seconds, engine_.turnStartedAt());
}

void OfflinePlayUI::OnLocalTurn(const LocalTurn& t) {
    GS& gs = GS::Inst();
    gs.PlaySFX(9);
    if (gs.isVibrate && gs.services.vibration) gs.services.vibration->Vibrate();
    // With nothing to call the lowest bet is the boot value: a start of 0 and a boot of 25 give
    // 25.
    const int64_t start = t.start > 0 ? t.start : engine_.bootAmount();
    // Has to precede the test below, which reads the selector's list of amounts for this turn.
    betSelection->setInitValue(start, t.pot);
    // Nothing to offer but the fold, which the engine makes.
    if (betSelection->mainAmountList.empty() && !t.allin) return;
    btnFold->setActive(true);
    // An all-in turn offers just fold and all-in. Any other offers fold and bet, with either call
    // or check: the two depend on the same flag, so they never show together.
    if (t.allin) {
        btnAllIn->setActive(true);
    } else {
        if (t.call) CallBtnText->setText(GS::FormatNumber(start));
        btnCheck->setActive(!t.call);
        btnCall->setActive(t.call);
        btnBet->setActive(true);
    }
    betSelection->show(false);
}

void OfflinePlayUI::OnHint(const std::string& text, double seconds) {
    ShowTurnHint(text, seconds);
}

void OfflinePlayUI::ShowTurnHint(const std::string& text, double seconds) {
    // The banner's routines belong to it: clearing the table stops them with it.
    TurnHintObj->StartRoutine(ShowHintBanner(
        {TurnHintObj, TurnHintTxt, callTurnHint, chipsTurnHintIcon, diamondsTurnHintIcon}, text,
        seconds));
}

// ---- the pot ----

QPointF OfflinePlayUI::ChipPointOf(Node* node) const {
    // A flying chip's top-left corner that puts it on the centre of `node`.
    const QRectF chip = TotalBetObj->layoutRect();
    // For a chip of 80 by 30 and a centre at (400, 300) this gives (360, 285).
    return node->worldCenter() - QPointF(chip.width() / 2, chip.height() / 2);
}

void OfflinePlayUI::FlyChip(int64_t amount, QPointF from, QPointF to, double seconds, bool sound,
                            std::function<void()> arrived) {
    // Leaving the table mid-flight grounds the chip: it never arrives.
    TotalBet* chip = ChipFlights::Fly(flyLayer, amount, from, to, seconds, std::move(arrived));
    if (sound) chip->playSound();
}

int OfflinePlayUI::FlyingChips() const {
    return ChipFlights::InFlight(flyLayer);
}

void OfflinePlayUI::ShowPotCounter(bool shown) {
    TotalBetObj->setActive(shown);
}

void OfflinePlayUI::OnCollect(const Json& collected, int64_t) {
    if (collected.is_array()) {
        for (const Json& entry : collected) {
            // An entry without "si" falls back to -1, finds no view and is skipped without
            // stopping the rest.
            HUDPlayerOffline* seat = SeatView(JsonAccess::INT_ParseAndGetValue(entry, "si", -1));
            if (!seat) continue;
            const int64_t chips = JsonAccess::LONG_ParseAndGetValue(entry, "chips", 0);
            // The start of the flight is taken while the bet counter still stands there, before
            // resetBet clears it.
            const QPointF from = ChipPointOf(seat->TotalBetObj);
            seat->resetBet();
            // The counter is reset even for an entry without chips; only the flight is left out.
            if (chips <= 0) continue;
            // On arrival the counter shows the pot as it is then (a winner may be paid already).
            FlyChip(chips, from, ChipPointOf(potArea), kCollectSeconds, true, [this] {
                TotalBetObj->UpdateAmount(engine_.potAmount());
                ShowPotCounter(engine_.potAmount() > 0);
            });
        }
    }
    // The marks of the round go, but for an all-in.
    for (size_t i = 0; i < _Players.size(); ++i) {
        // Indexes the engine's seats by view, so there must not be more views than seats.
        // ClearSeatViews empties the list when the table goes.
        const PracticeSeat& seat = engine_.seats()[i];
        // Folded seats are passed over and keep the mark they have.
        if (_Players[i] && seat.status != PlayerStatus::Fold)
            _Players[i]->ShowLastTurnStatus(
                seat.status == PlayerStatus::AllIn ? PlayerStatus::AllIn : PlayerStatus::None);
    }
}

void OfflinePlayUI::OnFlipTableCard(int index) {
    if (index < 0 || index >= kPileCards) return;
    CardCell* card = pileCards[size_t(index)];
    // Being visible doubles as the record of being turned, so a repeated call does not flip the
    // card again. OnDealt hides the cards and so readies them for the next hand.
    if (card->active()) return;
    card->setActive(true);
    card->FlipTableCard();
}

void OfflinePlayUI::OnReturn(const Json& entry) {
    HUDPlayerOffline* seat = SeatView(JsonAccess::INT_ParseAndGetValue(entry, "si", -1));
    if (!seat) return;
    const int64_t back = JsonAccess::LONG_ParseAndGetValue(entry, "userbet", 0);
    // Without a "pot" in the entry the counter keeps its present total.
    TotalBetObj->UpdateAmount(
        JsonAccess::LONG_ParseAndGetValue(entry, "pot", TotalBetObj->totalAmount));
    // The counter stays visible during the flight, even at zero, and is hidden on arrival if
    // nothing is left.
    if (back > 0)
        FlyChip(back, ChipPointOf(potArea), ChipPointOf(seat), kReturnSeconds, false,
                [this] { ShowPotCounter(TotalBetObj->totalAmount > 0); });
    // Scheduled on the seat, not on the screen, so the delayed balance goes with the view if the
    // player leaves first.
    seat->Invoke(
        "returnBalance", kReturnBalanceDelay, [seat] { seat->ShowPlayerChip(); }, true);
}

// ---- the showdown ----

void OfflinePlayUI::OnReveal() {
    HideOptions();
    betSelection->show(false);
    for (HUDPlayerOffline* seat : _Players)
        if (seat) seat->OpenCards();
    GS::Inst().PlaySFX(11);
}

void OfflinePlayUI::ResetAllHighCards() {
    for (HUDPlayerOffline* seat : _Players)
        if (seat)
            for (CardCell* card : seat->playerCardList()) card->HighLightCard(false, false);
    for (CardCell* card : pileCards) card->HighLightCard(false, false);
}

void OfflinePlayUI::HighlightPlayerCards(HUDPlayerOffline* seat, const Json& codes) {
    if (!seat || !codes.is_array()) return;
    for (CardCell* card : seat->playerCardList()) {
        const bool inHand = Holds(codes, card->_card);
        // Opens the card as well as marking it, so a winner's cards can be read even if they were
        // still closed.
        card->openCard();
        // Exactly one of the two flags is true: a card of the winning hand is highlighted and any
        // other is dimmed.
        card->HighLightCard(inHand, !inHand);
        card->UpCard(seat->OpenRowY());
    }
}

void OfflinePlayUI::HighlightTableCards(const Json& codes) {
    if (!codes.is_array()) return;
    for (CardCell* card : pileCards) {
        const bool inHand = Holds(codes, card->_card);
        card->HighLightCard(inHand, !inHand);
    }
}

void OfflinePlayUI::OnWinner(const Json& winner, bool direct) {
    const int si = JsonAccess::INT_ParseAndGetValue(winner, "si", -1);
    HUDPlayerOffline* seat = SeatView(si);
    if (!seat) return;
    // A direct win has no hand to show, so the category and the highlights are left alone and just
    // the glow and the chips follow.
    if (!direct) {
        const std::string category = JsonAccess::STRING_ParseAndGetValue(winner, "status", "");
        WinnerLblTxt->setText(QString::fromStdString(category));
        WinnerLblObj->setActive(!category.empty());
        // With several winners this runs once for each; clearing first keeps the cards of the one
        // before from staying lit beside the new hand.
        ResetAllHighCards();
        HighlightPlayerCards(seat, JsonAccess::Child(winner, "player_hand"));
        HighlightTableCards(JsonAccess::Child(winner, "table_hand"));
    }
    seat->DisplayWinner();
    const int64_t share = JsonAccess::LONG_ParseAndGetValue(winner, "win", 0);
    // A winner without a share still gets the glow, but no chip.
    if (share <= 0) return;
    TotalBetObj->UpdateAmount(engine_.potAmount());  // the share is out of it
    FlyChip(share, ChipPointOf(potArea), ChipPointOf(seat), kWinSeconds, false,
            [this] { ShowPotCounter(TotalBetObj->totalAmount > 0); });
}

void OfflinePlayUI::OnHouseShare(int64_t amount) {
    if (amount <= 0) return;
    TotalBetObj->UpdateAmount(0);
    // Hides the counter at once, since the rest of the pot is leaving. The chip can still start
    // from potArea, which stays in place.
    ShowPotCounter(false);
    FlyChip(amount, ChipPointOf(potArea), ChipPointOf(dealerRef), kHouseSeconds, false);
}

// ---- the end of a hand, leaving ----

void OfflinePlayUI::ResetTableViews() {
    ShowPotCounter(false);
    TotalBetObj->UpdateAmount(0);
    // Clears the looks of a hand but leaves the seat views seated, so it serves the end of a hand
    // and, after ClearSeatViews, the end of a table.
    for (CardCell* card : pileCards) card->ResetHidden();
    WinnerLblObj->setActive(false);
    HideOptions();
    betSelection->show(false);
    for (HUDPlayerOffline* seat : _Players)
        if (seat) seat->ClearPlayer();
    UserCards.clear();
}

void OfflinePlayUI::OnTableReset() {
    // The engine let go of its seats (the table was cleared): the views let go of them first.
    if (engine_.seats().empty()) ClearSeatViews();
    ResetTableViews();
}

void OfflinePlayUI::OnLeaveDialog() {
    // Takes the same way as the back button, with its sound and its guard against a second dialog.
    OnUIClick("back");
}

void OfflinePlayUI::UnseatView(int si) {
    HUDPlayerOffline* seat = SeatView(si);
    if (!seat) return;
    // The entry is emptied before the view is taken apart, so an event arriving meanwhile finds no
    // view. It stays as null, which keeps the other seats at their numbers.
    _Players[size_t(si)] = nullptr;
    // Lets go of the engine's record and shows the seat marker again while the view still exists.
    seat->showInvite();
    seat->ShowLastTurnStatus(PlayerStatus::None);
    // Its tweens, routines and delayed calls (turn timer, flights, balance) go with it.
    seat->Destroy();
}

void OfflinePlayUI::ClearSeatViews() {
    // UnseatView empties entries without removing them, so the size holds during the loop and the
    // list is cleared afterwards.
    for (int si = 0; si < int(_Players.size()); ++si) UnseatView(si);
    _Players.clear();
    UserCards.clear();
}

void OfflinePlayUI::OnUnseated(int si) {
    UnseatView(si);
}

void OfflinePlayUI::OnTableCleared() {
    ClearSeatViews();
    ResetTableViews();
}

void OfflinePlayUI::ClearResetTable() {
    // The seat views let go of the engine's seat records before the engine drops them.
    ClearSeatViews();
    // Callbacks the engine makes while clearing find no seat views, and SeatView answers them with
    // null.
    engine_.ClearResetTable();
    GS::Inst().ShuffleCardAssign();
    // Nothing of the table stays: chips in flight, hints, cards, counters.
    ChipFlights::Ground(flyLayer);
    TurnHintObj->StopAllRoutines();
    // A stopped routine no longer hides its banner, so that is done by hand.
    TurnHintObj->setActive(false);
    ResetTableViews();
    OnWaitLabel("", false);
}

// ---- commands ----

bool OfflinePlayUI::ExitDialogOpen() const {
    // Counts any open alert, not just the exit dialog, so the exit question is never stacked on
    // another message.
    return AlertUI::Inst() != nullptr;
}

void OfflinePlayUI::ShowExitDialog() {
    if (ExitDialogOpen()) return;
    auto* alert = Instantiate<AlertUI>(this);
    alert->Init(kExitTitle, kExitMessage);
    alert->MakeExitPopup();
    alert->ShowButton(1);
    alert->ShowButton(2);
}

void OfflinePlayUI::OnUIClick(const std::string& command) {
    // Play options are passed on before the click sound below, because OnPlayOptionClick plays its
    // own; each click sounds once.
    for (const char* option : kOptionCommands)
        if (command == option) return OnPlayOptionClick(command);
    GS::Inst().PlaySFX(0);
    if (command == "back") ShowExitDialog();
}

void OfflinePlayUI::OnPlayOptionClick(const std::string& command) {
    GS::Inst().PlaySFX(0);
    if (command == "callany") {
        // Sends the amount the selector holds at this moment, so setInitValue must have run for
        // the turn, as OnLocalTurn does before showing the button.
        engine_.LocalCall(betSelection->amount);
    } else if (command == "raise") {
        // Only a turn that offers the bet (a turn of fold or all-in does not).
        if (engine_.userTurn() && btnBet->active()) betSelection->show(true);
    } else if (command == "AllIn") {
        engine_.LocalAllIn();
    } else if (command == "fold") {
        engine_.LocalFold();
    } else if (command == "check") {
        engine_.LocalCheck();
    } else if (command == "checkConsition") {
        engine_.WinDeclareNow();
    }
}

Routine OfflinePlayUI::WatchBackKey() {
    for (;;) {
        co_await WaitForBackKey();
        // The routine starts in the constructor and goes on while other screens are shown, so the
        // key counts only when this screen is the current one and no alert is open.
        if (GS::Inst().currentState == UIState::OfflinePlay && !ExitDialogOpen()) ShowExitDialog();
    }
}
