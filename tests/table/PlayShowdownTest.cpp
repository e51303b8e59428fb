// The online table's pots and showdown: the bets gathered into the pot and the community
// cards turned, unmatched bets handed back, the winners paid one after another with their
// cards highlighted, what is left to the dealer point, and the table reset.
#include "PlayFixture.h"

namespace {

// The margin around a deadline: most timed checks look one step before a wait ends and one step
// after it, so a routine that runs early fails as surely as one that runs late.
constexpr double kFrame = 1.0 / 60.0;

// Seats placed straight on the table (si, balance), bets shown on their counters, cards on
// the board; the showdown's steps are then timed from the call.
struct PlayShowdownTest : PlayFixture {
    // Baselines for ANewHandStopsWhatTheLastOneLeftRunning, which wants the counts back at exactly
    // these values: a routine or tween left behind shows as a surplus.
    size_t settledRoutines = 0, settledTweens = 0;  // once the app's opening animations are over
    PlayShowdownTest() {
        // The counts are read after this wait. Taken earlier they would include opening animations
        // that end by themselves, and the later comparison would fail without any leak.
        drive.Advance(30);
        settledRoutines = routines();
        settledTweens = tweens();
    }
    // Builds a seat without a server event and adds it to _Players by hand, so that the screen can
    // find it by its seat index. The local player has the id "me", the others "p" and their index.
    // The pointer is good until Unseat.
    HUDPlayer* Seat(int si, bool local = false, int64_t balance = 10000) {
        auto* seat = Instantiate<HUDPlayer>(play()._playerParent, local);
        PlayerDetail player;
        player._id = local ? "me" : "p" + std::to_string(si);
        player.username = "Player " + player._id;
        player.si = si;
        // Both currencies hold the same amount, so balance() starts from the same figure whether
        // the table plays for chips or for diamonds.
        player.userchips = balance;
        player.userdiamonds = balance;
        seat->UpdatePlayer(si, player, nullptr);
        play()._Players.push_back(seat);
        return seat;
    }
    // Sets the seat's own total and the counter, then shows the counter. All three matter: the
    // collection sends chips from seats whose counter is shown, and the tests read the seat's
    // total to see when it was taken.
    static void ShowBet(HUDPlayer* seat, int64_t amount) {
        seat->totalBetAmount = amount;
        seat->TotalBetObj->UpdateAmount(amount);
        seat->TotalBetObj->setActive(true);
    }
    // Every seat gone, as the screen unseats them, their views with them: the next case's table.
    void Unseat() {
        play().ReInitPlayer();
        drive.Frames(1);
    }
    // An amount of 0 is still written to the counter, but hides it, which is how a table looks
    // before the first collection.
    void ShowPot(int64_t amount) {
        pot()->UpdateAmount(amount);
        pot()->setActive(amount > 0);
    }
    // Gives faces to the community cards from the left without turning them. Cards beyond the last
    // code keep what they had. The index is not checked, so there may be no more codes than
    // community cards.
    void Board(const std::vector<std::string>& codes) {
        for (size_t i = 0; i < codes.size(); ++i)
            play().pileCards[i]->SetCard(gs->deck.getCardFromDeck(codes[i]));
    }
    TotalBet* pot() { return play().TotalBetObj; }
    int flying() { return play().FlyingChips(); }
    // Counts over everything played so far in the test, not since the last step: a round that
    // makes no sound leaves the number where it was.
    int count(int sound) { return int(std::count(played().begin(), played().end(), sound)); }
    bool waiting() { return play().waitingParent->active(); }
    std::string waitingText() { return play().waitingLbl->text().toStdString(); }
    std::vector<bool> shownCards() {
        std::vector<bool> shown;
        for (CardCell* card : play().pileCards) shown.push_back(card->active());
        return shown;
    }
    // Which community cards glow and which are dimmed, as "g" / "d" / "-" per card.
    std::string boardLook() {
        // Glow is asked first, so a card both lit and dimmed would read "g". With five cards and
        // the first two lit over dimmed others the result is "ggddd".
        std::string look;
        for (CardCell* card : play().pileCards)
            look += card->cardGlow->active() ? 'g' : card->dimmed() ? 'd' : '-';
        return look;
    }
    // Builds one entry of the showdown's "pi" list. The mark w is Json, not bool, because the
    // tests send it as text, as a boolean and as text within quotes. The last two lists name the
    // community cards and the seat's own cards to highlight.
    static Json Winner(int si, Json w, int64_t win, const std::string& status = "",
                       Json table = Json::array(), Json hand = Json::array()) {
        return {
            {"si", si},           {"w", w}, {"win", win}, {"status", status}, {"player_hand", hand},
            {"table_hand", table}};
    }
};

// ---- the collection ----

TEST_F(PlayShowdownTest, TheBetsFlyIntoThePotAndTheNamedCardsTurn) {
    Seat(0, true);
    HUDPlayer* small = Seat(1);
    HUDPlayer* big = Seat(2);
    ShowBet(small, 300);
    ShowBet(big, 600);
    // The waits are real time: a stopped game clock does not hold them.
    rt.clock().setTimeScale(0);

    play().DealerPot(900, {0, 1, 2});
    // One step short of the delay the bets must still lie on their counters: nothing is taken from
    // a seat before its chip leaves.
    drive.Advance(PlayUI::kCollectDelay - kFrame);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(small->totalBetAmount, 300);

    drive.Advance(2 * kFrame);
    EXPECT_EQ(flying(), 2);
    EXPECT_EQ(count(TotalBet::kChipSound), 2);
    EXPECT_EQ(small->totalBetAmount, 0);
    EXPECT_EQ(big->totalBetAmount, 0);
    // The sum is booked when the chips leave, 300 + 600 = 900, while the counter stays hidden
    // until they land. The two must not be expected to change together.
    EXPECT_EQ(play().totalPotvalue, 900);
    EXPECT_FALSE(pot()->active());

    drive.Advance(PlayUI::kCollectSeconds + kFrame);
    EXPECT_EQ(flying(), 0);
    EXPECT_TRUE(pot()->active());
    EXPECT_EQ(pot()->totalAmount, 900);
    EXPECT_EQ(shownCards(), std::vector<bool>(5, false));

    // The flip delay runs from the moment the chips leave, not from their landing. The steps so
    // far add up to kCollectDelay + kCollectSeconds + 2 frames, so this one ends 2 frames after
    // kCollectDelay + kFlipDelay.
    drive.Advance(PlayUI::kFlipDelay - PlayUI::kCollectSeconds);
    EXPECT_EQ(shownCards(), (std::vector<bool>{true, true, true, false, false}));

    // The next round had no bets (no counter shown): the pot stays as it is, only the fourth
    // card turns.
    for (HUDPlayer* seat : {small, big}) seat->TotalBetObj->setActive(false);
    play().DealerPot(1200, {0, 1, 2, 3});
    drive.Advance(PlayUI::kCollectDelay + PlayUI::kFlipDelay + 2 * kFrame);
    EXPECT_EQ(flying(), 0);
    EXPECT_TRUE(pot()->active());
    EXPECT_EQ(pot()->totalAmount, 900);
    EXPECT_EQ(shownCards(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(count(TotalBet::kChipSound), 2);
}

TEST_F(PlayShowdownTest, ACollectionWithoutBetsLeavesAHiddenPotHidden) {
    Seat(0, true);
    Seat(1);
    play().DealerPot(0, {7, -1, 4});  // indexes off the board are passed over
    drive.Advance(PlayUI::kCollectDelay + PlayUI::kFlipDelay + kFrame);
    EXPECT_FALSE(pot()->active());
    // Index 4 is the last of the five cards and turns although the four before it are still down:
    // each index is taken by itself, with no order required.
    EXPECT_EQ(shownCards(), (std::vector<bool>{false, false, false, false, true}));
}

// ---- returns ----

TEST_F(PlayShowdownTest, AReturnedBetGoesBackToItsSeat) {
    // An entry whose seat cannot be found is dropped whole, its pot included: the counter stays at
    // 1,000, not 800. With a seat found, the two values are taken separately: an unreadable bet
    // pays nothing and sends no chip, yet its pot of 900 is still shown, and a missing pot leaves
    // 1,000 even though 300 was paid out.
    const struct {
        const char* what;
        Json entry;
        int64_t balance;  // seat 1's afterwards (10,000 before)
        int64_t pot;      // the counter's amount (1,000 before)
        int chips;        // flying
        bool potShown;    // after the chip's arrival
    } cases[] = {
        {"a return", {{"si", 1}, {"userbet", 200}, {"pot", 800}}, 10200, 800, 1, true},
        {"the whole pot back", {{"si", 1}, {"userbet", 1000}, {"pot", 0}}, 11000, 0, 1, false},
        {"no pot named keeps the counter's", {{"si", 1}, {"userbet", 300}}, 10300, 1000, 1, true},
        {"an amount that is no number",
         {{"si", 1}, {"userbet", "x"}, {"pot", 900}},
         10000,
         900,
         0,
         true},
        {"seat index -1", {{"si", -1}, {"userbet", 200}, {"pot", 800}}, 10000, 1000, 0, true},
        {"no seat index", {{"userbet", 200}, {"pot", 800}}, 10000, 1000, 0, true},
        {"a seat not on the table",
         {{"si", 5}, {"userbet", 200}, {"pot", 800}},
         10000,
         1000,
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unseat();
        Seat(0, true);
        HUDPlayer* seat = Seat(1);
        ShowPot(1000);

        play().ReturnBet(Json::array({c.entry}));
        // No time has passed since the call: balance and counter change at once and just the chip
        // takes time. A counter brought to 0 is checked for being hidden after the chip has
        // arrived.
        EXPECT_EQ(seat->balance(), c.balance);
        EXPECT_EQ(pot()->totalAmount, c.pot);
        EXPECT_EQ(flying(), c.chips);
        drive.Advance(PlayUI::kReturnSeconds + kFrame);
        EXPECT_EQ(flying(), 0);
        EXPECT_EQ(pot()->active(), c.potShown);
    }
}

// Bets of 20,000 and 10,000 make a pot of 30,000, of which 10,000 goes back. The collection is
// still running when the return sets 20,000, so its landing chips must not write their older
// 30,000 over it.
TEST_F(PlayShowdownTest, AReturnDuringTheCollectionKeepsThePotItLeaves) {
    // The server's order: the collected pot, then at once the unmatched part handed back.
    const double returnAt[] = {0.01, PlayUI::kCollectDelay + 0.1};  // before / while chips fly
    for (double at : returnAt) {
        SCOPED_TRACE(at);
        Unseat();
        HUDPlayer* allIn = Seat(0, true);
        HUDPlayer* caller = Seat(1);
        ShowBet(allIn, 20000);
        ShowBet(caller, 10000);
        ShowPot(0);
        play().DealerPot(30000, {0, 1, 2});
        drive.Advance(at);
        play().ReturnBet(Json::array({{{"si", 0}, {"userbet", 10000}, {"pot", 20000}}}));
        // Long enough for the whole collection and the return to finish from either starting
        // moment, so the pot is read after the last chip that could have changed it.
        drive.Advance(PlayUI::kCollectDelay + PlayUI::kCollectSeconds + PlayUI::kReturnSeconds);
        EXPECT_EQ(flying(), 0);
        EXPECT_EQ(pot()->totalAmount, 20000);
        EXPECT_TRUE(pot()->active());
    }
}

TEST_F(PlayShowdownTest, ReturnsToTwoSeatsInOneEvent) {
    Seat(0, true, 500);
    HUDPlayer* other = Seat(3, false, 700);
    ShowPot(2000);
    // Entries are worked through in order and each names the pot left after it, so the counter
    // ends on the last one, 1,500. The seats go from 500 to 600 and from 700 to 1,100, each with a
    // chip of its own.
    play().ReturnBet(Json::array({{{"si", 0}, {"userbet", 100}, {"pot", 1900}},
                                  {{"si", 3}, {"userbet", 400}, {"pot", 1500}}}));
    EXPECT_EQ(play().LocalSeat()->balance(), 600);
    EXPECT_EQ(other->balance(), 1100);
    EXPECT_EQ(pot()->totalAmount, 1500);
    EXPECT_EQ(flying(), 2);
}

// ---- the showdown ----

TEST_F(PlayShowdownTest, TwoWinnersArePaidThreeSecondsApart) {
    Seat(0, true);
    HUDPlayer* first = Seat(1);
    HUDPlayer* second = Seat(2);
    Board({"f-1", "k-12", "l-5", "c-9", "f-3"});
    ShowPot(900);
    rt.clock().setTimeScale(0);

    // The codes to highlight differ from the board's on purpose: "F-1" is in capitals and "k-12"
    // is wrapped in quotes. Both must still find their cards, as must both forms of the winner's
    // mark.
    play().WinDeclare(
        {{"pi", Json::array({Winner(1, "true", 600, "Two Pair", {"F-1", "\"k-12\""}),
                             Winner(2, true, 300, "Flush", {"l-5", "c-9", "f-3"})})}});
    drive.Advance(PlayUI::kRevealDelay - kFrame);
    EXPECT_EQ(count(PlayUI::kWinSound), 0);
    EXPECT_FALSE(play().WinnerLblObj->active());

    drive.Advance(2 * kFrame);
    EXPECT_EQ(count(PlayUI::kWinSound), 1);
    EXPECT_TRUE(play().WinnerLblObj->active());
    EXPECT_EQ(play().WinnerLblTxt->text(), "Two Pair");
    EXPECT_EQ(first->balance(), 10600);
    EXPECT_EQ(second->balance(), 10000);
    // The win leaves the counter as the chip takes off, 900 - 600 = 300. The second winner's 300
    // is still in it, which is why the pot stays visible after the first chip has landed.
    EXPECT_EQ(pot()->totalAmount, 300);
    EXPECT_EQ(flying(), 1);
    EXPECT_EQ(boardLook(), "ggddd");

    drive.Advance(PlayUI::kWinSeconds + kFrame);
    EXPECT_EQ(flying(), 0);
    EXPECT_TRUE(pot()->active());

    // The gap counts from the first winner's reveal, not from the chip's landing. The checks so
    // far stand at kWinSeconds + 2 frames after it, so this step ends one frame before kWinnerGap
    // and the next one frame after. The same sum is used below for the pause after the second
    // winner.
    drive.Advance(PlayUI::kWinnerGap - PlayUI::kWinSeconds - 3 * kFrame);
    EXPECT_EQ(second->balance(), 10000);
    drive.Advance(2 * kFrame);
    EXPECT_EQ(play().WinnerLblTxt->text(), "Flush");
    EXPECT_EQ(second->balance(), 10300);
    EXPECT_EQ(pot()->totalAmount, 0);
    EXPECT_EQ(boardLook(), "ddggg");  // the second winner's cards replace the first's
    EXPECT_FALSE(waiting());

    // The pot is empty after the last winner: the table resets as soon as the pause is over.
    drive.Advance(PlayUI::kWinSeconds + kFrame);
    EXPECT_FALSE(pot()->active());
    drive.Advance(PlayUI::kWinnerGap - PlayUI::kWinSeconds - 3 * kFrame);
    EXPECT_FALSE(waiting());
    drive.Advance(2 * kFrame);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(waitingText(), "Wait for next round..");
    EXPECT_EQ(flying(), 0);
}

TEST_F(PlayShowdownTest, AWinnerOfNothingIsShownButNothingFlies) {
    Seat(0, true);
    HUDPlayer* winner = Seat(1);
    Board({"f-1", "k-12", "l-5", "c-9", "f-3"});
    play().WinDeclare({{"pi", Json::array({Winner(1, "true", 0, "", {"f-1"})})}});
    drive.Advance(PlayUI::kRevealDelay + kFrame);
    EXPECT_EQ(winner->balance(), 10000);
    EXPECT_EQ(flying(), 0);
    EXPECT_FALSE(play().WinnerLblObj->active());  // no status, no label
    EXPECT_EQ(boardLook(), "gdddd");
    // Still the whole pause before the reset.
    drive.Advance(PlayUI::kWinnerGap - 2 * kFrame);
    EXPECT_FALSE(waiting());
    drive.Advance(2 * kFrame);
    EXPECT_TRUE(waiting());
}

TEST_F(PlayShowdownTest, WhatIsLeftInThePotGoesToTheDealerPoint) {
    Seat(0, true);
    HUDPlayer* winner = Seat(1);
    ShowPot(1250);
    play().WinDeclare({{"pi", Json::array({Winner(1, "true", 1000, "Straight")})}});
    // The leftover waits for the last winner's pause to end. Until then the remaining 1,250 -
    // 1,000 = 250 stays on the counter.
    drive.Advance(PlayUI::kRevealDelay + PlayUI::kWinnerGap - kFrame);
    EXPECT_EQ(winner->balance(), 11000);
    EXPECT_EQ(pot()->totalAmount, 250);
    EXPECT_TRUE(pot()->active());

    drive.Advance(2 * kFrame);
    // This has to stop the test when it fails: the next line takes the front of the layer's
    // children, which needs at least one.
    ASSERT_EQ(flying(), 1);
    auto* leftover = dynamic_cast<TotalBet*>(play().flyLayer->dynamicChildren().front());
    ASSERT_NE(leftover, nullptr);
    EXPECT_EQ(leftover->totalAmount, 250);
    // The counter is emptied and hidden when the leftover takes off, so the amount is not shown
    // twice while it travels.
    EXPECT_EQ(pot()->totalAmount, 0);
    EXPECT_FALSE(pot()->active());
    drive.Advance(PlayUI::kLeftoverSeconds + kFrame);
    EXPECT_EQ(flying(), 0);
    EXPECT_FALSE(waiting());
    // The wait before the reset also counts from take-off and outlasts the flight. Two frames and
    // kLeftoverSeconds have gone by, so this ends one frame before kLeftoverWait.
    drive.Advance(PlayUI::kLeftoverWait - PlayUI::kLeftoverSeconds - 3 * kFrame);
    EXPECT_FALSE(waiting());
    drive.Advance(2 * kFrame);
    EXPECT_TRUE(waiting());
}

TEST_F(PlayShowdownTest, OnlyEntriesMarkedAsWinnersArePaid) {
    // The mark is compared as text once quotes are removed, and case counts: "True" is refused. A
    // good mark is not enough by itself, since the entry also needs an index that leads to a seat
    // on the table.
    const struct {
        const char* what;
        Json entry;
        bool paid;
    } cases[] = {
        {"the text true", Winner(1, "true", 500), true},
        {"the boolean true", Winner(1, true, 500), true},
        {"true in quotes", Winner(1, "\"true\"", 500), true},
        {"false", Winner(1, false, 500), false},
        {"another text", Winner(1, "True", 500), false},
        {"no mark", {{"si", 1}, {"win", 500}}, false},
        {"no seat index", {{"w", "true"}, {"win", 500}}, false},
        {"a seat not on the table", Winner(4, "true", 500), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unseat();
        Seat(0, true);
        HUDPlayer* seat = Seat(1);
        play().WinDeclare({{"pi", Json::array({c.entry})}});
        drive.Advance(PlayUI::kRevealDelay + kFrame);
        EXPECT_EQ(seat->balance(), c.paid ? 10500 : 10000);
        EXPECT_EQ(flying(), c.paid ? 1 : 0);
        // A passed-over entry takes no time: with an empty pot the table resets at once.
        EXPECT_EQ(waiting(), !c.paid);
        drive.Advance(PlayUI::kWinnerGap);
        EXPECT_TRUE(waiting());
        // The label stays up after a reset. Left on, it would make the next case look reset before
        // its winner's pause is over.
        play().waitingParent->setActive(false);
    }
}

TEST_F(PlayShowdownTest, AWinAboveThePotCounterEmptiesIt) {
    Seat(0, true);
    HUDPlayer* winner = Seat(1);
    ShowPot(200);
    play().WinDeclare({{"pi", Json::array({Winner(1, "true", 500)})}});
    drive.Advance(PlayUI::kRevealDelay + kFrame);
    // The seat is paid the full 500 although the counter holds 200. The counter stops at 0 and
    // does not go negative, so no leftover chip is sent.
    EXPECT_EQ(winner->balance(), 10500);
    EXPECT_EQ(pot()->totalAmount, 0);
    // Nothing is left over: the table resets when the pause is over.
    drive.Advance(PlayUI::kWinnerGap);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(flying(), 0);
}

TEST_F(PlayShowdownTest, TheWaitingLabelSaysWhetherAnotherPlayerIsSeated) {
    Seat(0, true);
    // An empty list has no winner to pause for, so the reset comes right after the reveal delay.
    // With the local player alone at the table the label speaks of searching, not of the next
    // round.
    play().WinDeclare({{"pi", Json::array()}});
    drive.Advance(PlayUI::kRevealDelay + kFrame);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(waitingText(), "Searching for a player..");
}

TEST_F(PlayShowdownTest, AMissingSeatsCardsAreNotHighlighted) {
    // Two codes for five cards leave the last three without a face, which the table highlight
    // below must cope with.
    Board({"f-1", "k-12"});
    play().HighlightPlayerCards(nullptr, {"F-1"});
    EXPECT_EQ(boardLook(), "-----");
    play().HighlightTableCards({"K-12"});
    EXPECT_EQ(boardLook(), "dgddd");  // a card not known yet is dimmed with the others
}

TEST_F(PlayShowdownTest, TheLocalWinnerIsToldWhatTheyWon) {
    const struct {
        const char* what;
        TableMode currency;
        int si;  // the winner: 0 is the local player
        int64_t win;
        const char* hint;  // empty: none
    } cases[] = {
        {"chips", TableMode::Chips, 0, 1500, "You won 1,500 Chips"},
        {"diamonds", TableMode::Diamonds, 0, 40, "You won 40 Diamonds"},
        {"another player", TableMode::Chips, 1, 1500, ""},
        {"nothing won", TableMode::Chips, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unseat();
        // Panel and text are both cleared by hand, so that a hint from the case before cannot be
        // taken for this one's where none is expected.
        play().TurnHintObj->setActive(false);
        play().TurnHintTxt->setText("");
        gs->playType = c.currency;
        Seat(0, true);
        Seat(1);
        ShowPot(c.win);
        play().WinDeclare({{"pi", Json::array({Winner(c.si, "true", c.win, "Pair")})}});
        drive.Advance(PlayUI::kRevealDelay + kFrame);
        // An empty text begins with its terminating zero, so the expected hint also tells whether
        // the panel should be shown.
        EXPECT_EQ(play().TurnHintObj->active(), *c.hint != 0);
        EXPECT_EQ(play().TurnHintTxt->text().toStdString(), c.hint);
        drive.Advance(PlayUI::kHintSeconds);
        EXPECT_FALSE(play().TurnHintObj->active());
        // Lets the winner's pause run out before the next case removes the seats. The pot equals
        // the win, so there is no leftover to wait for.
        drive.Advance(PlayUI::kWinnerGap);
    }
}

TEST_F(PlayShowdownTest, ServerEventsReachThePotsAndTheShowdown) {
    Seat(0, true);
    HUDPlayer* other = Seat(1);
    ShowBet(other, 400);
    // The pot arrives as text here and must be read as a number. The three events then build on
    // each other: the pot goes from 400 to 300, and the seat from 10,000 to 10,100 and on to
    // 10,400.
    Receive("DEALERPOT", {{"pot", "400"}, {"dealerflip", {0, 1, 2}}});
    drive.Advance(PlayUI::kCollectDelay + PlayUI::kFlipDelay + 2 * kFrame);
    EXPECT_EQ(pot()->totalAmount, 400);
    EXPECT_EQ(shownCards(), (std::vector<bool>{true, true, true, false, false}));

    Receive("ADJUSTPOT", Json::array({{{"si", 1}, {"userbet", 100}, {"pot", 300}}}));
    EXPECT_EQ(other->balance(), 10100);
    EXPECT_EQ(pot()->totalAmount, 300);

    Receive("WD", {{"pi", Json::array({Winner(1, "true", 300, "High Card")})}});
    drive.Advance(PlayUI::kRevealDelay + kFrame);
    EXPECT_EQ(other->balance(), 10400);
    EXPECT_EQ(play().WinnerLblTxt->text(), "High Card");
}

TEST_F(PlayShowdownTest, ANewHandStopsWhatTheLastOneLeftRunning) {
    const struct {
        const char* what;
        double after;   // seconds into the routine when the next hand's countdown starts
        bool showdown;  // else a collection
    } cases[] = {
        {"chips on their way to the pot", PlayUI::kCollectDelay + 0.1, false},
        {"before the cards turn", PlayUI::kCollectDelay + PlayUI::kCollectSeconds + 0.1, false},
        {"before the reveal", 1.0, true},
        {"a winner's chip on its way", PlayUI::kRevealDelay + 0.1, true},
        {"between two winners", PlayUI::kRevealDelay + 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unseat();
        Seat(0, true);
        HUDPlayer* first = Seat(1);
        HUDPlayer* second = Seat(2);
        ShowBet(first, 300);
        ShowPot(c.showdown ? 900 : 0);
        if (c.showdown)
            play().WinDeclare({{"pi", Json::array({Winner(1, "true", 600, "Pair"),
                                                   Winner(2, "true", 300, "Pair")})}});
        else
            play().DealerPot(300, {0, 1, 2});
        drive.Advance(c.after);

        play().StartRoundTIMER(1);
        // Checked without advancing time: chips in flight have to be gone when the call returns,
        // not when they would have landed.
        EXPECT_EQ(flying(), 0);
        // What the pot shows at this point depends on how far the old routine had come, so it is
        // read here and then required not to change.
        const bool potShown = pot()->active();
        const int64_t potAmount = pot()->totalAmount;
        // Covers the reveal and both winners' pauses with two seconds to spare. Anything of the
        // old hand still alive would have paid the second seat or turned cards by then, and the
        // new countdown must have ended too for the counts to match.
        drive.Advance(PlayUI::kRevealDelay + 2 * PlayUI::kWinnerGap + 2);
        EXPECT_EQ(second->balance(), 10000);
        EXPECT_EQ(shownCards(), std::vector<bool>(5, false));
        EXPECT_EQ(pot()->active(), potShown);  // no chip of the old hand arrived
        EXPECT_EQ(pot()->totalAmount, potAmount);
        EXPECT_EQ(routines(), settledRoutines);
        EXPECT_EQ(tweens(), settledTweens);
    }
}

TEST_F(PlayShowdownTest, LeavingTheTableLeavesNothingRunning) {
    const struct {
        const char* what;
        double after;   // seconds into the routine when the player leaves
        bool showdown;  // else a collection
    } cases[] = {
        {"chips on their way to the pot", PlayUI::kCollectDelay + 0.1, false},
        {"cards turning", PlayUI::kCollectDelay + PlayUI::kFlipDelay + 0.1, false},
        {"a winner's chip on its way", PlayUI::kRevealDelay + 0.1, true},
        {"between two winners", PlayUI::kRevealDelay + 1.0, true},
        {"the leftover on its way", PlayUI::kRevealDelay + 2 * PlayUI::kWinnerGap + 0.1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Receive("GT", Table(3, Json::array({Entry("me", 0), Entry("p1", 1), Entry("p2", 2)})));
        drive.Advance(1);
        ASSERT_EQ(play()._Players.size(), 3u);
        // The baseline is taken for each case once the table has been seated through the server's
        // event and has settled, so whatever a seated table keeps running is not counted as a
        // leak.
        const size_t routinesBefore = routines(), tweensBefore = tweens();
        Board({"f-1", "k-12", "l-5", "c-9", "f-3"});
        ShowBet(play().SeatBySi(1), 300);
        // The wins below add up to 900, so a pot of 1,000 leaves 100. Without it the last case
        // would have no leftover in flight to interrupt.
        ShowPot(c.showdown ? 1000 : 0);
        if (c.showdown)
            play().WinDeclare({{"pi", Json::array({Winner(1, "true", 600, "Pair"),
                                                   Winner(2, "true", 300, "Pair")})}});
        else
            play().DealerPot(300, {0, 1, 2});
        drive.Advance(c.after);

        play().ClearResetTable(true);
        drive.Frames(1);
        EXPECT_EQ(flying(), 0);
        EXPECT_EQ(routines(), routinesBefore);
        EXPECT_EQ(tweens(), tweensBefore);
        // Waits past the point where the showdown would have ended, since a routine that survived
        // would show itself late, through the winner's label or the waiting label.
        drive.Advance(PlayUI::kRevealDelay + 2 * PlayUI::kWinnerGap + 2);
        EXPECT_FALSE(pot()->active());
        EXPECT_FALSE(waiting());
        EXPECT_FALSE(play().WinnerLblObj->active());
    }
}

TEST_F(PlayShowdownTest, TheWinnersCardsAreTurnedAndTheHandHighlighted) {
    Seat(0, true);
    HUDPlayer* winner = Seat(1);
    winner->DealCard(gs->deck.getCardFromDeck("l-1"), 0, play().dealerRef);
    winner->DealCard(gs->deck.getCardFromDeck("c-7"), 1, play().dealerRef);
    drive.Advance(1);
    const std::vector<CardCell*> cards = winner->playerCardList();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_FALSE(cards[0]->faceUp());

    // The hand's code is in capitals and within quotes and has to match the "l-1" dealt above. A
    // win of 0 keeps chips out of the case, so that just the reveal is looked at.
    play().WinDeclare({{"pi", Json::array({Winner(1, "true", 0, "Pair", {}, {"\"L-1\""})})}});
    drive.Advance(PlayUI::kRevealDelay + 1);
    EXPECT_TRUE(winner->winnerGlow->active());
    EXPECT_FALSE(winner->turnGlow->active());
    EXPECT_TRUE(cards[0]->faceUp());
    EXPECT_TRUE(cards[1]->faceUp());
    EXPECT_TRUE(cards[0]->cardGlow->active());
    EXPECT_FALSE(cards[0]->dimmed());
    EXPECT_FALSE(cards[1]->cardGlow->active());
    EXPECT_TRUE(cards[1]->dimmed());
    // The reveal also sets the card straight. A hand that is not shown keeps its tilt, as the next
    // test checks.
    EXPECT_EQ(cards[0]->rotation(), 0);
}

// A server that tells no card before it is due: the deal gives the local player's codes alone,
// each collection the codes of the community cards turned by then, the showdown the hands that
// are shown. Every card takes its face from the event that turns it, and keeps it.
TEST_F(PlayShowdownTest, CardsToldLateTakeTheirFacesFromTheCollectionAndTheShowdown) {
    HUDPlayer* me = Seat(0, true);
    HUDPlayer* shown = Seat(1);
    HUDPlayer* hidden = Seat(2);
    // Writes each card as its name, or "?" while it has no face, with "+" added when it is visible
    // and face up. "C-1+ ? " is a turned card followed by one still unknown.
    const auto names = [](const std::vector<CardCell*>& cards) {
        std::string out;
        for (const CardCell* card : cards)
            out += (card->hasFace() ? card->_card->card_name : "?") +
                   (card->active() && card->faceUp() ? "+ " : " ");
        return out;
    };
    const auto board = [&] { return names(play().pileCards); };
    const Json none = Json::array({"", ""});
    // Empty codes still deal a card, one without a face. The local player's entry comes last, so
    // the codes must be matched by seat index and not by place in the list.
    Receive("SDC", {{"s", Json::array({{{"si", 1}, {"cards", none}},
                                       {{"si", 2}, {"cards", none}},
                                       {{"si", 0}, {"cards", {"c-1", "l-13"}}}})},
                    {"pile", Json::array({"", "", "", "", ""})}});
    drive.Advance(2);
    EXPECT_EQ(names(me->playerCardList()), "C-1+ L-13+ ");
    EXPECT_EQ(names(shown->playerCardList()), "? ? ");
    EXPECT_EQ(board(), "? ? ? ? ? ");

    Receive("DEALERPOT",
            {{"pot", "0"}, {"dealerflip", {0, 1, 2}}, {"pile", {"k-12", "f-9", "l-6", "", ""}}});
    drive.Advance(PlayUI::kCollectDelay + PlayUI::kFlipDelay + 1);
    EXPECT_EQ(board(), "K-12+ F-9+ L-6+ ? ? ");
    // A code for a card that has its face changes nothing.
    Receive("DEALERPOT",
            {{"pot", "0"}, {"dealerflip", {3}}, {"pile", {"c-2", "f-9", "l-6", "c-4", ""}}});
    drive.Advance(PlayUI::kCollectDelay + PlayUI::kFlipDelay + 1);
    EXPECT_EQ(board(), "K-12+ F-9+ L-6+ C-4+ ? ");

    const double hiddenTilt = hidden->playerCardList()[0]->rotation();
    // Seat 2 is declared a winner and its hand names a card, but it is missing from "shown", so
    // its cards must stay unknown. The local seat is listed with codes other than its own, which
    // must not replace the faces it already has.
    Receive("WD", {{"pi", Json::array({Winner(1, "true", 0, "Pair", {"K-12"}, {"l-1"}),
                                       Winner(2, "true", 0, "Pair", {"K-12"}, {"c-12"})})},
                   {"shown", Json::array({{{"si", 1}, {"cards", {"l-1", "c-13"}}},
                                          {{"si", 0}, {"cards", {"k-5", "k-6"}}}})}});
    // Half a second before the reset, with the second winner on display. The first winner's own
    // card must still glow then: a later winner does not clear the hands lit before.
    drive.Advance(PlayUI::kRevealDelay + 2 * PlayUI::kWinnerGap - 0.5);
    EXPECT_EQ(names(shown->playerCardList()), "L-1+ C-13+ ");
    EXPECT_TRUE(shown->playerCardList()[0]->cardGlow->active());
    EXPECT_EQ(names(me->playerCardList()), "C-1+ L-13+ ") << "the player's own cards stay theirs";
    // A hand that is not shown stays face down where it lies, even a winner's: not lifted,
    // neither lit nor dimmed.
    EXPECT_EQ(names(hidden->playerCardList()), "? ? ");
    for (CardCell* card : hidden->playerCardList()) {
        EXPECT_FALSE(card->cardGlow->active());
        EXPECT_FALSE(card->dimmed());
    }
    EXPECT_EQ(hidden->playerCardList()[0]->rotation(), hiddenTilt);
    EXPECT_TRUE(hidden->winnerGlow->active());
}

TEST_F(PlayShowdownTest, AReturnShowsTheSeatsNewBalanceASecondLater) {
    Seat(0, true);
    HUDPlayer* seat = Seat(1);
    seat->ShowPlayerChip();
    ShowPot(1000);
    play().ReturnBet(Json::array({{{"si", 1}, {"userbet", 250}, {"pot", 750}}}));
    // The amount behind balance() changes with the call, as the returns above show, but the text
    // on the seat follows after this delay. Code that reads the label early gets the old figure,
    // here 10,000 and not 10,250.
    drive.Advance(PlayUI::kReturnBalanceDelay - kFrame);
    EXPECT_EQ(seat->userChips->text(), GS::FormatNumber(10000));
    drive.Advance(2 * kFrame);
    EXPECT_EQ(seat->userChips->text(), GS::FormatNumber(10250));
}

}  // namespace
