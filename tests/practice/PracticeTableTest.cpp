/*
 * Plays hands of the practice table on virtual time and checks three things against each other:
 * the recorded events with their times, the live seats and pot, and the hand record. Start or
 * InitTable sets the table up without running a frame; RunUntil and RunUntilLocalTurn then advance
 * it to the moment of interest, where a test acts for seat 0 or inspects. Loops over cases call
 * New(), which swaps the table and its events but keeps rt, so the clock runs on and later cases
 * compare time differences only. First and Last point into the event vector, which further events
 * can move, so values needed after more frames are copied first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "PracticeFixture.h"

namespace {

using Table = PracticeFixture;

// Works on its own by-value copy, so the caller's codes stay in lower case. The winner's highlight
// lists carry upper-case codes while the hand record keeps the dealt spelling, so only the former
// are compared through this.
std::vector<std::string> Upper(std::vector<std::string> codes) {
    for (auto& code : codes)
        for (char& c : code) c = char(std::toupper(static_cast<unsigned char>(c)));
    return codes;
}

// A board with no pair, straight or flush chance against the hands below.
const std::vector<std::string> kBoard = {"k-13", "k-2", "l-5", "c-8", "f-11"};

}  // namespace

// ---- set-up, countdown, dealer and blinds ----

TEST_F(Table, SeatsTheLocalPlayerAndRobotsWithTheirOwnChips) {
    // The seats exist as soon as InitTable returns; no frame is run before they are read.
    table().InitTable(9, "me");
    ASSERT_EQ(table().seats().size(), 9u);
    EXPECT_EQ(seat(0)._player._id, "me");
    EXPECT_EQ(seat(0)._player.userchips, 100000);
    EXPECT_EQ(seat(0)._player.profileUrl, "0");
    EXPECT_TRUE(seat(0).isLocal);
    for (int si = 1; si < 9; ++si) {
        SCOPED_TRACE(si);
        EXPECT_EQ(seat(si)._player._id, "Player" + std::to_string(si));
        EXPECT_EQ(seat(si)._player.profileUrl, std::to_string(si));
        EXPECT_EQ(seat(si)._player.si, si);
        // Robot chips are random, so only the half-open range from 2,500,000 up to but not
        // including 5,000,000 is checked.
        EXPECT_GE(seat(si)._player.userchips, 2500000);
        EXPECT_LT(seat(si)._player.userchips, 5000000);
        EXPECT_FALSE(seat(si).isLocal);
    }
    EXPECT_EQ(view().All("Seated").size(), 9u);
}

TEST_F(Table, CountsDownSixSecondsThenDealsACardEveryTenthOfASecondFromSeatZero) {
    table().InitTable(5, "me");
    ASSERT_TRUE(RunUntil("Turn", 20));
    std::vector<std::string> labels;
    for (const auto& e : view().All("WaitLabel"))
        if (e.flag) labels.push_back(e.text);
    // Must stop the test here when labels are missing: the comparison below builds a range of
    // seven entries and would otherwise read past the end of the vector.
    ASSERT_GE(labels.size(), 7u);
    EXPECT_EQ(
        std::vector<std::string>(labels.begin(), labels.begin() + 7),
        (std::vector<std::string>{"Game Starting in 6 Second..", "Game Starting in 5 Second..",
                                  "Game Starting in 4 Second..", "Game Starting in 3 Second..",
                                  "Game Starting in 2 Second..", "Game Starting in 1 Second..",
                                  "Start playing.."}));
    EXPECT_EQ(view().All("CountdownTick").size(), 6u);
    EXPECT_NEAR(view().First("Dealer")->at, 7, 1e-6);  // 6 s, then 1 s of "Start playing.."

    const auto deals = view().All("DealCard");
    ASSERT_EQ(deals.size(), 10u);
    EXPECT_NEAR(deals[0].at, 8, 1e-6);  // 1 s after the dealer
    for (size_t k = 0; k < deals.size(); ++k) {
        // Cards go round the table twice, one per seat and pass. The eighth card, k = 7, belongs
        // to seat 2 (7 % 5) in pass 1 (7 / 5), 0.7 s after the first.
        EXPECT_EQ(deals[k].si, int(k % 5));
        EXPECT_EQ(deals[k].amount, int64_t(k / 5));
        EXPECT_NEAR(deals[k].at - deals[0].at, 0.1 * double(k), 1e-6);
    }
    // 0.1 s after the last card, 1 s more, then the first turn step 0.5 s later.
    EXPECT_NEAR(view().First("Turn")->at - deals.back().at, 0.1 + 1 + 0.5, 1e-6);

    // Every drawn code differs, and the deal is what the seats hold.
    const Json& deal = view().First("Dealt")->data;
    // A set drops duplicates, so the size equals 15 (two cards for each of five seats and five for
    // the board) only if no code was drawn twice.
    std::set<std::string> codes;
    for (const Json& s : deal["s"])
        for (const Json& c : s["cards"]) codes.insert(c.get<std::string>());
    for (const Json& c : deal["pile"]) codes.insert(c.get<std::string>());
    EXPECT_EQ(codes.size(), 2u * 5 + 5);
    for (int si = 0; si < 5; ++si)
        EXPECT_EQ(Json(seat(si).cards), deal["s"][size_t(si)]["cards"]) << si;
    EXPECT_EQ(Json(table().pileCodes()), deal["pile"]);
}

// Twenty seconds is well past the 7 s a full table needs to reach its dealer, so the missing
// Dealer event shows that no hand is coming, not that it is late.
TEST_F(Table, FewerThanTwoSeatsOnlySearchForAPlayer) {
    for (int seats : {0, 1}) {
        New();
        table().InitTable(seats, "me");
        drive.Run(20);
        ASSERT_NE(view().Last("WaitLabel"), nullptr);
        EXPECT_EQ(view().Last("WaitLabel")->text, "Searching for a player..");
        EXPECT_EQ(view().First("Dealer"), nullptr);
        EXPECT_EQ(view().First("CountdownTick"), nullptr);
    }
}

// Each row fixes the dealer and names the seats that post, in posting order. With nine seats and
// dealer 7, seat 8 posts 25, the next seat wraps to 0 and posts 50, and seat 1 opens the betting.
TEST_F(Table, BlindsFollowTheDealerAndTheSeatAfterTheLastBlindActsFirst) {
    struct Case {
        int seats, dealer;
        std::vector<std::pair<int, int64_t>> blinds;
        int first;
    };
    const Case cases[] = {
        {3, 2, {{0, 25}}, 1},  // three seats: the seat after the dealer posts 25, no big blind
        {3, 0, {{1, 25}}, 2},
        {5, 4, {{0, 25}, {1, 50}}, 2},  // the dealer last: the
                                        // blinds wrap to seat 0
        {5, 1, {{2, 25}, {3, 50}}, 4},
        {9, 8, {{0, 25}, {1, 50}}, 2},
        {9, 7, {{8, 25}, {0, 50}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats, dealer " << c.dealer);
        New();
        Start(c.seats, c.dealer);
        // Stopping at the first turn keeps the robots' own bets out of the list, so the Bet events
        // counted below are the blinds alone.
        ASSERT_TRUE(RunUntil("Turn", 15));
        EXPECT_EQ(view().First("Dealer")->si, c.dealer);
        const auto bets = view().All("Bet");
        ASSERT_EQ(bets.size(), c.blinds.size());
        Json expected = Json::array();
        for (size_t k = 0; k < c.blinds.size(); ++k) {
            const auto [si, blind] = c.blinds[k];
            EXPECT_EQ(bets[k].si, si);
            EXPECT_EQ(bets[k].amount, blind);
            EXPECT_TRUE(bets[k].flag);
            EXPECT_EQ(seat(si).status, PlayerStatus::Blind);
            EXPECT_EQ(seat(si).totalBetAmount, blind);
            // The chips are read now, with the blind already taken off, because robot balances are
            // random and the payout at the end of the hand changes them.
            expected.push_back(
                {{"si", si}, {"chips", seat(si)._player.userchips}, {"blind", blind}});
        }
        EXPECT_EQ(view().First("Turn")->si, c.first);
        EXPECT_EQ(table().TotalPotValue(), c.blinds.size() == 1 ? 25 : 75);
        // The blinds list of the hand's history has the server's shape.
        drive.Run(1);
        // Ends the hand at once instead of playing it out; the blinds list must still reach the
        // record unchanged, in posting order.
        table().WinDeclareNow();
        ASSERT_TRUE(RunUntil("HandRecord", 40));
        EXPECT_EQ(view().First("HandRecord")->data["blinds"], expected);
    }
}

// A start whose next seat lies beyond the table gives seat 0 instead of counting on round it. At
// three seats start 3 therefore gives seat 0, not seat 1, and seat 0 comes up twice as often as
// the others.
TEST_F(Table, TheFirstDealerIsTheSeatAfterARandomStartOfZeroToThree) {
    // Starts 0, 1, 2, 3 give seats 1, 2, 0, 0 at three seats, and seats 1 .. 4 at five.
    for (int seats : {3, 5}) {
        SCOPED_TRACE(seats);
        std::map<int, int> seen;
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            New(seed);
            table().InitTable(seats, "me");
            // The dealer appears 7 s after InitTable and the first card at 8 s, so 7.5 s is enough
            // and keeps 800 tables quick.
            drive.Run(7.5);
            ASSERT_NE(view().First("Dealer"), nullptr);
            ++seen[view().First("Dealer")->si];
        }
        if (seats == 3) {
            // The size is checked before the reads below because operator[] on a map inserts a
            // missing key, which would hide a seat that was never dealer.
            EXPECT_EQ(seen.size(), 3u);
            // Four equally likely starts over 400 seeds give about 100 each, and 200 for the seat
            // that two starts share. The margins are about four standard deviations wide.
            EXPECT_NEAR(seen[0], 200, 40);
            EXPECT_NEAR(seen[1], 100, 35);
            EXPECT_NEAR(seen[2], 100, 35);
        } else {
            EXPECT_EQ(seen.size(), 4u);
            EXPECT_EQ(seen.count(0), 0u);
            for (int d = 1; d <= 4; ++d) EXPECT_NEAR(seen[d], 100, 35) << d;
        }
    }
}

TEST_F(Table, TheNextHandMovesTheDealerOneSeatOn) {
    Start(3, 2);
    ASSERT_TRUE(RunUntil("Turn", 15));
    table().WinDeclareNow();
    // Waits for the second Dealer event; the first belongs to the hand just ended. Dealer 2 is the
    // last of three seats, so the button wraps to seat 0 and the blind moves from seat 0 to seat
    // 1.
    ASSERT_TRUE(RunUntil("Dealer", 40, 2));
    EXPECT_EQ(view().All("Dealer")[1].si, 0);
    EXPECT_EQ(view().All("Bet")[view().All("Bet").size() - 1].si, 1);  // seat 1 posts now
}

TEST_F(Table, ABlindIsNeverMoreThanTheSeatHas) {
    // Seat 1 owes the big blind of 50 but holds 30, so it posts 30 and is left with nothing rather
    // than a negative balance.
    Start(5, 4, {}, {100000, 30, 3000000, 3000000, 3000000});
    ASSERT_TRUE(RunUntil("Turn", 15));
    const auto bets = view().All("Bet");
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ(bets[1].si, 1);
    EXPECT_EQ(bets[1].amount, 30);
    EXPECT_EQ(seat(1)._player.userchips, 0);
}

// ---- the betting round ----

TEST_F(Table, WhenEverybodyCallsTheBigBlindTheRoundEndsWithoutAskingItAgain) {
    Start(5, 4);  // seat 0 posts 25, seat 1 posts 50; seats 2, 3 and 4 call
    ASSERT_TRUE(RunUntilLocalTurn());
    // The start of a local turn is what is still missing, not the total: the bet stands at 50 and
    // seat 0 has already posted 25.
    EXPECT_EQ(table().localTurn().start, 25);
    EXPECT_TRUE(table().localTurn().call);
    ASSERT_TRUE(table().LocalCall(25));
    ASSERT_TRUE(RunUntil("FlipTableCard", 10));
    const double collected = view().First("Collect")->at;
    // Only turns before the first collection count, since seat 1 is rightly asked again once the
    // flop is open.
    for (const auto& turn : view().All("Turn"))
        if (turn.at < collected) {
            EXPECT_NE(turn.si, 1) << "the big blind was asked again";
        }
    // Five seats at 50 each.
    EXPECT_EQ(view().First("Collect")->amount, 250);
    EXPECT_EQ(table().openList(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(RunUntil("FlipTableCard", 10, 3));
    // Two counters with different lifetimes: currGameTotalBet keeps the 50 for the whole hand,
    // while totalBetAmount covers one round and goes back to 0 when the bets move into the pot.
    // ChipsOnTable adds the pot and totalBetAmount, so an uncleared bet would be counted twice.
    EXPECT_EQ(seat(1).currGameTotalBet, 50);
    EXPECT_EQ(seat(1).totalBetAmount, 0);
    EXPECT_EQ(seat(1).status, PlayerStatus::None);
    EXPECT_EQ(table().potAmount(), 250);
}

TEST_F(Table, AfterTheFlopAllCheckAndTheTurnCardTurnsOnePointThreeSecondsAfterTheLastCheck) {
    Start(3, 2);  // seat 0 posts 25 and the robots call it: the blind is level, the flop turns
    ASSERT_TRUE(RunUntilLocalTurn());
    EXPECT_EQ(view().All("FlipTableCard").size(), 3u);
    EXPECT_FALSE(table().localTurn().call);
    EXPECT_EQ(table().localTurn().start, 25);  // nothing to call: a bet starts at the boot
    ASSERT_TRUE(table().LocalCheck());
    ASSERT_TRUE(RunUntil("FlipTableCard", 10, 4));
    // Copied, not kept as a pointer, because the second RunUntil below records more events and may
    // move the vector.
    const PracticeEvent lastCheck = *view().Last("Check");
    EXPECT_EQ(lastCheck.si, 2);
    EXPECT_EQ(view().All("FlipTableCard")[3].si, 3);
    EXPECT_NEAR(view().All("FlipTableCard")[3].at - lastCheck.at, 1.3, 2 * kFrame);
    // Counted before running on, so that the next Turn event found is the one that opens the new
    // round, 2.5 s after the last check.
    const size_t turns = view().All("Turn").size();
    ASSERT_TRUE(RunUntil("Turn", 5, turns + 1));
    EXPECT_NEAR(view().Last("Turn")->at - lastCheck.at, 2.5, 2 * kFrame);
}

// With dealer 0, seat 1 posts 25, seat 2 acts and the local player closes the circle; with dealer
// 2 the local seat posts the blind itself and is first asked after the flop. A call needs more
// chips than the amount asked: 1,300 chips against 1,300 offers only fold or all-in.
TEST_F(Table, TheLocalTurnOffersWhatTheChipsAllow) {
    struct Case {
        int dealer;
        int64_t chips;
        std::vector<RoboDecision> seat2;  // acts just before the local player
        int64_t start;
        bool call, allin;
        std::string hint;
    };
    const Case cases[] = {
        {0, 200, {Call(300)}, 300, false, true, "Fold or All-In"},
        {0, 1000, {Call(300)}, 300, true, false, "Call for 300 "},
        {0, 1000, {}, 25, true, false, "Call for 25 "},     // the blind of seat 1, called
        {2, 1000, {}, 25, false, false, "Check or Raise"},  // after the flop, nothing to call
        {0, 1300, {Call(1300)}, 1300, false, true, "Fold or All-In"},  // exactly the chips
        {0, 5000, {Call(1250)}, 1250, true, false, "Call for 1,250 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint + " with " + std::to_string(c.chips));
        New();
        Start(3, c.dealer, {}, {c.chips, 3000000, 3000000});
        // Works after Start because the robots look their queue up at the moment they decide. An
        // empty list leaves the default, which calls the difference or checks.
        Script(2, c.seat2);
        ASSERT_TRUE(RunUntilLocalTurn());
        EXPECT_EQ(table().localTurn().start, c.start);
        EXPECT_EQ(table().localTurn().call, c.call);
        EXPECT_EQ(table().localTurn().allin, c.allin);
        EXPECT_EQ(table().isAllin(), c.allin);
        ASSERT_NE(view().Last("Hint"), nullptr);
        EXPECT_EQ(view().Last("Hint")->text, c.hint);
        // For hints and turns the recorder stores the duration in amount, as whole seconds: the
        // hint lasts 2 s and the turn 10 s.
        EXPECT_EQ(view().Last("Hint")->amount, 2);
        EXPECT_EQ(view().Last("Turn")->si, 0);
        EXPECT_EQ(view().Last("Turn")->amount, 10);
    }
}

// The timer runs on game time while events are stamped with real time, so at scale 0.5 the fold
// comes 20 real seconds after the offer. RunUntil also counts real seconds, hence its limit of 30.
TEST_F(Table, TheLocalTimerFoldsAtTenSecondsOfGameTime) {
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        New();
        // The clock outlives New(), so its scale is put back to 1 for the set-up. It changes only
        // once the turn has been offered, which confines the effect to the timer.
        rt.clock().setTimeScale(1);
        Start(3, 0, {}, {200, 3000000, 3000000});
        Script(2, {Call(300)});
        ASSERT_TRUE(RunUntilLocalTurn());
        rt.clock().setTimeScale(scale);
        const double offered = view().Last("LocalTurn")->at;
        ASSERT_TRUE(RunUntil("Fold", 30));
        EXPECT_EQ(view().First("Fold")->si, 0);
        EXPECT_NEAR(view().First("Fold")->at - offered, 10 / scale, 2 * kFrame);
        EXPECT_EQ(seat(0).status, PlayerStatus::Fold);
        EXPECT_FALSE(table().userTurn());
        rt.clock().setTimeScale(1);
    }
}

// A refused action must leave the turn open, and an accepted one must close it. The accepted call
// comes after all the unsound ones, and userTurn() is checked in between.
TEST_F(Table, TheLocalPlayersActionsAreRefusedOutsideItsTurnAndWhenUnsound) {
    Start(3, 0, {}, {1000, 3000000, 3000000});
    Script(2, {Call(300)});
    EXPECT_FALSE(table().LocalCall(300));  // not its turn
    ASSERT_TRUE(RunUntilLocalTurn());
    EXPECT_FALSE(table().LocalCheck());  // facing 300
    EXPECT_FALSE(table().LocalCall(0));
    EXPECT_FALSE(table().LocalCall(-25));
    EXPECT_FALSE(table().LocalCall(299));   // below the call
    EXPECT_FALSE(table().LocalCall(1001));  // above the chips
    EXPECT_TRUE(table().userTurn());
    EXPECT_TRUE(table().LocalCall(300));
    // A second press of any option in the same turn is ignored.
    EXPECT_FALSE(table().LocalCall(300));
    EXPECT_FALSE(table().LocalAllIn());
    EXPECT_FALSE(table().LocalFold());
    // Exactly one payment of 300 went through, in spite of the later presses.
    EXPECT_EQ(seat(0)._player.userchips, 700);
    EXPECT_EQ(seat(0).totalBetAmount, 300);
    // Seat 1's blind, seat 2's raise and the local call all count here although nothing has been
    // collected yet: 625.
    EXPECT_EQ(table().TotalPotValue(), 25 + 300 + 300);
}

TEST_F(Table, AllInForLessIsAllTheChipsAndLaterTurnsPassTheLocalSeat) {
    Start(3, 0, {}, {200, 3000000, 3000000});
    Script(2, {Call(300)});
    ASSERT_TRUE(RunUntilLocalTurn());
    // With 300 to call and 200 in hand, 150 is neither the full call nor the whole stack and is
    // refused; an amount below the call passes only when it equals all the chips.
    EXPECT_FALSE(table().LocalCall(150));
    ASSERT_TRUE(table().LocalCall(200));  // every chip: all-in for less
    EXPECT_EQ(seat(0).status, PlayerStatus::AllIn);
    EXPECT_EQ(seat(0)._player.userchips, 0);
    EXPECT_TRUE(table().isAllin());
    ASSERT_TRUE(RunUntil("HandRecord", 60));
    // Only turns after the local one are checked, since seat 0 did have a Turn event of its own
    // for the all-in.
    for (const auto& turn : view().All("Turn"))
        if (turn.at > view().Last("LocalTurn")->at) {
            EXPECT_NE(turn.si, 0);
        }
}

TEST_F(Table, TwoFoldsOnThreeSeatsEndTheHandAtTheEndOfTheRound) {
    Start(3, 2);  // seat 0 posts 25; both robots fold to it
    Script(1, {Fold()});
    Script(2, {Fold()});
    ASSERT_TRUE(RunUntil("Winner", 30));
    EXPECT_EQ(view().First("LocalTurn"), nullptr);
    EXPECT_EQ(view().First("FlipTableCard"), nullptr);
    const PracticeEvent winner = *view().First("Winner");
    EXPECT_EQ(winner.si, 0);
    EXPECT_TRUE(winner.flag);  // direct: no label and no highlight
    // The pot is seat 0's own blind, so winning it brings the balance back to exactly 100,000 and
    // leaves no remainder for the house.
    EXPECT_EQ(winner.data["win"], 25);
    EXPECT_EQ(winner.data["w"], "true");
    // The collection 0.5 s after the second fold's turn step, the showdown 2.5 s after it.
    EXPECT_NEAR(winner.at - view().All("Fold")[1].at, 0.5 + 2.5 + 0.5, 2 * kFrame);
    ASSERT_TRUE(RunUntil("HandRecord", 10));
    EXPECT_EQ(seat(0)._player.userchips, 100000);
    EXPECT_EQ(view().First("HouseShare"), nullptr);
}

// Each robot gets back what it put in above the local player's 200, here 500 - 200 = 300. With one
// robot the pot goes from 700 to 400; with two it goes from 1,200 to 900 and then 600. The pot in
// each entry is the amount left after that return.
TEST_F(Table, AnAllInReturnsWhatTheOthersPutInAboveIt) {
    struct Case {
        std::string name;
        std::vector<RoboDecision> seat2;
        Json returns;
        int64_t potAfter;
        bool direct;
    };
    const Case cases[] = {
        {"one robot", {Fold()}, Json::parse(R"([{"si":1,"userbet":300,"pot":400}])"), 400, true},
        {"two robots",
         {Call(500)},
         Json::parse(R"([{"si":1,"userbet":300,"pot":900},{"si":2,"userbet":300,"pot":600}])"),
         600,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        // Seat 0 posts 25 of its 200; seat 1 raises to 500; the local player goes all-in.
        Start(3, 2, {}, {200, 3000000, 3000000});
        Script(1, {Call(500)});
        Script(2, c.seat2);
        // Taken before any frame runs, when the whole sum still sits in the seats' balances; the
        // record's chips and house share must add up to it again.
        const int64_t start = ChipsOnTable();
        ASSERT_TRUE(RunUntilLocalTurn());
        EXPECT_TRUE(table().localTurn().allin);
        ASSERT_TRUE(table().LocalAllIn());
        EXPECT_EQ(seat(0).currGameTotalBet, 200);
        // Waits for as many returns as the case expects, so the pot and balances below are read
        // after the last of them.
        ASSERT_TRUE(RunUntil("Return", 60, c.returns.size()));
        Json returns = Json::array();
        for (const auto& e : view().All("Return")) returns.push_back(e.data);
        EXPECT_EQ(returns, c.returns);
        EXPECT_EQ(table().potAmount(), c.potAfter);
        EXPECT_EQ(seat(1)._player.userchips, 3000000 - 500 + 300);
        const double returned = view().First("Return")->at;
        ASSERT_TRUE(RunUntil("Winner", 10));
        // The rating waits 1.2 s after the returns, then the cards show 0.5 s later.
        EXPECT_NEAR(view().First("Reveal")->at - returned, 1.2 + 0.5, 2 * kFrame);
        // The betting ended before the flop, but the hands are rated on a full board, so the cards
        // still closed are turned as well.
        EXPECT_EQ(view().All("FlipTableCard").size(), 5u);  // every community card turned
        EXPECT_EQ(view().First("Winner")->flag, c.direct);
        ASSERT_TRUE(RunUntil("HandRecord", 10));
        const Json& line = view().First("HandRecord")->data;
        EXPECT_EQ(line["returns"], c.returns);
        int64_t after = line["house"].get<int64_t>();
        for (const Json& chips : line["chips"]) after += chips.get<int64_t>();
        EXPECT_EQ(after, start);
    }
}

TEST_F(Table, AnAllInBeforeTheFlopWithNothingToReturnTurnsEveryCardAndRatesTwoSecondsLater) {
    // Seat 0 posts 25 of its 300; seat 1 bets 300, seat 2 folds; the local all-in (275)
    // matches seat 1 exactly.
    Start(3, 2, {}, {300, 3000000, 3000000});
    Script(1, {Call(300)});
    Script(2, {Fold()});
    ASSERT_TRUE(RunUntilLocalTurn());
    EXPECT_TRUE(table().localTurn().allin);
    ASSERT_TRUE(table().LocalAllIn());
    ASSERT_TRUE(RunUntil("Reveal", 60));
    EXPECT_TRUE(view().All("Return").empty());
    EXPECT_EQ(view().All("FlipTableCard").size(), 5u);
    // The showdown's collection (0.5 s into it) turns the cards; the rating waits 2 s.
    ASSERT_EQ(view().All("Collect").size(), 2u);
    // The rating comes 2 s into the showdown and its collection 0.5 s into it, so 1.5 s separate
    // them; the cards show 0.5 s after the rating, 2 s after the collection in total.
    EXPECT_NEAR(view().First("Reveal")->at - view().All("Collect")[1].at, 2 - 0.5 + 0.5, 1e-6);
    // Seats 0 and 1 put in 300 each, the blind of 25 being part of seat 0's share.
    EXPECT_EQ(view().First("Winner")->data["win"], 600);
}

TEST_F(Table, SplitPotsPayEqualSharesOneByOneAndTheRemainderGoesToTheHouse) {
    // Seats 0 and 1 (three seats) or 1, 2 and 3 (five seats) hold a king each beside the
    // board's king: equal pairs, equal points.
    struct Case {
        std::string name;
        int seats, dealer;
        std::vector<std::string> cards;
        std::map<int, std::vector<RoboDecision>> scripts;
        int64_t localBet;  // the local player's bet on the flop (0: folds at its first turn)
        std::vector<int> winners;
        int64_t share, house;
    };
    // Rigged cards are listed as two hole cards per seat in seat order, followed by the five board
    // cards.
    auto deal = [](std::vector<std::string> holes) {
        holes.insert(holes.end(), kBoard.begin(), kBoard.end());
        return holes;
    };
    // First case: three calls of 25 make 75, then 463 from seats 0 and 1 on the flop brings 1,001,
    // which is 500 each and 1 over. Second case: the folded small blind of 25 and three times 50
    // make 175, which is 58 each and 1 over.
    const Case cases[] = {
        {"1,001 in two",
         3,
         2,
         deal({"l-13", "l-3", "c-13", "c-4", "f-6", "k-7"}),
         {{2, {Call(25), Fold()}}},
         463,
         {0, 1},
         500,
         1},
        {"175 in three",
         5,
         4,
         deal({"k-9", "k-10", "l-13", "l-3", "c-13", "c-4", "f-13", "f-6", "k-12", "l-12"}),
         {{4, {Fold()}}},
         0,
         {1, 2, 3},
         58,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        Start(c.seats, c.dealer, c.cards);
        for (const auto& [si, script] : c.scripts) Script(si, script);
        const int64_t start = ChipsOnTable();
        ASSERT_TRUE(RunUntilLocalTurn());
        if (c.localBet > 0)
            ASSERT_TRUE(table().LocalCall(c.localBet));
        else
            ASSERT_TRUE(table().LocalFold());
        // The local player checks whenever asked again.
        const double end = rt.clock().realTime() + 90;
        // Real time bounds the loop so that a stalled hand ends in a failed assertion below
        // instead of running for ever.
        while (!view().First("HandRecord") && rt.clock().realTime() < end) {
            if (table().userTurn()) table().LocalCheck();
            drive.Run(kFrame);
        }
        ASSERT_NE(view().First("HandRecord"), nullptr);
        const auto winners = view().All("Winner");
        ASSERT_EQ(winners.size(), c.winners.size());
        std::vector<int> paid;
        for (size_t k = 0; k < winners.size(); ++k) {
            paid.push_back(winners[k].si);
            EXPECT_EQ(winners[k].data["win"], c.share);
            EXPECT_EQ(winners[k].data["status"], "Pair");
            EXPECT_FALSE(winners[k].flag);
            if (k > 0) {
                EXPECT_NEAR(winners[k].at - winners[k - 1].at, 3, 1e-6);
            }
        }
        // Sorted because the case lists who must be paid, not in which order.
        std::sort(paid.begin(), paid.end());
        EXPECT_EQ(paid, c.winners);
        ASSERT_NE(view().First("HouseShare"), nullptr);
        EXPECT_EQ(view().First("HouseShare")->amount, c.house);
        EXPECT_NEAR(view().First("HouseShare")->at - winners.back().at, 3, 1e-6);
        EXPECT_EQ(table().houseTotal(), c.house);
        // ChipsOnTable includes the house, so the odd chip has moved there and the total is
        // unchanged.
        EXPECT_EQ(ChipsOnTable(), start);
        // Refers into the recorded events, so it is used up before ClearResetTable records more
        // and may move them.
        const Json& line = view().First("HandRecord")->data;
        EXPECT_EQ(line["house"], c.house);
        EXPECT_EQ(line["winners"].size(), c.winners.size());
        // The house counts per table.
        table().ClearResetTable();
        table().InitTable(3, "me");
        EXPECT_EQ(table().houseTotal(), 0);
    }
}

TEST_F(Table, TheShowdownAtOnceStopsTheBettingAndSplitsAHundredInThreeShares) {
    // Seat 0 posts 25, seat 1 puts in 25 and seat 2 50: a pot of 100 while the local player
    // is still to act. All three hold a king beside the board's.
    std::vector<std::string> cards = {"l-13", "l-3", "c-13", "c-4", "f-13", "f-6"};
    cards.insert(cards.end(), kBoard.begin(), kBoard.end());
    Start(3, 2, cards);
    Script(1, {Call(25)});
    Script(2, {Call(50)});
    const int64_t start = ChipsOnTable();
    ASSERT_TRUE(RunUntilLocalTurn());
    // Bets and checks are counted before the showdown is forced; the same number afterwards shows
    // that no robot acted once the betting was stopped.
    const size_t actions = view().All("Bet").size() + view().All("Check").size();
    table().WinDeclareNow();
    // The turn closes inside WinDeclareNow itself, with no frame in between.
    EXPECT_FALSE(table().userTurn());
    EXPECT_FALSE(table().LocalCall(25));  // the turn is over
    ASSERT_TRUE(RunUntil("HandRecord", 30));
    EXPECT_EQ(view().All("Bet").size() + view().All("Check").size(), actions);
    EXPECT_TRUE(view().All("Fold").empty());
    const auto winners = view().All("Winner");
    ASSERT_EQ(winners.size(), 3u);
    // 100 / 3 is 33 in whole chips, so 99 are paid out and 1 goes to the house.
    for (const auto& w : winners) EXPECT_EQ(w.data["win"], 33);
    EXPECT_EQ(view().First("HouseShare")->amount, 1);
    EXPECT_EQ(ChipsOnTable(), start);
    table().WinDeclareNow();  // outside the betting: nothing happens
    EXPECT_EQ(view().All("Winner").size(), 3u);
}

TEST_F(Table, AHighCardsWinHighlightsAllSevenCards) {
    // The ranks and suits give none of the three seats a pair, straight or flush, so the sums
    // decide: 35 for the board plus 23 for seat 0, 9 for seat 1 and 13 for seat 2.
    const std::vector<std::string> board = {"l-2", "c-4", "f-7", "k-9", "l-13"};
    std::vector<std::string> cards = {"k-12", "f-11", "c-3", "k-6", "f-5", "c-8"};
    cards.insert(cards.end(), board.begin(), board.end());
    Start(3, 2, cards);
    const double end = rt.clock().realTime() + 90;
    while (!view().First("Winner") && rt.clock().realTime() < end) {
        if (table().userTurn()) table().LocalCheck();
        drive.Run(kFrame);
    }
    ASSERT_NE(view().First("Winner"), nullptr);
    const Json& w = view().First("Winner")->data;
    EXPECT_EQ(w["si"], 0);
    EXPECT_EQ(w["status"], "HighCards");
    EXPECT_FALSE(view().First("Winner")->flag);
    // Both hole cards and the five board cards are expected here, since the points of a high-cards
    // hand add up all seven.
    EXPECT_EQ(w["player_hand"], Json(Upper({"k-12", "f-11"})));
    EXPECT_EQ(w["table_hand"], Json(Upper(board)));
    ASSERT_TRUE(RunUntil("HandRecord", 10));
    const Json& line = view().First("HandRecord")->data;
    EXPECT_EQ(line["board"], Json(board));
    EXPECT_EQ(line["seats"][0]["hand"], "HighCards");
    // The points come to 58.
    EXPECT_EQ(line["seats"][0]["points"], 2 + 4 + 7 + 9 + 13 + 12 + 11);
    EXPECT_EQ(line["seats"][1]["cards"], Json(std::vector<std::string>{"c-3", "k-6"}));
}

TEST_F(Table, BelowOneHundredChipsTheLeaveDialogOpensInsteadOfTheNextHand) {
    struct Case {
        int64_t chips;  // before the blind of 25; the local player folds after the flop
        bool leave;
    };
    // The two cases sit on either side of the limit: after the blind, 124 leaves 99 and opens the
    // dialog, while 125 leaves exactly 100 and plays on.
    for (const Case c : {Case{124, true}, Case{125, false}}) {
        SCOPED_TRACE(c.chips);
        New();
        Start(3, 2, {}, {c.chips, 3000000, 3000000});
        ASSERT_TRUE(RunUntilLocalTurn());
        ASSERT_TRUE(table().LocalFold());
        ASSERT_TRUE(RunUntil("HandRecord", 60));
        EXPECT_EQ(seat(0)._player.userchips, c.chips - 25);
        // Long enough for a next hand to reach its dealer, so a single Dealer event means that the
        // game really stopped.
        drive.Run(12);
        EXPECT_EQ(view().First("LeaveDialog") != nullptr, c.leave);
        EXPECT_EQ(view().All("Dealer").size(), c.leave ? 1u : 2u);
        EXPECT_EQ(view().First("HandRecord")->data.contains("leave"), c.leave);
    }
}

// ---- leaving ----

TEST_F(Table, LeavingAtAnyStepStopsEverythingAndNothingActsAfterwards) {
    // A delay of 0 clears the table from inside the view's callback, while the engine is still in
    // the middle of its step. A positive delay clears it between two frames.
    struct Case {
        std::string name;
        std::function<bool(const PracticeEvent&)> when;
        double after;  // seconds after the event (0: from inside the engine's call)
    };
    // A negative seat matches an event from whichever seat it comes.
    auto is = [](std::string what, int si = -1) {
        return
            [what, si](const PracticeEvent& e) { return e.what == what && (si < 0 || e.si == si); };
    };
    auto robotTurn = [](const PracticeEvent& e) { return e.what == "Turn" && e.si != 0; };
    const Case cases[] = {
        {"during the countdown", is("CountdownTick"), 0.5},
        {"during the deal", is("DealCard"), 0},
        {"while a robot waits", robotTurn, 1.0},
        {"as a robot's turn begins", robotTurn, 0},
        {"during the local turn", is("LocalTurn"), 2},
        {"while the chips fly to the pot", is("Collect"), 0.2},
        {"at the collection", is("Collect"), 0},
        {"during the showdown", is("Reveal"), 0},
        {"while a winner is paid", is("Winner"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        Start(5, 4);
        double leaveAt = -1;
        bool left = false;
        // Runs after each recorded event, but only the first match counts. leaveAt is set before
        // the table is cleared, so the events that ClearResetTable itself records, such as
        // TableCleared, return at the first line. e is read before that call too, because those
        // events may move the vector it refers to.
        view().after = [&](const PracticeEvent& e) {
            if (leaveAt >= 0 || !c.when(e)) return;
            leaveAt = e.at + c.after;
            if (c.after == 0) {
                table().ClearResetTable();
                left = true;
            }
        };
        const double end = rt.clock().realTime() + 120;
        while (rt.clock().realTime() < end && !left) {
            // Keeps the hand moving by checking, or by calling when a check is refused. The case
            // about the local turn is left alone, so that the turn is still open 2 s later.
            if (table().userTurn() && c.name != "during the local turn" && !table().LocalCheck())
                table().LocalCall(table().localTurn().start);
            drive.Run(kFrame);
            // The small slack absorbs rounding in the summed frame times, which could otherwise
            // put the leave one frame late.
            if (leaveAt >= 0 && !left && rt.clock().realTime() >= leaveAt - 1e-9) {
                table().ClearResetTable();
                left = true;
            }
        }
        ASSERT_TRUE(left);
        // TableCleared has been recorded by now, so an event beyond this count must come from
        // something still running after the table was left.
        const size_t before = view().events.size();
        drive.Run(60);
        for (size_t k = before; k < view().events.size(); ++k)
            ADD_FAILURE() << "after leaving: " << view().events[k].what;
        EXPECT_TRUE(table().seats().empty());
        EXPECT_NE(view().Last("TableCleared"), nullptr);
        // Silence alone would not reveal a routine that is merely waiting, so the scheduler must
        // be empty as well.
        EXPECT_EQ(rt.scheduler().Count(), 0u) << "a routine outlived the table";
        EXPECT_FALSE(table().LocalFold());
        table().WinDeclareNow();  // nothing to declare
        drive.Run(10);
        EXPECT_EQ(view().events.size(), before);
    }
}

// Leaves in the middle of a hand, with the flop open and chips in the pot, and reuses the same
// PracticeTable instead of calling New(), so leftovers of the first hand would show.
TEST_F(Table, ANewTableAfterLeavingStartsFromFreshSeats) {
    Start(3, 2);
    ASSERT_TRUE(RunUntilLocalTurn());
    if (!table().LocalCheck()) table().LocalCall(table().localTurn().start);
    table().ClearResetTable();
    table().InitTable(5, "me");
    EXPECT_EQ(table().seats().size(), 5u);
    EXPECT_EQ(seat(0)._player.userchips, 100000);
    EXPECT_EQ(table().potAmount(), 0);
    EXPECT_EQ(table().TotalPotValue(), 0);
    EXPECT_TRUE(table().openList().empty());
    // The view still holds the first table's Dealer event, so the new table's dealer is the
    // second. It is due 7 s after InitTable, within the limit of 10.
    ASSERT_TRUE(RunUntil("Dealer", 10, 2));
    EXPECT_EQ(table().tableNumber(), 2);
}
