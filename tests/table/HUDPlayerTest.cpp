// The online seat view on the virtual clock, on the table screen of the app's core: the turn
// ring, the bets and their chips, the rejoin data and the rebuilt cards, the deal and the fold
// flights, the chat bubble, the balances by table currency, the profile tap, and a seat that
// goes while things are in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "PlayFixture.h"
#include "PreLoader.h"

namespace {

// Seats players at the table of the running app core and follows each seat through turns, bets,
// deals, folds, chat and its own removal. Seat() makes a seat on one of the table's placeholders
// and Deal() sends it two cards; the tests then advance the virtual clock to just before or just
// after a flight or delay ends. A local seat also writes to shared state, the table's UserCards
// and the player's profile, so tests of both kinds of seat check those as well. A test that seats
// again at a position first calls showInvite() and Destroy() on the old seat.
constexpr double kFrame = 1.0 / 60.0;

// Adds seats to the play screen's fixture, with helpers that read back what a seat shows.
struct SeatFixture : PlayFixture {
    // A seat of the table at position `position`, seated as the screen seats one.
    HUDPlayer* Seat(bool local, int position = 1, int64_t chips = 10000, int64_t diamonds = 40) {
        PlayerDetail player;
        // The id follows from the position ("p3" at position 3), which the profile request is
        // checked against.
        player._id = local ? "me" : "p" + std::to_string(position);
        player.username = local ? "Me" : "Player " + std::to_string(position);
        player.si = position;
        player.userchips = chips;
        player.userdiamonds = diamonds;
        player.profileUrl = "2";
        auto* seat = Instantiate<HUDPlayer>(play()._playerParent, local);
        seat->UpdatePlayer(position, player, play()._userRef[size_t(position)]);
        // A seat that is not active counts as out of the hand: rejoin cards would not be built for
        // it and it would only be dimmed.
        seat->isActive = true;
        return seat;
    }
    // The chips in flight to a seat's bet counter, with the amounts they carry.
    static std::vector<int64_t> ChipAmounts(HUDPlayer* seat) {
        std::vector<int64_t> amounts;
        // The cast is not checked at run time, so it relies on the chip layer holding nothing but
        // TotalBet nodes.
        for (Node* chip : seat->chipLayer->dynamicChildren())
            amounts.push_back(static_cast<TotalBet*>(chip)->totalAmount);
        return amounts;
    }
    static std::vector<Node*> ShownMarks(HUDPlayer* seat) {
        std::vector<Node*> shown;
        // The result keeps this order. Comparing the whole list also proves that no second mark is
        // shown beside the expected one.
        for (Node* mark : {seat->callObj, seat->checkObj, seat->foldObj, seat->blindObj})
            if (mark->active()) shown.push_back(mark);
        return shown;
    }
    void Deal(HUDPlayer* seat) {
        // The number after the card is its place in the hand, which decides its slot and the
        // direction of its tilt. Both cards are still at the dealer point when this returns.
        seat->DealCard(gs->deck.getCardFromDeck("k-12"), 0, play().dealerRef);
        seat->DealCard(gs->deck.getCardFromDeck("f-1"), 1, play().dealerRef);
    }
};

// ---- the turn ring ----

TEST_F(SeatFixture, TheRingFillsWithTheTurnPulsesFromSeventyPercentAndEndsAtItsTime) {
    HUDPlayer* seat = Seat(false);
    // Set before the timer starts, because the ring ends on the first frame that finds the turn
    // gone.
    seat->isTurn = true;
    seat->TurnTimer(10);
    EXPECT_TRUE(seat->turnGlow->active());

    // 6.9 s of a 10 s turn fill 0.69 of the ring, just short of the point where the pulse begins.
    drive.Advance(6.9);
    EXPECT_NEAR(seat->ringFill(), 0.69, 0.002);
    EXPECT_EQ(seat->ringBlend(), 0) << "calm up to 70 %";
    drive.Advance(0.1);
    EXPECT_NEAR(seat->ringFill(), 0.70, 0.002);
    double low = 1, high = 0;
    // One second, from 70 % to 80 % of the turn, sampled on each frame so that both ends of the
    // swing are caught.
    for (int i = 0; i < 60; ++i) {
        drive.Frames(1);
        low = std::min(low, seat->ringBlend());
        high = std::max(high, seat->ringBlend());
    }
    EXPECT_GT(high - low, 0.9) << "the ring swings between its calm and urgent colours";

    // 6.9 + 0.1 + 1 + 2 make the full 10 s, and one more frame lets the timer see that its time is
    // over.
    drive.Advance(2.0 + kFrame);  // 10 s: no action came, the timer only draws
    EXPECT_EQ(seat->ringFill(), 0);
    EXPECT_EQ(seat->ringBlend(), 0) << "calm again";
    EXPECT_FALSE(seat->turnGlow->active());
    EXPECT_FALSE(seat->timerRunning());
    EXPECT_TRUE(seat->isTurn) << "the next turn start clears it, not the ring";
    // Running out of time is left to the server: the seat sends no fold of its own.
    EXPECT_TRUE(SentWith("FOLD").empty());
}

TEST_F(SeatFixture, TheRingFreezesWhileTheGameClockIsPaused) {
    HUDPlayer* seat = Seat(true, 0);
    seat->isTurn = true;
    seat->TurnTimer(10);
    drive.Advance(3);
    const double at = seat->ringFill();
    rt.clock().setTimeScale(0);
    // Twice the length of the turn, so a timer on real time would have ended long ago.
    drive.Advance(20);
    EXPECT_EQ(seat->ringFill(), at);
    EXPECT_TRUE(seat->timerRunning());
    rt.clock().setTimeScale(1);
    drive.Advance(1);
    // 3 s before the pause and 1 s after it make 0.4 of the 10 s; the 20 s between do not count.
    EXPECT_NEAR(seat->ringFill(), 0.4, 0.002);
}

TEST_F(SeatFixture, TheRingEndsOnTheFrameAfterTheTurnPassesOnOrTheSeatFolds) {
    // Three ways for a turn to end without its time running out, each given as a function so that
    // the checks stay the same.
    const struct {
        const char* what;
        void (*end)(HUDPlayer*, Node* dealerPoint);
    } cases[] = {
        {"turn passed on", [](HUDPlayer* s, Node*) { s->isTurn = false; }},
        {"folded", [](HUDPlayer* s, Node* dealer) { s->FoldPlayer(dealer); }},
        {"cleared", [](HUDPlayer* s, Node*) { s->ClearPlayer(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HUDPlayer* seat = Seat(false);
        seat->isTurn = true;
        seat->TurnTimer(10);
        drive.Advance(2);
        ASSERT_GT(seat->ringFill(), 0);
        c.end(seat, play().dealerRef);
        // None of the three stops the ring itself from the test's side; the timer's next step has
        // to notice, hence one frame.
        drive.Frames(1);
        EXPECT_EQ(seat->ringFill(), 0);
        EXPECT_FALSE(seat->turnGlow->active());
        EXPECT_FALSE(seat->timerRunning());
        // Gives the placeholder back before the seat goes, so that the next case can seat a player
        // at the same position.
        seat->showInvite();
        seat->Destroy();
    }
}

// ---- bets ----

TEST_F(SeatFixture, TwoBetsOfARoundShowTheRunningTotalEachChipCarryingItsOwnBet) {
    HUDPlayer* seat = Seat(false);
    // The stored balance alone does not change the label; the bet that follows brings the new
    // text.
    seat->setBalance(9900);
    seat->UpdateAmount(100);
    EXPECT_EQ(seat->userChips->text(), "9,900") << "the balance at once";
    EXPECT_EQ(ChipAmounts(seat), std::vector<int64_t>{100});
    // The counter must not run ahead of the chip, although the seat has already added the bet to
    // its total.
    EXPECT_FALSE(seat->TotalBetObj->active()) << "shown when the chip lands";
    drive.Advance(HUDPlayer::kChipSeconds + kFrame);
    EXPECT_TRUE(seat->TotalBetObj->active());
    EXPECT_EQ(seat->TotalBetObj->TotalBetText->text(), "100");

    seat->setBalance(9700);
    seat->UpdateAmount(200);
    EXPECT_EQ(ChipAmounts(seat), std::vector<int64_t>{200});
    // The seat's total is 100 + 200 at once, while the chip carries only the 200 just bet and the
    // counter still has to wait for it.
    EXPECT_EQ(seat->totalBetAmount, 300);
    drive.Advance(HUDPlayer::kChipSeconds + kFrame);
    EXPECT_EQ(seat->TotalBetObj->totalAmount, 300);
    EXPECT_EQ(seat->TotalBetObj->TotalBetText->text(), "300");

    // The pot collection takes the round's bet.
    seat->resetBet();
    EXPECT_FALSE(seat->TotalBetObj->active());
    EXPECT_EQ(seat->totalBetAmount, 0);
}

TEST_F(SeatFixture, AChipStillFlyingWhenTheBetIsCollectedShowsNothing) {
    HUDPlayer* seat = Seat(false);
    seat->UpdateAmount(100);
    // The chip has left but not landed, so the bet is collected under it.
    drive.Advance(0.1);
    seat->resetBet();
    // Time for the landing, which must not bring back a counter for a bet that is already in the
    // pot.
    drive.Advance(0.5);
    EXPECT_FALSE(seat->TotalBetObj->active());
    EXPECT_EQ(seat->flyingChips(), 0);
}

// ---- joining a hand in progress ----

TEST_F(SeatFixture, RejoinDataShowsTheRoundsBetAboveZeroTheMarkOfAKnownStatusAndDimsAFold) {
    // Codes are matched exactly: "cl" marks a call, "CL" nothing. A status without a mark still
    // shows its bet, as "allin" with 400 does, and a mark does not need one.
    const struct {
        const char* status;
        int64_t cbet;
        int mark;  // index into call, check, fold, blind; -1 none
    } cases[] = {
        {"cl", 0, 0}, {"c", 250, 1},      {"f", 0, 2},   {"bl", 50, 3},
        {"", 0, -1},  {"allin", 400, -1}, {"CL", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        HUDPlayer* seat = Seat(false);
        seat->setRejoinData(PlayFixture::Entry("p1", 1, c.status, 10000, c.cbet));
        EXPECT_EQ(seat->_player.status, c.status);
        EXPECT_EQ(seat->totalBetAmount, c.cbet);
        // Checked without moving the clock: a bet made before joining stands in its counter at
        // once, with no chip flying to it.
        EXPECT_EQ(seat->TotalBetObj->active(), c.cbet > 0);
        if (c.cbet > 0) {
            EXPECT_EQ(seat->TotalBetObj->totalAmount, c.cbet);
        }
        Node* const marks[] = {seat->callObj, seat->checkObj, seat->foldObj, seat->blindObj};
        const std::vector<Node*> expected =
            c.mark < 0 ? std::vector<Node*>{} : std::vector<Node*>{marks[c.mark]};
        EXPECT_EQ(ShownMarks(seat), expected);
        const bool folded = c.mark == 2;
        // Of these statuses only a fold takes the seat out of the hand, and the card rebuild below
        // depends on that.
        EXPECT_EQ(seat->isActive, !folded);
        EXPECT_EQ(seat->_playerBG->opacity(), folded ? HUDPlayer::kFoldedOpacity : 1);
        // Its cards are not rebuilt: a folded hand has none.
        seat->ReInstantiateCard(PlayFixture::Entry("p1", 1, c.status, 10000, 0, {"k-12", "f-1"}));
        EXPECT_EQ(seat->playerCardList().size(), folded ? 0u : 2u);
        seat->showInvite();
        seat->Destroy();
    }
}

TEST_F(SeatFixture, ASeatOutOfTheHandOnlyDimsAndTheLocalOneWaitsForTheNextRound) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "other");
        // The waiting label belongs to the table and not to the seat, so it is put down before
        // each pass.
        play().SetCountDownWaitLbl("", false);
        HUDPlayer* seat = Seat(local, local ? 0 : 2);
        // This alone, without a fold status, must be enough to keep the cards in the entry from
        // being built.
        seat->isActive = false;
        seat->ReInstantiateCard(
            PlayFixture::Entry(seat->_player._id, 0, "", 10000, 0, {"k-12", "f-1"}));
        EXPECT_EQ(seat->_playerBG->opacity(), HUDPlayer::kFoldedOpacity);
        EXPECT_TRUE(seat->playerCardList().empty());
        EXPECT_TRUE(play().UserCards.empty());
        // Only the local player is told to wait; another player's seat out of the hand leaves the
        // label alone.
        EXPECT_EQ(play().waitingParent->active(), local);
        if (local) {
            EXPECT_EQ(play().waitingLbl->text(), "Wait for next round to start..");
        }
        seat->showInvite();
        seat->Destroy();
    }
}

TEST_F(SeatFixture, RebuiltCardsStandTiltedAtTheirSlotsTheLocalOnesFaceUpAndListed) {
    // One code comes with quotation marks inside the string and must still find its card. A pair
    // stands at 0 and one spacing, while a single card stands at half a spacing, midway between
    // the two slots.
    const struct {
        const char* what;
        bool local;
        Json cards;
        std::vector<double> xs;  // in _factor
    } cases[] = {
        {"local pair", true, {"k-12", "\"f-1\""}, {0, 1}},
        {"other pair", false, {"k-12", "f-1"}, {0, 1}},
        {"other single", false, {"l-5"}, {0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HUDPlayer* seat = Seat(c.local, c.local ? 0 : 1);
        Deal(seat);  // what the seat showed before is gone
        drive.Advance(1);
        // Dealing to the local seat listed its cards here too; the list has to hold only the
        // rebuilt ones when it is compared.
        play().UserCards.clear();
        seat->ReInstantiateCard(PlayFixture::Entry(seat->_player._id, 0, "c", 10000, 0, c.cards));
        drive.Advance(HUDPlayer::kSlideSeconds + kFrame);

        const std::vector<CardCell*> cards = seat->playerCardList();
        ASSERT_EQ(cards.size(), c.xs.size());
        for (size_t k = 0; k < cards.size(); ++k) {
            SCOPED_TRACE(k);
            // The expected card is looked up with the same trimming, so the quoted and the plain
            // code lead to the same deck entry.
            const std::string code(JsonAccess::TrimQuotes(c.cards[k].get<std::string>()));
            ASSERT_NE(cards[k]->_card, nullptr);
            // Compares pointers: the seat shows the deck's own card object and not a copy with the
            // same code.
            EXPECT_EQ(cards[k]->_card, gs->deck.getCardFromDeck(code));
            EXPECT_EQ(cards[k]->position(), QPointF(c.xs[k] * seat->_factor, 0));
            // The first card leans one way and the second the other; a single card leans like a
            // first one.
            EXPECT_EQ(cards[k]->rotation(), k == 0 ? HUDPlayer::kDealTilt : -HUDPlayer::kDealTilt);
            EXPECT_EQ(cards[k]->faceUp(), c.local);
            if (!c.local) {
                EXPECT_EQ(cards[k]->scaleX(), CardCell::kOtherPlacedScale);
                EXPECT_EQ(cards[k]->size(), QSizeF(CardCell::kOtherWidth, CardCell::kOtherHeight));
            }
        }
        // The table lists only the local player's cards, in the order of the hand.
        EXPECT_EQ(play().UserCards, c.local ? cards : std::vector<CardCell*>{});
        EXPECT_EQ(seat->_playerBG->opacity(), 1);
        seat->showInvite();
        seat->Destroy();
        drive.Frames(1);
    }
}

// ---- cards dealt and folded ----

TEST_F(SeatFixture, ADealtCardFliesFromTheDealerPointToItsSlotTheLocalOneTurningUp) {
    // Away from the seats, so that the start of the flight can be told from its end.
    play().dealerRef->setPosition({640, 120});
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "other");
        play().UserCards.clear();
        // The two passes use different positions, so the first seat can stay at the table during
        // the second.
        HUDPlayer* seat = Seat(local, local ? 0 : 1);
        rt.clock().setTimeScale(0);  // the flight runs on real time
        Deal(seat);
        const std::vector<CardCell*> cards = seat->playerCardList();
        ASSERT_EQ(cards.size(), 2u);
        // Read before the clock moves: the card belongs to the seat from the start but is placed
        // at the dealer point in world terms.
        EXPECT_EQ(cards[0]->worldPosition(), play().dealerRef->worldPosition());
        drive.Advance(HUDPlayer::kDealSeconds + kFrame);
        // The clock is shared, so it has to run again before the flip is awaited and before the
        // next pass.
        rt.clock().setTimeScale(1);
        drive.Advance(1);  // the local card's flip runs on the game clock
        // A new seat's slots start half a spacing in.
        EXPECT_EQ(cards[0]->position(), QPointF(seat->_factor * 0.5, 0));
        // One full spacing after the first card: 0.5 and 1.5 of _factor on a new seat, 0 and 1
        // after a clear.
        EXPECT_EQ(cards[1]->position(), QPointF(seat->_factor * 1.5, 0));
        EXPECT_EQ(cards[0]->rotation(), HUDPlayer::kDealTilt);
        EXPECT_EQ(cards[1]->rotation(), -HUDPlayer::kDealTilt);
        EXPECT_EQ(cards[0]->faceUp(), local);
        EXPECT_EQ(play().UserCards, local ? cards : std::vector<CardCell*>{});

        // After a clear, the next hand's cards take x = 0 and x = the spacing.
        seat->ClearPlayer();
        // The hand is empty at once and not after a flight, so the next deal starts with no old
        // card in the list.
        EXPECT_TRUE(seat->playerCardList().empty());
        Deal(seat);
        drive.Advance(1);
        EXPECT_EQ(seat->playerCardList()[0]->position(), QPointF(0, 0));
        EXPECT_EQ(seat->playerCardList()[1]->position(), QPointF(seat->_factor, 0));
    }
}

TEST_F(SeatFixture, AFoldSendsTheCardsToTheDealerPointDimsTheSeatAndUnlistsTheLocalCards) {
    play().dealerRef->setPosition({640, 120});
    HUDPlayer* seat = Seat(true, 0);
    Deal(seat);
    drive.Advance(1);
    // The seat folds during its own turn, so the fold also has to end the turn.
    seat->isTurn = true;
    seat->TurnTimer(10);
    drive.Advance(1);

    std::vector<QPointF> endedAt;
    std::vector<double> endedAfter;
    // Taken just before the fold, so the times recorded below are the length of each card's
    // flight.
    const double start = rt.clock().gameTime();
    // The cards are gone once the flight is over, so their last place and time are noted in the
    // signal sent before they are destroyed. Each card is also the context of its connection,
    // which therefore ends with it.
    for (CardCell* card : seat->playerCardList())
        QObject::connect(card, &Node::aboutToBeDestroyed, card, [&, card] {
            endedAt.push_back(card->worldPosition());
            endedAfter.push_back(rt.clock().gameTime() - start);
        });
    seat->FoldPlayer(play().dealerRef);
    // Seat state, dimming and mark change with the call itself and do not wait for the cards to
    // arrive.
    EXPECT_FALSE(seat->isActive);
    EXPECT_FALSE(seat->isTurn);
    EXPECT_EQ(seat->_playerBG->opacity(), HUDPlayer::kFoldedOpacity);
    EXPECT_EQ(ShownMarks(seat), std::vector<Node*>{seat->foldObj});

    drive.Advance(HUDPlayer::kFoldSeconds + 2 * kFrame);
    EXPECT_TRUE(seat->playerCardList().empty());
    // One note from each card; without both, the loop below would check less than it seems to.
    ASSERT_EQ(endedAt.size(), 2u);
    for (size_t i = 0; i < endedAt.size(); ++i) {
        EXPECT_EQ(endedAt[i], play().dealerRef->worldPosition());
        // Flights end on a frame, so the time may be off by a frame or so from the exact duration.
        EXPECT_NEAR(endedAfter[i], HUDPlayer::kFoldSeconds, 1.5 * kFrame);
    }
    // Gone from the table's list as well, so that clearing the table later touches nothing.
    EXPECT_TRUE(play().UserCards.empty());
}

// At the showdown another player's small cards grow, go upright and stand apart beside the
// frame so that both read; the winning hand's lift, which follows at once, stays. The local
// player's cards stay where they were dealt.
TEST_F(SeatFixture, OpenedCardsOfAnotherPlayerStandUprightBesideTheFrameAndKeepTheirLift) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "other");
        HUDPlayer* seat = Seat(local, local ? 0 : 1);
        Deal(seat);
        drive.Advance(1);
        const std::vector<CardCell*> cards = seat->playerCardList();
        ASSERT_EQ(cards.size(), 2u);
        // Copied before the cards are opened, as the proof that the local ones are not moved.
        const QPointF dealt[] = {cards[0]->position(), cards[1]->position()};
        const double tilt = cards[1]->rotation();

        seat->OpenCards();
        // The lift comes while the move to the open slots is starting, so that move must not pull
        // the card back down to its row.
        cards[0]->UpCard(seat->OpenRowY());  // the winner's highlighting, in the same frame
        drive.Advance(HUDPlayer::kOpenSeconds + kFrame);
        for (CardCell* card : cards) EXPECT_TRUE(card->faceUp());
        if (local) {
            EXPECT_EQ(cards[1]->position(), dealt[1]);
            EXPECT_EQ(cards[1]->rotation(), tilt);
            // Only x is compared, because the lift has changed this card's height.
            EXPECT_EQ(cards[0]->position().x(), dealt[0].x());
        } else {
            // The lifted card ends at its open slot less kLift in height, while the second one
            // stands exactly at its slot.
            EXPECT_EQ(cards[0]->position(),
                      QPointF(seat->OpenSlot(0).x(), seat->OpenSlot(0).y() - CardCell::kLift));
            EXPECT_EQ(cards[1]->position(), seat->OpenSlot(1));
            for (CardCell* card : cards) {
                EXPECT_EQ(card->rotation(), 0);
                EXPECT_EQ(card->scaleX(), HUDPlayer::kOpenScale);
            }
            // Grown, the first card still shows half its width.
            EXPECT_GE(HUDPlayer::kOpenStep, 0.5 * CardCell::kOtherWidth * HUDPlayer::kOpenScale);
        }
        seat->showInvite();
        seat->Destroy();
    }
}

// ---- the chat bubble ----

TEST_F(SeatFixture, AChatBubbleStaysFiveSecondsFromTheLatestMessage) {
    HUDPlayer* seat = Seat(false);
    EXPECT_EQ(seat->chatRectObj->scaleX(), 0) << "hidden until a message comes";
    seat->OpenChatMsg("Hello");
    drive.Advance(HUDPlayer::kChatTweenSeconds + kFrame);
    EXPECT_EQ(seat->chatRectObj->scaleX(), 1);
    EXPECT_EQ(seat->chatMsg->text(), "Hello");

    // Brings the clock to 3 s after the first message (and a frame), with the bubble still open.
    drive.Advance(3 - HUDPlayer::kChatTweenSeconds);
    seat->OpenChatMsg("Nice Game");
    EXPECT_EQ(seat->chatMsg->text(), "Nice Game");
    drive.Advance(HUDPlayer::kChatSeconds - 0.1);  // 7.9 s after the first message
    EXPECT_EQ(seat->chatRectObj->scaleX(), 1) << "the first message's time no longer counts";
    // The remaining 0.1 s completes the second message's stay, then the bubble needs its tween to
    // shrink away.
    drive.Advance(0.1 + HUDPlayer::kChatTweenSeconds + kFrame);
    EXPECT_EQ(seat->chatRectObj->scaleX(), 0);
    EXPECT_EQ(seat->chatRectObj->scaleY(), 0);
}

// ---- names, balances and the profile ----

TEST_F(SeatFixture, TheBalanceRowOfTheTableCurrencyShowsAndTheLocalSeatKeepsTheProfile) {
    const struct {
        TableMode currency;
        bool local;
    } cases[] = {
        {TableMode::Chips, false},
        {TableMode::Diamonds, false},
        {TableMode::Chips, true},
        {TableMode::Diamonds, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.currency == TableMode::Chips ? "chips " : "diamonds ") +
                     (c.local ? "local" : "other"));
        gs->playType = c.currency;
        // Set again for each case, because a local seat overwrites it. The amounts differ from the
        // seat's, so a write to the profile shows.
        gs->myProfile.Modify([](PlayerDetail& me) {
            me.userchips = 50000;
            me.userdiamonds = 100;
        });
        HUDPlayer* seat = Seat(c.local, c.local ? 0 : 1, 1234567, 89);
        seat->ShowPlayerChip();
        EXPECT_EQ(seat->userName->text(), c.local ? "Me" : "Player 1");
        EXPECT_EQ(seat->userChips->text(), "1,234,567");
        EXPECT_EQ(seat->userCoins->text(), "89");
        // Both labels are filled in either currency; only the row that is visible depends on the
        // table.
        EXPECT_EQ(seat->chipsRow->active(), c.currency == TableMode::Chips);
        EXPECT_EQ(seat->coinsRow->active(), c.currency == TableMode::Diamonds);
        // A local seat passes its balances on to the player's profile, 1234567 chips and 89
        // diamonds here; another player's seat must leave the profile as it was.
        EXPECT_EQ(gs->myProfile->userchips, c.local ? 1234567 : 50000);
        EXPECT_EQ(gs->myProfile->userdiamonds, c.local ? 89 : 100);
        seat->showInvite();
        seat->Destroy();
    }
}

TEST_F(SeatFixture, TheWinnersBalanceShowsHalfASecondAfterItsGlow) {
    HUDPlayer* seat = Seat(false);
    seat->ShowPlayerChip();
    // The prize is in the balance at once, but the label must keep the old amount until the delay
    // is over.
    seat->setBalance(seat->balance() + 1000);
    seat->DisplayWinner();
    EXPECT_TRUE(seat->winnerGlow->active());
    EXPECT_FALSE(seat->turnGlow->active());
    drive.Advance(0.4);
    EXPECT_EQ(seat->userChips->text(), "10,000");
    // Completes the half second, with one frame for the delayed call to run.
    drive.Advance(0.1 + kFrame);
    EXPECT_EQ(seat->userChips->text(), "11,000");
}

TEST_F(SeatFixture, ATapOnTheSeatShowsTheBusyIndicatorAndAsksForThatPlayersProfile) {
    HUDPlayer* seat = Seat(false, 3);
    seat->click("profile");
    const std::vector<Json> asked = SentWith("MP");
    // Exactly one request for one tap, and the guard for reading the first entry below.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (Json{{"uid", "p3"}}));
    ASSERT_NE(PreLoader::Instance(), nullptr);
    EXPECT_TRUE(PreLoader::Instance()->shown());
    EXPECT_EQ(played().back(), PlayUI::kClickSound);
    // Nothing answers in this test, so the indicator has to go down by its own time limit.
    drive.Advance(Requests::kBusySeconds + kFrame);
    EXPECT_FALSE(PreLoader::Instance()->shown()) << "no answer: down after 10 s";
}

// ---- the seat and its marker ----

TEST_F(SeatFixture, ASeatSitsOnItsPlaceholderAndGivesItBackWhenItGoes) {
    Node* marker = play()._userRef[2];
    marker->setPosition({300, 500});
    HUDPlayer* seat = Seat(false, 2);
    EXPECT_EQ(seat->invitePos, 2);
    // The placeholder is hidden while a player sits on it, yet it still gives the seat its place.
    EXPECT_FALSE(marker->active());
    EXPECT_EQ(seat->worldCenter(), marker->worldCenter());
    // The layout can move the placeholder after the player sat down, so the seat has to follow it
    // and not keep the place it had at first.
    marker->reportLayout(40, 60, 100, 100);  // the layout places the placeholder
    EXPECT_EQ(seat->worldCenter(), marker->worldCenter());
    seat->showInvite();
    EXPECT_TRUE(marker->active());
}

TEST_F(SeatFixture, ClearingResetsTheSeatForTheNextHandButNotTheDealerButton) {
    HUDPlayer* seat = Seat(false);
    Deal(seat);
    // Each of the following calls sets something that a clear has to undo: a bet, a mark, the
    // glow, the turn and the fold's dimming. Only the dealer icon is meant to survive.
    seat->UpdateAmount(50);
    seat->ShowLastTurnStatus(PlayerStatus::Blind);
    seat->DisplayWinner();
    seat->isTurn = true;
    seat->SetDealerIcon(true);
    seat->FoldPlayer(play().dealerRef);
    drive.Advance(0.5);

    seat->ClearPlayer();
    // A cleared seat is out of play until something makes it active again for a hand.
    EXPECT_FALSE(seat->isActive);
    EXPECT_FALSE(seat->isTurn);
    EXPECT_EQ(seat->totalBetAmount, 0);
    EXPECT_EQ(seat->_playerBG->opacity(), 1);
    EXPECT_FALSE(seat->winnerGlow->active());
    EXPECT_FALSE(seat->TotalBetObj->active());
    EXPECT_TRUE(ShownMarks(seat).empty());
    // The next deal counts its slots from here, so its first card lands at x = 0 and not half a
    // spacing in.
    EXPECT_EQ(seat->_Posx, 0);
    EXPECT_TRUE(seat->playerCardList().empty());
    EXPECT_TRUE(seat->dealerIcon->active()) << "the dealer button is the table's to move";
}

// ---- a seat that goes ----

TEST_F(SeatFixture, ASeatDestroyedWithEverythingInFlightLeavesNothingRunning) {
    play().dealerRef->setPosition({640, 120});
    drive.Advance(10);  // the app's own start is over
    // The app has routines and tweens of its own, so the end is compared with these counts and not
    // with zero.
    const size_t routinesBefore = routines(), tweensBefore = tweens();
    // A local seat, because it reaches furthest: it also lists its cards at the table and writes
    // balances to the profile.
    HUDPlayer* seat = Seat(true, 0);
    Deal(seat);
    seat->UpdateAmount(100);
    seat->isTurn = true;
    seat->TurnTimer(10);
    seat->OpenChatMsg("Hi");
    seat->DisplayWinner();
    // Flights, ring, bubble and the winner's delay have all begun by now, and the half second
    // before the balance refresh is not over.
    drive.Advance(0.1);
    const int64_t chipsBefore = gs->myProfile->userchips;

    // The placeholder gets its invitation back first, then the seat goes with all of this still
    // pending.
    seat->showInvite();
    seat->Destroy();
    drive.Advance(6);  // past every flight and delayed call the seat had started
    EXPECT_TRUE(play()._playerParent->dynamicChildren().empty());
    EXPECT_TRUE(play().UserCards.empty());
    EXPECT_EQ(gs->myProfile->userchips, chipsBefore) << "no late balance refresh";
    // The turn of 10 s would still be running at this point, so equal counts show that the ring
    // was stopped and did not merely run out.
    EXPECT_EQ(routines(), routinesBefore);
    EXPECT_EQ(tweens(), tweensBefore);
}

}  // namespace
