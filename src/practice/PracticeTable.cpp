/*
 * Runs the practice table's hands as a chain of coroutines: countdown, dealer and blinds, deal,
 * turn steps, showdown and pay-out, then a new countdown or the leave dialog. A robot's or the
 * local player's action ends in Check, Fold or CallBet, which change the seat, record the action,
 * tell the view and queue the next turn step. Chips go from a seat's balance into its round bet,
 * from there into _potAmount when the round is collected, and on to returns, winners and the
 * house. View calls can re-enter the table and clear it, so a step remembers the _gen it started
 * with and gives up once that number has moved on.
 */
#include "PracticeTable.h"

#include <algorithm>
#include <utility>

#include "BetSelector.h"
#include "GS.h"
#include "Runtime.h"
#include "Shuffle.h"

namespace {

constexpr const char* kSearching = "Searching for a player..";
constexpr int64_t kSmallBlind = 25;
constexpr int64_t kBigBlind = 50;
constexpr int64_t kRobotChipsLow = 2500000;
constexpr int64_t kRobotChipsHigh = 4999999;

// The suits in the order the pack is laid out before a shuffle.
constexpr const char* kSuits[] = {"k", "f", "l", "c"};

// The lookup table of the engine's cards: one picture name per card ("K-1" ...).
std::vector<CardPicture> CardNames() {
    std::vector<CardPicture> pictures;
    pictures.reserve(Deck::kSize);
    for (const char* suit : kSuits)
        for (int v = 1; v <= 13; ++v) {
            // The picture names carry the suit letter in upper case, while DealingCard deals
            // lower-case codes: suit "k" with value 1 is "K-1" here and "k-1" there.
            std::string name =
                std::string(1, char(std::toupper(suit[0]))) + "-" + std::to_string(v);
            pictures.push_back({name, ":/Cards/" + name + ".png"});
        }
    return pictures;
}

std::string TrimQuotes(std::string code) {
    std::erase(code, '"');
    return code;
}

// A JSON object of the given keys and values in order, built without the copies of an
// initializer list (the history is built for every hand, also headless).
inline void Put(Json::object_t&) {}
// Appends one pair and recurses on the rest, so the keys keep the order of the arguments. An odd
// number of arguments matches no overload and does not compile.
template <class V, class... Rest>
void Put(Json::object_t& m, const char* key, V&& value, Rest&&... rest) {
    m.emplace_back(key, Json(std::forward<V>(value)));
    Put(m, std::forward<Rest>(rest)...);
}
template <class... Args>
Json Obj(Args&&... args) {
    Json j(Json::value_t::object);
    auto& m = j.get_ref<Json::object_t&>();
    m.reserve(sizeof...(args) / 2);
    Put(m, std::forward<Args>(args)...);
    return j;
}

// Blind, Call, Check and None all count as still in the betting; folding or going all-in takes a
// seat out of the turn order for the rest of the hand.
bool InBetting(const PracticeSeat& seat) {
    return seat.status != PlayerStatus::Fold && seat.status != PlayerStatus::AllIn;
}

// Drops what belongs to one hand and leaves _player alone, so the balance and identity carry over.
// The seat stays inactive until DistributeCard gives it a card.
void ClearSeat(PracticeSeat& seat) {
    seat.currGameTotalBet = 0;
    seat.totalBetAmount = 0;
    seat.isActive = false;
    seat.isTurn = false;
    seat.status = PlayerStatus::None;
    seat.cards.clear();
}

double GameTime() {
    return Runtime::Current().clock().gameTime();
}

}  // namespace

// A null view is replaced by the silent one, here and in SetView, so the engine calls _view
// without testing it.
PracticeTable::PracticeTable(Random& rng, PracticeTableView* view)
    : _rng(rng), _view(view ? view : &_silent) {
    std::vector<CardPicture> names = CardNames();
    _deck.ShuffleCardAssign(names, _rng);
}

// The routines are stopped before the members go, since their steps work on this table.
PracticeTable::~PracticeTable() {
    StopAllRoutines();
    for (auto& robo : _robos) robo->DestroyRobo();
}

void PracticeTable::SetView(PracticeTableView* view) {
    _view = view ? view : &_silent;
}

// ---- set-up and leaving ----

void PracticeTable::InitTable(int maxSeat, const std::string& localId,
                              const std::function<void(Random&)>& shuffleAvatars) {
    // A table still in use is taken down first, which also tells the view. The robots retired by
    // that are freed two lines below, together with those of earlier tables.
    if (!_seats.empty() || _phase != Phase::Idle) ClearResetTable();
    StopAllRoutines();
    _retired.clear();
    _rig.reset();
    // Taken after the clearing above, which raises _gen itself. If OnSeated clears the table or
    // sets it up again, the numbers differ and this set-up stops without starting a countdown.
    const uint64_t gen = ++_gen;
    _sortCards = SortingCards();
    _openList.clear();
    if (shuffleAvatars) shuffleAvatars(_rng);
    _maxSeat = std::clamp(maxSeat, 0, kMaxSeats);
    _seats.assign(size_t(_maxSeat), PracticeSeat{});
    _robos.clear();
    ++_tableNumber;
    _houseTotal = 0;
    _tableStart = Json::array();
    _joined = Json::array();
    // Every seat is filled before the view hears of the first one, so a handler sees the complete
    // table. Seat 0 gets a RoboMove too, which keeps the index into _robos equal to the seat
    // index.
    for (int si = 0; si < _maxSeat; ++si) {
        SeatPlayer(si, localId);
        _robos.push_back(std::make_unique<RoboMove>(*this, si));
        _tableStart.push_back(_seats[size_t(si)]._player.userchips);
    }
    for (int si = 0; si < _maxSeat && gen == _gen; ++si) _view->OnSeated(si);
    if (gen != _gen) return;
    _totalPotValue = 0;
    // SetDealer moves the index on by one before the first hand, so this is the position before
    // the first dealer; a value past the last seat wraps to 0 there.
    _dealerIndex = _rng.range(0, 3);
    StartRoundTIMER(6);
}

// Overwrites the whole seat, so no bet, card or status of a former player stays. Seat 0 is the
// local player with a fixed balance; the others draw theirs at random.
void PracticeTable::SeatPlayer(int si, const std::string& localId) {
    PracticeSeat& seat = _seats[size_t(si)];
    seat = PracticeSeat{};
    seat.isLocal = si == 0;
    seat._player._id = si == 0 ? localId : "Player" + std::to_string(si);
    seat._player.si = si;
    seat._player.userchips = si == 0 ? kLocalChips : _rng.range(kRobotChipsLow, kRobotChipsHigh);
    seat._player.profileUrl = std::to_string(si);
    seat.isActive = true;
}

// Starts at seat 1: the local player is never replaced, and WinDeclare handles a low balance there
// by asking to leave. The _gen test after each view call is needed because a handler may have
// emptied _seats.
void PracticeTable::ReseatBrokeRobots() {
    const uint64_t gen = _gen;
    for (int si = 1; si < int(_seats.size()); ++si) {
        if (_seats[size_t(si)]._player.userchips > 0) continue;
        _view->OnUnseated(si);
        if (gen != _gen) return;
        SeatPlayer(si, {});
        // The finished hand's record has already been written at this point, so the newcomer
        // appears under "joined" in the record of the next hand.
        _joined.push_back(Obj("si", si, "chips", _seats[size_t(si)]._player.userchips));
        _view->OnSeated(si);
        if (gen != _gen) return;
    }
}

void PracticeTable::ClearResetTable() {
    StopAllRoutines();
    // Stopping the routines does not unwind a call already on the stack, such as the view handler
    // that led here. The new number makes such a caller give up when control returns to it.
    ++_gen;
    _roundTimerRoutine = {};
    // Emptied before ResetTable, so OnTableReset already finds a table without seats.
    _seats.clear();
    ResetTable();
    // A robot may be the caller (its action led here): it is retired, and kept until the
    // next set-up.
    for (auto& robo : _robos) {
        robo->DestroyRobo();
        _retired.push_back(std::move(robo));
    }
    _robos.clear();
    _phase = Phase::Idle;
    _view->OnTableCleared();
}

// Must follow InitTable, which drops the rig and fills the seats. The dealer and the cards of a
// rig serve one hand, while its robot decisions stay in force until the next set-up.
void PracticeTable::RigForTest(const Rig& rig) {
    for (size_t i = 0; i < rig.chips.size() && i < _seats.size(); ++i)
        _seats[i]._player.userchips = rig.chips[i];
    // The starting balances kept for the history are rebuilt, so that "seated" in the next record
    // agrees with the rigged chips.
    if (!rig.chips.empty()) {
        _tableStart = Json::array();
        for (const PracticeSeat& seat : _seats) _tableStart.push_back(seat._player.userchips);
    }
    _rig = rig;
}

// ---- countdown, dealer, blinds ----

void PracticeTable::StartRoundTIMER(double seconds) {
    for (PracticeSeat& seat : _seats) ClearSeat(seat);
    _view->OnPlayersCleared();
    // A countdown still running is stopped first; two at once would each deal a hand.
    _roundTimerRoutine.Stop();
    _view->OnBackUsable(true);
    _phase = Phase::Countdown;
    _roundTimerRoutine = StartRoutine(Countdown(int(seconds), _gen));
}

// Counts whole seconds, then waits one more before the dealer and one before the deal: from 6, the
// cards are dealt about 8 seconds after the start. The number of seats is checked again on every
// tick, and with fewer than two the table goes idle.
Routine PracticeTable::Countdown(int n, uint64_t gen) {
    for (;;) {
        if (_seats.size() < 2) {
            _phase = Phase::Idle;
            _view->OnWaitLabel(kSearching, true);
            _view->OnBackUsable(true);
            co_return;
        }
        if (n <= 0) break;
        _view->OnCountdownTick(n);
        _view->OnWaitLabel("Game Starting in " + std::to_string(n) + " Second..", true);
        co_await WaitForSecondsRealtime(1);
        if (!Live(gen)) co_return;
        --n;
    }
    _view->OnWaitLabel("Start playing..", true);
    co_await WaitForSecondsRealtime(1);
    if (!Live(gen)) co_return;
    SetDealer();
    co_await WaitForSecondsRealtime(1);
    if (!Live(gen)) co_return;
    DealingCard();
}

// Opens a hand's bookkeeping: new number, empty blinds, actions and returns. It then moves the
// dealer point and posts the blinds from the seats after it.
void PracticeTable::SetDealer() {
    ++_handNumber;
    _blinds = Json::array();
    _actions.clear();
    _returns = Json::array();
    // A rigged dealer is held within the seats and used once; later hands move on from it as
    // usual.
    if (_rig && _rig->dealer) {
        _dealerIndex = std::clamp(*_rig->dealer, 0, std::max(0, _maxSeat - 1));
        _rig->dealer.reset();
    } else {
        _dealerIndex = _dealerIndex + 1 > _maxSeat - 1 ? 0 : _dealerIndex + 1;
    }
    _view->OnDealer(_dealerIndex);
    if (_seats.empty()) return;
    auto next = [this](int si) { return si + 1 > _maxSeat - 1 ? 0 : si + 1; };
    int s = next(_dealerIndex);
    // With four seats or more there are two blinds, below that just the small one. With 5 seats
    // and dealer 3, seat 4 posts 25 and seat 0 posts 50; with 3 seats and dealer 0, seat 1 alone
    // posts 25.
    const int count = _maxSeat >= 4 ? 2 : 1;
    for (int k = 0; k < count; ++k) {
        const int64_t chips = _seats[size_t(s)]._player.userchips;
        // A seat posts at most what it has: a blind never leaves a negative balance.
        const int64_t blind =
            std::min(k == 0 ? kSmallBlind : kBigBlind, std::max<int64_t>(chips, 0));
        _blinds.push_back(Obj("si", s, "chips", chips - blind, "blind", blind));
        // Left on the last seat to post. NextTurn searches from the seat after _turnIndex, so the
        // first to act is the one behind the last blind.
        _turnIndex = s;
        s = next(s);
    }
    SetBlindBet(_blinds);
}

void PracticeTable::SetBlindBet(const Json& blinds) {
    const uint64_t gen = _gen;
    for (const Json& entry : blinds) {
        if (gen != _gen) return;
        const int si = JsonAccess::INT_ParseAndGetValue(entry, "si", -1);
        const int64_t chips = JsonAccess::LONG_ParseAndGetValue(entry, "chips", -1);
        const int64_t blind = JsonAccess::LONG_ParseAndGetValue(entry, "blind", -1);
        CallBet(blind, si, chips, true);
    }
}

// `remaining` is the balance after the bet, worked out by the caller, and is stored as it is: it
// has to equal the chips before minus `bet`, or chips appear or vanish.
void PracticeTable::CallBet(int64_t bet, int si, int64_t remaining, bool isBlind) {
    if (si < 0 || si >= int(_seats.size())) return;
    PracticeSeat& seat = _seats[size_t(si)];
    // Read before this seat's bet is added, to tell a raise from a call. With a high bid of 50 and
    // 25 already in, adding 25 makes 50 and is a "call"; adding 75 makes 100 and is a "bet".
    const int64_t highBefore = getHighBid();
    // Grows with each bet at once, unlike _potAmount, which grows when a round is collected. The
    // local player's half-pot and full-pot amounts come from this one.
    _totalPotValue += bet;
    seat._player.userchips = remaining;
    seat.totalBetAmount += bet;
    // Two counters are needed: totalBetAmount is the bet of this round and goes to zero in
    // Collect, while currGameTotalBet runs through the whole hand so that ReturnBet can compare
    // the seats.
    seat.currGameTotalBet += bet;
    seat.status = isBlind ? PlayerStatus::Blind : PlayerStatus::Call;
    const char* act = isBlind ? "blind" : seat.totalBetAmount > highBefore ? "bet" : "call";
    // The local player's last chips make it all-in, and so do a robot's when they go into a
    // blind (a robot short of the blind posts what it has).
    if (remaining == 0 && (IsLocal(si) || isBlind)) {
        seat.status = PlayerStatus::AllIn;
        if (IsLocal(si)) _isAllin = true;
        if (!isBlind) act = "allin";
    }
    Record(si, act, bet);
    _view->OnBet(si, bet, isBlind);
    // Blinds are posted one after another before the deal, so they must not start a turn;
    // DistributeCard starts the first one.
    if (!isBlind) StartNextTurn(0);
}

// ---- the deal ----

void PracticeTable::DealingCard() {
    static const std::vector<std::string> kPack = [] {
        std::vector<std::string> codes;
        for (const char* suit : kSuits)
            for (int v = 1; v <= 13; ++v)
                codes.push_back(std::string(suit) + "-" + std::to_string(v));
        return codes;
    }();
    const size_t seats = size_t(_maxSeat);
    std::vector<std::string> drawn;
    // Rigged cards are taken only when the count fits exactly, 15 for 5 seats. The layout is that
    // of a drawn deal: seat i holds cards 2i and 2i+1, and the last five are the community cards.
    if (_rig && _rig->cards.size() == 2 * seats + 5) {
        drawn = _rig->cards;
    } else {
        // The pack in its laid-out order, shuffled, then each card drawn from a random
        // position of what is left (positions into kPack, so the draws move no strings).
        std::array<uint8_t, Deck::kSize> pack;
        for (size_t k = 0; k < pack.size(); ++k) pack[k] = uint8_t(k);
        ShuffleList(pack, _rng);
        size_t left = pack.size();
        drawn.reserve(2 * seats + 5);
        for (size_t k = 0; k < 2 * seats + 5; ++k) {
            const size_t at = size_t(_rng.range(0, int(left) - 1));
            drawn.push_back(kPack[pack[at]]);
            // Closes the gap left by the drawn card, so it cannot come up twice: from {a, b, c,
            // d}, drawing position 1 leaves {a, c, d} and `left` becomes 3.
            std::copy(pack.begin() + std::ptrdiff_t(at) + 1, pack.begin() + std::ptrdiff_t(left),
                      pack.begin() + std::ptrdiff_t(at));
            --left;
        }
    }
    if (_rig) _rig->cards.clear();
    Json hands = Json::array();
    for (size_t si = 0; si < seats; ++si) {
        Json cards = Json::array();
        cards.push_back(drawn[2 * si]);
        cards.push_back(drawn[2 * si + 1]);
        hands.push_back(Obj("si", si, "cards", std::move(cards)));
    }
    _pile.assign(drawn.begin() + std::ptrdiff_t(2 * seats), drawn.end());
    Json deal = Obj("s", std::move(hands), "pile", _pile);
    _pileShown = {};
    // The hands start empty, because DistributeCard adds the cards to the seats one by one as they
    // are dealt.
    for (PracticeSeat& seat : _seats) seat.cards.clear();
    _phase = Phase::Dealing;
    _view->OnDealt(deal);
    StartRoutine(DistributeCard(std::move(deal), _gen));
}

// `deal` is taken by value so that it lives in the coroutine: `hands` below refers into it across
// every wait.
Routine PracticeTable::DistributeCard(Json deal, uint64_t gen) {
    _view->OnWaitLabel("", false);
    const Json& hands = deal["s"];
    // Each seat gets its first card before any gets a second. With 5 seats that is 10 cards at 0.1
    // seconds, so 1 second of dealing, then 1 second of rest and 0.5 before the first turn.
    for (int pass = 0; pass < 2; ++pass) {
        for (int si = 0; si < _maxSeat; ++si) {
            if (!Live(gen)) co_return;
            const Json& cards = JsonAccess::Child(hands[size_t(si)], "cards");
            if (!cards.is_array() || size_t(pass) >= cards.size()) continue;
            PracticeSeat& seat = _seats[size_t(si)];
            seat.cards.push_back(TrimQuotes(cards[size_t(pass)].get<std::string>()));
            seat.isActive = true;
            _view->OnDealCard(si, pass, seat.cards.back());
            co_await WaitForSecondsRealtime(0.1);
        }
    }
    if (!Live(gen)) co_return;
    co_await WaitForSecondsRealtime(1);
    if (!Live(gen)) co_return;
    if (_seats.size() <= 1) {
        _view->OnWaitLabel(kSearching, true);
        _view->OnBackUsable(true);
    }
    _phase = Phase::Betting;
    StartNextTurn(0.5);
}

// ---- the betting ----

int64_t PracticeTable::getHighBid() const {
    // Looks at the bets of the current round, so it is 0 again once Collect has run.
    int64_t high = 0;
    for (const PracticeSeat& seat : _seats) high = std::max(high, seat.totalBetAmount);
    return high;
}

int PracticeTable::GetTurnIndex(int from) const {
    const int seats = int(_seats.size());
    int si = from;
    // At most one lap: with nobody left in the betting there is no next seat.
    for (int step = 0; step < std::max(_maxSeat, 1); ++step) {
        // From seat 2 of 5 the order is 3, 4, 0, 1, 2: the starting seat comes last and is
        // returned if it is the only one still betting.
        si = si + 1 > _maxSeat - 1 ? 0 : si + 1;
        // An index past the existing seats is returned as found; NextTurn checks the range before
        // using it.
        if (si >= seats || InBetting(_seats[size_t(si)])) return si;
    }
    return -1;
}

// Tells whether the betting round is over, looking at the seats still in the betting: none is
// left, all have checked, or all have the same bet above zero. Bets of 50 and 50 end the round and
// 50 and 25 do not. Equal bets of zero do not either, otherwise a new round would end before
// anyone had acted.
bool PracticeTable::isOpenDealerCards() const {
    bool any = false, allChecked = true, level = true;
    int64_t first = 0;
    for (const PracticeSeat& seat : _seats) {
        if (!InBetting(seat)) continue;
        if (seat.status != PlayerStatus::Check) allChecked = false;
        if (!any) {
            first = seat.totalBetAmount;
            if (first <= 0) level = false;
        } else if (seat.totalBetAmount != first) {
            level = false;
        }
        any = true;
    }
    return !any || allChecked || level;
}

int PracticeTable::getFoldCount() const {
    return int(std::count_if(_seats.begin(), _seats.end(), [](const PracticeSeat& seat) {
        return seat.status == PlayerStatus::Fold;
    }));
}

void PracticeTable::StartNextTurn(double delay) {
    // The step carries the _gen of this moment, so it belongs to the hand in which it was queued.
    StartRoutine(NextTurn(delay, _gen));
}

// Either hands the turn to the next seat or, when the round is over, first collects the bets and
// opens more community cards. The showdown follows when the last round is done or at most one seat
// can still bet.
Routine PracticeTable::NextTurn(double delay, uint64_t gen) {
    co_await WaitForSecondsRealtime(delay);
    if (!Live(gen)) co_return;
    _view->OnWaitLabel("", false);
    DisableTurnEnable();
    for (PracticeSeat& seat : _seats) seat.isTurn = false;
    if (isOpenDealerCards()) {
        const int out = int(std::count_if(_seats.begin(), _seats.end(),
                                          [](const PracticeSeat& s) { return !InBetting(s); }));
        // More cards are due only while at least two seats can bet. The list grows from 3 to 4 to
        // 5 positions and names the earlier ones again; DealerPot skips those already shown.
        if (out < _maxSeat - 1) {
            if (_openList.empty())
                _openList = {0, 1, 2};
            else if (_openList.size() == 3)
                _openList = {0, 1, 2, 3};
            else
                _openList = {0, 1, 2, 3, 4};
        }
        StartRoutine(DealerPot(gen));
        // DealerPot needs 0.5 and 0.8 seconds, so its bets are in the pot and its cards shown
        // before the next turn or the showdown begins.
        co_await WaitForSecondsRealtime(2.5);
        if (!Live(gen)) co_return;
        // At most one seat can still bet. With 5 seats, three folded and one all-in, `out` is 4
        // and the hand goes straight to the showdown.
        const bool direct = out >= _maxSeat - 1;
        if ((_isDisplayWin && _openList.size() == 5) || direct) {
            _phase = Phase::Showdown;
            StartRoutine(WinDeclare(direct, gen));
            co_return;
        }
    }
    _turnIndex = GetTurnIndex(_turnIndex);
    // Set when a turn starts with all five cards open, so the round that opens the fifth card does
    // not end the hand: the flag is still false then, and one more round is played before the
    // showdown.
    _isDisplayWin = _openList.size() == 5;
    if (_turnIndex < 0 || _turnIndex >= int(_seats.size())) co_return;
    PracticeSeat& seat = _seats[size_t(_turnIndex)];
    seat.isTurn = true;
    // Gives this turn its own number, by which LocalTurnTimer knows whether the turn it was
    // started for is still running.
    ++_turnSerial;
    _turnStartedAt = GameTime();
    _view->OnTurn(_turnIndex, kTurnSeconds);
    if (!Live(gen)) co_return;
    if (!IsLocal(_turnIndex)) {
        _robos[size_t(_turnIndex)]->TakeTurn(gen);
        co_return;
    }
    if (_isAllin) {
        StartNextTurn(0.5);
        co_return;
    }
    const int64_t toCall = std::max<int64_t>(getHighBid() - seat.totalBetAmount, 0);
    const int64_t start = toCall > 0 ? toCall : kBootAmount;
    // Strictly less: with 75 to call and exactly 75 chips the player is offered all-in or fold,
    // not a call.
    const bool canCover = start < seat._player.userchips;
    UserTurnEnable(start, toCall > 0 && canCover, !canCover);
    // The view may have acted for the player during UserTurnEnable, or the turn may have ended in
    // a fold; then no timer is started.
    if (_userTurn && Live(gen)) StartRoutine(LocalTurnTimer(_turnSerial, gen));
}

void PracticeTable::UserTurnEnable(int64_t start, bool call, bool allin) {
    _isAllin = allin;
    _userTurn = true;
    _localTurn = {start, call, allin, _totalPotValue};
    // The bet selector's amounts run from the start up to the chips: none above them.
    const bool noAmounts = start > _seats[0]._player.userchips;
    if (noAmounts && !allin) {
        Fold(0);
        return;
    }
    const uint64_t gen = _gen;
    _view->OnLocalTurn(_localTurn);
    if (gen != _gen) return;
    std::string hint;
    if (allin)
        hint = "Fold or All-In";
    else if (call)
        hint = "Call for " + GS::FormatNumber(start).toStdString() + " ";
    else
        hint = "Check or Raise";
    _view->OnHint(hint, 2);
}

void PracticeTable::DisableTurnEnable() {
    // Switched off before the view is told, so an option pressed from here on is refused by the
    // Local... methods.
    _userTurn = false;
    _view->OnTurnStepBegin();
}

Routine PracticeTable::LocalTurnTimer(uint64_t turn, uint64_t gen) {
    co_await WaitForSeconds(kTurnSeconds);
    // The player may have acted, or a later turn may have begun, while this was waiting. Without
    // the serial number an old timer could fold a newer turn early.
    if (!Live(gen) || turn != _turnSerial || !_userTurn || !_seats[0].isTurn) co_return;
    // Running out of time folds even when a check would have cost nothing.
    Fold(0);
}

// Moves no chips and does not test whether there is a bet to call; for the local player LocalCheck
// has done that before.
void PracticeTable::Check(int si) {
    _seats[size_t(si)].status = PlayerStatus::Check;
    Record(si, "check", 0);
    _view->OnCheck(si);
    StartNextTurn(0);
}

void PracticeTable::Fold(int si) {
    PracticeSeat& seat = _seats[size_t(si)];
    // Closes the player's options for LocalFold and the timer alike, neither of which clears the
    // flag itself.
    if (IsLocal(si)) _userTurn = false;
    seat.isActive = false;
    seat.isTurn = false;
    // The seat's round bet is left in place, so the next Collect still takes it into the pot.
    seat.status = PlayerStatus::Fold;
    Record(si, "fold", 0);
    _view->OnFold(si);
    StartNextTurn(0.5);
}

// Called back by a robot when it has finished its turn, with the _gen it was given. The phase,
// turn index and isTurn are checked again, so an action that arrives late or a second time changes
// nothing.
void PracticeTable::RoboAct(RoboMove& robo, uint64_t gen) {
    const int si = robo.si();
    if (!Live(gen) || _phase != Phase::Betting || si != _turnIndex || si >= int(_seats.size()))
        return;
    PracticeSeat& seat = _seats[size_t(si)];
    if (!seat.isTurn) return;
    const int64_t chips = seat._player.userchips;
    const RoboDecision d =
        _rig && _rig->robots
            ? _rig->robots(si, getHighBid(), seat.totalBetAmount, chips)
            : RoboMove::Decide(_rng, getHighBid(), seat.totalBetAmount, chips, getFoldCount());
    switch (d.kind) {
        case RoboDecision::Kind::Check:
            Check(si);
            break;
        case RoboDecision::Kind::Fold:
            Fold(si);
            break;
        case RoboDecision::Kind::Bet:
            CallBet(d.amount, si, chips - d.amount, false);
            break;
    }
}

int64_t PracticeTable::LocalBetStep() const {
    const int64_t chips = _seats.empty() ? 0 : _seats[0]._player.userchips;
    return BetSelector::AmountStep(_localTurn.start, chips, kBootAmount);
}

// Accepts the amounts reached from the start in whole steps, plus half the pot and the full pot as
// they stood when the turn began. With start 50, step 50 and pot 340, 150 passes as two steps
// above the start and 170 as half the pot, but 160 does not. Whatever the source, an amount lies
// between the start and the player's chips.
bool PracticeTable::LocalOffers(int64_t amount) const {
    if (!_userTurn || _seats.empty() || _localTurn.allin) return false;
    const int64_t chips = _seats[0]._player.userchips;
    const int64_t start = _localTurn.start;
    if (amount <= 0 || amount > chips || amount < start) return false;
    if ((amount - start) % LocalBetStep() == 0) return true;
    return amount == _localTurn.pot / 2 || amount == _localTurn.pot;
}

bool PracticeTable::LocalCall(int64_t amount) {
    if (!LocalOffers(amount)) return false;
    const int64_t chips = _seats[0]._player.userchips;
    // Cleared before the bet, since CallBet calls the view and a second press from there must be
    // refused. An amount equal to all the chips leaves 0, which CallBet turns into all-in.
    _userTurn = false;
    CallBet(amount, 0, chips - amount, false);
    return true;
}

// Open on every turn of the local player, not just when a call cannot be covered. It does not go
// through LocalOffers, which refuses all amounts in the all-in case.
bool PracticeTable::LocalAllIn() {
    if (!_userTurn || _seats.empty()) return false;
    const int64_t chips = _seats[0]._player.userchips;
    if (chips <= 0) return false;
    _userTurn = false;
    CallBet(chips, 0, 0, false);
    return true;
}

bool PracticeTable::LocalCheck() {
    if (!_userTurn || _seats.empty() || _localTurn.allin) return false;
    if (getHighBid() > _seats[0].totalBetAmount) return false;  // a check never skips a call
    _userTurn = false;
    Check(0);
    return true;
}

bool PracticeTable::LocalFold() {
    if (!_userTurn || _seats.empty()) return false;
    Fold(0);
    return true;
}

void PracticeTable::WinDeclareNow() {
    if (_phase != Phase::Betting || _seats.empty()) return;
    // The betting of this hand ends here: its turn steps, timers and robots find a newer
    // hand and do nothing, and the bets of the round join the pot before the rating.
    const uint64_t gen = ++_gen;
    _phase = Phase::Showdown;
    DisableTurnEnable();
    Collect();
    if (gen != _gen) return;
    StartRoutine(WinDeclare(false, gen));
}

// ---- the pot and the showdown ----

Json PracticeTable::Collect() {
    // Moves the round's bets into the pot and reports the seats that had one. The hand totals in
    // currGameTotalBet stay, as ReturnBet needs them.
    Json collected = Json::array();
    for (size_t si = 0; si < _seats.size(); ++si) {
        PracticeSeat& seat = _seats[si];
        if (seat.totalBetAmount > 0) {
            collected.push_back(Obj("si", si, "chips", seat.totalBetAmount));
            _potAmount += seat.totalBetAmount;
            seat.totalBetAmount = 0;
        }
        // Back to None, so that checks of the last round do not count in the next. Fold and AllIn
        // last until the hand is reset.
        if (seat.status != PlayerStatus::Fold && seat.status != PlayerStatus::AllIn)
            seat.status = PlayerStatus::None;
    }
    _view->OnCollect(collected, _potAmount);
    return collected;
}

Routine PracticeTable::DealerPot(uint64_t gen) {
    co_await WaitForSecondsRealtime(0.5);
    if (!Live(gen)) co_return;
    Collect();
    co_await WaitForSecondsRealtime(0.8);
    // A copy, because a view handler may reset the table during the loop and empty _openList.
    const std::vector<int> open = _openList;
    for (int index : open) {
        if (!Live(gen)) co_return;
        // Flips each card once per hand: with {0, 1, 2, 3} after the first three are open, only
        // card 3 is turned.
        if (index < 0 || index >= 5 || _pileShown[size_t(index)]) continue;
        _pileShown[size_t(index)] = true;
        _view->OnFlipTableCard(index);
    }
}

// Levels the bets of the hand when someone is all-in: the seats that have not folded are cut down
// to the smallest total among them and get the rest back. With totals of 100, 300 and 250 the
// second gets 200 and the third 150. It expects the bets to be in _potAmount already.
Json PracticeTable::ReturnBet() {
    Json returns = Json::array();
    int kept = -1;
    for (int si = 0; si < int(_seats.size()); ++si) {
        const PracticeSeat& seat = _seats[size_t(si)];
        // Folded seats neither set the level nor get anything back; their chips stay in the pot.
        if (seat.status == PlayerStatus::Fold) continue;
        if (kept < 0 || seat.currGameTotalBet < _seats[size_t(kept)].currGameTotalBet ||
            _seats[size_t(kept)].currGameTotalBet == 0)
            kept = si;
    }
    if (kept < 0) return returns;
    const int64_t least = _seats[size_t(kept)].currGameTotalBet;
    int64_t pot = _potAmount;
    for (int si = 0; si < int(_seats.size()); ++si) {
        const PracticeSeat& seat = _seats[size_t(si)];
        if (si == kept || seat.status == PlayerStatus::Fold || seat.currGameTotalBet <= least)
            continue;
        const int64_t back = seat.currGameTotalBet - least;
        pot -= back;
        // Each entry carries the pot as it is after that return. In the example with 100, 300 and
        // 250 the pot goes from 650 to 450 and then 300, so the view can follow it step by step.
        returns.push_back(Obj("si", si, "userbet", back, "pot", pot));
    }
    const uint64_t gen = _gen;
    for (const Json& entry : returns) {
        if (gen != _gen) break;
        const int si = JsonAccess::INT_ParseAndGetValue(entry, "si", -1);
        if (si < 0 || si >= int(_seats.size())) continue;
        _seats[size_t(si)]._player.userchips +=
            JsonAccess::LONG_ParseAndGetValue(entry, "userbet", 0);
        _potAmount = JsonAccess::LONG_ParseAndGetValue(entry, "pot", _potAmount);
        _returns.push_back(entry);
        _view->OnReturn(entry);
    }
    return returns;
}

// Rates every seat that has not folded and splits the cards that make its hand into its own and
// the table's, for the view to highlight.
std::vector<PracticeTable::Rated> PracticeTable::RateHands() {
    std::vector<CardPtr> community;
    community.reserve(5);
    // Takes the whole pile, whether or not the cards have been turned up, so a showdown before the
    // fifth card is still rated on all five.
    for (const std::string& code : _pile) community.push_back(_deck.getCardFromDeck(code));
    auto holds = [](const std::vector<CardPtr>& cards, const std::string& name) {
        return std::any_of(cards.begin(), cards.end(),
                           [&](const CardPtr& c) { return c->card_name == name; });
    };
    std::vector<Rated> rated;
    std::vector<CardPtr> own, cards;
    for (int si = 0; si < int(_seats.size()); ++si) {
        const PracticeSeat& seat = _seats[size_t(si)];
        if (seat.status == PlayerStatus::Fold) continue;
        own.clear();
        for (const std::string& code : seat.cards) own.push_back(_deck.getCardFromDeck(code));
        cards = community;
        cards.insert(cards.end(), own.begin(), own.end());
        Rated r;
        r.si = si;
        r.type = _sortCards.getBestHandType(cards, own);
        // CardPoints and SelectedCards belong to the last rating done by _sortCards, so they are
        // read before the next seat is rated.
        r.points = _sortCards.CardPoints;
        if (r.type != HandType::HighCards) {
            for (const CardPtr& c : _sortCards.SelectedCards) {
                if (holds(own, c->card_name))
                    r.playerHand.push_back(c->card_name);
                else if (holds(community, c->card_name))
                    r.tableHand.push_back(c->card_name);
            }
        } else {
            for (const CardPtr& c : own) r.playerHand.push_back(c->card_name);
            for (const CardPtr& c : community) r.tableHand.push_back(c->card_name);
        }
        rated.push_back(std::move(r));
    }
    return rated;
}

// Ends the hand: returns uneven bets, picks the winners, pays them one by one, gives the rest to
// the house, writes the record and starts the next countdown. `direct` is just passed on to the
// view.
Routine PracticeTable::WinDeclare(bool direct, uint64_t gen) {
    const bool anyAllIn = std::any_of(_seats.begin(), _seats.end(), [](const PracticeSeat& s) {
        return s.status == PlayerStatus::AllIn;
    });
    if (anyAllIn) {
        double delay = 0;
        // With an all-in the betting may stop early, so the cards still closed are opened here.
        if (_openList.size() <= 4) {
            delay = 2;
            _openList = {0, 1, 2, 3, 4};
            StartRoutine(DealerPot(gen));
        }
        // This replaces the 2 seconds set above. With the 0.5 seconds waited further down it makes
        // 1.7, still longer than the 1.3 DealerPot needs to open the cards before OnReveal.
        if (!ReturnBet().empty()) delay = 1.2;
        if (!Live(gen)) co_return;
        if (delay > 0) co_await WaitForSecondsRealtime(delay);
        if (!Live(gen)) co_return;
    }

    const std::vector<Rated> rated = RateHands();
    std::vector<int> winners;  // indexes into rated
    if (!rated.empty()) {
        HandType best = HandType::HighCards;
        for (const Rated& r : rated) best = std::max(best, r.type);
        for (int k = 0; k < int(rated.size()); ++k)
            if (rated[size_t(k)].type == best) winners.push_back(k);
        // Points decide among equal hand types only, so a weaker type cannot win by points. Three
        // pairs with 40, 40 and 35 points leave the first two as winners, who share the pot.
        if (best == HandType::HighCards || winners.size() > 1) {
            int32_t top = 0;
            for (int k : winners) top = std::max(top, rated[size_t(k)].points);
            std::erase_if(winners, [&](int k) { return rated[size_t(k)].points != top; });
        }
    }

    co_await WaitForSecondsRealtime(0.5);
    if (!Live(gen)) co_return;
    DisableTurnEnable();
    for (PracticeSeat& seat : _seats) seat.isTurn = false;
    _view->OnReveal();
    if (!Live(gen)) co_return;

    // Whole chips only: a pot of 101 for two winners gives 50 each, and the 1 left over goes to
    // the house below.
    const int64_t share = winners.empty() ? 0 : _potAmount / int64_t(winners.size());
    for (int k : winners) {
        const Rated& r = rated[size_t(k)];
        PracticeSeat& seat = _seats[size_t(r.si)];
        seat._player.userchips += share;
        if (share > 0) _potAmount -= share;
        const Json winner =
            Obj("si", r.si, "w", "true", "win", share, "status", std::string(handTypeName(r.type)),
                "player_hand", r.playerHand, "table_hand", r.tableHand);
        _view->OnWinner(winner, direct);
        if (!Live(gen)) co_return;
        if (share > 0 && IsLocal(r.si))
            _view->OnHint("You won " + GS::FormatNumber(share).toStdString() + " Chips", 2);
        // The winners are shown in turn, 3 seconds each, so a pot shared by two takes 6.
        co_await WaitForSecondsRealtime(3);
        if (!Live(gen)) co_return;
    }

    int64_t house = 0;
    if (_potAmount >= 1) {
        house = _potAmount;
        _houseTotal += house;
        _potAmount = 0;
        _view->OnHouseShare(house);
    }
    // Has to come after the pay-out and before ResetTable: the record holds the final balances,
    // and the reset clears the cards and the pile it lists.
    const Json line = HandRecord(rated, winners, share, house);
    if (_handSink) _handSink(line);
    _view->OnHandRecord(line);
    if (!Live(gen)) co_return;
    if (house > 0) {
        co_await WaitForSecondsRealtime(1);
        if (!Live(gen)) co_return;
    }

    ResetTable();
    ReseatBrokeRobots();
    if (!Live(gen)) co_return;
    _view->OnWaitLabel(_seats.size() < 2 ? kSearching : "Wait for next round..", true);
    co_await WaitForSecondsRealtime(2);
    if (!Live(gen)) co_return;
    _totalPotValue = 0;
    _isAllin = false;
    // Too few chips to go on: the table stays idle and the view asks about leaving. Otherwise the
    // countdown starts again and the cycle repeats.
    if (_seats[0]._player.userchips < kLeaveBelow) {
        _phase = Phase::Idle;
        _view->OnLeaveDialog();
    } else {
        StartRoundTIMER(6);
    }
}

// Clears the state of one hand, both between hands and when leaving. Balances, the dealer's
// position and the history lists are kept.
void PracticeTable::ResetTable() {
    _isAllin = false;
    _isDisplayWin = false;
    _totalPotValue = 0;
    _openList.clear();
    _potAmount = 0;
    _pile.clear();
    _pileShown = {};
    _userTurn = false;
    for (PracticeSeat& seat : _seats) ClearSeat(seat);
    _view->OnTableReset();
}

// ---- the hand history ----

void PracticeTable::Record(int si, const char* act, int64_t amount) {
    // Kept in the order of play, blinds included, until SetDealer empties the list for the next
    // hand.
    _actions.push_back({si, act, amount});
}

// Call it once per hand: the lists taken with std::exchange are emptied on the way, so a second
// record would lack the blinds and returns.
Json PracticeTable::HandRecord(const std::vector<Rated>& rated, const std::vector<int>& winners,
                               int64_t share, int64_t house) {
    Json actions = Json::array();
    actions.get_ref<Json::array_t&>().reserve(_actions.size());
    for (const Action& a : _actions)
        actions.push_back(Obj("si", a.si, "act", a.act, "amount", a.amount));
    Json seats = Json::array();
    Json chips = Json::array();
    for (int si = 0; si < int(_seats.size()); ++si) {
        const PracticeSeat& seat = _seats[size_t(si)];
        const auto r =
            std::find_if(rated.begin(), rated.end(), [&](const Rated& x) { return x.si == si; });
        // A seat without a rating has folded, so its entry holds the cards but no hand or points.
        if (r != rated.end())
            seats.push_back(Obj("si", si, "cards", seat.cards, "hand",
                                std::string(handTypeName(r->type)), "points", r->points));
        else
            seats.push_back(Obj("si", si, "cards", seat.cards));
        chips.push_back(seat._player.userchips);
    }
    Json paid = Json::array();
    for (int k : winners) paid.push_back(Obj("si", rated[size_t(k)].si, "share", share));

    Json line(Json::value_t::object);
    auto& m = line.get_ref<Json::object_t&>();
    m.reserve(15);
    m.emplace_back("hand", _handNumber);
    m.emplace_back("table", _tableNumber);
    // Written for the first hand after a set-up or after rigged chips, then empty; "joined"
    // likewise appears only after a robot has been replaced.
    if (!_tableStart.empty()) m.emplace_back("seated", std::exchange(_tableStart, Json::array()));
    if (!_joined.empty()) m.emplace_back("joined", std::exchange(_joined, Json::array()));
    m.emplace_back("dealer", _dealerIndex);
    m.emplace_back("blinds", std::exchange(_blinds, Json::array()));
    m.emplace_back("actions", std::move(actions));
    m.emplace_back("board", _pile);
    m.emplace_back("seats", std::move(seats));
    m.emplace_back("returns", std::exchange(_returns, Json::array()));
    m.emplace_back("winners", std::move(paid));
    m.emplace_back("house", house);
    m.emplace_back("chips", std::move(chips));
    // The same test as at the end of WinDeclare. Seat 0's balance does not change in between, so
    // the mark agrees with the leave dialog that follows.
    if (!_seats.empty() && _seats[0]._player.userchips < kLeaveBelow) m.emplace_back("leave", true);
    return line;
}
