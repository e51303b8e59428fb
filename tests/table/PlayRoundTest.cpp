// The betting round of the online table: the pre-hand countdown, the dealer and the blinds,
// the deal, a hand restored on a rejoin, whose turn it is, the local player's options and
// hints, and what each option sends.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "PreLoader.h"

namespace {

// Five community cards.
Json Pile() {
    // The codes are written in lower case on purpose: the card names they are compared with later
    // are upper case, so "k-12" here is expected as "K-12" on the board.
    return Json::array({"k-12", "l-1", "c-5", "f-9", "k-2"});
}

// Shared ground for the tests below. GoogleTest builds a new object for each test, so seats, sent
// frames and sound counts start afresh. The helpers read the screen as a player would, while
// events go in either as server frames through Receive or by calling the table's methods directly.
struct PlayRoundTest : PlayFixture {
    // An empty nine-seat chips table, opened as the server opens one; the local player's seat
    // counts as 0 until Sit says otherwise.
    PlayRoundTest() {
        // The table has to be opened before any Sit, because Sit adds its player through play(),
        // the table screen's instance.
        Receive("GT", Table(9, Json::array()));
        gs->myProfile.Modify([](PlayerDetail& me) { me.si = 0; });
    }

    // A player seated as a joining one is, at server seat si; "me" is the local player.
    HUDPlayer* Sit(const std::string& id, int si, int64_t chips = 10000, int64_t diamonds = 10000) {
        // The profile gets its seat before the player is added, so the table can already tell
        // which seat is the local one while it builds it.
        if (id == "me") gs->myProfile.Modify([si](PlayerDetail& me) { me.si = si; });
        Json player = Entry(id, si, "cl", chips)["ui"];
        // Entry writes the chips amount into both currencies. Overwriting the diamonds lets a test
        // give two different balances, such as 50000 chips and 100 diamonds, and see which one is
        // used.
        player["diamonds"] = diamonds;
        HUDPlayer* seat = play().AddTablePlayerDetail(player, true);
        // A non-fatal check, since the ASSERT macros cannot be used in a function that returns a
        // value. If it fails, the null pointer still goes back to the test.
        EXPECT_NE(seat, nullptr) << id;
        return seat;
    }
    // The waiting label as a player reads it: its text, or "" while its panel is hidden.
    std::string Waiting() {
        return play().waitingParent->active() ? play().waitingLbl->text().toStdString() : "";
    }
    // Counts over the whole log of the test, which nothing here resets. Expected counts are
    // therefore running totals: a step without a new sound repeats the number of the step before.
    int Played(int id) { return int(std::count(played().begin(), played().end(), id)); }
    std::vector<std::string> ShownOptions() {
        PlayUI& t = play();
        std::vector<std::string> shown;
        // The order of this list is the order of the result, so expected values must name the
        // options as fold, check, call, all-in, bet.
        for (Node* option : {t.btnFold, t.btnCheck, t.btnCall, t.btnAllIn, t.btnBet})
            if (option->active()) shown.push_back(option->name().toStdString());
        return shown;
    }
    // The hint banner as a player reads it: the shown text of the two, or "" when hidden.
    std::string Hint() {
        PlayUI& t = play();
        if (!t.TurnHintObj->active()) return "";
        // The prefix tells the test which of the two labels is showing. A banner that is visible
        // with neither label gives a text of its own, so it cannot be mistaken for a hidden one.
        if (t.callTurnHint->active()) return "call:" + t.callTurnHint->text().toStdString();
        if (t.TurnHintTxt->active()) return t.TurnHintTxt->text().toStdString();
        return "(empty banner)";
    }
    // The indicator may not have been created yet; having no instance counts as not busy.
    bool Busy() { return PreLoader::Instance() && PreLoader::Instance()->shown(); }
};

// ---- the pre-hand countdown ----

TEST_F(PlayRoundTest, CountdownWithTwoPlayersTicksEachSecondThenStartsPlaying) {
    Sit("me", 0);
    Sit("b", 1);
    Receive("RTS", {{"min_blind", 50}, {"max_blind", 100}, {"RTS", 3}, {"bv", 50}});
    struct Step {
        double at;
        const char* label;
        int ticks;
    };
    // Times are absolute, counted from the RTS frame, and tick counts are running totals. Looking
    // 0.1 s before or after a full second keeps the result independent of which frame the change
    // falls on. The countdown from 3 ticks at 0, 1 and 2 s; the change to "Start playing.." is
    // silent.
    const Step steps[] = {{0, "Game Starting in 3 Second..", 1},
                          {0.9, "Game Starting in 3 Second..", 1},
                          {1.1, "Game Starting in 2 Second..", 2},
                          {2.1, "Game Starting in 1 Second..", 3},
                          {3.1, "Start playing..", 3},
                          {6, "Start playing..", 3}};
    double now = 0;
    for (const Step& step : steps) {
        // Advance takes a duration, so the previous time is subtracted: going from 0.9 to 1.1
        // moves the clock by 0.2 s.
        drive.Advance(step.at - now);
        now = step.at;
        EXPECT_EQ(Waiting(), step.label) << "at " << step.at << " s";
        EXPECT_EQ(Played(PlayUI::kTickSound), step.ticks) << "at " << step.at << " s";
    }
    EXPECT_FALSE(play()._roundTimerRoutine.IsRunning());
}

TEST_F(PlayRoundTest, CountdownAloneSearchesForAPlayerAtOnceWithTheLeaveButtonUsable) {
    // Both cases run on the same table: first with nobody seated, then with the local player
    // added. The tick count therefore has to stay 0 across both.
    for (int players : {0, 1}) {
        SCOPED_TRACE(players);
        if (players == 1) Sit("me", 0);
        // Switched off beforehand, so that finding it usable afterwards proves the countdown
        // turned it on.
        play().backBtn->setInteractable(false);
        Receive("RTS", {{"RTS", 3}});
        EXPECT_EQ(Waiting(), "Searching for a player..");
        EXPECT_TRUE(play().backBtn->interactable());
        EXPECT_EQ(Played(PlayUI::kTickSound), 0);
        EXPECT_FALSE(play()._roundTimerRoutine.IsRunning());
    }
}

// The first countdown would tick again 1 s after its start, which is 0.5 s into the second one. If
// it survived, the 1.1 s wait would catch a fourth tick.
TEST_F(PlayRoundTest, ANewCountdownReplacesTheRunningOne) {
    Sit("me", 0);
    Sit("b", 1);
    play().StartRoundTIMER(5);
    drive.Advance(0.5);
    play().StartRoundTIMER(3);
    drive.Advance(1.1);
    EXPECT_EQ(Waiting(), "Game Starting in 2 Second..");
    // 5, then 3 and 2: the first countdown ticks no more.
    EXPECT_EQ(Played(PlayUI::kTickSound), 3);
    // The blinds are changed in the stored table data alone; the label has to pick them up when
    // the next countdown starts.
    play()._tableInfo.minBlind = 1000;
    play()._tableInfo.maxBlind = 2000;
    play().StartRoundTIMER(3);
    EXPECT_EQ(play().minMaxBlindText->text(), "Min/Max Blind : 1000/2000");
}

TEST_F(PlayRoundTest, ANewHandStopsWhatTheLastOneLeftRunning) {
    Sit("me", 0);
    Sit("b", 1);
    bool lateCall = false;
    // Three kinds of leftover work are set going here: a delayed call on the hand, a turn hint and
    // a chip flight with a landing callback. Starting a countdown has to cancel them all.
    play().hand.Invoke(
        "refresh", 1, [&lateCall] { lateCall = true; }, true);
    play().showTurnHint("Check or Raise", 2);
    bool landed = false;
    ChipFlights::Fly(play().flyLayer, 100, {0, 0}, {10, 10}, 1, [&landed] { landed = true; });
    play().StartRoundTIMER(3);
    // Checked before the clock moves, so the leftovers must be gone at once and not merely have
    // run out.
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(play().FlyingChips(), 0);
    EXPECT_FALSE(play().hand.IsInvoking("refresh"));
    // Four seconds is longer than the delays given to the leftovers, so a callback that was still
    // pending would have fired by now. It also takes the new countdown of 3 past its end.
    drive.Advance(4);
    EXPECT_FALSE(lateCall);
    EXPECT_FALSE(landed);
    EXPECT_EQ(Waiting(), "Start playing..");
}

// ---- dealer, blinds and actions at the seats ----

TEST_F(PlayRoundTest, DealerButtonStandsOnTheNamedSeatOnly) {
    HUDPlayer* a = Sit("me", 0);
    HUDPlayer* b = Sit("b", 1);
    HUDPlayer* c = Sit("c", 2);
    Receive("DEALER", {{"cd", 1}});
    EXPECT_FALSE(a->dealerIcon->active());
    EXPECT_TRUE(b->dealerIcon->active());
    EXPECT_FALSE(c->dealerIcon->active());
    // A frame that names no seat takes the button away from everyone, instead of leaving it where
    // it stood.
    Receive("DEALER", Json::object());
    for (HUDPlayer* seat : {a, b, c}) EXPECT_FALSE(seat->dealerIcon->active());
}

TEST_F(PlayRoundTest, BlindsAndCallsSetTheBalanceAndGrowTheBet) {
    HUDPlayer* a = Sit("me", 0);
    HUDPlayer* b = Sit("b", 1);
    // "chips" is the balance after the blind, so 10000 less 50 arrives as 9950. Nobody sits at
    // seat 7, and its entry must be passed over without disturbing the other two.
    Receive("BLIND", Json::array({{{"si", 0}, {"chips", 9950}, {"blind", 50}},
                                  {{"si", 1}, {"chips", 9900}, {"blind", 100}},
                                  {{"si", 7}, {"chips", 1}, {"blind", 1}}}));
    EXPECT_EQ(a->balance(), 9950);
    EXPECT_EQ(a->totalBetAmount, 50);
    EXPECT_EQ(b->balance(), 9900);
    EXPECT_EQ(b->totalBetAmount, 100);
    EXPECT_TRUE(a->blindObj->active());
    // The amounts come as strings here and must be read as numbers. "chips" replaces the balance,
    // while "c" is added to the round's bet: the blind of 50 plus 50 makes 100.
    Receive("CALL", {{"c", "50"}, {"chips", "9900"}, {"si", 0}});
    EXPECT_EQ(a->balance(), 9900);
    EXPECT_EQ(a->totalBetAmount, 100);
    EXPECT_TRUE(a->callObj->active());
    // A seat shows its latest action, so the call mark takes the place of the blind mark.
    EXPECT_FALSE(a->blindObj->active());
    Receive("CHECK", {{"si", 1}});
    EXPECT_TRUE(b->checkObj->active());
    // The chips reach the counters, which show the round's totals.
    drive.Advance(0.5);
    EXPECT_TRUE(a->TotalBetObj->active());
    EXPECT_EQ(a->TotalBetObj->totalAmount, 100);
    EXPECT_EQ(b->TotalBetObj->totalAmount, 100);
}

TEST_F(PlayRoundTest, ABlindWithoutItsAmountsChangesNeitherBalanceNorBet) {
    HUDPlayer* a = Sit("me", 0);
    // Missing amounts must not be read as zero: the balance stays at the 10000 that Sit gives by
    // default, and the bet does not move.
    play().SetBlindBet(Json::array({{{"si", 0}}}));
    EXPECT_EQ(a->balance(), 10000);
    EXPECT_EQ(a->totalBetAmount, 0);
}

TEST_F(PlayRoundTest, TheLocalFoldEndsTheTurnWithTheFoldSound) {
    Sit("me", 0);
    Sit("b", 1);
    play().UserTurnEnable(play().LocalSeat(), {{"initbet", 100}, {"call", true}});
    // Opened by hand so that the fold has something to close; starting a turn leaves the chooser
    // hidden.
    play().betSelection->show(true);
    play().Fold(0);
    EXPECT_FALSE(play().userTurn);
    EXPECT_TRUE(ShownOptions().empty());
    EXPECT_FALSE(play().betSelection->shown());
    EXPECT_TRUE(play().UserCards.empty());
    EXPECT_EQ(Played(PlayUI::kFoldSound), 1);
    // The count of 1 checked next is the one from the real fold: a seat number without a player
    // must neither play the sound nor fail.
    play().Fold(5);  // no such seat
    EXPECT_EQ(Played(PlayUI::kFoldSound), 1);
}

TEST_F(PlayRoundTest, AnotherPlayersFoldLeavesTheLocalTurnAlone) {
    Sit("me", 0);
    Sit("b", 1);
    play().UserTurnEnable(play().LocalSeat(), {{"initbet", 0}});
    // Seat 1 is not the local seat, so the turn flag and the buttons must survive. With nothing to
    // call, the options are fold, check and bet.
    play().Fold(1);
    EXPECT_TRUE(play().userTurn);
    EXPECT_EQ(ShownOptions(), (std::vector<std::string>{"btnFold", "btnCheck", "btnBet"}));
}

// ---- the turn ----

struct OptionCase {
    // Also used as the suffix of the test's name, so it has to be unique within the suite and made
    // of letters and digits.
    const char* name;
    // The turn data as the server would send it, but without the seat, which the test adds.
    Json turn;
    std::vector<std::string> options;
    // Expected text on the call button, which is checked even in the cases where that button is
    // hidden.
    std::string callText;
    std::string hint;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter, so
// failure messages show the case's name instead of a dump of its fields. It has to stay in the
// same namespace as the type.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayRoundOptionTest : public PlayRoundTest,
                            public ::testing::WithParamInterface<OptionCase> {};

TEST_P(PlayRoundOptionTest, TheLocalTurnShowsItsOptionsAndHint) {
    const OptionCase& c = GetParam();
    Sit("me", 0);
    Sit("b", 1);
    gs->isVibrate = true;
    // The parameter is shared and const, so the seat is added to a copy.
    Json turn = c.turn;
    turn["turnSeatIndex"] = 0;
    Receive("UTS", turn);
    EXPECT_TRUE(play().userTurn);
    EXPECT_EQ(ShownOptions(), c.options);
    EXPECT_EQ(play().CallBtnText->text().toStdString(), c.callText);
    EXPECT_EQ(Hint(), c.hint);
    EXPECT_FALSE(play().betSelection->shown());
    EXPECT_EQ(Played(PlayUI::kTurnSound), 1);
    EXPECT_EQ(fakes.vibration().Count(), 1);
    // The hint has to be gone after 2.1 s while the option buttons stay: the banner's end must not
    // end the turn.
    drive.Advance(2.1);
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(ShownOptions(), c.options);
}

// Made with the app's own formatter, so the expected texts follow its way of grouping digits
// instead of repeating it.
const std::string kThousand = GS::FormatNumber(1000).toStdString();

// "AllInOnly" sets both "call" and "allin", and the all-in wins: the call and bet buttons stay
// hidden. "NothingSaid" sends no fields at all and must come out like a turn with nothing to call.
INSTANTIATE_TEST_SUITE_P(
    Turns, PlayRoundOptionTest,
    ::testing::Values(OptionCase{"Call",
                                 {{"initbet", 1000}, {"pot", 3000}, {"call", true}},
                                 {"btnFold", "btnCall", "btnBet"},
                                 kThousand,
                                 "call:Call for " + kThousand + " "},
                      OptionCase{"Check",
                                 {{"initbet", 0}, {"pot", 300}, {"call", false}},
                                 {"btnFold", "btnCheck", "btnBet"},
                                 "",
                                 "Check or Raise"},
                      OptionCase{"AllInOnly",
                                 {{"initbet", 500}, {"call", true}, {"allin", true}},
                                 {"btnFold", "btnAllIn"},
                                 "",
                                 "Fold or All-In"},
                      OptionCase{"NothingSaid",
                                 Json::object(),
                                 {"btnFold", "btnCheck", "btnBet"},
                                 "",
                                 "Check or Raise"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayRoundTest, ACallAmountIsGroupedInTheHint) {
    // Guards the "Call" case above. If the formatter returned plain digits, that case would still
    // pass, as both sides use the same function.
    EXPECT_NE(kThousand, "1000");
}

TEST_F(PlayRoundTest, NoVibrationWhenItIsSwitchedOff) {
    Sit("me", 0);
    gs->isVibrate = false;
    play().TurnStart(0, {{"call", true}, {"initbet", 10}});
    EXPECT_EQ(fakes.vibration().Count(), 0);
    EXPECT_EQ(Played(PlayUI::kTurnSound), 1);
}

TEST_F(PlayRoundTest, AnotherSeatsTurnHidesTheLocalOptions) {
    HUDPlayer* me = Sit("me", 0);
    HUDPlayer* b = Sit("b", 1);
    // Raised by hand to show that the start of a turn clears the waiting label.
    play().SetCountDownWaitLbl("Start playing..", true);
    play().TurnStart(0, {{"call", true}, {"initbet", 10}});
    EXPECT_EQ(Waiting(), "");
    play().TurnStart(1, {{"call", true}, {"initbet", 10}});
    EXPECT_FALSE(play().userTurn);
    EXPECT_TRUE(ShownOptions().empty());
    EXPECT_FALSE(me->isTurn);
    EXPECT_TRUE(b->isTurn);
    // Still 1 after two turns: the sound belongs to the local player's turn, not to those of
    // others.
    EXPECT_EQ(Played(PlayUI::kTurnSound), 1);
    // A turn for a seat nobody holds: no seat holds the turn.
    play().TurnStart(6, {{"call", true}});
    EXPECT_FALSE(me->isTurn);
    EXPECT_FALSE(b->isTurn);
}

TEST_F(PlayRoundTest, ATurnForAFoldedSeatIsNotGivenUntilTheNextDeal) {
    HUDPlayer* me = Sit("me", 0);
    HUDPlayer* b = Sit("b", 1);
    Receive("UTS", {{"turnSeatIndex", 0}, {"initbet", 100}, {"call", true}});
    Receive("FOLD", {{"si", 0}});
    Receive("UTS", {{"turnSeatIndex", 1}, {"initbet", 100}, {"call", true}});
    // The folded seat is offered the turn again. It must not get it, yet seat 1 loses the turn all
    // the same, so for now nobody holds it. The sound count of 1 comes from the first UTS.
    Receive("UTS", {{"turnSeatIndex", 0}, {"initbet", 100}, {"call", true}});
    EXPECT_FALSE(me->isTurn);
    EXPECT_FALSE(b->isTurn);
    EXPECT_FALSE(play().userTurn);
    EXPECT_TRUE(ShownOptions().empty());
    EXPECT_EQ(Played(PlayUI::kTurnSound), 1);
    // The deal carries no hands, so it is the arrival of the deal itself that lifts the fold, not
    // any card reaching the seat.
    Receive("SDC", {{"s", Json::array()}, {"pile", Pile()}});
    Receive("UTS", {{"turnSeatIndex", 0}, {"initbet", 100}, {"call", true}});
    EXPECT_TRUE(me->isTurn);
    EXPECT_TRUE(play().userTurn);
}

TEST_F(PlayRoundTest, OverlappingHintsEachHideTheBannerAtTheirOwnEnd) {
    play().showTurnHint("Check or Raise", 2);
    // The first hint is due to end at 2 s and the second, started at 1 s, at 3 s. The look at 2.1
    // s falls between the two, so it is the first hint's end that hides the banner while the
    // second is still within its time.
    drive.Advance(1);
    play().showTurnHint("Fold or All-In", 2);
    EXPECT_EQ(Hint(), "Fold or All-In");
    drive.Advance(1.1);
    EXPECT_EQ(Hint(), "");
}

TEST_F(PlayRoundTest, TheHintShowsTheTableCurrency) {
    for (TableMode currency : {TableMode::Chips, TableMode::Diamonds}) {
        // Both currencies run on one table, so the second pass also checks that the chips icon is
        // switched off again.
        gs->playType = currency;
        play().showTurnHint("Check or Raise", 2);
        EXPECT_EQ(play().chipsTurnHintIcon->active(), currency == TableMode::Chips);
        EXPECT_EQ(play().diamondsTurnHintIcon->active(), currency == TableMode::Diamonds);
    }
}

// ---- what the options send ----

struct ClickCase {
    const char* name;
    // The string passed to OnPlayOptionClick. The spelling counts: the cases use "callany" and
    // "AllIn" as they stand.
    const char* command;
    TableMode currency;
    const char* sentCode;  // nullptr: nothing sent
    Json sent;
    // Whether the busy indicator is expected right after the click.
    bool busy;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayRoundClickTest : public PlayRoundTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PlayRoundClickTest, AnOptionSendsItsRequest) {
    const ClickCase& c = GetParam();
    gs->playType = c.currency;
    // The two balances differ so that the all-in cases show which currency was read: 50000 for
    // chips, 100 for diamonds.
    Sit("me", 0, 50000, 100);
    // A call sends this amount as its bet. The all-in cases must ignore it and send the whole
    // balance instead.
    play().betSelection->amount = 300;
    play().OnPlayOptionClick(c.command);
    std::vector<Json> requests;
    for (const Json& frame : sent) requests.push_back(frame);
    if (c.sentCode) {
        // Fatal, because the lines after it read the first request. The exact count also catches a
        // request that is sent twice.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].value("en", ""), c.sentCode);
        EXPECT_EQ(requests[0]["data"], c.sent);
    } else {
        EXPECT_TRUE(requests.empty());
    }
    EXPECT_EQ(Busy(), c.busy);
    EXPECT_EQ(Played(PlayUI::kClickSound), 1);
}

// Two cases send nothing but differ in the indicator. "raise" opens the amount chooser, so there
// is no answer to wait for and the indicator stays away; an unknown command leaves it showing.
INSTANTIATE_TEST_SUITE_P(
    Options, PlayRoundClickTest,
    ::testing::Values(
        ClickCase{"Call", "callany", TableMode::Chips, "CALL", {{"bet", 300}}, true},
        ClickCase{"Fold", "fold", TableMode::Chips, "FOLD", Json::object(), true},
        ClickCase{"Check", "check", TableMode::Chips, "CHECK", Json::object(), true},
        ClickCase{"AllInChips", "AllIn", TableMode::Chips, "ALLIN", {{"bet", 50000}}, true},
        ClickCase{"AllInDiamonds", "AllIn", TableMode::Diamonds, "ALLIN", {{"bet", 100}}, true},
        ClickCase{"Raise", "raise", TableMode::Chips, nullptr, Json(), false},
        ClickCase{"Unknown", "shuffle", TableMode::Chips, nullptr, Json(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayRoundTest, RaiseOpensTheAmountChooserAndAllInClosesIt) {
    Sit("me", 0);
    play().OnPlayOptionClick("raise");
    EXPECT_TRUE(play().betSelection->shown());
    play().OnPlayOptionClick("AllIn");
    EXPECT_FALSE(play().betSelection->shown());
}

TEST_F(PlayRoundTest, TheBusyIndicatorOfAFoldGoesWithTheFoldThatFollows) {
    HUDPlayer* me = Sit("me", 0);
    Sit("b", 1);
    Receive("UTS", {{"turnSeatIndex", 0}, {"initbet", 100}, {"call", true}});
    play().OnPlayOptionClick("fold");
    EXPECT_TRUE(Busy());
    EXPECT_EQ(SentWith("FOLD").size(), 1u);
    // The server's answer is what folds the seat and takes the indicator away; the click before it
    // merely sent the request.
    Receive("FOLD", {{"si", 0}});
    EXPECT_FALSE(Busy());
    EXPECT_DOUBLE_EQ(me->_playerBG->opacity(), HUDPlayer::kFoldedOpacity);
    EXPECT_TRUE(me->foldObj->active());
    EXPECT_FALSE(me->isActive);
    EXPECT_TRUE(ShownOptions().empty());
}

TEST_F(PlayRoundTest, TheBusyIndicatorGoesAfterTenSecondsWithoutAnswer) {
    play().OnPlayOptionClick("check");
    // Looks at 9.5 s and again at 10.5 s, on either side of the ten-second limit.
    drive.Advance(9.5);
    EXPECT_TRUE(Busy());
    drive.Advance(1);
    EXPECT_FALSE(Busy());
}

// ---- the deal ----

// How many cards each seat holds, in seat order.
std::vector<size_t> Held(const std::vector<HUDPlayer*>& seats) {
    std::vector<size_t> held;
    for (HUDPlayer* seat : seats) held.push_back(seat->playerCardList().size());
    return held;
}

// Wraps the hands in the shape of an "SDC" frame: "s" lists the seats with their cards, and "pile"
// holds the five board cards.
Json Deal(Json seats) {
    return {{"s", seats}, {"pile", Pile()}};
}

TEST_F(PlayRoundTest, CardsGoRoundTheSeatsOneTenthOfASecondApart) {
    const std::vector<HUDPlayer*> seats = {Sit("me", 0), Sit("b", 1), Sit("c", 2)};
    Receive("SDC", Deal(Json::array({{{"si", 0}, {"cards", {"k-1", "k-2"}}},
                                     {{"si", 1}, {"cards", {"l-1", "l-2"}}},
                                     {{"si", 2}, {"cards", {"c-1", "c-2"}}}})));
    struct Step {
        double at;
        std::vector<size_t> held;
    };
    // Card n, counted from 0, leaves at n tenths of a second: the first at once and the sixth at
    // 0.5 s. The looks come 0.02 s after each one. The order is one card to each seat, then a
    // second round, and the last row shows that no more follow.
    const Step steps[] = {{0, {1, 0, 0}},    {0.05, {1, 0, 0}}, {0.12, {1, 1, 0}},
                          {0.22, {1, 1, 1}}, {0.32, {2, 1, 1}}, {0.42, {2, 2, 1}},
                          {0.52, {2, 2, 2}}, {2, {2, 2, 2}}};
    double now = 0;
    for (const Step& step : steps) {
        drive.Advance(step.at - now);
        now = step.at;
        EXPECT_EQ(Held(seats), step.held) << "at " << step.at << " s";
    }
    EXPECT_EQ(Played(CardCell::kDealSound), 6);
    // Each seat's first card is the first of its list, tilted one way, the second the other.
    for (HUDPlayer* seat : seats) {
        const std::vector<CardCell*> cards = seat->playerCardList();
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_GT(cards[0]->rotation(), 0);
        EXPECT_LT(cards[1]->rotation(), 0);
    }
    // Dealt as "l-1" in lower case; the card found for it carries the upper-case name.
    EXPECT_EQ(seats[1]->playerCardList()[0]->_card->card_name, "L-1");
    EXPECT_EQ(play().UserCards.size(), 2u);
    EXPECT_EQ(Waiting(), "");
}

TEST_F(PlayRoundTest, ADealtCardFliesFourTenthsOfASecondToItsSlot) {
    HUDPlayer* b = Sit("b", 1);
    Sit("me", 0);
    play().DealingCard(Deal(Json::array({{{"si", 1}, {"cards", {"l-1", "l-2"}}}})));
    CardCell* first = b->playerCardList().at(0);
    // The card is counted in the hand from the moment it is dealt, while its picture is still on
    // the way: not there at 0.3 s, in its slot at 0.45 s.
    drive.Advance(0.3);
    EXPECT_NE(first->position(), b->CardSlot(0));
    drive.Advance(0.15);
    EXPECT_EQ(first->position(), b->CardSlot(0));
}

TEST_F(PlayRoundTest, ASeatWithOneCardIsSkippedInTheSecondPass) {
    const std::vector<HUDPlayer*> seats = {Sit("me", 0), Sit("b", 1), Sit("c", 2)};
    // Uneven hands: seat 1 has a single card and a second entry with no cards at all, and seat 5
    // has cards but no player.
    play().DealingCard(Deal(Json::array({{{"si", 0}, {"cards", {"k-1", "k-2"}}},
                                         {{"si", 1}, {"cards", {"l-1"}}},
                                         {{"si", 2}, {"cards", {"c-1", "c-2"}}},
                                         {{"si", 5}, {"cards", {"f-1", "f-2"}}},
                                         {{"si", 1}}})));
    drive.Advance(0.32);
    // me, b, c, me; then c at once: b has no second card and seat 5 no seat.
    EXPECT_EQ(Held(seats), (std::vector<size_t>{2, 1, 1}));
    drive.Advance(0.1);
    // A skipped card costs no time. The local player's second card went at 0.3 s, so the second
    // for c goes at 0.4 s and not a tenth later.
    EXPECT_EQ(Held(seats), (std::vector<size_t>{2, 1, 2}));
    drive.Advance(2);
    EXPECT_EQ(Played(CardCell::kDealSound), 5);
}

TEST_F(PlayRoundTest, ANewDealClearsTheOldCardsAndStoresTheBoardFaceDown) {
    const std::vector<HUDPlayer*> seats = {Sit("me", 0), Sit("b", 1)};
    const Json cards = Json::array(
        {{{"si", 0}, {"cards", {"k-1", "k-2"}}}, {{"si", 1}, {"cards", {"l-1", "l-2"}}}});
    play().DealingCard(Deal(cards));
    drive.Advance(2);
    play().DealingCard(Deal(cards));
    // Right after the second deal the four old cards are already gone and the first new one is in
    // place, hence 1 and 0 and not 3 and 2.
    EXPECT_EQ(Held(seats), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(play().UserCards.size(), 1u);
    // The board cards already know their values at the deal but stay hidden and face down, so that
    // turning them later needs no new codes.
    for (CardCell* card : play().pileCards) {
        EXPECT_FALSE(card->active());
        EXPECT_FALSE(card->faceUp());
        EXPECT_NE(card->_card, nullptr);
    }
    drive.Advance(2);
    EXPECT_EQ(Held(seats), (std::vector<size_t>{2, 2}));
}

TEST_F(PlayRoundTest, DealingToALonePlayerEndsSearchingForAnother) {
    Sit("me", 0);
    play().SetCountDownWaitLbl("Start playing..", true);
    play().backBtn->setInteractable(false);
    play().DealingCard(Deal(Json::array({{{"si", 0}, {"cards", {"k-1", "k-2"}}}})));
    EXPECT_EQ(Waiting(), "");
    // The two cards go at 0 and 0.1 s. The search message must not appear with them: it is still
    // absent at 1.1 s and there at 1.3 s.
    drive.Advance(1.1);
    EXPECT_EQ(Waiting(), "");
    drive.Advance(0.2);
    EXPECT_EQ(Waiting(), "Searching for a player..");
    EXPECT_TRUE(play().backBtn->interactable());
}

TEST_F(PlayRoundTest, APlayerLeavingWhileTheCardsGoRoundStopsNothing) {
    const std::vector<HUDPlayer*> seats = {Sit("me", 0), Sit("b", 1)};
    play().DealingCard(Deal(Json::array(
        {{{"si", 1}, {"cards", {"l-1", "l-2"}}}, {{"si", 0}, {"cards", {"k-1", "k-2"}}}})));
    // By now b has one card and the deal is still running. The seat is taken off the table's list
    // before it is destroyed, so the deal finds no player there and goes on; the local player must
    // still get both cards.
    std::erase(play()._Players, seats[1]);
    seats[1]->Destroy();
    drive.Advance(2);
    EXPECT_EQ(seats[0]->playerCardList().size(), 2u);
}

// ---- the turn ring ----

TEST_F(PlayRoundTest, ANewTurnEndsThePreviousSeatsRing) {
    HUDPlayer* me = Sit("me", 0);
    HUDPlayer* b = Sit("b", 1);
    Receive("UTS", {{"turnSeatIndex", 1}, {"initbet", 100}, {"call", true}});
    // Gives the first ring time to fill a little, so that the zero checked later shows a reset and
    // not a ring that never started.
    drive.Advance(1);
    EXPECT_TRUE(b->timerRunning());
    EXPECT_GT(b->ringFill(), 0);
    Receive("UTS", {{"turnSeatIndex", 0}, {"initbet", 100}, {"call", true}});
    // Lets the change of turn reach the rings before they are read.
    drive.Frames(2);
    EXPECT_FALSE(b->timerRunning());
    EXPECT_EQ(b->ringFill(), 0);
    EXPECT_FALSE(b->turnGlow->active());
    EXPECT_TRUE(me->timerRunning());
    EXPECT_TRUE(me->turnGlow->active());
}

TEST_F(PlayRoundTest, TheTurnRingRunsTheConfiguredSeconds) {
    struct Case {
        int configured;  // 0: no configuration
        double seconds;
    };
    // The case without a configuration has to come first, because the one set for the second case
    // stays in place. It shows the default of 10 s; the other shows 4 s taken from the
    // configuration.
    for (const Case& c : {Case{0, 10}, Case{4, 4}}) {
        SCOPED_TRACE(c.configured);
        if (c.configured) {
            Config config;
            config.STT = c.configured;
            gs->_config = config;
        }
        HUDPlayer* b = Sit("b" + std::to_string(c.configured), 1);
        play().TurnStart(1, Json::object());
        // At 70% of the time, 7 s of 10 or 2.8 s of 4, the ring should be filled to 0.7. The rest
        // plus 0.1 s then takes it past its end.
        drive.Advance(c.seconds * 0.7);
        EXPECT_NEAR(b->ringFill(), 0.7, 0.02);
        drive.Advance(c.seconds * 0.3 + 0.1);
        EXPECT_FALSE(b->timerRunning());
        // Frees seat 1 for the player of the next pass.
        std::erase(play()._Players, b);
        b->Destroy();
    }
}

// ---- cards ----

TEST_F(PlayRoundTest, CardsAreFoundByCodeInAnyCaseAndQuotes) {
    struct Case {
        const char* code;
        const char* name;  // "" : the empty card; nullptr: no card (one not told yet)
    };
    // Surrounding quotes are dropped and letter case is ignored. An unknown code still gives a
    // card object, so a null check alone does not detect it.
    for (const Case& c : {Case{"k-12", "K-12"}, Case{"\"L-1\"", "L-1"}, Case{"F-13", "F-13"},
                          Case{"x-99", ""}, Case{"", nullptr}, Case{"\"\"", nullptr}}) {
        SCOPED_TRACE(c.code);
        CardPtr card = play().getCardFromDeck(c.code);
        if (!c.name) {
            EXPECT_EQ(card, nullptr);
            continue;
        }
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->card_name, c.name);
    }
}

// ---- joining during a hand ----

std::vector<std::string> PileNames(const PlayUI& t) {
    std::vector<std::string> names;
    // A board card that has not been given a value appears as "-", which keeps the list at one
    // entry per board card.
    for (CardCell* card : t.pileCards) names.push_back(card->_card ? card->_card->card_name : "-");
    return names;
}

std::vector<bool> PileShown(const PlayUI& t) {
    std::vector<bool> shown;
    // Being face up is not enough: a card counts as shown when it is active as well.
    for (CardCell* card : t.pileCards) shown.push_back(card->active() && card->faceUp());
    return shown;
}

TEST_F(PlayRoundTest, RejoinWhileDealingStoresTheBoardAndShowsTheTurnedCards) {
    struct Case {
        const char* name;
        Json flipped;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"NoneTurned", Json::array(), {false, false, false, false, false}},
        {"Flop", Json::array({0, 1, 2}), {true, true, true, false, false}},
        {"QuotedIndexes", Json::array({"\"3\"", "4"}), {false, false, false, true, true}},
        {"Missing", Json(), {false, false, false, false, false}},
    };
    Sit("me", 0);
    Sit("b", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json data = {{"tst", "StartDealingCard"}, {"pile", Pile()}, {"tos", 1}};
        // For the "Missing" case the key is left out altogether instead of being sent as null.
        if (!c.flipped.is_null()) data["dealerflip"] = c.flipped;
        // The cases share one table, so each restore must also hide what the last one turned:
        // after "Flop", the next case expects cards 0 to 2 hidden again.
        play().RestoreHand(data);
        EXPECT_EQ(PileNames(play()),
                  (std::vector<std::string>{"K-12", "L-1", "C-5", "F-9", "K-2"}));
        EXPECT_EQ(PileShown(play()), c.shown);
        // The text is set while its panel stays hidden, so the label is read directly here;
        // Waiting would return an empty text.
        EXPECT_EQ(play().waitingLbl->text(), "Wait for next round to start..");
        EXPECT_FALSE(play().waitingParent->active());
    }
}

TEST_F(PlayRoundTest, RejoinHoldingTheTurnGivesTheLocalPlayerItsOptions) {
    HUDPlayer* me = Sit("me", 3);
    HUDPlayer* b = Sit("b", 1);
    // "tos" is the seat whose turn it is, "Timer" the seconds it has left, and "UTS" the same turn
    // data a live turn brings. The local player sits at seat 3 and is second in the list, so list
    // position and seat number cannot be confused.
    const Json data = {{"tst", "RoundStarted"},
                       {"tos", 3},
                       {"Timer", 7},
                       {"pile", Pile()},
                       {"dealerflip", Json::array({0, 1, 2})},
                       {"UTS", {{"initbet", 200}, {"pot", 600}, {"call", true}}},
                       {"pi", Json::array({Entry("b", 1, "cl"), Entry("me", 3, "cl")})}};
    play().RestoreHand(data);
    EXPECT_TRUE(me->isTurn);
    EXPECT_FALSE(b->isTurn);
    EXPECT_TRUE(play().userTurn);
    EXPECT_EQ(ShownOptions(), (std::vector<std::string>{"btnFold", "btnCall", "btnBet"}));
    EXPECT_EQ(play().CallBtnText->text(), GS::FormatNumber(200));
    // The ring runs the time left of the turn: 7 s.
    drive.Advance(3.5);
    // The ring starts empty and runs for the remaining time: after 3.5 s of 7 it is half full, and
    // after 7.1 s it has ended.
    EXPECT_NEAR(me->ringFill(), 0.5, 0.02);
    drive.Advance(3.6);
    EXPECT_FALSE(me->timerRunning());
}

TEST_F(PlayRoundTest, RejoinWhileAnotherPlayerActsShowsNoOptions) {
    HUDPlayer* me = Sit("me", 3);
    HUDPlayer* b = Sit("b", 1);
    // The turn data allows a call, but "tos" names seat 1. The options must depend on the seat,
    // not on turn data being present.
    play().RestoreHand({{"tst", "RoundStarted"},
                        {"tos", 1},
                        {"Timer", 7},
                        {"pile", Pile()},
                        {"UTS", {{"call", true}}},
                        {"pi", Json::array({Entry("b", 1, "cl"), Entry("me", 3, "cl")})}});
    EXPECT_FALSE(me->isTurn);
    EXPECT_TRUE(b->isTurn);
    EXPECT_FALSE(play().userTurn);
    EXPECT_TRUE(ShownOptions().empty());
    EXPECT_EQ(Played(PlayUI::kTurnSound), 0);
}

TEST_F(PlayRoundTest, RejoinInTheOtherTableStates) {
    struct Case {
        const char* name;
        Json data;
        std::string waiting;
    };
    // In the showdown state the message depends on "ap": shown for 2, absent for 1. A countdown
    // without "Timer" goes straight to its end text, and an unknown state leaves the label alone.
    const Case cases[] = {
        {"ShowdownWithOthersPlaying",
         {{"tst", "winnerDeclare"}, {"ap", 2}},
         "Wait for next round to start.."},
        {"ShowdownAlone", {{"tst", "winnerDeclare"}, {"ap", 1}}, ""},
        {"Countdown", {{"tst", "RoundTimerStarted"}, {"Timer", 4}}, "Game Starting in 4 Second.."},
        {"CountdownWithoutTime", {{"tst", "RoundTimerStarted"}}, "Start playing.."},
        {"UnknownState", {{"tst", "Shuffling"}, {"Timer", 4}}, ""},
    };
    Sit("me", 0);
    Sit("b", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the label between cases, so that an expected empty text is not spoilt by the
        // message of the case before.
        play().SetCountDownWaitLbl("", false);
        play().RestoreHand(c.data);
        EXPECT_EQ(Waiting(), c.waiting);
    }
}

// The same, from the table description a rejoining player receives.

Json Rejoin(const std::string& state, Json flipped, int turnSeat) {
    // Three different situations at one table: the local player at seat 3 with a standing bet of
    // 100 and one card code in extra quotes, b at seat 1 holding two cards, and c at seat 4 with
    // an empty status and no cards, waiting for the next hand.
    Json table = PlayFixture::Table(
        5, Json::array({PlayFixture::Entry("me", 3, "cl", 9000, 100, {"k-1", "\"k-13\""}),
                        PlayFixture::Entry("b", 1, "c", 8000, 0, {"l-4", "l-5"}),
                        PlayFixture::Entry("c", 4, "", 7000)}));
    table["tst"] = state;
    table["pile"] = Pile();
    table["dealerflip"] = flipped;
    table["tos"] = turnSeat;
    table["Timer"] = 6;
    table["UTS"] = {{"initbet", 0}, {"pot", 300}, {"call", false}};
    table["cd"] = 1;
    return table;
}

TEST_F(PlayRoundTest, RejoinedWhileDealingTheBoardIsStoredAndTheHandsRebuilt) {
    Receive("GT", Rejoin("StartDealingCard", Json::array(), 1));
    PlayUI& t = play();
    ASSERT_EQ(t._Players.size(), 3u);
    EXPECT_EQ(PileNames(t), (std::vector<std::string>{"K-12", "L-1", "C-5", "F-9", "K-2"}));
    EXPECT_EQ(PileShown(t), (std::vector<bool>(5, false)));
    HUDPlayer* me = t.SeatById("me");
    HUDPlayer* b = t.SeatById("b");
    HUDPlayer* c = t.SeatById("c");
    // Fatal, because the pointers are used from here on.
    ASSERT_TRUE(me && b && c);
    ASSERT_EQ(me->playerCardList().size(), 2u);
    EXPECT_EQ(me->playerCardList()[1]->_card->card_name, "K-13");
    // Both hands arrive with their codes, but just the local player's is laid face up; the cards
    // of b must stay face down.
    for (CardCell* card : me->playerCardList()) EXPECT_TRUE(card->faceUp());
    EXPECT_EQ(t.UserCards.size(), 2u);
    ASSERT_EQ(b->playerCardList().size(), 2u);
    for (CardCell* card : b->playerCardList()) EXPECT_FALSE(card->faceUp());
    // The player waiting for the next hand only dims.
    EXPECT_TRUE(c->playerCardList().empty());
    EXPECT_DOUBLE_EQ(c->_playerBG->opacity(), HUDPlayer::kFoldedOpacity);
    // Another player acts: the ring runs there, no options here; the dealer is marked.
    EXPECT_TRUE(b->isTurn);
    EXPECT_TRUE(b->timerRunning());
    EXPECT_FALSE(t.userTurn);
    EXPECT_TRUE(b->dealerIcon->active());
    EXPECT_EQ(t.waitingLbl->text(), "Wait for next round to start..");
    EXPECT_FALSE(t.waitingParent->active());
}

TEST_F(PlayRoundTest, RejoinedAtTheOwnTurnTheOptionsAndTheRingComeBack) {
    // The same table with the turn at seat 3, the local one. The turned cards come as the strings
    // "0" to "2".
    Receive("GT", Rejoin("RoundStarted", Json::array({"0", "1", "2"}), 3));
    PlayUI& t = play();
    EXPECT_EQ(PileShown(t), (std::vector<bool>{true, true, true, false, false}));
    HUDPlayer* me = t.SeatById("me");
    ASSERT_NE(me, nullptr);
    EXPECT_TRUE(me->isTurn);
    EXPECT_TRUE(t.userTurn);
    EXPECT_EQ(ShownOptions(), (std::vector<std::string>{"btnFold", "btnCheck", "btnBet"}));
    EXPECT_EQ(Played(PlayUI::kTurnSound), 1);
    // The standing bet is restored from the entry's "cbet".
    EXPECT_EQ(me->totalBetAmount, 100);
    drive.Advance(3);
    // "Timer" is 6 in this table, so the ring is half full after 3 s and done after 6.1 s.
    EXPECT_NEAR(me->ringFill(), 0.5, 0.02);
    drive.Advance(3.1);
    EXPECT_FALSE(me->timerRunning());
}

// The pot counter comes back with what was collected before the player left: the hand's chips
// less the bets still before the seats (here 100 of the local player's).
TEST_F(PlayRoundTest, RejoinedThePotShowsWhatWasCollectedBeforeTheStandingBets) {
    // The counter is the hand's pot less the standing 100: 300 gives 200, and 100 gives 0, which
    // hides the counter. The -1 is a marker used by this test and is never sent.
    const struct {
        const char* what;
        int64_t handPot;
        bool shown;
        int64_t counter;
    } cases[] = {
        {"collected chips and a standing bet", 300, true, 200},
        {"only the standing bet", 100, false, 0},
        {"no pot in the turn data", -1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json table = Rejoin("RoundStarted", Json::array({"0", "1", "2"}), 1);
        if (c.handPot < 0)
            table["UTS"].erase("pot");
        else
            table["UTS"]["pot"] = c.handPot;
        // Each case sends the whole table again to the same screen. The counter shown by the first
        // case must therefore be hidden and set back to 0 by the second.
        Receive("GT", table);
        EXPECT_EQ(play().TotalBetObj->active(), c.shown);
        EXPECT_EQ(play().TotalBetObj->totalAmount, c.counter);
    }
}

}  // namespace
