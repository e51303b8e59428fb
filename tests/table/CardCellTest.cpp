// The card view on the virtual clock: face and back, the deal flight, placing at once, the
// two-half flip, highlighting, lifting and the press swell.
#include <gtest/gtest.h>

#include "CardCell.h"
#include "TableFixture.h"
#include "Tween.h"

namespace {

// Places one card in a row and steps the virtual clock to compare its picture, scale, position,
// sounds and running tweens at chosen moments. A card gets its face from SetCard or LearnCard, and
// is turned by openCard, by a flip or by the local player's deal, so the code has to be there
// before the turn. Animations move only while drive advances, which is why a check right after a
// call sees the starting state. Where face, scale or size would carry over between cases, the card
// is destroyed and a new one made.
struct CardCellTest : TableFixture {
    CardCell* card = Instantiate<CardCell>(row.get());

    // Compares the picture that is drawn and not the faceUp() flag, so the two can be checked
    // against each other.
    bool showsBack() const { return card->card_img->sprite() == CardCell::BackSource(); }
};

TEST_F(CardCellTest, OpeningShowsTheFaceOnlyWhenTheCardIsKnown) {
    EXPECT_TRUE(showsBack()) << "a new card shows its back";
    EXPECT_FALSE(card->shineObj->active());

    card->openCard();  // a community card whose card is not known yet
    EXPECT_TRUE(showsBack());
    EXPECT_FALSE(card->shineObj->active());
    EXPECT_FALSE(card->faceUp());

    card->SetCard(Card("K-12"));
    EXPECT_TRUE(showsBack()) << "setting the card does not turn it";
    card->openCard();
    EXPECT_EQ(card->card_img->sprite(), "qrc:/Cards/K-12.png");
    EXPECT_TRUE(card->shineObj->active());

    // Closing takes the shine away together with the face, though the card keeps its code.
    card->closeCard();
    EXPECT_TRUE(showsBack());
    EXPECT_FALSE(card->shineObj->active());
}

// A card the server has not told yet (an empty code: none, or the empty card of a code the
// deck lacks) lies face down: no path turns it, until a code gives it its face; a face once
// known is never replaced.
TEST_F(CardCellTest, ACardWithoutAFaceIsNeverTurnedUntilItsCodeArrives) {
    // A null pointer and a card object without a code are different inputs that must behave alike,
    // for a hole card as for a community card.
    const struct {
        const char* what;
        CardPtr none;
        bool table;
    } cases[] = {
        {"no card, a hole card", CardPtr(), false},
        {"no card, a community card", CardPtr(), true},
        {"the empty card", std::make_shared<const CARD>(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        card->Destroy();
        card = Instantiate<CardCell>(row.get());
        card->SetCard(c.none);
        card->setScale(0.5);
        // The case before ended with a turn sound, which would break the check for silence below.
        fakes.audio().ClearPlayed();
        EXPECT_FALSE(card->hasFace());

        card->openCard();
        if (c.table)
            card->FlipTableCard();
        else
            card->FlipCard();
        card->CardDistributeAnimate({10, 0}, 0.4, true);  // the local player's deal turns it
        // Two seconds cover the 0.4 s flight and the flip that would follow it, so a wrong turn
        // would have happened by now.
        drive.Advance(2);
        EXPECT_TRUE(showsBack());
        EXPECT_FALSE(card->faceUp());
        EXPECT_FALSE(card->shineObj->active());
        EXPECT_EQ(played(), std::vector<int>{}) << "no turn sound";

        // An empty card does not count as the first code, so the real one after it is still
        // accepted.
        card->LearnCard(std::make_shared<const CARD>());  // still nothing to show
        EXPECT_FALSE(card->hasFace());
        card->LearnCard(Card("F-9"));
        EXPECT_TRUE(showsBack()) << "a code does not turn the card by itself";
        card->LearnCard(Card("K-1"));  // a second code changes nothing
        if (c.table)
            card->FlipTableCard();
        else
            card->FlipCard();
        drive.Advance(1);
        // F-9 came first and stays, although K-1 was learned before the flip.
        EXPECT_EQ(card->card_img->sprite(), "qrc:/Cards/F-9.png");
        EXPECT_TRUE(card->faceUp());
        EXPECT_EQ(played(), std::vector<int>{CardCell::kTurnSound});
    }
}

TEST_F(CardCellTest, AFlipShowsTheFaceFromItsMiddleAndEndsAtTheCardsScale) {
    const struct {
        const char* what;
        bool table;  // FlipTableCard, else FlipCard
        double endScale;
    } cases[] = {
        {"community card", true, 1.0},
        {"hole card", false, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        card->Destroy();
        card = Instantiate<CardCell>(row.get());
        card->SetCard(Card("L-1"));
        // Neither of the end scales, so the final 1.0 or 1.2 has to come from the flip.
        card->setScale(0.5);
        fakes.audio().ClearPlayed();

        if (c.table)
            card->FlipTableCard();
        else
            card->FlipCard();
        EXPECT_EQ(played(), std::vector<int>{CardCell::kTurnSound});
        // Each half takes about 0.3 s: at 0.28 s the card is narrow but still has some width and
        // its back.
        drive.Advance(0.28);
        EXPECT_TRUE(showsBack()) << "the first half still shows the back";
        EXPECT_GT(card->scaleX(), 0);
        drive.Advance(0.04);  // 0.32 s: the second half began
        EXPECT_EQ(card->card_img->sprite(), "qrc:/Cards/L-1.png");
        EXPECT_TRUE(card->shineObj->active());
        // 0.72 s in all, past the end of both halves.
        drive.Advance(0.4);
        EXPECT_DOUBLE_EQ(card->scaleX(), c.endScale);
        EXPECT_DOUBLE_EQ(card->scaleY(), c.endScale);
        EXPECT_EQ(runningTweens(), 0u);
    }
}

TEST_F(CardCellTest, SoundsPlayOnlyWithSoundOn) {
    // The flag is switched on the same card between the calls, so it has to be read each time a
    // sound is due.
    gs.isSound = false;
    card->playDistributeSound();
    card->playOpenSound();
    EXPECT_TRUE(played().empty());
    gs.isSound = true;
    card->playDistributeSound();
    card->playOpenSound();
    EXPECT_EQ(played(), (std::vector<int>{CardCell::kDealSound, CardCell::kTurnSound}));
}

TEST_F(CardCellTest, OthersDealtCardsLandSmallAndFaceDown) {
    card->SetCard(Card("F-7"));
    card->setPosition({400, 50});
    card->CardDistributeAnimate({12, 0}, 0.4, false);
    // The small size is set when the deal starts, before the clock has moved; only position and
    // scale wait for the flight.
    EXPECT_EQ(card->size(), QSizeF(80, 110));
    drive.Advance(0.4);
    EXPECT_EQ(card->position(), QPointF(12, 0));
    EXPECT_DOUBLE_EQ(card->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(card->scaleY(), 0.5);
    // Much longer than a flip, so one that started late would show too.
    drive.Advance(2);
    EXPECT_TRUE(showsBack()) << "others' cards wait for the showdown";
    EXPECT_TRUE(played().empty()) << "no flip, no turn sound";
}

TEST_F(CardCellTest, TheLocalPlayersDealtCardLandsLargeAndTurnsFaceUp) {
    card->SetCard(Card("C-13"));
    card->CardDistributeAnimate({60, 0}, 0.4, true);
    EXPECT_TRUE(card->size().isEmpty()) << "the local player's cards keep the template's size";
    drive.Advance(0.4);
    EXPECT_EQ(card->position(), QPointF(60, 0));
    EXPECT_TRUE(showsBack());
    // Enough for both halves of the flip that starts on landing.
    drive.Advance(0.7);
    EXPECT_EQ(card->card_img->sprite(), "qrc:/Cards/C-13.png");
    EXPECT_DOUBLE_EQ(card->scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(card->scaleY(), 1.2);
}

TEST_F(CardCellTest, TheFlightIgnoresAPausedGameClockWhileTheFlipWaitsForIt) {
    card->SetCard(Card("K-1"));
    rt.clock().setTimeScale(0);
    card->CardDistributeAnimate({60, 0}, 0.4, true);
    // Longer than flight and flip together, so only the stopped game clock can hold the flip back.
    drive.Advance(1.5);
    EXPECT_EQ(card->position(), QPointF(60, 0)) << "the flight counts real time";
    EXPECT_DOUBLE_EQ(card->scaleY(), 1.2);
    // A flip narrows the card in width, so scaleX is the value that would give away a flip already
    // moving.
    EXPECT_DOUBLE_EQ(card->scaleX(), 1.2) << "the flip has not moved on a frozen game clock";
    EXPECT_TRUE(showsBack());

    rt.clock().setTimeScale(1);
    drive.Advance(0.7);
    EXPECT_EQ(card->card_img->sprite(), "qrc:/Cards/K-1.png");
    EXPECT_DOUBLE_EQ(card->scaleX(), 1.2);
}

TEST_F(CardCellTest, PlacingAtOnceSizesOthersCards) {
    // Another player's card gets a scale of 0.4 and a size of 80 x 110, while a local one stays at
    // scale 1 with an empty size. Both are checked before the clock moves.
    const struct {
        bool local;
        double scale;
        QSizeF size;
    } cases[] = {
        {false, 0.4, {80, 110}},
        {true, 1.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local ? "local" : "other");
        card->Destroy();
        card = Instantiate<CardCell>(row.get());
        card->CardReInit({30, 4}, 0.4, c.local);
        EXPECT_EQ(card->position(), QPointF(30, 4));
        EXPECT_DOUBLE_EQ(card->scaleX(), c.scale);
        EXPECT_EQ(card->size(), c.size);
        EXPECT_EQ(runningTweens(), 0u) << "nothing moves";
    }
}

TEST_F(CardCellTest, HighlightingShowsTheGlowOrDimsThePicture) {
    const struct {
        bool glow, dimmed;
    } cases[] = {{true, false}, {false, true}, {false, false}, {true, true}};
    // One card goes through all four pairs, so each call must also switch off what the previous
    // one set.
    for (const auto& c : cases) {
        card->HighLightCard(c.glow, c.dimmed);
        EXPECT_EQ(card->cardGlow->active(), c.glow);
        EXPECT_EQ(card->dimmed(), c.dimmed);
    }
}

TEST_F(CardCellTest, LiftingStraightensTheCardAndRaisesItAboveTheRow) {
    card->setPosition({44, 3});
    card->setRotation(-10);
    card->UpCard();
    EXPECT_EQ(card->rotation(), 0);
    // The lift counts from the row at y = 0 and not from where the card stood, so the former y of
    // 3 is gone.
    EXPECT_EQ(card->position(), QPointF(44, -CardCell::kLift));
    // A row of its own: a seat's opened cards stand lower than their holder's top.
    card->UpCard(32);
    EXPECT_EQ(card->position(), QPointF(44, 32 - CardCell::kLift));
    // The height is set and not added to, so highlighting the same card twice does not raise it
    // twice.
    card->UpCard(32);
    EXPECT_EQ(card->position(), QPointF(44, 32 - CardCell::kLift)) << "lifted once";
}

TEST_F(CardCellTest, ThePressSwellTakesAShortMoment) {
    card->CardScaleRePos(1.1);
    // The swell is still under way at 0.1 s and complete at 0.15 s.
    drive.Advance(0.1);
    EXPECT_LT(card->scaleX(), 1.1);
    drive.Advance(0.05);
    EXPECT_DOUBLE_EQ(card->scaleX(), 1.1);
    EXPECT_DOUBLE_EQ(card->scaleY(), 1.1);
}

TEST_F(CardCellTest, DestroyingACardInFlightLeavesNothingRunning) {
    // Destroyed in the frame before it lands: the flight's last step may still run, but no
    // flip (and no turn sound) follows from it.
    card->SetCard(Card("L-5"));
    card->CardDistributeAnimate({60, 0}, 0.4, true);
    drive.Advance(0.4 - 1.0 / 60);
    // Without a tween still in flight the checks after Destroy() would prove nothing.
    ASSERT_GT(runningTweens(), 0u);
    card->Destroy();
    drive.Advance(2);
    EXPECT_EQ(runningTweens(), 0u);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(row->dynamicChildren().isEmpty());

    // The same between the halves of a flip, the card going with its row.
    auto* row2 = new Node("row2");  // deleted by its Destroy()
    card = Instantiate<CardCell>(row2);
    card->SetCard(Card("L-6"));
    int faceShown = 0;
    // Connected after SetCard, so it counts only picture changes made by the flip, whose second
    // half would bring the face.
    QObject::connect(card->card_img, &Node::spriteChanged, [&] { ++faceShown; });
    card->FlipCard();
    // One frame before the first half ends, so the step to the second half is the next thing due.
    drive.Advance(0.3 - 1.0 / 60);
    row2->Destroy();
    drive.Advance(1);
    EXPECT_EQ(runningTweens(), 0u);
    EXPECT_EQ(faceShown, 0) << "the second half never began";
}

}  // namespace
