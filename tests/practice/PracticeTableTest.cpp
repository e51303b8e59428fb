/*
 * Drives a practice card table through whole hands on a virtual clock and compares what it tells
 * its view, seat by seat and moment by moment, with expected values. A test usually calls Start to
 * seat players and fix dealer, cards and chips, adds scripts for the robots, then runs frames
 * until a named event or the local turn arrives. The local player acts through the table's Local
 * calls between frames. Results are read from three places: the recorded events, the live seats,
 * and the JSON line of the HandRecord event. Loops over cases call New first, because chips,
 * scripts and recorded events belong to one game, while the clock belongs to the fixture and runs
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "PracticeFixture.h"

namespace {

using Table = PracticeFixture;

// The list is taken by value, so the caller's codes stay in lower case. The cast to unsigned char
// is needed because toupper is undefined for a negative char.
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
    // InitTable is called directly, without the rig that Start adds, so the robots' balances here
    // are the table's own draw.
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
        // A robot's chips are drawn from 2,500,000 up to but not including 5,000,000, so only the
        // range can be checked, not a value.
        EXPECT_GE(seat(si)._player.userchips, 2500000);
        EXPECT_LT(seat(si)._player.userchips, 5000000);
        EXPECT_FALSE(seat(si).isLocal);
    }
    EXPECT_EQ(view().All("Seated").size(), 9u);
}

// The expected times add up from zero: dealer at 7 s, first card at 8 s, tenth card at 8.9 s,
// first turn at 10.5 s. The limit of 20 s leaves room for that, and a change to one of the pauses
// moves everything after it.
TEST_F(Table, CountsDownSixSecondsThenDealsACardEveryTenthOfASecondFromSeatZero) {
    table().InitTable(5, "me");
    ASSERT_TRUE(RunUntil("Turn", 20));
    std::vector<std::string> labels;
    // The recorder stores the label's shown argument in flag, so events that hide the label are
    // left out and only visible texts are compared.
    for (const auto& e : view().All("WaitLabel"))
        if (e.flag) labels.push_back(e.text);
    // This must stop the test when labels are missing, since the range below reads the first seven
    // without another check.
    ASSERT_GE(labels.size(), 7u);
    EXPECT_EQ(
        std::vector<std::string>(labels.begin(), labels.begin() + 7),
        (std::vector<std::string>{"Game Starting in 6 Second..", "Game Starting in 5 Second..",
                                  "Game Starting in 4 Second..", "Game Starting in 3 Second..",
                                  "Game Starting in 2 Second..", "Game Starting in 1 Second..",
                                  "Start playing.."}));
    EXPECT_EQ(view().All("CountdownTick").size(), 6u);
    EXPECT_NEAR(view().First("Dealer")->at, 7, 1e-6);  // 6 s, then 1 s of "Start playing.."

    // A DealCard event keeps the pass in amount. Cards go round the table once per pass: with five
    // seats, card 7 (counted from 0) belongs to seat 7 % 5 = 2 in pass 7 / 5 = 1.
    const auto deals = view().All("DealCard");
    ASSERT_EQ(deals.size(), 10u);
    EXPECT_NEAR(deals[0].at, 8, 1e-6);  // 1 s after the dealer
    for (size_t k = 0; k < deals.size(); ++k) {
        EXPECT_EQ(deals[k].si, int(k % 5));
        EXPECT_EQ(deals[k].amount, int64_t(k / 5));
        EXPECT_NEAR(deals[k].at - deals[0].at, 0.1 * double(k), 1e-6);
    }
    // 0.1 s after the last card, 1 s more, then the first turn step 0.5 s later.
    EXPECT_NEAR(view().First("Turn")->at - deals.back().at, 0.1 + 1 + 0.5, 1e-6);

    // Every drawn code differs, and the deal is what the seats hold.
    const Json& deal = view().First("Dealt")->data;
    // A set drops duplicates, so two hole cards for five seats plus five for the pile give 15
    // entries only if no code occurs twice. The deal it reads is a reference into the recorder's
    // vector, which stays valid because no frame runs before the test ends.
    std::set<std::string> codes;
    for (const Json& s : deal["s"])
        for (const Json& c : s["cards"]) codes.insert(c.get<std::string>());
    for (const Json& c : deal["pile"]) codes.insert(c.get<std::string>());
    EXPECT_EQ(codes.size(), 2u * 5 + 5);
    for (int si = 0; si < 5; ++si)
        EXPECT_EQ(Json(seat(si).cards), deal["s"][size_t(si)]["cards"]) << si;
    EXPECT_EQ(Json(table().pileCodes()), deal["pile"]);
}

TEST_F(Table, FewerThanTwoSeatsOnlySearchForAPlayer) {
    for (int seats : {0, 1}) {
        New();
        table().InitTable(seats, "me");
        // Twenty seconds is far beyond the 7 s a full table needs to reach its dealer, so a
        // countdown that wrongly started would show up here.
        drive.Run(20);
        ASSERT_NE(view().Last("WaitLabel"), nullptr);
        EXPECT_EQ(view().Last("WaitLabel")->text, "Searching for a player..");
        EXPECT_EQ(view().First("Dealer"), nullptr);
        EXPECT_EQ(view().First("CountdownTick"), nullptr);
    }
}

// The expected blinds are listed in posting order, because the k-th Bet event is compared with the
// k-th entry. With nine seats and dealer 7, seat 8 posts 25, the big blind wraps to seat 0, and
// seat 1 acts first.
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
        ASSERT_TRUE(RunUntil("Turn", 15));
        EXPECT_EQ(view().First("Dealer")->si, c.dealer);
        const auto bets = view().All("Bet");
        ASSERT_EQ(bets.size(), c.blinds.size());
        // The expected history is built at the first turn, before anybody has acted, so chips is
        // the balance after the blind was taken. For the local player posting 25 of its 100,000
        // the entry is si 0, chips 99975, blind 25.
        Json expected = Json::array();
        for (size_t k = 0; k < c.blinds.size(); ++k) {
            const auto [si, blind] = c.blinds[k];
            EXPECT_EQ(bets[k].si, si);
            EXPECT_EQ(bets[k].amount, blind);
            EXPECT_TRUE(bets[k].flag);
            EXPECT_EQ(seat(si).status, PlayerStatus::Blind);
            EXPECT_EQ(seat(si).totalBetAmount, blind);
            expected.push_back(
                {{"si", si}, {"chips", seat(si)._player.userchips}, {"blind", blind}});
        }
        EXPECT_EQ(view().First("Turn")->si, c.first);
        // TotalPotValue counts bets that still lie in front of the seats. Nothing has been
        // collected at this point, so it is 25 with one blind and 25 + 50 = 75 with two.
        EXPECT_EQ(table().TotalPotValue(), c.blinds.size() == 1 ? 25 : 75);
        // The blinds list of the hand's history has the server's shape.
        drive.Run(1);
        // Declaring the winner cuts the hand short, so the history line arrives without playing
        // out the betting rounds. It has to be called during the betting, since outside it the
        // call does nothing.
        table().WinDeclareNow();
        ASSERT_TRUE(RunUntil("HandRecord", 40));
        EXPECT_EQ(view().First("HandRecord")->data["blinds"], expected);
    }
}

// The start is one of four equally likely numbers, so 400 seeds give about 100 hits for each.
// Three seats fold two starts onto seat 0: start 2 leads to 3 and start 3 to 4, both past the last
// seat, and both become 0. A plain remainder would send start 3 to seat 1 instead. The margins are
// about four standard deviations (roughly 10 for seat 0 at three seats, 8.7 for the rest).
TEST_F(Table, TheFirstDealerIsTheSeatAfterARandomStartOfZeroToThree) {
    // Starts 0, 1, 2, 3 give seats 1, 2, 0, 0 at three seats, and seats 1 .. 4 at five.
    for (int seats : {3, 5}) {
        SCOPED_TRACE(seats);
        std::map<int, int> seen;
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            New(seed);
            table().InitTable(seats, "me");
            // The dealer is named at 7 s and the first card follows at 8 s, so 7.5 s sees the
            // dealer without spending time on a deal, which matters over 800 tables.
            drive.Run(7.5);
            ASSERT_NE(view().First("Dealer"), nullptr);
            ++seen[view().First("Dealer")->si];
        }
        if (seats == 3) {
            EXPECT_EQ(seen.size(), 3u);
            EXPECT_NEAR(seen[0], 200, 40);
            EXPECT_NEAR(seen[1], 100, 35);
            EXPECT_NEAR(seen[2], 100, 35);
        } else {
            // The size and the count of seat 0 are checked before the loop, because indexing a map
            // inserts a missing key and would change both answers.
            EXPECT_EQ(seen.size(), 4u);
            EXPECT_EQ(seen.count(0), 0u);
            for (int d = 1; d <= 4; ++d) EXPECT_NEAR(seen[d], 100, 35) << d;
        }
    }
}

TEST_F(Table, TheNextHandMovesTheDealerOneSeatOn) {
    Start(3, 2);
    ASSERT_TRUE(RunUntil("Turn", 15));
    // The hand is ended at its first turn, before any seat has bet, so the only Bet event of the
    // first hand is its blind from seat 0. That lets the last Bet be read as the second hand's
    // blind.
    table().WinDeclareNow();
    ASSERT_TRUE(RunUntil("Dealer", 40, 2));
    EXPECT_EQ(view().All("Dealer")[1].si, 0);
    EXPECT_EQ(view().All("Bet")[view().All("Bet").size() - 1].si, 1);  // seat 1 posts now
}

// A seat posts the smaller of the blind and its chips, and is all-in exactly when nothing remains.
// With 30 chips against a big blind of 50 it posts 30 and is all-in; with 25 against 25 it is
// all-in too; with 26 it keeps 1 chip and has the ordinary Blind status.
TEST_F(Table, ARobotShortOfTheBlindPostsWhatItHasAndIsAllIn) {
    struct Case {
        std::string name;
        int seats, dealer;
        std::vector<int64_t> chips;
        std::vector<std::pair<int, int64_t>> blinds;
        int allin;  // the seat all-in for its blind, or -1
    };
    const int64_t m = 3000000;
    const Case cases[] = {
        {"short of the big blind", 5, 4, {100000, 30, m, m, m}, {{0, 25}, {1, 30}}, 1},
        {"short of the small blind", 5, 0, {100000, 10, m, m, m}, {{1, 10}, {2, 50}}, 1},
        {"exactly the big blind", 5, 0, {100000, m, 50, m, m}, {{1, 25}, {2, 50}}, 2},
        {"exactly the blind at three seats", 3, 0, {100000, 25, m}, {{1, 25}}, 1},
        {"one chip more than the blind", 3, 0, {100000, 26, m}, {{1, 25}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        Start(c.seats, c.dealer, {}, c.chips);
        ASSERT_TRUE(RunUntil("Turn", 15));
        const auto bets = view().All("Bet");
        ASSERT_EQ(bets.size(), c.blinds.size());
        for (size_t k = 0; k < c.blinds.size(); ++k) {
            const auto [si, blind] = c.blinds[k];
            EXPECT_EQ(bets[k].si, si);
            EXPECT_EQ(bets[k].amount, blind);
            EXPECT_EQ(seat(si)._player.userchips, c.chips[size_t(si)] - blind);
            EXPECT_EQ(seat(si).status, si == c.allin ? PlayerStatus::AllIn : PlayerStatus::Blind);
        }
        EXPECT_FALSE(table().isAllin());  // the local player's flag
        // The hand plays on around the all-in seat, which is never given a turn.
        const double end = rt.clock().realTime() + 120;
        // The local player plays passively so that the hand can reach its end. LocalCheck returns
        // false when there is a bet to meet, and only then is the offered start amount called.
        // Left unanswered, the turn would run into its ten-second timer and fold. The other loops
        // of this shape work the same way.
        while (!view().First("HandRecord") && rt.clock().realTime() < end) {
            if (table().userTurn() && !table().LocalCheck())
                table().LocalCall(table().localTurn().start);
            drive.Run(kFrame);
        }
        ASSERT_NE(view().First("HandRecord"), nullptr);
        // The guard is needed because First treats -2 as "any seat" but -1 as a real value to
        // match, so passing the -1 of the last case would make the check pass without testing
        // anything.
        if (c.allin >= 0) {
            EXPECT_EQ(view().First("Turn", c.allin), nullptr);
        }
    }
}

TEST_F(Table, AnAllInBlindIsSettledLikeAnyAllIn) {
    // Seat 1 posts its 10 chips and holds the pair of kings. Seat 2 and the local player call
    // the 10, and 100 more on the flop: each gets the 100 back, and seat 1 wins the 30 it
    // matched.
    std::vector<std::string> cards = {"f-6", "k-7", "l-13", "l-3", "c-9", "c-10"};
    // A rigged card list holds two cards for each seat in seat order, followed by the five board
    // cards. Here seat 0 gets f-6 and k-7, seat 1 gets l-13 and l-3, seat 2 gets c-9 and c-10.
    cards.insert(cards.end(), kBoard.begin(), kBoard.end());
    Start(3, 0, cards, {100000, 10, 3000000});
    // Decision amounts are what the seat adds now, not the level it raises to. The highest bet is
    // only the 10 that seat 1 could post, so 10 is enough to call, and the second entry is used on
    // the flop.
    Script(2, {Call(10), Call(100)});
    // The sum is taken after Start has set the chips, and must come out the same once the pot is
    // paid. A return or a share that created or lost chips would break the equality at the end.
    const int64_t start = ChipsOnTable();
    const double end = rt.clock().realTime() + 120;
    while (!view().First("HandRecord") && rt.clock().realTime() < end) {
        if (table().userTurn() && !table().LocalCheck())
            table().LocalCall(table().localTurn().start);
        drive.Run(kFrame);
    }
    ASSERT_NE(view().First("HandRecord"), nullptr);
    EXPECT_EQ(view().First("Turn", 1), nullptr);
    const Json& line = view().First("HandRecord")->data;
    // The pot in a return entry is what remains after that return. Seat 1's 10 is matched twice,
    // making 30, and the flop adds 200: 230 falls to 130 when seat 0 gets its 100 back, then to 30
    // for seat 2's.
    EXPECT_EQ(line["returns"],
              Json::parse(R"([{"si":0,"userbet":100,"pot":130},{"si":2,"userbet":100,"pot":30}])"));
    EXPECT_EQ(line["winners"], Json::parse(R"([{"si":1,"share":30}])"));
    EXPECT_EQ(seat(1)._player.userchips, 30);
    EXPECT_EQ(seat(0)._player.userchips, 100000 - 10);
    EXPECT_EQ(seat(2)._player.userchips, 3000000 - 10);
    EXPECT_EQ(ChipsOnTable(), start);
}

TEST_F(Table, ARobotLeftWithNoChipsLeavesAndANewOneTakesItsSeat) {
    // Three seats, both robots with 25: seat 1 posts it all-in, seat 2 calls it with its
    // last chips, and the local player's pair of kings takes everything.
    std::vector<std::string> cards = {"l-13", "l-3", "f-6", "k-7", "c-9", "c-10"};
    cards.insert(cards.end(), kBoard.begin(), kBoard.end());
    Start(3, 0, cards, {100000, 25, 25});
    const double end = rt.clock().realTime() + 120;
    while (!view().First("HandRecord") && rt.clock().realTime() < end) {
        if (table().userTurn() && !table().LocalCheck())
            table().LocalCall(table().localTurn().start);
        drive.Run(kFrame);
    }
    ASSERT_NE(view().First("HandRecord"), nullptr);
    // The local player puts in 25 and takes the pot of 75, so 100000 - 25 + 75 = 100050. Both
    // robots are listed with 0 because the record is written before they are replaced.
    EXPECT_EQ(view().First("HandRecord")->data["chips"], Json::parse("[100050,0,0]"));

    // They leave with the reset at the end of the hand, before the next one is dealt.
    ASSERT_TRUE(RunUntil("Dealer", 15, 2));
    std::vector<std::string> order;
    // Seated events count only once the list has begun, which leaves out the first seating before
    // Dealer0. The order shows that a robot's replacement sits down before the next robot leaves,
    // and that both seats are filled before the new dealer is named.
    for (const PracticeEvent& e : view().events)
        if (e.what == "HandRecord" || e.what == "TableReset" || e.what == "Unseated" ||
            e.what == "Dealer" || (e.what == "Seated" && !order.empty()))
            order.push_back(e.what + (e.si >= 0 ? std::to_string(e.si) : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"Dealer0", "HandRecord", "TableReset", "Unseated1",
                                               "Seated1", "Unseated2", "Seated2", "Dealer1"}));
    // What each sat down with (the next hand's blind is posted by now).
    auto sat = [this](int si) { return seat(si)._player.userchips + seat(si).currGameTotalBet; };
    for (int si : {1, 2}) {
        SCOPED_TRACE(si);
        EXPECT_GE(sat(si), 2500000);
        EXPECT_LT(sat(si), 5000000);
        EXPECT_EQ(seat(si)._player._id, "Player" + std::to_string(si));
        EXPECT_EQ(seat(si)._player.profileUrl, std::to_string(si));
    }
    EXPECT_EQ(seat(0)._player.userchips, 100050);

    // The robots play by their own policy now, and hand after hand ends.
    table().RigForTest({});
    // Both sums are taken early in the new hand, while balance plus bets still equals the starting
    // chips. Once the pot is paid out this no longer holds, so they can't be worked out later from
    // the seats.
    const int64_t joined1 = sat(1), joined2 = sat(2);
    const double more = rt.clock().realTime() + 600;
    while (view().All("HandRecord").size() < 4 && rt.clock().realTime() < more) {
        if (table().userTurn() && !table().LocalCheck())
            table().LocalCall(table().localTurn().start);
        drive.Run(kFrame);
    }
    const auto lines = view().All("HandRecord");
    ASSERT_EQ(lines.size(), 4u);
    // Entry 0 is the hand that emptied the robots, so entry 1 is the first hand of the newcomers
    // and the one that lists them under joined, with the chips they brought. The later hands must
    // not repeat the key.
    EXPECT_EQ(lines[1].data["joined"],
              Json::array({{{"si", 1}, {"chips", joined1}}, {{"si", 2}, {"chips", joined2}}}));
    EXPECT_FALSE(lines[1].data.contains("seated"));
    for (size_t k = 1; k < lines.size(); ++k) {
        EXPECT_FALSE(lines[k].data["winners"].empty());
        if (k > 1) {
            EXPECT_FALSE(lines[k].data.contains("joined"));
        }
    }
}

TEST_F(Table, ALocalPlayerLeftWithNoChipsGetsTheLeaveDialogAndTheTableRests) {
    // The local player goes all-in with its 200 and loses to seat 1's pair of kings.
    std::vector<std::string> cards = {"f-6", "k-7", "l-13", "l-3", "c-9", "c-10"};
    cards.insert(cards.end(), kBoard.begin(), kBoard.end());
    // Seat 0 posts 25 of its 200, seat 1 puts in 500 and seat 2 folds, so the local player faces
    // more than it has and can only fold or go all-in.
    Start(3, 2, cards, {200, 3000000, 3000000});
    Script(1, {Call(500)});
    Script(2, {Fold()});
    ASSERT_TRUE(RunUntilLocalTurn());
    ASSERT_TRUE(table().LocalAllIn());
    ASSERT_TRUE(RunUntil("LeaveDialog", 60));
    EXPECT_EQ(seat(0)._player.userchips, 0);
    const Json& line = view().First("HandRecord")->data;
    EXPECT_EQ(line["chips"][0], 0);
    EXPECT_EQ(line["leave"], true);
    EXPECT_EQ(view().First("Unseated"), nullptr) << "the local seat stays until the player leaves";
    // The events are counted after the dialog has opened. An unchanged count after a minute,
    // together with an empty scheduler, shows that the table really rests and has not just been
    // slow to deal.
    const size_t events = view().events.size();
    drive.Run(60);
    EXPECT_EQ(view().events.size(), events) << "no next hand";
    EXPECT_EQ(rt.scheduler().Count(), 0u) << "nothing waits";
    EXPECT_FALSE(table().LocalFold());
    table().ClearResetTable();
    table().InitTable(3, "me");
    // Clearing and seating again brings the resting table back to life. The view keeps its old
    // events, so the new table's first dealer is the second Dealer event overall.
    ASSERT_TRUE(RunUntil("Dealer", 10, 2));
}

// ---- the betting round ----

TEST_F(Table, WhenEverybodyCallsTheBigBlindTheRoundEndsWithoutAskingItAgain) {
    Start(5, 4);  // seat 0 posts 25, seat 1 posts 50; seats 2, 3 and 4 call
    ASSERT_TRUE(RunUntilLocalTurn());
    // The amount to call is the difference to the highest bet: the big blind is 50 and seat 0
    // already has its small blind of 25 in, so 25 is missing.
    EXPECT_EQ(table().localTurn().start, 25);
    EXPECT_TRUE(table().localTurn().call);
    ASSERT_TRUE(table().LocalCall(25));
    ASSERT_TRUE(RunUntil("FlipTableCard", 10));
    const double collected = view().First("Collect")->at;
    // Only turns before the collection belong to the first betting round. Seat 1 already has 50 in
    // and everybody else only called, so nothing is left to ask it; it may well get a turn after
    // the flop.
    for (const auto& turn : view().All("Turn"))
        if (turn.at < collected) {
            EXPECT_NE(turn.si, 1) << "the big blind was asked again";
        }
    EXPECT_EQ(view().First("Collect")->amount, 250);
    EXPECT_EQ(table().openList(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(RunUntil("FlipTableCard", 10, 3));
    // The two bet fields have different lifetimes. The collection moves totalBetAmount into the
    // pot and sets it back to 0, while currGameTotalBet keeps the 50 for the whole hand. The pot
    // of 250 is five seats at 50.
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
    // The event is copied because more frames run below. First and Last return pointers into the
    // recorder's vector, and a new event can make that vector move its elements.
    const PracticeEvent lastCheck = *view().Last("Check");
    EXPECT_EQ(lastCheck.si, 2);
    EXPECT_EQ(view().All("FlipTableCard")[3].si, 3);
    // The pause is checked to within two frames, since the time steps forward in sixtieths of a
    // second. The next turn is measured from the same check, 2.5 s after it and so 1.2 s after the
    // card.
    EXPECT_NEAR(view().All("FlipTableCard")[3].at - lastCheck.at, 1.3, 2 * kFrame);
    const size_t turns = view().All("Turn").size();
    ASSERT_TRUE(RunUntil("Turn", 5, turns + 1));
    EXPECT_NEAR(view().Last("Turn")->at - lastCheck.at, 2.5, 2 * kFrame);
}

// With dealer 0, seat 1 posts 25, seat 2 acts, and the local player is next before the flop. With
// dealer 2 the local player posts the blind itself and first acts after the flop with 25 chips
// fewer. A call is offered only if chips would remain after it: 1,300 against a bet of 1,300 gives
// fold or all-in, just like 200 against 300.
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
        Script(2, c.seat2);
        ASSERT_TRUE(RunUntilLocalTurn());
        // The start is the amount needed, not what the player can pay: with 200 chips against a
        // bet of 300 it is still 300.
        EXPECT_EQ(table().localTurn().start, c.start);
        EXPECT_EQ(table().localTurn().call, c.call);
        EXPECT_EQ(table().localTurn().allin, c.allin);
        EXPECT_EQ(table().isAllin(), c.allin);
        ASSERT_NE(view().Last("Hint"), nullptr);
        EXPECT_EQ(view().Last("Hint")->text, c.hint);
        // The recorder stores the seconds of these two calls in amount, so the hint is meant to
        // show for 2 s and the turn to last 10 s.
        EXPECT_EQ(view().Last("Hint")->amount, 2);
        EXPECT_EQ(view().Last("Turn")->si, 0);
        EXPECT_EQ(view().Last("Turn")->amount, 10);
    }
}

TEST_F(Table, TheLocalTimerFoldsAtTenSecondsOfGameTime) {
    for (double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        New();
        // New replaces the game but not the clock, so the scale has to be put back to 1 before
        // each case. The slow scale is set only once the turn has begun, which keeps countdown and
        // deal at normal speed.
        rt.clock().setTimeScale(1);
        Start(3, 0, {}, {200, 3000000, 3000000});
        Script(2, {Call(300)});
        ASSERT_TRUE(RunUntilLocalTurn());
        rt.clock().setTimeScale(scale);
        const double offered = view().Last("LocalTurn")->at;
        ASSERT_TRUE(RunUntil("Fold", 30));
        EXPECT_EQ(view().First("Fold")->si, 0);
        // Event times are real time while the timer counts game time. At scale 0.5 the ten seconds
        // take 10 / 0.5 = 20 real seconds, still inside the limit of 30.
        EXPECT_NEAR(view().First("Fold")->at - offered, 10 / scale, 2 * kFrame);
        EXPECT_EQ(seat(0).status, PlayerStatus::Fold);
        EXPECT_FALSE(table().userTurn());
        rt.clock().setTimeScale(1);
    }
}

TEST_F(Table, TheLocalPlayersActionsAreRefusedOutsideItsTurnAndWhenUnsound) {
    Start(3, 0, {}, {1000, 3000000, 3000000});
    Script(2, {Call(300)});
    // Besides proving the refusal, this early call must leave no trace: the same amount has to be
    // accepted later, when the turn really comes.
    EXPECT_FALSE(table().LocalCall(300));  // not its turn
    ASSERT_TRUE(RunUntilLocalTurn());
    EXPECT_FALSE(table().LocalCheck());  // facing 300
    EXPECT_FALSE(table().LocalCall(0));
    EXPECT_FALSE(table().LocalCall(-25));
    EXPECT_FALSE(table().LocalCall(299));   // below the call
    EXPECT_FALSE(table().LocalCall(1001));  // above the chips
    EXPECT_TRUE(table().userTurn());
    // An accepted action ends the turn at once, without waiting for a frame. That is what makes
    // the second press fail, so 300 is taken once and 700 remains.
    EXPECT_TRUE(table().LocalCall(300));
    // A second press of any option in the same turn is ignored.
    EXPECT_FALSE(table().LocalCall(300));
    EXPECT_FALSE(table().LocalAllIn());
    EXPECT_FALSE(table().LocalFold());
    EXPECT_EQ(seat(0)._player.userchips, 700);
    EXPECT_EQ(seat(0).totalBetAmount, 300);
    // Seat 1 still has to answer, so nothing has been collected and the total is the sum of the
    // three bets: its blind of 25 and 300 from each of the other two.
    EXPECT_EQ(table().TotalPotValue(), 25 + 300 + 300);
}

// Every case lists amounts that must be turned down and amounts that must be on offer, then takes
// one action. The refused ones come first, so that they are tried against the untouched turn and
// the final action proves that the turn still works after them.
TEST_F(Table, EachLocalTurnTakesWhatItOffersAndRefusesTheRestChangingNothing) {
    struct Try {
        enum { Call, AllIn, Check } kind;
        int64_t amount = 0;
    };
    struct Case {
        std::string name;
        int dealer;
        int64_t chips;                    // before the blind
        std::vector<RoboDecision> seat2;  // acts just before the local player
        std::vector<Try> refused;
        std::vector<int64_t> offered;  // amounts the call or the selector can put in
        Try taken;
        int64_t chipsAfter;
    };
    // In the first case amounts rise from 300 in steps of 25, so 1000 is reachable but 1010 is
    // not, although the player owns that much. On the flop the pot is 3 x 25 = 75 and its half is
    // rounded down to 37, so 38 is refused, and the 975 chips left after the blind are the top
    // step. With 10,000,000 chips the steps are 1,000 wide: 25, 1025 and so on up to 9999025, with
    // the half pot still offered beside them.
    const Case cases[] = {
        {"facing 300 with 1,010: the selector's amounts, not every chip",
         0,
         1010,
         {Call(300)},
         {{Try::Call, 1010},
          {Try::Call, 310},
          {Try::Call, 299},
          {Try::Call, 1011},
          {Try::Call, 0},
          {Try::Check}},
         {300, 325, 1000},
         {Try::Call, 1000},
         10},
        {"nothing to call on the flop: boot steps and the half pot",
         2,
         1000,
         {},
         {{Try::Call, 26}, {Try::Call, 38}, {Try::Call, 976}, {Try::Call, 24}},
         {25, 37, 75, 975},  // 37 is half the pot of 75
         {Try::Call, 37},
         1000 - 25 - 37},
        {"facing 300 with 200: fold or all-in",
         0,
         200,
         {Call(300)},
         {{Try::Call, 200}, {Try::Call, 300}, {Try::Call, 25}, {Try::Check}},
         {},
         {Try::AllIn},
         0},
        {"nothing to call with 25 left: fold or all-in",
         2,
         50,
         {},
         {{Try::Check}, {Try::Call, 25}},
         {},
         {Try::AllIn},
         0},
        {"ten million: the selector's wider steps",
         2,
         10000025,
         {},
         {{Try::Call, 50}, {Try::Call, 1024}, {Try::Call, 10000001}},
         {25, 1025, 37, 9999025},
         {Try::Call, 1025},
         10000000 - 1025},
    };
    // The result of the table's call is passed on unchanged. The switch returns for each kind, and
    // the last return only covers a value outside the enum.
    auto attempt = [this](const Try& t) {
        switch (t.kind) {
            case Try::Call:
                return table().LocalCall(t.amount);
            case Try::AllIn:
                return table().LocalAllIn();
            case Try::Check:
                return table().LocalCheck();
        }
        return false;
    };
    // Takes a copy of the pot, the turn and the four changing values of each seat, so that two
    // moments can be compared with one ==. The seats entry starts as null and becomes an array
    // with the first push_back.
    auto snapshot = [this] {
        Json j = {{"pot", table().potAmount()},
                  {"total", table().TotalPotValue()},
                  {"turn", table().turnIndex()},
                  {"userTurn", table().userTurn()},
                  {"allin", table().isAllin()}};
        for (const PracticeSeat& s : table().seats())
            j["seats"].push_back(
                {s._player.userchips, s.totalBetAmount, s.currGameTotalBet, int(s.status)});
        return j;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        Start(3, c.dealer, {}, {c.chips, 3000000, 3000000});
        Script(2, c.seat2);
        ASSERT_TRUE(RunUntilLocalTurn());
        const Json before = snapshot();
        const size_t events = view().events.size();
        for (const Try& t : c.refused) {
            // A refused check carries the default amount 0, so this line also requires that 0 is
            // not on offer.
            EXPECT_FALSE(table().LocalOffers(t.amount)) << t.amount;
            EXPECT_FALSE(attempt(t)) << int(t.kind) << " " << t.amount;
        }
        for (int64_t amount : c.offered) EXPECT_TRUE(table().LocalOffers(amount)) << amount;
        EXPECT_EQ(snapshot(), before);
        // The snapshot covers the table's state and this covers its view: a refused action must
        // not tell the view anything either.
        EXPECT_EQ(view().events.size(), events);
        // Half a second is well below the ten-second timer, so the turn can only have ended here
        // if a refused action had ended it.
        drive.Run(0.5);
        EXPECT_TRUE(table().userTurn()) << "the turn stays";
        EXPECT_EQ(view().Last("Turn")->si, 0);

        ASSERT_TRUE(attempt(c.taken));
        EXPECT_FALSE(table().userTurn());
        EXPECT_EQ(seat(0)._player.userchips, c.chipsAfter);
        // A bet that opens the round also leaves the seat with the Call status, as in the flop
        // cases. Only using the last chip gives AllIn.
        EXPECT_EQ(seat(0).status, c.chipsAfter == 0 ? PlayerStatus::AllIn : PlayerStatus::Call);
    }
}

TEST_F(Table, AllInForLessIsAllTheChipsAndLaterTurnsPassTheLocalSeat) {
    Start(3, 0, {}, {200, 3000000, 3000000});
    Script(2, {Call(300)});
    ASSERT_TRUE(RunUntilLocalTurn());
    ASSERT_TRUE(table().LocalAllIn());  // every chip: all-in for less
    EXPECT_EQ(seat(0).status, PlayerStatus::AllIn);
    EXPECT_EQ(seat(0)._player.userchips, 0);
    EXPECT_TRUE(table().isAllin());
    ASSERT_TRUE(RunUntil("HandRecord", 60));
    for (const auto& turn : view().All("Turn"))
        if (turn.at > view().Last("LocalTurn")->at) {
            EXPECT_NE(turn.si, 0);
        }
}

TEST_F(Table, TwoFoldsOnThreeSeatsEndTheHandAtTheEndOfTheRound) {
    Start(3, 2);  // seat 0 posts 25; both robots fold to it
    Script(1, {Fold()});
    Script(2, {Fold()});
    // Both robots fold before the play comes round to seat 0, so the hand is decided without a
    // local turn and without a single board card. The prize is the seat's own blind: 100000 - 25 +
    // 25 leaves it where it began.
    ASSERT_TRUE(RunUntil("Winner", 30));
    EXPECT_EQ(view().First("LocalTurn"), nullptr);
    EXPECT_EQ(view().First("FlipTableCard"), nullptr);
    const PracticeEvent winner = *view().First("Winner");
    EXPECT_EQ(winner.si, 0);
    EXPECT_TRUE(winner.flag);  // direct: no label and no highlight
    EXPECT_EQ(winner.data["win"], 25);
    EXPECT_EQ(winner.data["w"], "true");
    // The collection 0.5 s after the second fold's turn step, the showdown 2.5 s after it.
    EXPECT_NEAR(winner.at - view().All("Fold")[1].at, 0.5 + 2.5 + 0.5, 2 * kFrame);
    ASSERT_TRUE(RunUntil("HandRecord", 10));
    EXPECT_EQ(seat(0)._player.userchips, 100000);
    EXPECT_EQ(view().First("HouseShare"), nullptr);
}

TEST_F(Table, AnAllInReturnsWhatTheOthersPutInAboveIt) {
    struct Case {
        std::string name;
        std::vector<RoboDecision> seat2;
        Json returns;
        int64_t potAfter;
        bool direct;
    };
    // The local player can match only 200, so a robot with 500 in gets 300 back. With one robot
    // the pot is 200 + 500 = 700 and falls to 400; with two it is 1200 and falls to 900, then 600.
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
        const int64_t start = ChipsOnTable();
        ASSERT_TRUE(RunUntilLocalTurn());
        EXPECT_TRUE(table().localTurn().allin);
        ASSERT_TRUE(table().LocalAllIn());
        EXPECT_EQ(seat(0).currGameTotalBet, 200);
        // Waiting for as many returns as the case expects matters, because stopping at the first
        // would read the pot before the second robot had been paid.
        ASSERT_TRUE(RunUntil("Return", 60, c.returns.size()));
        Json returns = Json::array();
        for (const auto& e : view().All("Return")) returns.push_back(e.data);
        EXPECT_EQ(returns, c.returns);
        EXPECT_EQ(table().potAmount(), c.potAfter);
        EXPECT_EQ(seat(1)._player.userchips, 3000000 - 500 + 300);
        // The time is taken from the first return even when there are two, so the 1.7 s below also
        // shows that the second return adds no pause of its own.
        const double returned = view().First("Return")->at;
        ASSERT_TRUE(RunUntil("Winner", 10));
        // The rating waits 1.2 s after the returns, then the cards show 0.5 s later.
        EXPECT_NEAR(view().First("Reveal")->at - returned, 1.2 + 0.5, 2 * kFrame);
        EXPECT_EQ(view().All("FlipTableCard").size(), 5u);  // every community card turned
        EXPECT_EQ(view().First("Winner")->flag, c.direct);
        ASSERT_TRUE(RunUntil("HandRecord", 10));
        const Json& line = view().First("HandRecord")->data;
        EXPECT_EQ(line["returns"], c.returns);
        // The record alone must account for the chips: the house's share plus the final balances
        // equals what was on the table at the start. The returns are already part of those
        // balances and are not added again.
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
    // The rating comes 2 s into the showdown and the second collection 0.5 s into it, which leaves
    // 1.5 s between them. The cards show 0.5 s after the rating, so 2 s in total.
    EXPECT_NEAR(view().First("Reveal")->at - view().All("Collect")[1].at, 2 - 0.5 + 0.5, 1e-6);
    // Seat 1 has 300 in, and the local player's blind of 25 and all-in of 275 make the other 300.
    EXPECT_EQ(view().First("Winner")->data["win"], 600);
}

TEST_F(Table, TheBestHandsShareThePotOneByOneAndTheRemainderGoesToTheHouse) {
    // The board holds a king, a two and a five. In the splits, seats 0 and 1 (three seats) or
    // 1, 2 and 3 (five seats) hold a king each beside it: equal pairs, equal points. Otherwise
    // one category is held by two seats and the points decide: the whole pot to one.
    struct Case {
        std::string name;
        int seats, dealer;
        std::vector<std::string> cards;
        std::map<int, std::vector<RoboDecision>> scripts;
        bool localFolds;  // at its first turn; else it checks or calls whenever asked
        std::vector<int> winners;
        std::string category;
        int64_t share, house;
    };
    // The board is the same for every case and goes behind the hole cards, where the rig expects
    // it. A hole list must therefore have exactly two codes per seat, or the board would shift.
    auto deal = [](std::vector<std::string> holes) {
        holes.insert(holes.end(), kBoard.begin(), kBoard.end());
        return holes;
    };
    // The first pot is 3 x 25 plus 2 x 463 = 1001, giving 500 each and 1 for the house. In the
    // second, the local player loses its blind of 25 and three robots have 50 each: 175 gives 3 x
    // 58 = 174 and again 1 over. In the last two, seat 2 folds and two seats have 25 each, so a
    // single winner takes 50 and nothing is left over.
    const Case cases[] = {
        // All call the blind; on the flop seat 1 bets 463 and the local player calls it.
        {"1,001 in two",
         3,
         2,
         deal({"l-13", "l-3", "c-13", "c-4", "f-6", "k-7"}),
         {{1, {Call(25), Call(463)}}, {2, {Call(25), Fold()}}},
         false,
         {0, 1},
         "Pair",
         500,
         1},
        {"175 in three",
         5,
         4,
         deal({"k-9", "k-10", "l-13", "l-3", "c-13", "c-4", "f-13", "f-6", "k-12", "l-12"}),
         {{4, {Fold()}}},
         true,
         {1, 2, 3},
         "Pair",
         58,
         1},
        {"a pair of kings takes it from a pair of fives",
         3,
         2,
         deal({"c-5", "c-4", "l-13", "l-3", "f-6", "k-7"}),
         {{2, {Fold()}}},
         false,
         {1},
         "Pair",
         50,
         0},
        {"three kings take it from three twos",
         3,
         2,
         deal({"l-13", "c-13", "l-2", "c-2", "f-6", "k-7"}),
         {{2, {Fold()}}},
         false,
         {0},
         "ThreeOfKind",
         50,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        Start(c.seats, c.dealer, c.cards);
        for (const auto& [si, script] : c.scripts) Script(si, script);
        const int64_t start = ChipsOnTable();
        ASSERT_TRUE(RunUntilLocalTurn());
        // The fold has to come before the loop, which would check or call in this turn. After it
        // the local player gets no more turns and the loop only runs frames.
        if (c.localFolds) ASSERT_TRUE(table().LocalFold());
        const double end = rt.clock().realTime() + 90;
        while (!view().First("HandRecord") && rt.clock().realTime() < end) {
            if (table().userTurn() && !table().LocalCheck())
                table().LocalCall(table().localTurn().start);
            drive.Run(kFrame);
        }
        ASSERT_NE(view().First("HandRecord"), nullptr);
        const auto winners = view().All("Winner");
        ASSERT_EQ(winners.size(), c.winners.size());
        std::vector<int> paid;
        for (size_t k = 0; k < winners.size(); ++k) {
            paid.push_back(winners[k].si);
            EXPECT_EQ(winners[k].data["win"], c.share);
            EXPECT_EQ(winners[k].data["status"], c.category);
            EXPECT_FALSE(winners[k].flag);
            if (k > 0) {
                // Winners are paid one at a time, 3 s apart, and the house gets its remainder 3 s
                // after the last of them.
                EXPECT_NEAR(winners[k].at - winners[k - 1].at, 3, 1e-6);
            }
        }
        // The list is sorted only after the loop, so the test fixes who is paid and leaves the
        // order among equal hands open.
        std::sort(paid.begin(), paid.end());
        EXPECT_EQ(paid, c.winners);
        if (c.house > 0) {
            ASSERT_NE(view().First("HouseShare"), nullptr);
            EXPECT_EQ(view().First("HouseShare")->amount, c.house);
            EXPECT_NEAR(view().First("HouseShare")->at - winners.back().at, 3, 1e-6);
        } else {
            EXPECT_EQ(view().First("HouseShare"), nullptr);
        }
        EXPECT_EQ(table().houseTotal(), c.house);
        EXPECT_EQ(ChipsOnTable(), start);
        const Json& line = view().First("HandRecord")->data;
        EXPECT_EQ(line["house"], c.house);
        EXPECT_EQ(line["winners"].size(), c.winners.size());
        // Everybody still in was rated in the category, the winners with the top points.
        int rated = 0;
        // Seats that folded have no hand entry and are skipped. The others are compared with every
        // winner by seat number: a winner must have equal points, a loser strictly fewer. The
        // count at the end makes sure that at least two seats were really compared.
        for (const Json& s : line["seats"]) {
            if (!s.contains("hand")) continue;
            ++rated;
            EXPECT_EQ(s["hand"], c.category) << s.dump();
            const bool won = std::count(paid.begin(), paid.end(), s["si"].get<int>()) > 0;
            for (int w : paid)
                if (won)
                    EXPECT_EQ(s["points"], line["seats"][size_t(w)]["points"]) << s.dump();
                else
                    EXPECT_LT(s["points"], line["seats"][size_t(w)]["points"]) << s.dump();
        }
        EXPECT_GE(rated, 2);
        // The house counts per table.
        table().ClearResetTable();
        // The same table object is seated again, without New, so a total of 0 must come from the
        // table's own reset.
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
    // Bets and checks are counted before the showdown is forced, so that any action from a robot
    // still in the round would show as a difference afterwards.
    const size_t actions = view().All("Bet").size() + view().All("Check").size();
    table().WinDeclareNow();
    EXPECT_FALSE(table().userTurn());
    EXPECT_FALSE(table().LocalCall(25));  // the turn is over
    ASSERT_TRUE(RunUntil("HandRecord", 30));
    EXPECT_EQ(view().All("Bet").size() + view().All("Check").size(), actions);
    EXPECT_TRUE(view().All("Fold").empty());
    const auto winners = view().All("Winner");
    ASSERT_EQ(winners.size(), 3u);
    // A pot of 100 gives three shares of 33, which is 99, and the last chip goes to the house.
    for (const auto& w : winners) EXPECT_EQ(w.data["win"], 33);
    EXPECT_EQ(view().First("HouseShare")->amount, 1);
    EXPECT_EQ(ChipsOnTable(), start);
    // The hand is over by now, so the call must be ignored. Otherwise the winners would be
    // declared a second time.
    table().WinDeclareNow();  // outside the betting: nothing happens
    EXPECT_EQ(view().All("Winner").size(), 3u);
}

TEST_F(Table, AHighCardsWinHighlightsAllSevenCards) {
    const std::vector<std::string> board = {"l-2", "c-4", "f-7", "k-9", "l-13"};
    // No seat makes a pair, a straight or a flush with this board, so the points alone decide.
    std::vector<std::string> cards = {"k-12", "f-11", "c-3", "k-6", "f-5", "c-8"};
    cards.insert(cards.end(), board.begin(), board.end());
    Start(3, 2, cards);
    const double end = rt.clock().realTime() + 90;
    while (!view().First("Winner") && rt.clock().realTime() < end) {
        // A check is enough here: the robots have no script and only call or check, so once the
        // blind is level the local player has no bet to meet.
        if (table().userTurn()) table().LocalCheck();
        drive.Run(kFrame);
    }
    ASSERT_NE(view().First("Winner"), nullptr);
    const Json& w = view().First("Winner")->data;
    EXPECT_EQ(w["si"], 0);
    EXPECT_EQ(w["status"], "HighCards");
    EXPECT_FALSE(view().First("Winner")->flag);
    // The winner event carries card codes in capitals, while the deal and the hand record keep
    // them in lower case. Only this comparison therefore goes through Upper.
    EXPECT_EQ(w["player_hand"], Json(Upper({"k-12", "f-11"})));
    EXPECT_EQ(w["table_hand"], Json(Upper(board)));
    ASSERT_TRUE(RunUntil("HandRecord", 10));
    const Json& line = view().First("HandRecord")->data;
    EXPECT_EQ(line["board"], Json(board));
    EXPECT_EQ(line["seats"][0]["hand"], "HighCards");
    // The points of this category are the sum of all seven cards, 35 from the board and 23 from
    // the hand, 58 in total. The same sum gives seat 1 only 44 and seat 2 only 48.
    EXPECT_EQ(line["seats"][0]["points"], 2 + 4 + 7 + 9 + 13 + 12 + 11);
    EXPECT_EQ(line["seats"][1]["cards"], Json(std::vector<std::string>{"c-3", "k-6"}));
}

TEST_F(Table, BelowOneHundredChipsTheLeaveDialogOpensInsteadOfTheNextHand) {
    struct Case {
        int64_t chips;  // before the blind of 25; the local player folds after the flop
        bool leave;
    };
    // The limit applies to the balance after the hand: 124 - 25 = 99 opens the dialog, while 125 -
    // 25 = 100 is just enough for another hand.
    for (const Case c : {Case{124, true}, Case{125, false}}) {
        SCOPED_TRACE(c.chips);
        New();
        Start(3, 2, {}, {c.chips, 3000000, 3000000});
        ASSERT_TRUE(RunUntilLocalTurn());
        ASSERT_TRUE(table().LocalFold());
        ASSERT_TRUE(RunUntil("HandRecord", 60));
        EXPECT_EQ(seat(0)._player.userchips, c.chips - 25);
        // Twelve seconds after the record are enough for either outcome to show, the dialog or the
        // dealer of the second hand.
        drive.Run(12);
        EXPECT_EQ(view().First("LeaveDialog") != nullptr, c.leave);
        EXPECT_EQ(view().All("Dealer").size(), c.leave ? 1u : 2u);
        EXPECT_EQ(view().First("HandRecord")->data.contains("leave"), c.leave);
    }
}

// ---- leaving ----

TEST_F(Table, LeavingAtAnyStepStopsEverythingAndNothingActsAfterwards) {
    struct Case {
        std::string name;
        std::function<bool(const PracticeEvent&)> when;
        double after;  // seconds after the event (0: from inside the engine's call)
    };
    // Builds a test for one kind of event; with a negative seat it accepts any seat. The name is
    // captured by value because the returned function outlives the call.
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
        // The hook runs inside the engine's own call, right after the event is recorded, which is
        // how a case with a delay of 0 leaves in the middle of a step. The time is set before
        // clearing, because clearing records events itself and enters the hook again; the first
        // check then turns it away. The event is not read after the clear, since it lives in the
        // vector that has just grown.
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
            // In the case about the local turn the player must not answer, or the turn would be
            // over before the 2 s have passed. In the other cases it keeps the hand moving.
            if (table().userTurn() && c.name != "during the local turn" && !table().LocalCheck())
                table().LocalCall(table().localTurn().start);
            drive.Run(kFrame);
            // Delayed cases leave between frames rather than inside a call. The small allowance
            // keeps a rounding error in the summed frame times from delaying the exit by a frame.
            if (leaveAt >= 0 && !left && rt.clock().realTime() >= leaveAt - 1e-9) {
                table().ClearResetTable();
                left = true;
            }
        }
        ASSERT_TRUE(left);
        const size_t before = view().events.size();
        drive.Run(60);
        // Each late event is reported by name, which tells more about what kept running than a
        // wrong count would.
        for (size_t k = before; k < view().events.size(); ++k)
            ADD_FAILURE() << "after leaving: " << view().events[k].what;
        EXPECT_TRUE(table().seats().empty());
        EXPECT_NE(view().Last("TableCleared"), nullptr);
        EXPECT_EQ(rt.scheduler().Count(), 0u) << "a routine outlived the table";
        EXPECT_FALSE(table().LocalFold());
        table().WinDeclareNow();  // nothing to declare
        drive.Run(10);
        EXPECT_EQ(view().events.size(), before);
    }
}

TEST_F(Table, ANewTableAfterLeavingStartsFromFreshSeats) {
    Start(3, 2);
    ASSERT_TRUE(RunUntilLocalTurn());
    // The table is left just after an action, with the flop open and a blind paid, so that the
    // pot, the open cards and the balance checked below all have something to reset.
    if (!table().LocalCheck()) table().LocalCall(table().localTurn().start);
    table().ClearResetTable();
    table().InitTable(5, "me");
    EXPECT_EQ(table().seats().size(), 5u);
    EXPECT_EQ(seat(0)._player.userchips, 100000);
    EXPECT_EQ(table().potAmount(), 0);
    EXPECT_EQ(table().TotalPotValue(), 0);
    EXPECT_TRUE(table().openList().empty());
    // The view is not replaced here, so the second Dealer event is the new table's first. The
    // table number counts the seatings of the same table object and is now 2.
    ASSERT_TRUE(RunUntil("Dealer", 10, 2));
    EXPECT_EQ(table().tableNumber(), 2);
}
