// The practice seat view on the virtual clock: the turn ring, the flying bet chips and the
// bet counter, the deal and the fold flights, the opened cards, the marks, and letting go of the
// seat record when the table is cleared.
#include <gtest/gtest.h>

#include <memory>

#include "BuildSettings.h"
#include "CardCell.h"
#include "FakeServices.h"
#include "GS.h"
#include "HUDPlayerOffline.h"
#include "OfflinePlayUI.h"
#include "Runtime.h"
#include "TotalBet.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

CardPtr Card(const char* name) {
    auto card = std::make_shared<CARD>();
    card->card_sprite.name = name;
    card->setCardDetail();
    return card;
}

// A robot's seat on a bare table: the seat marker at (300, 500), the dealer point at
// (640, 120), the seat record owned here as the engine would own it.
struct SeatViewTest : ::testing::Test {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    GS gs{fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath)};
    Node table{"table"};
    Node* marker = new Node("marker", &table);
    Node* dealerPoint = new Node("dealerRef", &table);
    std::unique_ptr<PracticeSeat> seat = std::make_unique<PracticeSeat>();
    HUDPlayerOffline* view = nullptr;

    void SetUp() override {
        marker->setPosition({300, 500});
        dealerPoint->setPosition({640, 120});
        seat->_player._id = "Player1";
        seat->_player.si = 1;
        seat->_player.userchips = 2500000;
        seat->_player.profileUrl = "1";
        view = Instantiate<HUDPlayerOffline>(&table, false);
        view->UpdatePlayer(1, seat.get(), marker);
    }

    // The engine puts chips in, then the view shows them.
    void Bet(int64_t v) {
        seat->totalBetAmount += v;
        seat->currGameTotalBet += v;
        seat->_player.userchips -= v;
        view->UpdateAmount(v);
    }
    std::vector<CardCell*> Deal() {
        std::vector<CardCell*> cards;
        cards.push_back(view->AddCard(Card("K-12"), 0, dealerPoint, false));
        cards.push_back(view->AddCard(Card("F-1"), 1, dealerPoint, false));
        return cards;
    }
    double Now() { return rt.clock().gameTime(); }
};

TEST_F(SeatViewTest, SitsOnItsMarkerAndGivesItBackWhenTheTableIsCleared) {
    EXPECT_EQ(view->worldCenter(), marker->worldCenter());
    EXPECT_FALSE(marker->active());
    EXPECT_EQ(view->invitePos, 1);
    EXPECT_EQ(view->kind(), "robot");
    view->ShowPlayerChip();
    EXPECT_EQ(view->userChips->text(), "2,500,000");

    view->showInvite();
    EXPECT_TRUE(marker->active());
    EXPECT_EQ(view->seat(), nullptr);
}

TEST_F(SeatViewTest, FollowsTheMarkerWhenTheLayoutPlacesIt) {
    marker->reportLayout(40, 60, 100, 100);  // the marker's item is laid out
    EXPECT_EQ(view->worldCenter(), marker->worldCenter());
    view->reportLayout(0, 0, 150, 180);  // the seat's own item has its size
    EXPECT_EQ(view->worldCenter(), marker->worldCenter());
}

TEST_F(SeatViewTest, ASeatRightOfTheMiddleHoldsItsCardsOnItsLeft) {
    table.reportLayout(0, 0, 1280, 720);
    marker->reportLayout(0, 0, 100, 100);
    EXPECT_EQ(view->tmpCardParent->kind(), "") << "at x 350, left of the middle";
    marker->setPosition({900, 500});
    view->UpdatePlayer(1, seat.get(), marker);
    EXPECT_EQ(view->tmpCardParent->kind(), "left");
}

TEST_F(SeatViewTest, TheRingFillsWithTheTurnAndPulsesWhenItRunsOut) {
    seat->isTurn = true;
    view->TurnTimer(10, Now());
    EXPECT_TRUE(view->turnGlow->active());

    drive.Advance(6.9);
    EXPECT_NEAR(view->ringFill(), 0.69, 0.002);
    EXPECT_EQ(view->ringBlend(), 0) << "calm before 70 %";

    drive.Advance(0.1);
    EXPECT_NEAR(view->ringFill(), 0.70, 0.002);
    // From here the colour swings with the game clock: every value is a blend, and it moves.
    double low = 1, high = 0;
    for (int i = 0; i < 60; ++i) {
        drive.Frames(1);
        low = std::min(low, view->ringBlend());
        high = std::max(high, view->ringBlend());
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, 1);
    EXPECT_GT(high - low, 0.9) << "the ring pulses between its two colours";

    drive.Advance(2.0 + kFrame);  // 10 s and a frame: the time is up
    EXPECT_EQ(view->ringFill(), 0);
    EXPECT_EQ(view->ringBlend(), 0) << "back to calm";
    EXPECT_FALSE(view->turnGlow->active());
    EXPECT_FALSE(view->timerRunning());
}

TEST_F(SeatViewTest, TheRingFreezesWhileTheGameClockIsPaused) {
    seat->isTurn = true;
    view->TurnTimer(10, Now());
    drive.Advance(3);
    const double at = view->ringFill();
    rt.clock().setTimeScale(0);
    drive.Advance(20);
    EXPECT_EQ(view->ringFill(), at);
    EXPECT_TRUE(view->timerRunning());
    rt.clock().setTimeScale(1);
    drive.Advance(1);
    EXPECT_NEAR(view->ringFill(), 0.4, 0.002);
}

TEST_F(SeatViewTest, TheRingEmptiesWhenTheTurnPassesOn) {
    seat->isTurn = true;
    view->TurnTimer(10, Now());
    drive.Advance(2);
    seat->isTurn = false;
    drive.Frames(1);
    EXPECT_EQ(view->ringFill(), 0);
    EXPECT_FALSE(view->turnGlow->active());
    EXPECT_FALSE(view->timerRunning());
}

TEST_F(SeatViewTest, BetsFlyToTheCounterWhichShowsTheRoundBet) {
    Bet(100);
    EXPECT_EQ(view->userChips->text(), "2,499,900") << "the balance at once";
    EXPECT_EQ(view->flyingChips(), 1);
    drive.Advance(0.2);
    EXPECT_FALSE(view->TotalBetObj->active()) << "shown when the chip arrives";
    drive.Advance(0.1 + kFrame);
    EXPECT_EQ(view->flyingChips(), 0);
    EXPECT_TRUE(view->TotalBetObj->active());
    EXPECT_EQ(view->TotalBetObj->TotalBetText->text(), "100");

    Bet(200);
    drive.Advance(0.3 + kFrame);
    EXPECT_EQ(view->TotalBetObj->TotalBetText->text(), "300");
    EXPECT_EQ(view->TotalBetObj->totalAmount, 300);

    // The pot collection: the round bet goes, the hand bet stays the engine's.
    seat->totalBetAmount = 0;
    view->resetBet();
    EXPECT_FALSE(view->TotalBetObj->active());
    EXPECT_EQ(seat->currGameTotalBet, 300);
}

TEST_F(SeatViewTest, AChipStillFlyingWhenTheBetIsCollectedShowsNothing) {
    Bet(100);
    drive.Advance(0.1);
    seat->totalBetAmount = 0;
    view->resetBet();
    drive.Advance(0.5);
    EXPECT_FALSE(view->TotalBetObj->active());
    EXPECT_EQ(view->flyingChips(), 0);
}

TEST_F(SeatViewTest, TheDealTurnsEachCardOverOnItsWayToItsSlot) {
    rt.clock().setTimeScale(0);  // the deal runs on real time
    const std::vector<CardCell*> cards = Deal();
    ASSERT_EQ(cards.size(), 2u);
    for (CardCell* card : cards) {
        EXPECT_EQ(card->worldPosition(), dealerPoint->worldPosition());
        EXPECT_EQ(card->rotation(), 180);
    }
    drive.Advance(0.4 + kFrame);
    EXPECT_EQ(cards[0]->rotation(), HUDPlayerOffline::kDealTilt);
    EXPECT_EQ(cards[1]->rotation(), -HUDPlayerOffline::kDealTilt);
    // A new view's slots start half a spacing in.
    EXPECT_EQ(cards[0]->position(), QPointF(HUDPlayerOffline::kRobotFactor * 0.5, 0));
    EXPECT_EQ(cards[1]->position(), QPointF(HUDPlayerOffline::kRobotFactor * 1.5, 0));
    EXPECT_EQ(view->playerCardList(), cards);

    // After a clear, the next hand's cards take x = 0 and x = the spacing.
    view->ClearPlayer();
    EXPECT_TRUE(view->playerCardList().empty());
    const std::vector<CardCell*> next = Deal();
    drive.Advance(0.4 + kFrame);
    EXPECT_EQ(next[0]->position(), QPointF(0, 0));
    EXPECT_EQ(next[1]->position(), QPointF(HUDPlayerOffline::kRobotFactor, 0));
}

// At the showdown a robot's two cards go upright and apart, so that the second no longer hides
// the first one's index. The pair stands on the holder's side (towards the table), except at a
// seat of the bottom row beside the local player's, where it stands on the outer side.
TEST_F(SeatViewTest, OpenedCardsStandUprightSideBySideTowardsTheTableOrOutsideTheBottomRow) {
    using V = HUDPlayerOffline;
    constexpr double kRight = V::kHolderRightX + V::kOpenRightX;  // the frame's right edge
    constexpr double kLeft = V::kHolderLeftX + V::kOpenLeftX;     // ends at its left edge
    const struct {
        const char* what;
        QPointF at;  // the marker, 100 x 100, on a 1280 x 720 table
        bool holderLeft;
        double pairX;  // the first card's x on the frame
    } cases[] = {
        {"top row, left of the middle", {300, 100}, false, kRight},
        {"top row, right of the middle", {900, 100}, true, kLeft},
        {"side, lower half, left", {20, 400}, false, kRight},
        {"side, lower half, right", {1160, 400}, true, kLeft},
        {"bottom row, left of the local seat", {300, 500}, false, kLeft},
        {"bottom row, right of the local seat", {900, 500}, true, kRight},
    };
    table.reportLayout(0, 0, 1280, 720);
    marker->reportLayout(0, 0, 100, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        marker->setPosition(c.at);
        view->UpdatePlayer(1, seat.get(), marker);
        view->ClearPlayer();
        const std::vector<CardCell*> cards = Deal();
        drive.Advance(0.5);
        view->OpenCards();
        drive.Advance(V::kOpenSeconds + kFrame);
        ASSERT_EQ(cards.size(), 2u);
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_TRUE(cards[i]->faceUp());
            EXPECT_EQ(cards[i]->rotation(), 0);
            EXPECT_EQ(cards[i]->position(), view->OpenSlot(int(i)));
        }
        EXPECT_EQ(cards[1]->position().x() - cards[0]->position().x(), V::kOpenStep);
        // Grown for the showdown, the first card still shows half its width.
        EXPECT_GE(V::kOpenStep, 0.5 * CardCell::kOtherWidth * V::kOpenScale);
        const bool holderLeft = view->tmpCardParent->kind() == "left";
        EXPECT_EQ(holderLeft, c.holderLeft);
        EXPECT_EQ((holderLeft ? V::kHolderLeftX : V::kHolderRightX) + cards[0]->position().x(),
                  c.pairX);
        EXPECT_EQ(cards[0]->position().y(), c.pairX == (holderLeft ? kLeft : kRight)
                                                ? V::kOpenY
                                                : V::kOpenY + V::kOpenOutwardDrop);
    }
}

TEST(SeatViewLocalTest, TheLocalPlayersOpenedCardsKeepTheirSlots) {
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    GS gs{fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath)};
    Node table{"table"};
    auto* local = Instantiate<HUDPlayerOffline>(&table, true);
    auto* card = local->AddCard(Card("K-12"), 0, nullptr, true);
    drive.Advance(1);
    const QPointF dealt = card->position();
    const double tilt = card->rotation();
    local->OpenCards();
    drive.Advance(1);
    EXPECT_TRUE(card->faceUp());
    EXPECT_EQ(card->position(), dealt);
    EXPECT_EQ(card->rotation(), tilt);
}

TEST_F(SeatViewTest, AFoldSendsBothCardsToTheDealerPointAndDimsTheSeat) {
    Deal();
    drive.Advance(0.5);
    seat->isTurn = true;
    view->TurnTimer(10, Now());
    drive.Advance(1);

    // Where each card is when it goes.
    std::vector<QPointF> endedAt;
    std::vector<double> endedAfter;
    const double start = Now();
    for (CardCell* card : view->playerCardList())
        QObject::connect(card, &Node::aboutToBeDestroyed, card, [&, card] {
            endedAt.push_back(card->worldPosition());
            endedAfter.push_back(Now() - start);
        });
    seat->isTurn = false;
    seat->status = PlayerStatus::Fold;
    view->FoldPlayer(dealerPoint);
    EXPECT_EQ(view->_playerBG->opacity(), HUDPlayerOffline::kFoldedOpacity);
    EXPECT_FALSE(view->turnGlow->active());
    EXPECT_EQ(view->ringFill(), 0);
    EXPECT_TRUE(view->foldObj->active());

    drive.Advance(0.25);
    EXPECT_EQ(view->playerCardList().size(), 2u) << "still flying";
    drive.Advance(0.05 + 2 * kFrame);
    EXPECT_TRUE(view->playerCardList().empty());
    ASSERT_EQ(endedAt.size(), 2u);
    for (size_t i = 0; i < endedAt.size(); ++i) {
        EXPECT_EQ(endedAt[i], dealerPoint->worldPosition());
        EXPECT_NEAR(endedAfter[i], HUDPlayerOffline::kFoldSeconds, 1.5 * kFrame);
    }
}

TEST_F(SeatViewTest, EachStatusShowsItsMarkAndAllInNone) {
    struct Case {
        PlayerStatus status;
        Node* shown;
    };
    const Case cases[] = {
        {PlayerStatus::None, nullptr},         {PlayerStatus::Call, view->callObj},
        {PlayerStatus::Check, view->checkObj}, {PlayerStatus::Fold, view->foldObj},
        {PlayerStatus::Blind, view->blindObj}, {PlayerStatus::AllIn, nullptr},
    };
    for (const Case& c : cases) {
        view->ShowLastTurnStatus(c.status);
        for (Node* mark : {view->callObj, view->checkObj, view->foldObj, view->blindObj})
            EXPECT_EQ(mark->active(), mark == c.shown)
                << "status " << int(c.status) << ", mark " << mark->name().toStdString();
    }
}

TEST_F(SeatViewTest, TheWinnersBalanceShowsHalfASecondAfterItsGlow) {
    view->ShowPlayerChip();
    seat->_player.userchips += 1000;
    view->DisplayWinner();
    EXPECT_TRUE(view->winnerGlow->active());
    drive.Advance(0.4);
    EXPECT_EQ(view->userChips->text(), "2,500,000");
    drive.Advance(0.1 + kFrame);
    EXPECT_EQ(view->userChips->text(), "2,501,000");
}

TEST_F(SeatViewTest, ClearingResetsTheSeatForTheNextHand) {
    Deal();
    Bet(50);
    view->ShowLastTurnStatus(PlayerStatus::Blind);
    view->DisplayWinner();
    view->FoldPlayer(dealerPoint);
    view->SetDealerIcon(true);
    drive.Advance(0.5);

    view->ClearPlayer();
    EXPECT_EQ(view->_playerBG->opacity(), 1);
    EXPECT_FALSE(view->winnerGlow->active());
    EXPECT_FALSE(view->turnGlow->active());
    EXPECT_FALSE(view->TotalBetObj->active());
    EXPECT_FALSE(view->blindObj->active());
    EXPECT_FALSE(view->foldObj->active());
    EXPECT_EQ(view->_Posx, 0);
    EXPECT_TRUE(view->playerCardList().empty());
    EXPECT_TRUE(view->dealerIcon->active()) << "the dealer button is the table's to move";
}

TEST_F(SeatViewTest, NothingReadsTheSeatAfterTheTableIsCleared) {
    // Chips flying, the ring running and the winner's balance pending when the table goes.
    Deal();
    Bet(100);
    seat->isTurn = true;
    view->TurnTimer(10, Now());
    view->DisplayWinner();
    view->showInvite();
    seat.reset();  // the engine's record is gone
    view->Destroy();
    drive.Advance(1);  // the sanitizer build catches a read of the freed record
    EXPECT_TRUE(table.dynamicChildren().empty());
}

TEST(SeatViewLookTest, TheLocalSeatHasItsOwnLookAndWiderCards) {
    Runtime rt;
    FakeServices fakes;
    GS gs{fakes.services(), BuildSettings::Load(BuildSettings::kDefaultPath)};
    HUDPlayerOffline local(true), robot(false);
    EXPECT_EQ(local.kind(), "local");
    EXPECT_EQ(local.frame->kind(), "local");
    EXPECT_EQ(robot.frame->kind(), "robot");
    EXPECT_GT(local._factor, robot._factor);
    EXPECT_TRUE(local.isLocalUser());
    EXPECT_FALSE(robot.isLocalUser());
}

}  // namespace
