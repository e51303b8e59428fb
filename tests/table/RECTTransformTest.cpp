// The card row utility: clearing a row and putting its cards back in child order.
#include <gtest/gtest.h>

#include "CardCell.h"
#include "RECTTransform.h"
#include "TableFixture.h"
#include "TotalBet.h"
#include "Tween.h"

namespace {

struct RECTTransformTest : TableFixture {
    RECTTransform rect{row.get()};

    CardCell* CardAt(double x, double y = 0) {
        auto* card = Instantiate<CardCell>(row.get());
        card->setPosition({x, y});
        return card;
    }
};

TEST_F(RECTTransformTest, CardsStandLeftToRightInChildOrderOnTheSamePlaces) {
    row->setPosition({500, 300});  // world positions: the row's own place counts
    CardCell* c = CardAt(30, 1);
    CardCell* a = CardAt(10, 2);
    CardCell* b = CardAt(20, 3);
    // A tween still running on a card is stopped, not left to pull it away.
    Tweens::Move(a, {900, 900}, 5);

    rect.ResetTableCards();
    drive.Advance(0.1);
    EXPECT_NE(c->position(), QPointF(10, 2)) << "the cards move, they do not jump";
    drive.Advance(0.05);
    EXPECT_EQ(c->position(), QPointF(10, 2));
    EXPECT_EQ(a->position(), QPointF(20, 3));
    EXPECT_EQ(b->position(), QPointF(30, 1));
    EXPECT_EQ(runningTweens(), 0u);
}

TEST_F(RECTTransformTest, ClearingDestroysEveryCardOfTheRowAtOnce) {
    CardAt(0);
    CardAt(40);
    auto* other = Instantiate<TotalBet>(row.get());  // not a card view
    rect.ClearRectTransform();
    ASSERT_EQ(row->dynamicChildren().size(), 1);
    EXPECT_EQ(row->dynamicChildren().front(), other);
    EXPECT_TRUE(rect.Cards().empty());

    RECTTransform empty;  // a row without cards, or none at all, is left alone
    empty.ClearRectTransform();
    empty.ResetTableCards();
    EXPECT_EQ(empty.seatIndex(), -1);
}

}  // namespace
