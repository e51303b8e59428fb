#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameEnums.h"  // PlayerStatus: what a seat did last in this betting round
#include "JsonAccess.h"
#include "Records.h"

// One seat of the practice table; the engine owns it.
struct PracticeSeat {
    PlayerDetail _player;          // _id, si, userchips, profileUrl
    int64_t totalBetAmount = 0;    // bet in this round
    int64_t currGameTotalBet = 0;  // bet in this hand
    PlayerStatus status = PlayerStatus::None;
    bool isActive = false;  // in this hand (not folded, not waiting)
    bool isTurn = false;
    std::vector<std::string> cards;  // this hand's hole card codes as dealt ("k-12"), 0..2
    bool isLocal = false;            // seat 0, the local player
};

// What the local player is offered when the turn comes to seat 0.
struct LocalTurn {
    int64_t start = 0;   // the amount to call, or the boot when nothing is to call
    bool call = false;   // calling is possible (else only fold and all-in, or check)
    bool allin = false;  // only fold and all-in are offered
    int64_t pot = 0;     // put in this hand so far: the bet selector's half-pot and full-pot
};

// Everything the practice screen shows, called from the engine's routines in the order the
// table plays it. Every method does nothing by default.
class PracticeTableView {
public:
    virtual ~PracticeTableView() = default;
    virtual void OnSeated(int /*si*/) {}
    // The seat's player left the table (a robot with no chips, at the end of a hand); the
    // robot that takes the seat follows with OnSeated.
    virtual void OnUnseated(int /*si*/) {}
    virtual void OnWaitLabel(const std::string& /*text*/, bool /*shown*/) {}
    virtual void OnCountdownTick(int /*secondsLeft*/) {}
    virtual void OnBackUsable(bool /*usable*/) {}
    virtual void OnPlayersCleared() {}
    virtual void OnDealer(int /*dealerIndex*/) {}
    virtual void OnBet(int /*si*/, int64_t /*amount*/, bool /*isBlind*/) {}
    virtual void OnCheck(int /*si*/) {}
    virtual void OnFold(int /*si*/) {}
    // {"s":[{"si":i,"cards":[c1,c2]}...],"pile":[5 codes]}
    virtual void OnDealt(const Json& /*deal*/) {}
    // One card leaves the dealer (0.1 s apart); pass 0 or 1.
    virtual void OnDealCard(int /*si*/, int /*pass*/, const std::string& /*code*/) {}
    // Options hidden, every isTurn cleared.
    virtual void OnTurnStepBegin() {}
    // The seat's turn; its timer ring runs `seconds`.
    virtual void OnTurn(int /*si*/, double /*seconds*/) {}
    virtual void OnLocalTurn(const LocalTurn& /*t*/) {}
    virtual void OnHint(const std::string& /*text*/, double /*seconds*/) {}
    // [{"si","chips"}] collected into the pot, and the new pot.
    virtual void OnCollect(const Json& /*collected*/, int64_t /*pot*/) {}
    virtual void OnFlipTableCard(int /*index*/) {}
    // {"si","userbet","pot"}
    virtual void OnReturn(const Json& /*entry*/) {}
    virtual void OnReveal() {}
    // {"si","w":"true","win","status","player_hand","table_hand"}
    virtual void OnWinner(const Json& /*winner*/, bool /*direct*/) {}
    virtual void OnHouseShare(int64_t /*amount*/) {}
    virtual void OnTableReset() {}
    virtual void OnLeaveDialog() {}
    virtual void OnTableCleared() {}
    virtual void OnHandRecord(const Json& /*line*/) {}
};
