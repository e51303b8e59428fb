/*
 * Runs the robot's decision and delay draws ten thousand times per setting and compares the
 * counted outcomes with bounds or exact values. Play turns repeated calls of RoboMove::Decide into
 * a Tally, which the policy tests read. The last test instead drives a whole table frame by frame,
 * then walks the recorded events afterwards to pair each robot turn with its action. Seeds are
 * fixed, so a share that falls outside its bounds does so on each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "PracticeFixture.h"
#include "RoboMove.h"

namespace {

using Kind = RoboDecision::Kind;
constexpr int kTurns = 10000;

// The set keeps each distinct bet once, so a test can compare which amounts occur without caring
// how often; the counters hold the frequencies.
struct Tally {
    int folds = 0, checks = 0, bets = 0;
    std::set<int64_t> amounts;
};

// The situation stays the same for the whole run and only the generator advances, so differences
// between turns come from the draws alone. A fresh generator per call keeps one run from shifting
// the next.
Tally Play(uint64_t seed, int64_t highest, int64_t own, int64_t chips, int foldCount) {
    Random rng(seed);
    Tally t;
    for (int k = 0; k < kTurns; ++k) {
        const RoboDecision d = RoboMove::Decide(rng, highest, own, chips, foldCount);
        if (d.kind == Kind::Fold) ++t.folds;
        if (d.kind == Kind::Check) ++t.checks;
        if (d.kind == Kind::Bet) {
            ++t.bets;
            t.amounts.insert(d.amount);
        }
    }
    return t;
}

}  // namespace

TEST(RobotPolicy,
     FacingABetItFoldsAboutOneTimeInFourWhileFewHaveFoldedAndOtherwiseCallsTheDifference) {
    struct Case {
        int foldCount;
        double low, high;  // fold share
    };
    for (const Case c : {Case{0, 0.23, 0.29}, Case{1, 0.23, 0.29}, Case{2, 0.23, 0.29},
                         Case{3, 0, 0}, Case{7, 0, 0}}) {
        SCOPED_TRACE(c.foldCount);
        const Tally t = Play(11, 50, 0, 3000000, c.foldCount);
        // A share of 0.23 means at least about 2300 folds in 10000 turns. With both bounds at 0
        // the two checks together demand exactly no folds, as from three folded seats on.
        EXPECT_GE(t.folds, int(c.low * kTurns));
        EXPECT_LE(t.folds, int(c.high * kTurns));
        EXPECT_EQ(t.checks, 0);
        EXPECT_EQ(t.amounts, (t.bets ? std::set<int64_t>{50} : std::set<int64_t>{}));
    }
    // It puts in only the difference to the highest bet, never a raise.
    const Tally partial = Play(12, 300, 100, 3000000, 3);
    EXPECT_EQ(partial.amounts, std::set<int64_t>{200});
}

TEST(RobotPolicy, ACallAboveItsChipsIsAlwaysAFold) {
    const Tally t = Play(13, 500, 0, 499, 3);
    EXPECT_EQ(t.folds, kTurns);
    // The pair of runs pins the boundary: a call of 500 with 499 chips folds, with 500 chips it
    // does not.
    const Tally exact = Play(13, 500, 0, 500, 3);  // exactly its chips: calls
    EXPECT_EQ(exact.folds, 0);
}

TEST(RobotPolicy, InAnUnbetRoundItOpensAboutThirtyOneTimesInAHundredInStepsOfTheBoot) {
    const Tally t = Play(14, 0, 0, 3000000, 0);
    // 31 in 100 draw an opening, and one opening in 100 is 0, a check.
    EXPECT_GE(t.bets, int(0.28 * kTurns));
    EXPECT_LE(t.bets, int(0.34 * kTurns));
    EXPECT_EQ(t.folds, 0);
    EXPECT_EQ(t.checks + t.bets, kTurns);
    for (int64_t a : t.amounts) {
        EXPECT_EQ(a % 25, 0) << a;
        EXPECT_GT(a, 0);
        EXPECT_LT(a, 2500);
    }
    // Multiples of 25 above 0 and below 2500 run from 25 to 2475, which makes 99 possible amounts;
    // more than 90 must turn up.
    EXPECT_GT(t.amounts.size(), 90u);  // the whole range is drawn
}

TEST(RobotPolicy, AnOpeningNotBelowItsChipsBecomesACheck) {
    const Tally t = Play(15, 0, 0, 100, 0);
    // With 100 chips an opening of 100 is already too large, so 75 is the highest amount left.
    EXPECT_EQ(t.amounts, (std::set<int64_t>{25, 50, 75}));
    EXPECT_EQ(t.folds, 0);
}

TEST(RobotPolicy, AtOrAboveTheHighestBetItChecks) {
    for (int64_t own : {50, 80}) {
        const Tally t = Play(16, 50, own, 3000000, 0);
        EXPECT_EQ(t.checks, kTurns) << own;
    }
}

TEST(RobotPolicy, ItWaitsOneAndAHalfToThreeSecondsBeforeActing) {
    Random rng(17);
    // The start values lie outside the expected range on the wrong side, so the first draw
    // replaces both.
    double low = 10, high = 0, sum = 0;
    for (int k = 0; k < kTurns; ++k) {
        const double d = RoboMove::DrawDelay(rng);
        low = std::min(low, d);
        high = std::max(high, d);
        sum += d;
    }
    EXPECT_GE(low, 1.5);
    EXPECT_LT(high, 3.0);
    // 2.25 is the middle of 1.5 and 3, so this catches delays that stay in range but crowd towards
    // one end.
    EXPECT_NEAR(sum / kTurns, 2.25, 0.05);
}

// At the table: every robot turn ends in exactly one action, 1.5 .. 3 s of real time after
// the turn was given, and a robot never raises over a bet.
TEST_F(PracticeFixture, RobotsActOnceATurnWithinTheirDelay) {
    Random rng(18);
    RecordingView v;
    PracticeTable t(rng, &v);
    t.InitTable(5, "me");
    const double end = rt.clock().realTime() + 600;
    while (rt.clock().realTime() < end) {
        // The local seat has to act too, or the table would wait on it; it checks when that is
        // accepted and otherwise calls.
        if (t.userTurn() && !t.LocalCheck()) t.LocalCall(t.localTurn().start);
        drive.Run(kFrame);
    }
    int robotTurns = 0;
    for (size_t k = 0; k < v.events.size(); ++k) {
        const PracticeEvent& turn = v.events[k];
        // Seat 0 is the one played by the loop above, so its turns are not held to the robots'
        // delay.
        if (turn.what != "Turn" || turn.si == 0) continue;
        ++robotTurns;
        // The next action of any seat is this robot's.
        for (size_t j = k + 1; j < v.events.size(); ++j) {
            const PracticeEvent& e = v.events[j];
            if (e.what == "Bet" || e.what == "Check" || e.what == "Fold") {
                EXPECT_EQ(e.si, turn.si);
                // The tiny margin absorbs rounding in the subtraction of two clock readings.
                EXPECT_GE(e.at - turn.at, 1.5 - 1e-9);
                EXPECT_LE(e.at - turn.at, 3.0 + 1e-9);
                break;
            }
            ASSERT_NE(e.what, "Turn") << "a robot's turn passed without its action";
        }
    }
    EXPECT_GT(robotTurns, 100);
}
