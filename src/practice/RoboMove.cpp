/*
 * Each turn waits in a coroutine on a delay drawn from the table's generator, then passes control
 * back to the table with the same hand number; the policy itself keeps no state.
 */
#include "RoboMove.h"

#include "PracticeTable.h"

RoboDecision RoboMove::Decide(Random& rng, int64_t highest, int64_t own, int64_t chips,
                              int foldCount) {
    if (highest == 0) {
        if (rng.range(0, 99) <= 30) {
            int64_t bet = int64_t(25) * rng.range(0, 99);
            // An opening equal to the balance is dropped too: with 500 chips, a draw of 20 gives
            // 500 and ends as a check.
            if (bet >= chips) bet = 0;
            if (bet > 0) return {RoboDecision::Kind::Bet, bet};
        }
        return {RoboDecision::Kind::Check, 0};
    }
    if (highest <= own) return {RoboDecision::Kind::Check, 0};
    const int64_t toCall = highest - own;
    if (chips < toCall) return {RoboDecision::Kind::Fold, 0};
    // The order matters: with three or more folds no number is drawn, so later draws do not shift.
    if (foldCount <= 2 && rng.range(0, 99) <= 25) return {RoboDecision::Kind::Fold, 0};
    return {RoboDecision::Kind::Bet, toCall};
}

double RoboMove::DrawDelay(Random& rng) {
    return 1.5 + 1.5 * rng.fraction();
}

void RoboMove::TakeTurn(uint64_t hand) {
    if (_isDistroyed) return;
    StartRoutine(Turn(DrawDelay(_table.random()), hand));
}

void RoboMove::DestroyRobo() {
    _isDistroyed = true;
    StopAllRoutines();
}

Routine RoboMove::Turn(double delay, uint64_t hand) {
    co_await WaitForSecondsRealtime(delay);
    if (_isDistroyed) co_return;
    _table.RoboAct(*this, hand);
}
