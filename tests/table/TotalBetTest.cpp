// The amount display: nothing at creation, the currency's icon, the grouped amount, the chip
// sound and the flying chip.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "TotalBet.h"
#include "Tween.h"

namespace {

using TotalBetTest = TableFixture;

TEST_F(TotalBetTest, NothingHappensWhenACounterIsMade) {
    auto* counter = Instantiate<TotalBet>(row.get());
    EXPECT_EQ(counter->totalAmount, 0);
    EXPECT_TRUE(counter->TotalBetText->text().isEmpty());
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(runningTweens(), 0u);
}

TEST_F(TotalBetTest, TheIconFollowsTheTablesCurrency) {
    auto* counter = Instantiate<TotalBet>(row.get());
    // Both modes run on the same counter, diamonds first. The second pass therefore also proves
    // that Init switches off the icon which the first pass turned on.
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
    // This one asserts because the next lines index the string. 1234567 has seven digits and two
    // separators, so nine characters, with the separators at index 1 and 5. The separator itself
    // is left open: the test only asks that both are the same.
    ASSERT_EQ(shown.size(), 9) << shown.toStdString();
    EXPECT_EQ(shown[1], shown[5]) << "one separator between each group of three";
    EXPECT_EQ(QString(shown).remove(shown[1]), "1234567");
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
    // One entry after two calls shows that the muted call was dropped and not kept back until the
    // sound came on.
    EXPECT_EQ(played(), std::vector<int>{TotalBet::kChipSound});
}

TEST_F(TotalBetTest, AFlyingChipCarriesItsAmountHidesOnArrivalAndFliesAgain) {
    row->setPosition({100, 200});
    gs.playType = TableMode::Diamonds;
    int arrivals = 0;
    // The row stands at (100, 200), so a chip that reports (150, 260) proves that the start point
    // is taken as a world position and not as an offset from the parent.
    TotalBet* chip = ChipFlights::Fly(row.get(), 300, {150, 260}, {600, 80}, 0.5, [&] {
        ++arrivals;
        EXPECT_EQ(ChipFlights::InFlight(row.get()), 0) << "the chip is hidden before the callback";
    });
    EXPECT_EQ(chip->worldPosition(), QPointF(150, 260));
    EXPECT_EQ(chip->totalAmount, 300);
    EXPECT_TRUE(chip->diamondIcon->active());
    // The flight lasts 0.5 seconds. 0.45 stops just short of it and the next 0.1 goes past it; the
    // whole second after that shows that the callback runs once and not again.
    drive.Advance(0.45);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(ChipFlights::InFlight(row.get()), 1);
    drive.Advance(0.1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(chip->active());
    drive.Advance(1);
    EXPECT_EQ(arrivals, 1);

    // The next flight takes the landed chip, with its new amount, place and currency; a second
    // one at the same time gets a chip of its own.
    gs.playType = TableMode::Chips;
    // No time passes between the two flights, so the landed chip is already in the air when the
    // second one asks. That is why two chips are kept afterwards: the reused one and a new one.
    TotalBet* again = ChipFlights::Fly(row.get(), 40, {0, 0}, {10, 10}, 0.5);
    TotalBet* other = ChipFlights::Fly(row.get(), 50, {0, 0}, {10, 10}, 0.5);
    EXPECT_EQ(again, chip);
    EXPECT_NE(other, chip);
    EXPECT_TRUE(again->active());
    EXPECT_EQ(again->TotalBetText->text(), "40");
    EXPECT_EQ(again->worldPosition(), QPointF(0, 0));
    EXPECT_TRUE(again->chipsIcon->active());
    EXPECT_FALSE(again->diamondIcon->active());
    EXPECT_EQ(ChipFlights::InFlight(row.get()), 2);
    EXPECT_EQ(ChipFlights::Kept(row.get()), 2);
}

TEST_F(TotalBetTest, GroundedChipsStopWhereTheyAreAndNeverArrive) {
    ChipFlights::Prepare(row.get(), 3);
    EXPECT_EQ(ChipFlights::Kept(row.get()), 3);
    EXPECT_EQ(ChipFlights::InFlight(row.get()), 0);
    int arrivals = 0;
    for (int i = 0; i < 2; ++i)
        ChipFlights::Fly(row.get(), 25, {0, 0}, {300, 300}, 0.5, [&] { ++arrivals; });
    EXPECT_EQ(ChipFlights::Kept(row.get()), 3) << "prepared chips fly first";
    drive.Advance(0.2);
    // The chips are 0.2 seconds into a flight of 0.5. The second that follows would be long enough
    // for both callbacks, so zero arrivals means that the flights were cancelled.
    ChipFlights::Ground(row.get());
    EXPECT_EQ(ChipFlights::InFlight(row.get()), 0);
    EXPECT_EQ(runningTweens(), 0u);
    drive.Advance(1);
    EXPECT_EQ(arrivals, 0);
    ChipFlights::Prepare(row.get(), 2);
    EXPECT_EQ(ChipFlights::Kept(row.get()), 3) << "never fewer than it holds";
}

TEST_F(TotalBetTest, AChipWhoseParentGoesNeverArrives) {
    // The second case stops at about 0.483 seconds, one frame of a sixtieth before the landing.
    // The parent is then still there for part of the arrival frame, the tightest moment for a
    // callback to slip through.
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
        // Each case needs its own seat because the case destroys it. The pointer must not be used
        // after the branch below.
        auto* seat = new Node("seat", row.get());
        int arrivals = 0;
        ChipFlights::Fly(seat, 25, {0, 0}, {300, 300}, 0.5, [&] { ++arrivals; });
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
