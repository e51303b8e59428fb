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

struct PlayRoundTest : PlayFixture {
    // A player sat straight on the screen at server seat si; "me" is the local player.
    HUDPlayer* Sit(const std::string& id, int si, int64_t chips = 10000) {
        PlayUI& t = play();
        auto* seat = Instantiate<HUDPlayer>(t._playerParent, id == "me");
        PlayerDetail player;
        player._id = id;
        player.username = "Player " + id;
        player.si = si;
        player.userchips = chips;
        player.userdiamonds = chips;
        const int position = si < int(t._userRef.size()) ? si : 0;
        seat->UpdatePlayer(position, player, t._userRef[size_t(position)]);
        seat->isActive = true;
        t._Players.push_back(seat);
        return seat;
    }
    // The waiting label as a player reads it: its text, or "" while its panel is hidden.
    std::string Waiting() {
        return play().waitingParent->active() ? play().waitingLbl->text().toStdString() : "";
    }
    int Played(int id) { return int(std::count(played().begin(), played().end(), id)); }
    std::vector<std::string> ShownOptions() {
        PlayUI& t = play();
        std::vector<std::string> shown;
        for (Node* option : {t.btnFold, t.btnCheck, t.btnCall, t.btnAllIn, t.btnBet})
            if (option->active()) shown.push_back(option->name().toStdString());
        return shown;
    }
    // The hint banner as a player reads it: the shown text of the two, or "" when hidden.
    std::string Hint() {
        PlayUI& t = play();
        if (!t.TurnHintObj->active()) return "";
        if (t.callTurnHint->active()) return "call:" + t.callTurnHint->text().toStdString();
        if (t.TurnHintTxt->active()) return t.TurnHintTxt->text().toStdString();
        return "(empty banner)";
    }
    bool Busy() { return PreLoader::Instance() && PreLoader::Instance()->shown(); }
};

// ---- the pre-hand countdown ----

TEST_F(PlayRoundTest, CountdownWithTwoPlayersTicksEachSecondThenStartsPlaying) {
    Sit("me", 0);
    Sit("b", 1);
    play().StartRoundTIMER(3);
    struct Step {
        double at;
        const char* label;
        int ticks;
    };
    const Step steps[] = {{0, "Game Starting in 3 Second..", 1},
                          {0.9, "Game Starting in 3 Second..", 1},
                          {1.1, "Game Starting in 2 Second..", 2},
                          {2.1, "Game Starting in 1 Second..", 3},
                          {3.1, "Start playing..", 3},
                          {6, "Start playing..", 3}};
    double now = 0;
    for (const Step& step : steps) {
        drive.Advance(step.at - now);
        now = step.at;
        EXPECT_EQ(Waiting(), step.label) << "at " << step.at << " s";
        EXPECT_EQ(Played(PlayUI::kTickSound), step.ticks) << "at " << step.at << " s";
    }
    EXPECT_FALSE(play()._roundTimerRoutine.IsRunning());
}

TEST_F(PlayRoundTest, CountdownAloneSearchesForAPlayerAtOnceWithTheLeaveButtonUsable) {
    for (int players : {0, 1}) {
        SCOPED_TRACE(players);
        if (players == 1) Sit("me", 0);
        play().backBtn->setInteractable(false);
        play().StartRoundTIMER(3);
        EXPECT_EQ(Waiting(), "Searching for a player..");
        EXPECT_TRUE(play().backBtn->interactable());
        EXPECT_EQ(Played(PlayUI::kTickSound), 0);
        EXPECT_FALSE(play()._roundTimerRoutine.IsRunning());
    }
}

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
    play()._tableInfo.minBlind = 1000;
    play()._tableInfo.maxBlind = 2000;
    play().StartRoundTIMER(3);
    EXPECT_EQ(play().minMaxBlindText->text(), "Min/Max Blind : 1000/2000");
}

TEST_F(PlayRoundTest, ANewHandStopsWhatTheLastOneLeftRunning) {
    Sit("me", 0);
    Sit("b", 1);
    bool lateCall = false;
    play().hand.Invoke(
        "refresh", 1, [&lateCall] { lateCall = true; }, true);
    play().showTurnHint("Check or Raise", 2);
    Instantiate<TotalBet>(play().flyLayer);
    play().StartRoundTIMER(3);
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(play().flyLayer->dynamicChildren().size(), 0);
    EXPECT_FALSE(play().hand.IsInvoking("refresh"));
    drive.Advance(4);
    EXPECT_FALSE(lateCall);
    EXPECT_EQ(Waiting(), "Start playing..");
}

// ---- dealer, blinds and actions at the seats ----

TEST_F(PlayRoundTest, DealerButtonStandsOnTheNamedSeatOnly) {
    HUDPlayer* a = Sit("me", 0);
    HUDPlayer* b = Sit("b", 1);
    HUDPlayer* c = Sit("c", 2);
    play().SetDealer(1);
    EXPECT_FALSE(a->dealerIcon->active());
    EXPECT_TRUE(b->dealerIcon->active());
    EXPECT_FALSE(c->dealerIcon->active());
    play().SetDealer(-1);
    for (HUDPlayer* seat : {a, b, c}) EXPECT_FALSE(seat->dealerIcon->active());
}

TEST_F(PlayRoundTest, BlindsAndCallsSetTheBalanceAndGrowTheBet) {
    HUDPlayer* a = Sit("me", 0);
    HUDPlayer* b = Sit("b", 1);
    play().SetBlindBet(Json::array({{{"si", 0}, {"chips", 9950}, {"blind", 50}},
                                    {{"si", 1}, {"chips", 9900}, {"blind", 100}},
                                    {{"si", 7}, {"chips", 1}, {"blind", 1}}}));
    EXPECT_EQ(a->balance(), 9950);
    EXPECT_EQ(a->totalBetAmount, 50);
    EXPECT_EQ(b->balance(), 9900);
    EXPECT_EQ(b->totalBetAmount, 100);
    play().CallBet(50, 0, 9900, false);
    EXPECT_EQ(a->balance(), 9900);
    EXPECT_EQ(a->totalBetAmount, 100);
}

TEST_F(PlayRoundTest, ABlindWithoutItsAmountsChangesNeitherBalanceNorBet) {
    HUDPlayer* a = Sit("me", 0);
    play().SetBlindBet(Json::array({{{"si", 0}}}));
    EXPECT_EQ(a->balance(), 10000);
    EXPECT_EQ(a->totalBetAmount, 0);
}

TEST_F(PlayRoundTest, TheLocalFoldEndsTheTurnWithTheFoldSound) {
    Sit("me", 0);
    Sit("b", 1);
    play().UserTurnEnable(play().LocalSeat(), {{"initbet", 100}, {"call", true}});
    play().betSelection->show(true);
    play().Fold(0);
    EXPECT_FALSE(play().userTurn);
    EXPECT_TRUE(ShownOptions().empty());
    EXPECT_FALSE(play().betSelection->shown());
    EXPECT_TRUE(play().UserCards.empty());
    EXPECT_EQ(Played(PlayUI::kFoldSound), 1);
    play().Fold(5);  // no such seat
    EXPECT_EQ(Played(PlayUI::kFoldSound), 1);
}

TEST_F(PlayRoundTest, AnotherPlayersFoldLeavesTheLocalTurnAlone) {
    Sit("me", 0);
    Sit("b", 1);
    play().UserTurnEnable(play().LocalSeat(), {{"initbet", 0}});
    play().Fold(1);
    EXPECT_TRUE(play().userTurn);
    EXPECT_EQ(ShownOptions(), (std::vector<std::string>{"btnFold", "btnCheck", "btnBet"}));
}

// ---- the turn ----

struct OptionCase {
    const char* name;
    Json turn;
    std::vector<std::string> options;
    std::string callText;
    std::string hint;
};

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
    play().TurnStart(0, c.turn);
    EXPECT_TRUE(play().userTurn);
    EXPECT_EQ(ShownOptions(), c.options);
    EXPECT_EQ(play().CallBtnText->text().toStdString(), c.callText);
    EXPECT_EQ(Hint(), c.hint);
    EXPECT_FALSE(play().betSelection->shown());
    EXPECT_EQ(Played(PlayUI::kTurnSound), 1);
    EXPECT_EQ(fakes.vibration().Count(), 1);
    drive.Advance(2.1);
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(ShownOptions(), c.options);
}

const std::string kThousand = GS::FormatNumber(1000).toStdString();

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
    play().SetCountDownWaitLbl("Start playing..", true);
    play().TurnStart(0, {{"call", true}, {"initbet", 10}});
    EXPECT_EQ(Waiting(), "");
    play().TurnStart(1, {{"call", true}, {"initbet", 10}});
    EXPECT_FALSE(play().userTurn);
    EXPECT_TRUE(ShownOptions().empty());
    EXPECT_FALSE(me->isTurn);
    EXPECT_TRUE(b->isTurn);
    EXPECT_EQ(Played(PlayUI::kTurnSound), 1);
    // A turn for a seat nobody holds: no seat holds the turn.
    play().TurnStart(6, {{"call", true}});
    EXPECT_FALSE(me->isTurn);
    EXPECT_FALSE(b->isTurn);
}

TEST_F(PlayRoundTest, OverlappingHintsEachHideTheBannerAtTheirOwnEnd) {
    play().showTurnHint("Check or Raise", 2);
    drive.Advance(1);
    play().showTurnHint("Fold or All-In", 2);
    EXPECT_EQ(Hint(), "Fold or All-In");
    drive.Advance(1.1);
    EXPECT_EQ(Hint(), "");
}

TEST_F(PlayRoundTest, TheHintShowsTheTableCurrency) {
    for (TableMode currency : {TableMode::Chips, TableMode::Diamonds}) {
        gs->playType = currency;
        play().showTurnHint("Check or Raise", 2);
        EXPECT_EQ(play().chipsTurnHintIcon->active(), currency == TableMode::Chips);
        EXPECT_EQ(play().diamondsTurnHintIcon->active(), currency == TableMode::Diamonds);
    }
}

// ---- what the options send ----

struct ClickCase {
    const char* name;
    const char* command;
    TableMode currency;
    const char* sentCode;  // nullptr: nothing sent
    Json sent;
    bool busy;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayRoundClickTest : public PlayRoundTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PlayRoundClickTest, AnOptionSendsItsRequest) {
    const ClickCase& c = GetParam();
    gs->playType = c.currency;
    Sit("me", 0);
    play().betSelection->amount = 300;
    play().OnPlayOptionClick(c.command);
    std::vector<Json> requests;
    for (const Json& frame : sent) requests.push_back(frame);
    if (c.sentCode) {
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].value("en", ""), c.sentCode);
        EXPECT_EQ(requests[0]["data"], c.sent);
    } else {
        EXPECT_TRUE(requests.empty());
    }
    EXPECT_EQ(Busy(), c.busy);
    EXPECT_EQ(Played(PlayUI::kClickSound), 1);
}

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

TEST_F(PlayRoundTest, TheBusyIndicatorOfAFoldGoesWithTheNextEvent) {
    Sit("me", 0);
    Sit("b", 1);
    play().OnPlayOptionClick("fold");
    EXPECT_TRUE(Busy());
    Receive("FOLD", {{"si", 0}});
    EXPECT_FALSE(Busy());
}

TEST_F(PlayRoundTest, TheBusyIndicatorGoesAfterTenSecondsWithoutAnswer) {
    play().OnPlayOptionClick("check");
    drive.Advance(9.5);
    EXPECT_TRUE(Busy());
    drive.Advance(1);
    EXPECT_FALSE(Busy());
}

// ---- cards ----

TEST_F(PlayRoundTest, CardsAreFoundByCodeInAnyCaseAndQuotes) {
    struct Case {
        const char* code;
        const char* name;  // "" : the empty card
    };
    for (const Case& c : {Case{"k-12", "K-12"}, Case{"\"L-1\"", "L-1"}, Case{"F-13", "F-13"},
                          Case{"x-99", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.code);
        CardPtr card = play().getCardFromDeck(c.code);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->card_name, c.name);
    }
}

// ---- joining during a hand ----

Json Pile() {
    return Json::array({"k-12", "l-1", "c-5", "f-9", "k-2"});
}

std::vector<std::string> PileNames(const PlayUI& t) {
    std::vector<std::string> names;
    for (CardCell* card : t.pileCards) names.push_back(card->_card ? card->_card->card_name : "-");
    return names;
}

std::vector<bool> PileShown(const PlayUI& t) {
    std::vector<bool> shown;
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
        if (!c.flipped.is_null()) data["dealerflip"] = c.flipped;
        play().RestoreHand(data);
        EXPECT_EQ(PileNames(play()),
                  (std::vector<std::string>{"K-12", "L-1", "C-5", "F-9", "K-2"}));
        EXPECT_EQ(PileShown(play()), c.shown);
        EXPECT_EQ(play().waitingLbl->text(), "Wait for next round to start..");
        EXPECT_FALSE(play().waitingParent->active());
    }
}

TEST_F(PlayRoundTest, RejoinHoldingTheTurnGivesTheLocalPlayerItsOptions) {
    HUDPlayer* me = Sit("me", 3);
    HUDPlayer* b = Sit("b", 1);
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
}

TEST_F(PlayRoundTest, RejoinWhileAnotherPlayerActsShowsNoOptions) {
    HUDPlayer* me = Sit("me", 3);
    HUDPlayer* b = Sit("b", 1);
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
        play().SetCountDownWaitLbl("", false);
        play().RestoreHand(c.data);
        EXPECT_EQ(Waiting(), c.waiting);
    }
}

}  // namespace
