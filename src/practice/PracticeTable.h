#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Deck.h"
#include "HandEvaluation.h"
#include "PracticeTypes.h"
#include "Random.h"
#include "RoboMove.h"
#include "Scheduler.h"

// The practice table's engine: every seat's betting state, the robots, and every wait and
// order of a hand, as routines on the runtime's scheduler. It shows nothing: it tells its
// view (optional) what happened, with the shapes of the server's table events. It draws only
// from the Random it is given, and its chips are its own (no account is ever touched).
//
// A hand: countdown (6 s, real time) -> dealer and blinds -> 1 s -> the deal (a card every
// 0.1 s) -> 1 s -> turn steps 0.5 s later -> ... -> showdown -> reset (a robot left with no
// chips leaves, and a new one takes its seat) -> 2 s -> the next countdown, or the leave
// dialog when the local player has fewer than 100 chips.
class PracticeTable : public Owner {
public:
    static constexpr int64_t kBootAmount = 25;
    static constexpr int64_t kLocalChips = 100000;
    static constexpr int64_t kLeaveBelow = 100;  // local chips under which no hand starts
    static constexpr int kMaxSeats = 9;
    static constexpr double kTurnSeconds = 10;  // the turn timer (game time)

    explicit PracticeTable(Random& rng, PracticeTableView* view = nullptr);
    ~PracticeTable() override;

    void SetView(PracticeTableView* view);
    // Receives the hand history line of every hand besides the view (the fast-forward).
    void SetHandSink(std::function<void(const Json&)> sink) { _handSink = std::move(sink); }

    // Seats the table (maxSeat 0 .. 9; seat 0 is the local player with 100,000 chips) and
    // starts the first countdown. `shuffleAvatars` is called with the engine's Random at the
    // point where the avatar list is shuffled (may be empty). A table already running is
    // cleared first.
    void InitTable(int maxSeat, const std::string& localId,
                   const std::function<void(Random&)>& shuffleAvatars = {});
    // Leaving: seats gone, robots retired; running routines end without acting.
    void ClearResetTable();

    // The local player's actions; each is refused (false), changing nothing, unless it is
    // the local player's turn and the turn offers it, and each ends that turn at once, so a
    // second press is refused.
    // LocalCall puts in an amount of the bet selector (LocalOffers); a turn of fold or all-in
    // offers none.
    bool LocalCall(int64_t amount);
    // Every turn offers it: the option of a turn of fold or all-in, the selector's all-in
    // otherwise.
    bool LocalAllIn();
    // Refused while there is something to call, and in a turn of fold or all-in.
    bool LocalCheck();
    bool LocalFold();
    // The showdown at once (a developer's command): the betting of this hand stops, the
    // round's bets are collected, and the hand is rated. Ignored outside the betting.
    void WinDeclareNow();

    // Whether the local turn offers putting in `amount` by the call option or the bet
    // selector: the start (the call, or the boot), the start plus whole LocalBetSteps up to
    // the chips, or the half pot or the full pot when they lie between the start and the chips.
    bool LocalOffers(int64_t amount) const;
    // The step of the selector's amounts in the local turn: the boot, or a multiple of it for
    // a balance of very many boots (BetSelector::AmountStep).
    int64_t LocalBetStep() const;

    // Reads
    const std::vector<PracticeSeat>& seats() const { return _seats; }  // stable until cleared
    int maxSeat() const { return _maxSeat; }
    int deladerIndex() const { return _dealerIndex; }
    int turnIndex() const { return _turnIndex; }
    bool userTurn() const { return _userTurn; }
    bool isAllin() const { return _isAllin; }
    int64_t TotalPotValue() const { return _totalPotValue; }  // put in this hand, collected or not
    int64_t potAmount() const { return _potAmount; }          // the pot counter (collected)
    int64_t bootAmount() const { return kBootAmount; }
    int64_t getHighBid() const;
    const std::vector<int>& openList() const { return _openList; }
    const std::vector<std::string>& pileCodes() const { return _pile; }
    bool pileShown(int index) const { return index >= 0 && index < 5 && _pileShown[index]; }
    int64_t houseTotal() const { return _houseTotal; }
    double turnStartedAt() const { return _turnStartedAt; }
    const LocalTurn& localTurn() const { return _localTurn; }  // the last one offered
    int handNumber() const { return _handNumber; }             // hands started, all tables
    int tableNumber() const { return _tableNumber; }           // tables set up
    Random& random() { return _rng; }
    const Deck& deck() const { return _deck; }

    // Test seam: fixes the next hand. `dealer`: the dealer seat of the next hand (instead of
    // the next seat). `cards`: the codes of the next deal in dealing order (seat 0's two,
    // seat 1's two, ..., then the five community cards) instead of drawn ones. `chips`: the
    // seats' balances, set now (and taken as the table's starting balances). `robots`: decides
    // for every robot instead of the policy, until the next set-up (the delay stays).
    struct Rig {
        std::optional<int> dealer = {};
        std::vector<std::string> cards = {};
        std::vector<int64_t> chips = {};
        std::function<RoboDecision(int si, int64_t highest, int64_t own, int64_t chips)> robots =
            {};
    };
    void RigForTest(const Rig& rig);

private:
    friend class RoboMove;
    enum class Phase { Idle, Countdown, Dealing, Betting, Showdown };

    struct Rated {
        int si = -1;
        HandType type = HandType::HighCards;
        int32_t points = 0;
        std::vector<std::string> playerHand;  // upper case, as card names
        std::vector<std::string> tableHand;
    };

    // A new player record for seat si: the local player's (100,000 chips) or a robot's.
    void SeatPlayer(int si, const std::string& localId);
    // Robots left with no chips leave; a new robot takes each seat.
    void ReseatBrokeRobots();
    void StartRoundTIMER(double seconds);
    Routine Countdown(int n, uint64_t gen);
    void SetDealer();
    void SetBlindBet(const Json& blinds);
    void CallBet(int64_t bet, int si, int64_t remaining, bool isBlind);
    void DealingCard();
    Routine DistributeCard(Json deal, uint64_t gen);
    void StartNextTurn(double delay);
    Routine NextTurn(double delay, uint64_t gen);
    int GetTurnIndex(int from) const;
    bool isOpenDealerCards() const;
    void UserTurnEnable(int64_t start, bool call, bool allin);
    void DisableTurnEnable();
    Routine LocalTurnTimer(uint64_t turn, uint64_t gen);
    void Check(int si);
    void Fold(int si);
    void RoboAct(RoboMove& robo, uint64_t gen);
    int getFoldCount() const;
    Json Collect();
    Routine DealerPot(uint64_t gen);
    Routine WinDeclare(bool direct, uint64_t gen);
    Json ReturnBet();
    std::vector<Rated> RateHands();
    void ResetTable();
    void Record(int si, const char* act, int64_t amount);
    Json HandRecord(const std::vector<Rated>& rated, const std::vector<int>& winners, int64_t share,
                    int64_t house);
    bool Live(uint64_t gen) const { return gen == _gen && !_seats.empty(); }
    bool IsLocal(int si) const { return si == 0 && !_seats.empty(); }

    Random& _rng;
    PracticeTableView* _view = nullptr;
    PracticeTableView _silent;  // the view when none is given
    std::function<void(const Json&)> _handSink;
    Deck _deck;
    SortingCards _sortCards;
    std::vector<PracticeSeat> _seats;
    std::vector<std::unique_ptr<RoboMove>> _robos;
    std::vector<std::unique_ptr<RoboMove>> _retired;  // kept until the next set-up
    int _maxSeat = 0;
    int _dealerIndex = -1;
    int _turnIndex = -1;
    bool _userTurn = false;
    bool _isAllin = false;
    bool _isDisplayWin = false;
    Phase _phase = Phase::Idle;
    int64_t _totalPotValue = 0;
    int64_t _potAmount = 0;
    int64_t _houseTotal = 0;
    double _turnStartedAt = 0;
    LocalTurn _localTurn;
    uint64_t _turnSerial = 0;  // every turn given
    uint64_t _gen = 0;         // a hand's betting, or a table, that ended: its routines stop
    RoutineHandle _roundTimerRoutine;
    std::vector<int> _openList;
    std::vector<std::string> _pile;
    std::array<bool, 5> _pileShown{};
    int _handNumber = 0;
    int _tableNumber = 0;
    std::optional<Rig> _rig;
    // This hand's history, sent at its end.
    Json _blinds = Json::array();
    struct Action {
        int si;
        const char* act;
        int64_t amount;
    };
    std::vector<Action> _actions;
    Json _returns = Json::array();
    Json _tableStart;  // the first hand of a table: the balances the seats sat down with
    Json _joined = Json::array();  // robots seated since the last hand: [{"si","chips"}]
};
