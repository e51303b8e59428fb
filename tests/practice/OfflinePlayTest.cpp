// The practice table's screen on the engine: opening and seating, the countdown, the deal,
// the local player's options and hints, the fold, the showdown, and leaving at any moment.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AlertQueries.h"
#include "AlertUI.h"
#include "AppUI.h"
#include "BetSelectionOffline.h"
#include "BuildSettings.h"
#include "CardCell.h"
#include "FakeServices.h"
#include "GS.h"
#include "HUDPlayerOffline.h"
#include "OfflinePlayUI.h"
#include "PracticeScreens.h"
#include "Runtime.h"
#include "TotalBet.h"

namespace {

// The app's core with the practice screen (the other screens are placeholders), on fake
// services and the virtual clock, with a seeded random source.
struct OfflinePlayTest : ::testing::Test {
    // Members are destroyed in reverse order, so the runtime, declared first, outlives the
    // services, the core and the screens declared after it.
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    // Routines and tweens running in the idle app, counted before a table opens. Tests that leave
    // a table expect exactly these counts again, so a single routine or tween left behind shows as
    // a difference of one.
    size_t baseRoutines = 0;
    size_t baseTweens = 0;

    OfflinePlayTest() {
        gs = std::make_unique<GS>(fakes.services(),
                                  BuildSettings::Load(BuildSettings::kDefaultPath));
        // Seeded before the shuffle on the next line, so a shuffle that draws on this source comes
        // out alike in each run.
        gs->random = Random(7);
        gs->ShuffleCardAssign();
        ScreenMakers makers;
        AddPracticeScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        drive.Frames(1);
        baseRoutines = rt.scheduler().Count();
        baseTweens = rt.tweens().Count();
    }
    ~OfflinePlayTest() override {
        // The screens were built on *gs, so they go before it.
        ui.reset();
        gs.reset();
    }

    OfflinePlayUI& table() { return OfflinePlayUI::Inst(); }
    PracticeTable& engine() { return table().engine(); }

    void Open(int seats) {
        gs->offlineMaxSeat = seats;
        GS::OpenScreenUI("OfflinePlay");
    }

    // Runs frames until `done` holds, at most `limit` seconds; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double limit = 180) {
        // A second is 60 frames, so the default of 180 seconds allows 10800. The condition is
        // asked before each frame, so a state already reached runs no frame, and once more after
        // the last.
        for (int frame = 0; frame < int(limit * 60); ++frame) {
            if (done()) return true;
            drive.Frames(1);
        }
        return done();
    }
    // Runs frames until the local player's turn.
    bool RunToLocalTurn(double limit = 180) {
        return RunUntil([this] { return engine().userTurn(); }, limit);
    }
    // Plays on, the local player checking or calling, until `done` holds.
    bool PlayUntil(const std::function<bool()>& done, double limit = 240) {
        for (int frame = 0; frame < int(limit * 60); ++frame) {
            if (done()) return true;
            // The answer is sent only after the condition was asked, so a wanted moment is not
            // played over. On a turn of fold or all-in neither command is taken; "check" is then
            // sent again each frame until the turn's timer folds the player.
            if (engine().userTurn())
                table().OnUIClick(table().btnCall->active() ? "callany" : "check");
            drive.Frames(1);
        }
        return done();
    }

    int CardsOf(int si) {
        HUDPlayerOffline* seat = table().SeatView(si);
        return seat ? int(seat->playerCardList().size()) : 0;
    }
    int TotalCards() {
        int n = 0;
        for (int si = 0; si < int(table()._Players.size()); ++si) n += CardsOf(si);
        return n;
    }
    int Played(int sound) {
        // Counts the plays of one sound since the start of the test or the last ClearPlayed.
        const std::vector<int>& played = fakes.audio().Played();
        return int(std::count(played.begin(), played.end(), sound));
    }
    std::vector<std::string> ShownOptions() {
        std::vector<std::string> shown;
        OfflinePlayUI& t = table();
        // The order of this list is the order that expected lists must have: fold, check, call,
        // bet, all-in.
        for (Node* option : {t.btnFold, t.btnCheck, t.btnCall, t.btnBet, t.btnAllIn})
            if (option->active()) shown.push_back(option->name().toStdString());
        return shown;
    }
    std::vector<AlertUI*> Alerts() { return AlertsUnder(&table()); }
};

// ---- opening and seating ----

class OfflinePlayLayoutTest : public OfflinePlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(OfflinePlayLayoutTest, OpensOnItsLayoutWithEverySeatTaken) {
    const int seats = GetParam();
    // Music is started first so that the check below can see the screen stop it.
    fakes.audio().PlayMusic();
    Open(seats);
    OfflinePlayUI& t = table();
    EXPECT_EQ(gs->currentState, UIState::OfflinePlay);
    EXPECT_EQ(t.scaleX(), 1);
    EXPECT_FALSE(fakes.audio().IsMusicPlaying());
    EXPECT_EQ(gs->playType, TableMode::Chips);
    EXPECT_EQ(gs->playMode, PlayMode::Offline);

    EXPECT_EQ(t.threePlayersParent->active(), seats == 3);
    EXPECT_EQ(t.fivePlayerParent->active(), seats == 5);
    EXPECT_EQ(t.ninePlayerParent->active(), seats == 9);
    ASSERT_EQ(t._userRef.size(), size_t(seats));
    ASSERT_EQ(t._Players.size(), size_t(seats));
    for (int si = 0; si < seats; ++si) {
        EXPECT_FALSE(t._userRef[size_t(si)]->active()) << "the seat covers its marker " << si;
        EXPECT_EQ(t.SeatView(si)->isLocalUser(), si == 0);
    }
    EXPECT_EQ(Played(HUDPlayerOffline::kSitSound), seats - 1) << "robots sit down with a sound";
}

INSTANTIATE_TEST_SUITE_P(Seats, OfflinePlayLayoutTest, ::testing::Values(3, 5, 9));

TEST_F(OfflinePlayTest, ARobotLeftWithNoChipsGivesItsSeatViewToTheRobotThatTakesIt) {
    Open(3);
    // Seat 1 posts its 25 all-in and the local player's pair of kings takes it.
    PracticeTable::Rig rig;
    rig.dealer = 0;
    // Two cards for each seat in turn, then five for the board: seat 0 gets l-13 and l-3, seat 1
    // f-6 and k-7, seat 2 c-9 and c-10, and the board starts at k-13. Only seat 0 makes a pair;
    // 5-6-7-8 and 8-9-10-11 leave the other two one card short of a straight.
    rig.cards = {"l-13", "l-3", "f-6", "k-7", "c-9", "c-10", "k-13", "k-2", "l-5", "c-8", "f-11"};
    rig.chips = {100000, 25, 3000000};
    // The robots only match or check: with highest 25 and own 0 a robot puts in 25, with both at
    // 25 it checks. So the blind alone is what takes seat 1's chips.
    rig.robots = [](int, int64_t highest, int64_t own, int64_t) -> RoboDecision {
        if (highest > own) return {RoboDecision::Kind::Bet, highest - own};
        return {RoboDecision::Kind::Check, 0};
    };
    engine().RigForTest(rig);
    ASSERT_TRUE(RunUntil([this] { return engine().handNumber() == 1 && engine().userTurn(); }));
    // A QPointer turns null when the view is destroyed, which is checked after the hand. The plain
    // pointer to seat 2's view is only compared, never dereferenced.
    QPointer<HUDPlayerOffline> broke = table().SeatView(1);
    HUDPlayerOffline* kept = table().SeatView(2);
    ASSERT_TRUE(broke);
    // Cleared after the opening's robots have sat down, so the count below holds the newcomer
    // alone.
    fakes.audio().ClearPlayed();
    ASSERT_TRUE(PlayUntil([this] { return engine().handNumber() == 2; }));
    drive.Frames(1);

    EXPECT_FALSE(broke) << "the broke robot's view is gone";
    HUDPlayerOffline* fresh = table().SeatView(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(table().SeatView(2), kept);
    EXPECT_EQ(table()._Players.size(), 3u);
    EXPECT_EQ(fresh->seat(), &engine().seats()[1]);
    EXPECT_FALSE(table()._userRef[1]->active()) << "the new view covers the marker";
    EXPECT_EQ(Played(HUDPlayerOffline::kSitSound), 1) << "the new robot sits down with a sound";
    const PracticeSeat& s = engine().seats()[1];
    // Hand 2 has begun and the newcomer may have posted already: 2,500,000 brought and 25 posted
    // leave 2,499,975, so the bet is added back.
    EXPECT_GE(s._player.userchips + s.currGameTotalBet, 2500000);
    EXPECT_EQ(fresh->userChips->text(), GS::FormatNumber(s._player.userchips));
}

TEST_F(OfflinePlayTest, OpeningAgainLeavesTheRunningTableFirst) {
    Open(5);
    drive.Advance(10);
    gs->offlineMaxSeat = 3;
    GS::OpenScreenUI("OfflinePlay");
    drive.Frames(1);
    EXPECT_EQ(table()._Players.size(), 3u);
    EXPECT_EQ(table()._playerParent->dynamicChildren().size(), 3u);
}

// ---- the countdown and the deal ----

TEST_F(OfflinePlayTest, CountsDownFromSixThenStartsPlaying) {
    Open(3);
    std::vector<std::string> labels;
    // Starting half a second in, each sample falls in the middle of a label's second rather than
    // on its change.
    drive.Advance(0.5);
    for (int s = 0; s < 7; ++s) {
        labels.push_back(table().waitingLbl->text().toStdString());
        EXPECT_TRUE(table().waitingParent->active());
        drive.Advance(1);
    }
    const std::vector<std::string> expected = {"Game Starting in 6 Second..",
                                               "Game Starting in 5 Second..",
                                               "Game Starting in 4 Second..",
                                               "Game Starting in 3 Second..",
                                               "Game Starting in 2 Second..",
                                               "Game Starting in 1 Second..",
                                               "Start playing.."};
    EXPECT_EQ(labels, expected);
    // One tick for each number from 6 to 1; the line "Start playing.." has none.
    EXPECT_EQ(Played(8), 6);
}

TEST_F(OfflinePlayTest, DealsACardEveryTenthOfASecondFromTheLocalSeat) {
    const int seats = 5;
    Open(seats);
    ASSERT_TRUE(RunUntil([this] { return TotalCards() > 0; }));
    EXPECT_EQ(CardsOf(0), 1) << "the local player is served first";
    EXPECT_FALSE(table().waitingParent->active());
    // Moves the samples midway between two cards, which come 0.1 seconds apart, so each step below
    // sees exactly one.
    drive.Advance(0.05);
    for (int k = 1; k < 2 * seats; ++k) {
        std::vector<int> before;
        for (int si = 0; si < seats; ++si) before.push_back(CardsOf(si));
        drive.Advance(0.1);
        ASSERT_EQ(TotalCards(), k + 1) << "card " << k;
        // The deal goes round the seats twice. Counting cards from 0, card 4 goes to seat 4, card
        // 5 to seat 0 as its second, and card 7 to seat 2.
        const int served = k % seats;
        EXPECT_EQ(CardsOf(served), before[size_t(served)] + 1) << "card " << k;
    }
    drive.Advance(0.5);
    EXPECT_EQ(TotalCards(), 2 * seats);
    EXPECT_EQ(table().UserCards.size(), 2u);
    for (int si = 0; si < seats; ++si) EXPECT_EQ(CardsOf(si), 2);
}

// ---- the local player's turn ----

struct OfferCase {
    const char* name;
    // The three values in the cases are start, call and allin: {300, false, true} means 300 to
    // meet, no call possible, all-in offered.
    LocalTurn turn;
    int64_t chips;
    std::vector<std::string> options;
    const char* callText;
};

// gtest finds this through the type's namespace and prints the case's name on a failure instead of
// its bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflinePlayOfferTest : public OfflinePlayTest,
                             public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfflinePlayOfferTest, ShowsWhatTheEngineOffers) {
    const OfferCase& c = GetParam();
    Open(3);
    PracticeTable::Rig rig;
    // One entry rigs seat 0 alone. The turn is then handed to the screen directly, so no hand has
    // to be played up to it.
    rig.chips = {c.chips};
    engine().RigForTest(rig);
    gs->isVibrate = true;
    table().OnLocalTurn(c.turn);
    EXPECT_EQ(ShownOptions(), c.options);
    EXPECT_EQ(table().CallBtnText->text().toStdString(), c.callText);
    EXPECT_FALSE(table().betSelection->shown());
    EXPECT_EQ(Played(9), 1);
    EXPECT_EQ(fakes.vibration().Count(), 1);
}

// With 300 to meet, 1000 chips give call and bet, while 200 leave only the all-in beside the fold.
// When call and allin are both false the 25 is not shown and check takes the place of call. The
// case names become part of the test names, so gtest needs them unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Offers, OfflinePlayOfferTest,
    ::testing::Values(
        OfferCase{"CallCovered", {300, true, false}, 1000, {"btnFold", "btnCall", "btnBet"}, "300"},
        OfferCase{"CallNotCovered", {300, false, true}, 200, {"btnFold", "btnAllIn"}, ""},
        OfferCase{
            "NothingToCall", {25, false, false}, 100000, {"btnFold", "btnCheck", "btnBet"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflinePlayTest, NoVibrationWhenItIsSwitchedOff) {
    Open(3);
    gs->isVibrate = false;
    table().OnLocalTurn({25, false, false});
    EXPECT_EQ(fakes.vibration().Count(), 0);
}

TEST_F(OfflinePlayTest, TheLocalTurnShowsTheEngineOfferAndTakesOneAnswer) {
    Open(5);
    ASSERT_TRUE(RunToLocalTurn());
    const LocalTurn offer = engine().localTurn();
    OfflinePlayUI& t = table();
    EXPECT_TRUE(t.btnFold->active());
    EXPECT_EQ(t.btnCall->active(), offer.call);
    EXPECT_EQ(t.btnCheck->active(), !offer.call && !offer.allin);
    EXPECT_EQ(t.btnAllIn->active(), offer.allin);
    EXPECT_TRUE(t.TurnHintObj->active());

    const int64_t before = engine().seats()[0].currGameTotalBet;
    const std::string answer = offer.call ? "callany" : "check";
    t.OnUIClick(answer);
    t.OnUIClick(answer);  // a second press of the same turn changes nothing
    drive.Frames(1);
    // If both presses counted, a call of 25 would raise the total by 50 instead of 25.
    EXPECT_EQ(engine().seats()[0].currGameTotalBet, before + (offer.call ? offer.start : 0));
    EXPECT_TRUE(ShownOptions().empty());
}

// The engine takes from the local player exactly the amounts the bet selector offers: every
// amount of its list, and its pot shortcuts when they are usable; nothing in between.
TEST_F(OfflinePlayTest, TheSelectorOffersExactlyWhatTheEngineTakes) {
    for (int64_t chips : {int64_t(1010), int64_t(100000), int64_t(10000000)}) {
        SCOPED_TRACE(chips);
        Open(3);
        PracticeTable::Rig rig;
        rig.chips = {chips};
        engine().RigForTest(rig);
        ASSERT_TRUE(RunToLocalTurn());
        BetSelectionOffline& bets = *table().betSelection;
        ASSERT_FALSE(bets.mainAmountList.empty());
        // The list plus those pot shortcuts that can be pressed; the amount of an unusable
        // shortcut is not held against the engine.
        std::vector<int64_t> offered = bets.mainAmountList;
        if (bets.btnHalfPot->interactable()) offered.push_back(bets._potvalue / 2);
        if (bets.btnFullPot->interactable()) offered.push_back(bets._potvalue);
        for (int64_t amount : offered) EXPECT_TRUE(engine().LocalOffers(amount)) << amount;
        for (int64_t amount : bets.mainAmountList) {
            // The neighbours one chip away stand for the amounts in between: around an offered
            // 500, both 499 and 501 must be refused, unless one of them is itself offered, as half
            // the pot may be.
            for (int64_t other : {amount - 1, amount + 1})
                if (std::find(offered.begin(), offered.end(), other) == offered.end()) {
                    EXPECT_FALSE(engine().LocalOffers(other)) << other;
                }
        }
        EXPECT_FALSE(engine().LocalOffers(bets.balance() + 1));
        // When the list ends at the full balance, that amount is an ordinary offer and was checked
        // above.
        if (bets.mainAmountList.back() != bets.balance()) {
            EXPECT_FALSE(engine().LocalOffers(bets.balance())) << "every chip is the all-in";
        }
        table().ClearResetTable();
    }
}

TEST_F(OfflinePlayTest, TheBetOptionOpensTheSelector) {
    Open(3);
    ASSERT_TRUE(RunToLocalTurn());
    table().OnUIClick("raise");
    EXPECT_TRUE(table().betSelection->shown());
    // Folding ends the turn, and a selector still open would show bets for a turn that is over.
    table().OnUIClick("fold");
    EXPECT_FALSE(table().betSelection->shown());
}

TEST_F(OfflinePlayTest, ATurnOfFoldOrAllInOpensNoSelectorAndTakesNoCall) {
    Open(3);
    // Seat 2 opens with 300 against the local player's 200.
    PracticeTable::Rig rig;
    rig.dealer = 0;
    rig.chips = {200};
    rig.robots = [](int, int64_t highest, int64_t own, int64_t) -> RoboDecision {
        // Seat 2 acts with the highest bet at 25 and none of its own, so it bets 300 - 0 = 300.
        // From then on the condition fails and a robot only makes up the difference, which keeps
        // the amount to meet above the local player's 200.
        if (highest < 300) return {RoboDecision::Kind::Bet, 300 - own};
        return {RoboDecision::Kind::Bet, highest - own};
    };
    engine().RigForTest(rig);
    ASSERT_TRUE(RunToLocalTurn());
    ASSERT_TRUE(engine().localTurn().allin);
    EXPECT_EQ(ShownOptions(), (std::vector<std::string>{"btnFold", "btnAllIn"}));
    // A command can arrive although its button is hidden; each of these must leave the turn open
    // and the 200 chips untouched.
    for (const char* command : {"raise", "callany", "check"}) {
        table().OnUIClick(command);
        EXPECT_FALSE(table().betSelection->shown()) << command;
        EXPECT_TRUE(engine().userTurn()) << command;
    }
    EXPECT_EQ(engine().seats()[0]._player.userchips, 200);
    table().OnUIClick("AllIn");
    EXPECT_FALSE(engine().userTurn());
    EXPECT_EQ(engine().seats()[0]._player.userchips, 0);
    EXPECT_EQ(engine().seats()[0].status, PlayerStatus::AllIn);
}

struct HintCase {
    const char* text;
    bool callLine;
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class OfflinePlayHintTest : public OfflinePlayTest,
                            public ::testing::WithParamInterface<HintCase> {};

TEST_P(OfflinePlayHintTest, ShowsTheHintOnItsLineForItsTime) {
    Open(3);
    table().OnHint(GetParam().text, 2);
    OfflinePlayUI& t = table();
    EXPECT_TRUE(t.TurnHintObj->active());
    EXPECT_EQ(t.TurnHintTxt->text().toStdString(), GetParam().text);
    // Both labels receive the text and differ only in which one is shown, so the text alone would
    // not tell the line.
    EXPECT_EQ(t.callTurnHint->text().toStdString(), GetParam().text);
    EXPECT_EQ(t.callTurnHint->active(), GetParam().callLine);
    EXPECT_EQ(t.TurnHintTxt->active(), !GetParam().callLine);
    EXPECT_TRUE(t.chipsTurnHintIcon->active());
    EXPECT_FALSE(t.diamondsTurnHintIcon->active());
    // 1.9 and then 2.1 seconds stand on either side of the two asked for.
    drive.Advance(1.9);
    EXPECT_TRUE(t.TurnHintObj->active());
    drive.Advance(0.2);
    EXPECT_FALSE(t.TurnHintObj->active());
}

INSTANTIATE_TEST_SUITE_P(Hints, OfflinePlayHintTest,
                         ::testing::Values(HintCase{"Call for 300 ", true},
                                           HintCase{"Check or Raise", false},
                                           HintCase{"Fold or All-In", false},
                                           HintCase{"You won 1,000 Chips", false}));

TEST_F(OfflinePlayTest, OverlappingHintsEachHideTheBannerAtTheirOwnTime) {
    Open(3);
    table().OnHint("Check or Raise", 2);
    drive.Advance(1);
    table().OnHint("Fold or All-In", 2);
    // The first hint ends at 2 seconds, the second at 3. At 2.1 the banner is already hidden
    // although the second hint had 0.9 seconds left; at 3.1 the second hiding finds the banner
    // hidden and leaves it so.
    drive.Advance(1.1);
    EXPECT_FALSE(table().TurnHintObj->active()) << "the first hint's time is up";
    drive.Advance(1);
    EXPECT_FALSE(table().TurnHintObj->active());
}

// ---- the pot ----

TEST_F(OfflinePlayTest, CollectedChipsFlyToThePotWhichShowsTheNewPotOnArrival) {
    Open(5);
    // PlayUntil stops at the first frame with chips in the air, so the checks that follow see the
    // flight at its beginning.
    ASSERT_TRUE(PlayUntil([this] { return table().FlyingChips() > 0; }));
    EXPECT_FALSE(table().TotalBetObj->active()) << "the first pot of the hand is not there yet";
    for (HUDPlayerOffline* seat : table()._Players)
        EXPECT_FALSE(seat->TotalBetObj->active()) << "the bet counters are emptied";
    drive.Advance(OfflinePlayUI::kCollectSeconds + 0.05);
    EXPECT_EQ(table().FlyingChips(), 0);
    EXPECT_TRUE(table().TotalBetObj->active());
    EXPECT_EQ(table().TotalBetObj->totalAmount, engine().potAmount());
    EXPECT_GT(engine().potAmount(), 0);
}

// ---- folds and the showdown ----

TEST_F(OfflinePlayTest, TheLocalFoldDimsTheSeatAndSendsItsCardsToTheDealer) {
    Open(3);
    ASSERT_TRUE(RunToLocalTurn());
    HUDPlayerOffline* seat = table().SeatView(0);
    ASSERT_EQ(CardsOf(0), 2);
    // The dealer point where a drawn table puts it.
    table().dealerRef->reportLayout(620, 146, 40, 56);
    const QPointF dealer = table().dealerRef->worldPosition();
    const auto distance = [&dealer](CardCell* card) {
        const QPointF d = card->worldPosition() - dealer;
        return std::hypot(d.x(), d.y());
    };
    std::vector<double> before;
    for (CardCell* card : seat->playerCardList()) before.push_back(distance(card));
    // A robot may have folded before the local player's turn, so the sound is counted relative to
    // this number.
    const int folds = Played(6);
    table().OnUIClick("fold");
    EXPECT_EQ(Played(6), folds + 1);
    EXPECT_TRUE(ShownOptions().empty());
    EXPECT_DOUBLE_EQ(seat->_playerBG->opacity(), HUDPlayerOffline::kFoldedOpacity);
    // This list is emptied at once, while the card views stay on the seat until their flight ends.
    EXPECT_TRUE(table().UserCards.empty());
    drive.Advance(0.2);
    ASSERT_EQ(CardsOf(0), 2) << "the cards are on their way";
    // After 0.2 seconds a card that began 500 away must be less than 150 away; by 0.35 seconds it
    // has left the seat.
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_LT(distance(seat->playerCardList()[k]), before[k] * 0.3) << "card " << k;
    drive.Advance(0.15);
    EXPECT_EQ(CardsOf(0), 0) << "gone at the dealer point";
    EXPECT_EQ(engine().seats()[0].status, PlayerStatus::Fold);
}

TEST_F(OfflinePlayTest, AShowdownNamesTheHandAndHighlightsItsCards) {
    Open(3);
    // Seat 0 holds two aces, the board three kings: a full house for the local player.
    PracticeTable::Rig rig;
    rig.dealer = 0;
    // Cards 0 and 1 are seat 0's and cards 6 to 10 the board. The three kings with the two aces
    // make the full house; c-2 and k-5 take no part in it.
    rig.cards = {"k-1", "f-1", "c-3", "l-4", "c-7", "l-8", "k-13", "f-13", "l-13", "c-2", "k-5"};
    engine().RigForTest(rig);
    ASSERT_TRUE(RunToLocalTurn());
    table().OnUIClick("checkConsition");
    ASSERT_TRUE(RunUntil([this] { return table().WinnerLblObj->active(); }, 10));
    EXPECT_EQ(table().WinnerLblTxt->text(), "FullHouse");
    // Sound 11 marks the showdown; later tests wait for it with Played(11) > 0.
    EXPECT_EQ(Played(11), 1);
    for (CardCell* card : table().SeatView(0)->playerCardList()) {
        EXPECT_TRUE(card->cardGlow->active()) << card->_card->card_name;
        EXPECT_FALSE(card->dimmed());
        EXPECT_TRUE(card->faceUp());
    }
    for (CardCell* card : table().pileCards) {
        // A board card either glows or is dimmed, not both: the three kings glow, c-2 and k-5 are
        // dimmed.
        const bool king = card->_card->card_name.ends_with("-13");
        EXPECT_EQ(card->cardGlow->active(), king) << card->_card->card_name;
        EXPECT_EQ(card->dimmed(), !king) << card->_card->card_name;
    }
    EXPECT_TRUE(table().SeatView(0)->winnerGlow->active());
}

// ---- leaving, at any moment ----

struct MomentCase {
    const char* name;
    // PlayUntil asks this before each frame, so it has to read the table without changing it. It
    // takes the fixture as an argument because the cases are built before a fixture exists.
    std::function<bool(OfflinePlayTest&)> reached;
};

void PrintTo(const MomentCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflinePlayLeaveTest : public OfflinePlayTest,
                             public ::testing::WithParamInterface<MomentCase> {};

TEST_P(OfflinePlayLeaveTest, NothingOfTheTableOutlivesIt) {
    Open(5);
    ASSERT_TRUE(PlayUntil([this] { return GetParam().reached(*this); }));
    table().OnUIClick("back");
    ASSERT_EQ(Alerts().size(), 1u);
    Alerts().front()->OnAlertBtnClick("exit");
    // No frame has run since the exit button, so the table has to be cleared within the button's
    // call itself.
    EXPECT_TRUE(table()._Players.empty());
    EXPECT_TRUE(engine().seats().empty());
    EXPECT_EQ(table().FlyingChips(), 0);
    EXPECT_TRUE(table().UserCards.empty());
    // Gives the change of screen time to finish before the counts are compared, since routines and
    // tweens of its own would be counted too.
    drive.Advance(3);
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_EQ(rt.scheduler().Count(), baseRoutines) << "a routine of the table still runs";
    EXPECT_EQ(rt.tweens().Count(), baseTweens) << "a tween of the table still runs";

    // A routine or timer that fires late would be heard in the next 30 seconds, even if it then
    // ended without a trace in the counts.
    fakes.audio().ClearPlayed();
    drive.Advance(30);
    EXPECT_TRUE(fakes.audio().Played().empty()) << "something acted after the table was gone";
    EXPECT_TRUE(table()._Players.empty());
    // The board's card views stay with the screen after the table is left; they only have to be
    // hidden.
    for (CardCell* card : table().pileCards) EXPECT_FALSE(card->active());
    EXPECT_FALSE(table().TotalBetObj->active());
}

// The cases stop at different stages of play. In the one during the deal, 3 of the 10 cards are
// out, so two seats have none yet.
INSTANTIATE_TEST_SUITE_P(
    Moments, OfflinePlayLeaveTest,
    ::testing::Values(
        MomentCase{"DuringTheCountdown",
                   [](OfflinePlayTest& t) { return t.table().waitingParent->active(); }},
        MomentCase{"DuringTheDeal", [](OfflinePlayTest& t) { return t.TotalCards() == 3; }},
        MomentCase{"WhileARobotWaits",
                   [](OfflinePlayTest& t) {
                       const auto& seats = t.engine().seats();
                       // Seat 0 is the local player, so the search for a robot's turn starts after
                       // it.
                       return std::any_of(seats.begin() + 1, seats.end(),
                                          [](const PracticeSeat& s) { return s.isTurn; });
                   }},
        MomentCase{"WhileChipsFly", [](OfflinePlayTest& t) { return t.table().FlyingChips() > 0; }},
        MomentCase{"DuringTheShowdown", [](OfflinePlayTest& t) { return t.Played(11) > 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflinePlayTest, HandAfterHandNothingPilesUpAndLeavingClearsAll) {
    Open(9);
    // The condition never holds, so this plays the full 600 seconds, 36000 frames, and a result of
    // false is the expected outcome.
    ASSERT_FALSE(PlayUntil([] { return false; }, 600));
    EXPECT_GE(engine().handNumber(), 5);
    // The limit is one for each seat and does not grow with the hands played: chips left over from
    // earlier hands would add up past nine.
    EXPECT_LE(table().FlyingChips(), 9);
    EXPECT_LE(table().UserCards.size(), 2u);
    for (int si = 0; si < 9; ++si) EXPECT_LE(CardsOf(si), 2) << "seat " << si;
    table().ClearResetTable();
    drive.Advance(1);
    EXPECT_EQ(rt.scheduler().Count(), baseRoutines);
    EXPECT_EQ(rt.tweens().Count(), baseTweens);
}

TEST_F(OfflinePlayTest, PracticeChipsNeverTouchTheAccount) {
    // Amounts unlike the practice balance, so that a mix-up between the two shows in either
    // direction.
    gs->myProfile.Modify([](PlayerDetail& me) {
        me.userchips = 1234;
        me.userdiamonds = 56;
    });
    Open(5);
    EXPECT_EQ(engine().seats()[0]._player.userchips, PracticeTable::kLocalChips);
    ASSERT_TRUE(PlayUntil([this] { return Played(11) > 0; }));
    drive.Advance(10);
    table().ClearResetTable();
    EXPECT_EQ(gs->myProfile->userchips, 1234);
    EXPECT_EQ(gs->myProfile->userdiamonds, 56);
}

// ---- the exit dialog ----

TEST_F(OfflinePlayTest, TheBackKeyOpensTheExitDialogOnceAndASecondOneLeaves) {
    Open(3);
    drive.Advance(2);
    rt.input().PressBack();
    drive.Frames(2);
    ASSERT_EQ(Alerts().size(), 1u);
    AlertUI* alert = Alerts().front();
    EXPECT_EQ(alert->Title->text(), OfflinePlayUI::kExitTitle);
    EXPECT_EQ(alert->Msg->text(), OfflinePlayUI::kExitMessage);
    EXPECT_TRUE(alert->isExitPopup);
    EXPECT_TRUE(alert->playBG->active());
    EXPECT_FALSE(alert->_blurBG->active());
    for (int b = 0; b < AlertUI::kButtons; ++b)
        EXPECT_EQ(alert->buttons[b]->active(), b == 1 || b == 2) << "button " << b;
    // The table's own "back" command changes nothing while the dialog is open, unlike the back
    // key, which then leaves the table as the exit does.
    table().OnUIClick("back");
    EXPECT_EQ(Alerts().size(), 1u) << "no second dialog";
    EXPECT_EQ(gs->currentState, UIState::OfflinePlay) << "the countdown goes on underneath";

    rt.input().PressBack();
    drive.Advance(3);
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    EXPECT_TRUE(table()._Players.empty());
}

TEST_F(OfflinePlayTest, BelowAHundredChipsTheHandEndsOnTheExitDialog) {
    Open(3);
    PracticeTable::Rig rig;
    rig.chips = {10};  // not even the blind: the local player is folded by the timer
    engine().RigForTest(rig);
    // With 10 chips the "check" that PlayUntil sends is not accepted, so it cannot keep the local
    // player in the hand.
    ASSERT_TRUE(PlayUntil([this] { return !Alerts().empty(); }));
    EXPECT_EQ(Alerts().front()->Title->text(), OfflinePlayUI::kExitTitle);
    EXPECT_TRUE(Alerts().front()->isExitPopup);
    fakes.audio().ClearPlayed();
    // Sound 8 is the countdown's tick, so 20 seconds without it show that no new hand is being
    // started behind the dialog.
    drive.Advance(20);
    EXPECT_EQ(Played(8), 0) << "no next countdown";
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(OfflinePlayTest, TheBackKeyElsewhereDoesNotAskToLeave) {
    Open(3);
    GS::OpenScreenUI("Dashboard");
    rt.input().PressBack();
    drive.Frames(2);
    // Alerts looks under the table's screen, so a dialog raised there behind the dashboard would
    // be found.
    EXPECT_TRUE(Alerts().empty());
}

// The screen's view keeps the pictures of cardPictures decoded, so every picture a card view
// shows must be listed, under the very address the card view uses, and only while the table
// is shown.
TEST_F(OfflinePlayTest, WhileShownEveryCardPictureIsListedToBeKeptDecoded) {
    EXPECT_TRUE(table().cardPictures->options().isEmpty());
    Open(9);
    const QStringList listed = table().cardPictures->options();
    // Every face, the back, the glow and the sheen, each once.
    EXPECT_EQ(listed.size(), int(Deck::kSize) + 3);
    // A set drops duplicates, so equal sizes mean that no address is listed twice.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    for (const QString& source : listed)
        EXPECT_TRUE(QFile::exists(source.mid(3))) << source.toStdString();  // "qrc:/..." -> ":/..."

    // A hand to its showdown: every card on the table, backs and faces, is in the list.
    ASSERT_TRUE(PlayUntil([this] { return table().WinnerLblObj->active(); }));
    int cards = 0;
    // findChildren searches the whole tree below the screen, so board cards and seat cards are
    // both compared, hidden ones included.
    for (CardCell* card : table().findChildren<CardCell*>()) {
        ++cards;
        for (const Node* picture : {card->card_img, card->cardGlow, card->shineObj})
            EXPECT_TRUE(listed.contains(picture->sprite())) << picture->sprite().toStdString();
    }
    // More than the five cards of the board, so cards at the seats were compared as well.
    EXPECT_GT(cards, 5);

    // The deck rebuilt on leaving holds the same pictures: the same list on the next table.
    table().ClearResetTable();
    Open(3);
    // QStringList compares element by element, so the order has to be the same too.
    EXPECT_EQ(table().cardPictures->options(), listed);

    GS::OpenScreenUI("Dashboard");
    EXPECT_TRUE(table().cardPictures->options().isEmpty());
}

}  // namespace
