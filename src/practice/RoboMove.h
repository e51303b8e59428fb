#pragma once

#include <cstdint>

#include "Random.h"
#include "Scheduler.h"

class PracticeTable;

// What a robot does with its turn.
struct RoboDecision {
    enum class Kind { Check, Bet, Fold };
    Kind kind = Kind::Check;
    int64_t amount = 0;  // chips put in (Bet): an opening, or exactly the call

    bool operator==(const RoboDecision&) const = default;
};

// The robot of one practice seat. It has no memory and never looks at its cards: after a
// random 1.5 .. 3 s (real time) it checks, opens, calls or folds by a fixed random policy.
class RoboMove : public Owner {
public:
    RoboMove(PracticeTable& table, int si) : _table(table), _si(si) {}

    // The policy. highest: the highest round bet at the table; own: this seat's round bet;
    // chips: its balance; foldCount: seats folded at the table.
    //  - nobody has bet (highest 0): 31 in 100 draw an opening of 25 x (0..99), which must be
    //    below the chips; an opening of 0 is a check; otherwise check;
    //  - facing a bet: fold when the call is above the chips, or, with at most two seats
    //    folded, 26 times in 100; otherwise call exactly the difference.
    //  - highest at or below its own bet: check.
    static RoboDecision Decide(Random& rng, int64_t highest, int64_t own, int64_t chips,
                               int foldCount);

    // The waiting delay of a turn, uniform in 1.5 .. 3 s.
    static double DrawDelay(Random& rng);

    // Starts the robot's turn: it waits, then acts once through the table, unless retired.
    // `hand`: the table's betting that gave the turn (the table ignores a stale one).
    void TakeTurn(uint64_t hand);
    // Retired: a robot waiting to act never acts.
    void DestroyRobo();

    int si() const { return _si; }
    bool isDistroyed() const { return _isDistroyed; }

private:
    Routine Turn(double delay, uint64_t hand);

    PracticeTable& _table;
    int _si;
    bool _isDistroyed = false;
};
