// The practice bet selector: the amount list and its shortcuts, the slider's whole positions
// over a long list, the buttons, showing and hiding.
#include <gtest/gtest.h>

#include "BetSelectionOffline.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "PracticeTable.h"
#include "Runtime.h"

namespace {

// Drives the bet selector against a real practice table on virtual time, with faked services. A
// case sets the local balance, calls setInitValue to build the amount list, then sends button
// commands through OnUIClick or drags the slider and checks the amount, position and texts. Cases
// that put chips in first play on to the local player's turn, because the table takes a bet only
// then. The balance has to be set before setInitValue, which reads it from the table.
constexpr double kFrame = 1.0 / 60.0;

// A three-seat practice table and its bet selector; the local balance is set per case.
struct BetSelectionTest : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    GS gs{fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath)};
    // A fixed seed, so the hands play out the same in each run.
    Random rng{7};
    PracticeTable table{rng};
    // Declared after the table it refers to, so it is destroyed first.
    std::unique_ptr<BetSelectionOffline> bets;

    void SetUp() override {
        table.InitTable(3, "me");
        bets = std::make_unique<BetSelectionOffline>(table);
    }
    // The local player's practice chips, as after some hands.
    void SetBalance(int64_t chips) { table.RigForTest({.chips = {chips}}); }
    const PracticeSeat& me() const { return table.seats().at(0); }
    // Plays on to the local player's first turn: with the dealer at seat 1 of three, seat 2
    // posts the blind of 25 and seat 0 acts first.
    void ToTheLocalTurn(int64_t chips) {
        table.RigForTest({.dealer = 1});
        // At most 30 steps of 0.5, that is 15 seconds of virtual time, so a hand that never
        // reaches the local player fails at the check below instead of hanging.
        for (int i = 0; i < 30 && !table.userTurn(); ++i) drive.Run(0.5);
        ASSERT_TRUE(table.userTurn());
        // Set only once the turn has come, so whatever happened earlier in the hand cannot disturb
        // the sums the tests check.
        SetBalance(chips);
    }
    void Prepare(int64_t start, int64_t balance, int64_t pot) {
        SetBalance(balance);
        bets->setInitValue(start, pot);
    }
};

TEST_F(BetSelectionTest, StartsHiddenWithTheDefaultListAndNoAmount) {
    EXPECT_EQ(BetSelectionOffline::Inst(), bets.get());
    EXPECT_EQ(bets->ValueText->text(), "0");
    EXPECT_EQ(bets->scaleX(), 0);
    EXPECT_FALSE(bets->shown());
    const std::vector<int64_t> first{1,   2,   5,    10,   25,   50,   100,  200,  250,  300,
                                     400, 500, 1000, 1500, 2000, 2500, 3000, 5000, 10000};
    EXPECT_EQ(bets->mainAmountList, first);
    // The instance pointer is cleared on destruction, so Inst() does not dangle.
    bets.reset();
    EXPECT_EQ(BetSelectionOffline::Inst(), nullptr);
}

TEST_F(BetSelectionTest, TheListRunsFromTheCallToTheBalanceInBootSteps) {
    struct Case {
        const char* what;
        int64_t start, balance, pot;
        size_t count;
        int64_t first, last;
        bool halfPot, fullPot;
    };
    // The count is (balance - start) / 25 + 1 in whole numbers: 60 to 130 gives 70 / 25 + 1 = 3,
    // the amounts 60, 85 and 110. A shortcut is usable when its amount lies between the call and
    // the balance, both included. In that same row the full pot of 120 is allowed although the
    // list ends at 110, because the balance is the limit and not the last step.
    const Case cases[] = {
        {"a call of 50 with 200 chips", 50, 200, 300, 7, 50, 200, true, false},
        {"nothing to call, 100,000 chips", 25, 100000, 0, 4000, 25, 100000, false, false},
        {"the balance between two steps", 60, 130, 120, 3, 60, 110, true, true},
        {"exactly the balance", 200, 200, 200, 1, 200, 200, false, true},
        {"half the pot below the call", 100, 1000, 150, 37, 100, 1000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.start, c.balance, c.pot);
        ASSERT_EQ(bets->mainAmountList.size(), c.count);
        EXPECT_EQ(bets->mainAmountList.front(), c.first);
        EXPECT_EQ(bets->mainAmountList.back(), c.last);
        for (size_t i = 1; i < c.count; ++i)
            ASSERT_EQ(bets->mainAmountList[i] - bets->mainAmountList[i - 1], 25);
        EXPECT_EQ(bets->btnHalfPot->interactable(), c.halfPot);
        EXPECT_EQ(bets->btnFullPot->interactable(), c.fullPot);
        EXPECT_EQ(bets->amount, c.start);
        EXPECT_EQ(bets->ValueText->text(), GS::FormatNumber(c.start));
        EXPECT_EQ(bets->sliderPosition(), 0);
        EXPECT_EQ(bets->maxLabel->text(), GS::FormatNumber(c.last));
        // With a single amount there is nowhere to slide to.
        EXPECT_EQ(bets->slider->interactable(), c.count > 1);
    }
}

TEST_F(BetSelectionTest, ACallAboveTheBalanceLeavesNoListAndTheAmountAsItWas) {
    Prepare(50, 200, 300);
    // The call of 300 is above the 200 chips, so the list comes out empty while the amount keeps
    // the 50 of the first call.
    Prepare(300, 200, 600);
    EXPECT_TRUE(bets->mainAmountList.empty());
    EXPECT_EQ(bets->amount, 50);
    EXPECT_EQ(bets->ValueText->text(), "50");
    EXPECT_FALSE(bets->btnHalfPot->interactable());
    EXPECT_FALSE(bets->btnFullPot->interactable());
    // Nothing moves it either.
    for (const char* command : {"plus", "minus"}) bets->OnUIClick(command);
    // Showing normally goes back to the first amount; with an empty list there is none to take.
    bets->show(true);
    EXPECT_EQ(bets->amount, 50);
}

TEST_F(BetSelectionTest, PlusAndMinusStepAndStopAtTheEnds) {
    Prepare(50, 200, 300);  // 50, 75, ..., 200
    bets->OnUIClick("minus");
    EXPECT_EQ(bets->amount, 50) << "minus at the first position";
    bets->OnUIClick("plus");
    EXPECT_EQ(bets->amount, 75);
    EXPECT_EQ(bets->ValueText->text(), "75");
    // Ten presses from position 1: five reach position 6, the last of the seven amounts, and the
    // other five change nothing.
    for (int i = 0; i < 10; ++i) bets->OnUIClick("plus");
    EXPECT_EQ(bets->sliderPosition(), 6);
    EXPECT_EQ(bets->amount, 200) << "plus at the last position";
    bets->OnUIClick("minus");
    EXPECT_EQ(bets->amount, 175);
    // 1 + 1 + 10 + 1 presses. Those at either end click as well, although they move nothing.
    EXPECT_EQ(fakes.audio().Played(), std::vector<int>(13, 0)) << "each press clicks";
}

TEST_F(BetSelectionTest, TheSliderTakesWholePositionsOfALongList) {
    Prepare(25, 100000, 0);
    struct Case {
        double dragged;
        int position;
        int64_t amount;
    };
    // With 4,000 amounts the positions run from 0 to 3999. Half way is 1999.5, which rounds to
    // 2000, and 25 + 2000 * 25 = 50025. Values outside 0 to 1 are held at the ends.
    const Case cases[] = {
        {0.0, 0, 25},           {1.0, 3999, 100000}, {0.5, 2000, 50025},
        {0.50001, 2000, 50025}, {-0.2, 0, 25},       {1.7, 3999, 100000},
    };
    for (const Case& c : cases) {
        bets->slider->edit(c.dragged);
        EXPECT_EQ(bets->sliderPosition(), c.position) << c.dragged;
        EXPECT_EQ(bets->amount, c.amount) << c.dragged;
        // The slider's own value is rewritten after a drag: 0.5 becomes 2000 / 3999.
        EXPECT_DOUBLE_EQ(bets->slider->value().toDouble(), c.position / 3999.0)
            << "the knob snaps to the position";
    }
}

TEST_F(BetSelectionTest, PotShortcutsSetTheAmountWithoutMovingTheSlider) {
    Prepare(25, 1000, 400);
    bets->OnUIClick("plus");
    bets->OnUIClick("fullPot");
    EXPECT_EQ(bets->amount, 400);
    EXPECT_EQ(bets->ValueText->text(), "400");
    // Still at the position the plus press left, although the amount is now 400.
    EXPECT_EQ(bets->sliderPosition(), 1);
    bets->OnUIClick("1/2pot");
    EXPECT_EQ(bets->amount, 200);
    // Moving the slider afterwards takes the list's amount again.
    bets->OnUIClick("plus");
    // Position 2 of the list, 25 + 2 * 25. The shortcut's 200 is not the starting point, or this
    // would be 225.
    EXPECT_EQ(bets->amount, 75);
}

TEST_F(BetSelectionTest, AShortcutThatIsNotUsableDoesNothing) {
    // The full pot is above the balance and half the pot below the call.
    Prepare(300, 1000, 1500);
    ASSERT_FALSE(bets->btnFullPot->interactable());
    // The command is sent directly and not through the disabled button, so the handler has to
    // check for itself that the shortcut is usable.
    bets->OnUIClick("fullPot");
    EXPECT_EQ(bets->amount, 300);
    Prepare(300, 1000, 500);
    ASSERT_FALSE(bets->btnHalfPot->interactable());
    bets->OnUIClick("1/2pot");
    EXPECT_EQ(bets->amount, 300);
}

TEST_F(BetSelectionTest, ShowingScalesThePanelInAndStartsAtTheFirstAmount) {
    Prepare(50, 200, 300);
    bets->OnUIClick("plus");
    bets->OnUIClick("plus");
    bets->show(true);
    // The panel itself is at full scale at once; only the popup inside it grows over time.
    EXPECT_EQ(bets->scaleX(), 1);
    EXPECT_EQ(bets->sliderPosition(), 0);
    EXPECT_EQ(bets->amount, 50);
    // One frame more than the animation lasts, so that its last step has surely run.
    drive.Advance(BetSelectionOffline::kShowSeconds + kFrame);
    EXPECT_EQ(bets->popup->scaleX(), 1);

    bets->OnUIClick("close");
    EXPECT_FALSE(bets->shown());
    EXPECT_EQ(bets->scaleX(), 0);
    // Hiding takes effect at once, with no time advanced after the close.
    EXPECT_EQ(bets->popup->scaleX(), 0);
}

TEST_F(BetSelectionTest, ConfirmPutsTheAmountInOnceAndHides) {
    ToTheLocalTurn(1000);
    // Called directly, since the balance was already set when the turn came.
    bets->setInitValue(25, 400);
    bets->show(true);
    bets->OnUIClick("fullPot");
    bets->OnUIClick("confirm");
    EXPECT_FALSE(bets->shown());
    EXPECT_EQ(me().totalBetAmount, 400);
    EXPECT_EQ(me()._player.userchips, 600);
    // The status is Call even though 400 is well above the blind of 25.
    EXPECT_EQ(me().status, PlayerStatus::Call);

    // A second press before the turn has passed on is refused by the table.
    bets->OnUIClick("confirm");
    // No time has passed since the confirm, so this also shows that all-in cannot add to a bet
    // already made in the turn.
    bets->OnUIClick("AllIn");
    EXPECT_EQ(me()._player.userchips, 600);
    EXPECT_EQ(me().totalBetAmount, 400);
}

TEST_F(BetSelectionTest, AllInPutsInEveryChip) {
    ToTheLocalTurn(1234);
    bets->setInitValue(25, 25);
    bets->show(true);
    bets->OnUIClick("AllIn");
    EXPECT_FALSE(bets->shown());
    // The whole balance goes in, not the list's last amount: in steps of 25 from 25 the list would
    // end at 1225 and leave 9 chips behind.
    EXPECT_EQ(me().totalBetAmount, 1234);
    EXPECT_EQ(me()._player.userchips, 0);
    EXPECT_EQ(me().status, PlayerStatus::AllIn);
    EXPECT_TRUE(table.isAllin());
}

TEST_F(BetSelectionTest, NothingIsPutInOutsideTheLocalTurn) {
    Prepare(25, 1000, 400);
    // The amount is valid, so the missing turn is what stops it; the selector stays usable as a
    // panel without being able to move chips.
    bets->OnUIClick("confirm");
    bets->OnUIClick("AllIn");
    EXPECT_EQ(me()._player.userchips, 1000);
    EXPECT_EQ(me().totalBetAmount, 0);
}

}  // namespace
