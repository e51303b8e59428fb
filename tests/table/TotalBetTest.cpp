// The amount display: nothing at creation, the currency's icon, the grouped amount, the chip
// sound and the flying chip.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "TotalBet.h"
#include "Tween.h"

namespace {

using TotalBetTest = TableFixture;

// Exercises the amount counter on the fake services: what it holds when made, how Init() picks the
// icon from the table's mode, how the amount is written, and when the chip sound plays. The last
// two tests send a chip across the row on the virtual clock and count its arrivals, once with the
// parent staying and then with the parent going away first.
TEST_F(TotalBetTest, NothingHappensWhenACounterIsMade) {
    auto* counter = Instantiate<TotalBet>(row.get());
    EXPECT_EQ(counter->totalAmount, 0);
    EXPECT_TRUE(counter->TotalBetText->text().isEmpty());
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(runningTweens(), 0u);
}

TEST_F(TotalBetTest, TheIconFollowsTheTablesCurrency) {
    auto* counter = Instantiate<TotalBet>(row.get());
    // The same counter is used for both modes, so the second Init() must also hide the icon that
    // the first one showed.
    for (TableMode mode : {TableMode::Diamonds, TableMode::Chips}) {
        gs.playType = mode;
        counter->Init();
        EXPECT_EQ(counter->chipsIcon->active(), mode == TableMode::Chips);
        EXPECT_EQ(counter->diamondIcon->active(), mode == TableMode::Diamonds);
    }
}

TEST_F(TotalBetTest, TheAmountIsShownGroupedByThousands) {
    auto* counter = Instantiate<TotalBet>(row.get());
    counter->UpdateAmount(1234567);
    EXPECT_EQ(counter->totalAmount, 1234567);
    const QString shown = counter->TotalBetText->text();
    EXPECT_EQ(shown, GS::FormatNumber(1234567));
    // Seven digits and two separators make nine characters, with the separators at 1 and 5. The
    // test does not fix which character separates them.
    ASSERT_EQ(shown.size(), 9) << shown.toStdString();
    EXPECT_EQ(shown[1], shown[5]) << "one separator between each group of three";
    // The text is copied first because remove() changes the string it is called on.
    EXPECT_EQ(QString(shown).remove(shown[1]), "1234567");
    // Zero is written as "0", unlike a new counter, whose text is empty.
    counter->UpdateAmount(0);
    EXPECT_EQ(counter->TotalBetText->text(), "0");
}

TEST_F(TotalBetTest, TheChipSoundFollowsTheSoundSetting) {
    auto* counter = Instantiate<TotalBet>(row.get());
    gs.isSound = false;
    counter->playSound();
    EXPECT_TRUE(played().empty());
    gs.isSound = true;
    counter->playSound();
    EXPECT_EQ(played(), std::vector<int>{TotalBet::kChipSound});
}

TEST_F(TotalBetTest, AFlyingChipCarriesItsAmountAndIsGoneOnArrival) {
    // With the row away from the origin, a start mistaken for a local position would come out at
    // (250, 460) in the world.
    row->setPosition({100, 200});
    gs.playType = TableMode::Diamonds;
    int arrivals = 0;
    TotalBet* chip = TotalBet::Fly(row.get(), 300, {150, 260}, {600, 80}, 0.5, [&] {
        ++arrivals;
        EXPECT_TRUE(row->dynamicChildren().isEmpty()) << "the chip is gone before the callback";
    });
    EXPECT_EQ(chip->worldPosition(), QPointF(150, 260));
    EXPECT_EQ(chip->totalAmount, 300);
    // The test makes no Init() call on the chip, so Fly() itself must choose the icon.
    EXPECT_TRUE(chip->diamondIcon->active());
    drive.Advance(0.45);
    EXPECT_EQ(arrivals, 0);
    ASSERT_EQ(row->dynamicChildren().size(), 1);
    drive.Advance(0.1);
    EXPECT_EQ(arrivals, 1);
    // A further second shows that the arrival is not reported twice.
    drive.Advance(1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(TotalBetTest, AChipWhoseParentGoesNeverArrives) {
    const struct {
        const char* what;
        double before;  // seconds flown before the parent goes
        bool destroy;   // Destroy() (end of the frame) or deleted at once
    } cases[] = {
        {"destroyed on the way", 0.2, true},
        {"destroyed in the frame before the arrival", 0.5 - 1.0 / 60, true},
        {"deleted on the way", 0.2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The seat is made on the heap because each case ends it itself, by Destroy() or by
        // delete.
        auto* seat = new Node("seat", row.get());
        int arrivals = 0;
        // The callback refers to a counter local to this pass of the loop, so it must not be kept
        // and run later.
        TotalBet::Fly(seat, 25, {0, 0}, {300, 300}, 0.5, [&] { ++arrivals; });
        drive.Advance(c.before);
        if (c.destroy)
            seat->Destroy();
        else
            delete seat;
        drive.Advance(1);
        EXPECT_EQ(arrivals, 0);
        EXPECT_EQ(runningTweens(), 0u);
    }
}

}  // namespace
