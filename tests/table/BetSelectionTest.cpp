// The online table's bet selector: the amounts from the call to the balance in boot-value
// steps, the pot shortcuts, plus and minus, and what confirm and all-in send to the server.
#include "PlayFixture.h"

namespace {

// Drives the bet selector of the play screen and compares its list of amounts, its slider, its
// labels and the bets that leave for the server. Prepare puts the currency, the boot value and the
// balance in place and then hands the call and the pot to setInitValue, since the expected list
// depends on all five. Clicks go in as command names through OnUIClick, and SentBets reads the
// resulting messages back from the fixture. The selector belongs to the table, so a second Prepare
// in a test works on the state the first one left.
struct BetSelectionTest : PlayFixture {
    BetSelection& bets() { return *play().betSelection; }
    // A chips table with that boot value; the local player holds `balance` chips.
    void Prepare(int64_t call, int64_t boot, int64_t balance, int64_t pot) {
        gs->playType = TableMode::Chips;
        play()._tableInfo.boot_amount = boot;
        gs->myProfile.Modify([balance](PlayerDetail& me) { me.userchips = balance; });
        bets().setInitValue(call, pot);
    }
    std::vector<int64_t> SentBets(const std::string& code) const {
        std::vector<int64_t> out;
        // A message without a bet counts as -1, because 0 is a real bet (a call with nothing to
        // pay) and would hide the missing field.
        for (const Json& data : SentWith(code)) out.push_back(data.value("bet", int64_t(-1)));
        return out;
    }
};

TEST_F(BetSelectionTest, IsTheTablesOneSelectorAndStartsHidden) {
    EXPECT_EQ(BetSelection::Inst(), &bets());
    EXPECT_FALSE(bets().shown());
    EXPECT_EQ(bets().scaleX(), 0);
    EXPECT_EQ(bets().ValueText->text(), "0");
    // The list is not empty before the first setInitValue, so an empty list later on is a result
    // and not the starting state.
    EXPECT_EQ(bets().mainAmountList.size(), 19u);
}

TEST_F(BetSelectionTest, TheListRunsFromTheCallToTheBalanceInBootSteps) {
    // The last step is the highest one within the balance: call 20, boot 10 and balance 75 end at
    // 70. A shortcut is usable when its amount lies from the call to the balance, both ends
    // included: with balance 30 and pot 60, half is 30 and usable, the full 60 is not. Without a
    // positive boot value only the call itself is left.
    const struct {
        const char* what;
        int64_t call, boot, balance, pot;
        std::vector<int64_t> list;
        bool half, full;  // usable shortcuts
    } cases[] = {
        {"nothing to call", 0, 10, 35, 0, {0, 10, 20, 30}, true, true},
        {"a call", 20, 10, 75, 100, {20, 30, 40, 50, 60, 70}, true, false},
        {"a balance of exactly the call", 50, 10, 50, 0, {50}, false, false},
        {"a balance on a step", 0, 10, 30, 60, {0, 10, 20, 30}, true, false},
        {"a pot of 1 with nothing to call", 0, 10, 35, 1, {0, 10, 20, 30}, true, true},
        {"a pot of 1 with a call", 10, 10, 35, 1, {10, 20, 30}, false, false},
        {"a full pot within the balance", 10, 10, 40, 40, {10, 20, 30, 40}, true, true},
        {"a table without a boot value", 20, 0, 75, 0, {20}, false, false},
        {"a negative boot value", 20, -10, 75, 0, {20}, false, false},
        {"a call above the balance", 80, 10, 75, 0, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.call, c.boot, c.balance, c.pot);
        EXPECT_EQ(bets().mainAmountList, c.list);
        EXPECT_EQ(bets().btnHalfPot->interactable(), c.half);
        EXPECT_EQ(bets().btnFullPot->interactable(), c.full);
        // An empty list has no front or back to read, and the selector then keeps its former
        // amount instead of taking the call.
        if (!c.list.empty()) {
            EXPECT_EQ(bets().amount, c.call);
            EXPECT_EQ(bets().sliderPosition(), 0);
            EXPECT_EQ(bets().minLabel->text().toStdString(),
                      GS::FormatNumber(c.list.front()).toStdString());
            EXPECT_EQ(bets().maxLabel->text().toStdString(),
                      GS::FormatNumber(c.list.back()).toStdString());
        }
    }
}

// A balance of very many steps (a server's boot value of 1 with a billion chips) must not build
// a list of a billion amounts: the list keeps to the selector's limit in wider steps, which
// stay multiples of the boot value and never pass the balance. A negative call counts as 0.
TEST_F(BetSelectionTest, AHugeBalanceTakesWiderStepsInsteadOfAHugeList) {
    // The limit case is one amount too long at a step of 1: from 0 to kMaxAmounts there are
    // kMaxAmounts + 1 values.
    const struct {
        const char* what;
        int64_t call, boot, balance;
    } cases[] = {
        {"a billion at a step of 1", 0, 1, 1'000'000'000},
        {"the largest balance at a step of 10", 30, 10, INT64_MAX},
        {"just over the limit", 0, 1, BetSelector::kMaxAmounts},
        {"a negative call", -500, 1, 1'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.call, c.boot, c.balance, 0);
        const auto& list = bets().mainAmountList;
        ASSERT_FALSE(list.empty());
        EXPECT_LE(int64_t(list.size()), BetSelector::kMaxAmounts);
        EXPECT_EQ(list.front(), std::max<int64_t>(c.call, 0));
        // A list of one amount shows no step, so the boot value stands in for it.
        const int64_t step = list.size() > 1 ? list[1] - list[0] : c.boot;
        EXPECT_EQ(step % c.boot, 0);
        EXPECT_LE(list.back(), c.balance);
        // Another step would pass the balance, so the list runs as far as it can. The check
        // subtracts from the balance because adding a step to the last amount would overflow at
        // INT64_MAX.
        EXPECT_GT(list.back(), c.balance - step);
    }
}

TEST_F(BetSelectionTest, ADiamondTableCountsTheDiamondBalance) {
    gs->playType = TableMode::Diamonds;
    play()._tableInfo.boot_amount = 5;
    gs->myProfile.Modify([](PlayerDetail& me) {
        // Many more chips than diamonds: a list built from the wrong balance would run far past
        // 10.
        me.userchips = 1000;
        me.userdiamonds = 12;
    });
    bets().setInitValue(0, 0);
    EXPECT_EQ(bets().mainAmountList, (std::vector<int64_t>{0, 5, 10}));
    EXPECT_EQ(bets().currency->kind(), "diamonds");
    bets().OnUIClick("AllIn");
    // All-in sends the whole balance of 12, not the last amount of the list, which is 10.
    EXPECT_EQ(SentBets("ALLIN"), std::vector<int64_t>{12});
    EXPECT_FALSE(bets().shown());
}

TEST_F(BetSelectionTest, ConfirmSendsTheChosenAmountAndHides) {
    Prepare(0, 10, 35, 0);
    bets().show(true);
    bets().OnUIClick("confirm");
    EXPECT_EQ(SentBets("CALL"), std::vector<int64_t>{0});
    EXPECT_FALSE(bets().shown());
    EXPECT_EQ(bets().scaleX(), 0);
    EXPECT_EQ(played(), std::vector<int>{PlayUI::kClickSound});

    // Showing again starts from the call of 0, so two steps of 10 make 20.
    bets().show(true);
    bets().OnUIClick("plus");
    bets().OnUIClick("plus");
    EXPECT_EQ(bets().ValueText->text(), GS::FormatNumber(20));
    bets().OnUIClick("confirm");
    // Sent messages add up over the test, so the first confirm's 0 is still in front.
    EXPECT_EQ(SentBets("CALL"), (std::vector<int64_t>{0, 20}));
    EXPECT_TRUE(SentWith("ALLIN").empty());
}

TEST_F(BetSelectionTest, PlusAndMinusStopAtTheEndsOfTheList) {
    // The position is an index into the list. Balance 35 gives 0, 10, 20, 30, so the fourth plus
    // finds the slider at 3 already and changes nothing; balance 5 gives only 0.
    const struct {
        const char* what;
        int64_t balance;
        std::vector<std::string> clicks;
        int position;
        int64_t amount;
    } cases[] = {
        {"minus at the first amount", 35, {"minus"}, 0, 0},
        {"plus to the last amount and once more", 35, {"plus", "plus", "plus", "plus"}, 3, 30},
        {"plus and back", 35, {"plus", "plus", "minus"}, 1, 10},
        {"a list of one amount", 5, {"plus"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(0, 10, c.balance, 0);
        for (const std::string& click : c.clicks) bets().OnUIClick(click);
        EXPECT_EQ(bets().sliderPosition(), c.position);
        EXPECT_EQ(bets().amount, c.amount);
    }
}

TEST_F(BetSelectionTest, PotShortcutsSetTheAmountOnlyWhenUsable) {
    // Pot 50: half (25) lies between the call and the balance, the full pot is above it.
    Prepare(10, 10, 40, 50);
    // One step up makes the amount 20, so the refused full pot can be told from a return to the
    // call of 10.
    bets().OnUIClick("plus");
    bets().OnUIClick("fullPot");
    EXPECT_EQ(bets().amount, 20);
    bets().OnUIClick("1/2pot");
    EXPECT_EQ(bets().amount, 25);
    EXPECT_EQ(bets().ValueText->text(), GS::FormatNumber(25));
    EXPECT_EQ(bets().sliderPosition(), 1);  // the slider does not move
    bets().OnUIClick("confirm");
    EXPECT_EQ(SentBets("CALL"), std::vector<int64_t>{25});  // not rounded to a step

    // Moving the slider replaces the shortcut's amount by the list's.
    Prepare(10, 10, 40, 50);
    bets().OnUIClick("1/2pot");
    // The slider still stands at 0 after the shortcut, so plus goes to index 1 of the list, which
    // is 20, and does not add 10 to the 25.
    bets().OnUIClick("plus");
    EXPECT_EQ(bets().amount, 20);
}

TEST_F(BetSelectionTest, AnEmptyListKeepsThePreviousAmountAndRange) {
    Prepare(10, 10, 40, 0);
    bets().OnUIClick("plus");
    EXPECT_EQ(bets().amount, 20);
    Prepare(100, 10, 40, 0);  // the call is above the balance
    EXPECT_TRUE(bets().mainAmountList.empty());
    EXPECT_EQ(bets().amount, 20);
    EXPECT_EQ(bets().ValueText->text(), GS::FormatNumber(20));
    // 40 is also the last amount of the first list (10, 20, 30, 40), so the label shows the range
    // kept from it.
    EXPECT_EQ(bets().maxLabel->text(), GS::FormatNumber(40));
    // The all-in path still sends the balance.
    bets().OnUIClick("AllIn");
    EXPECT_EQ(SentBets("ALLIN"), std::vector<int64_t>{40});
}

TEST_F(BetSelectionTest, ShowingGoesBackToTheCall) {
    Prepare(20, 10, 75, 0);
    bets().OnUIClick("plus");
    bets().OnUIClick("plus");
    bets().show(true);
    EXPECT_TRUE(bets().shown());
    EXPECT_EQ(bets().scaleX(), 1);
    EXPECT_EQ(bets().sliderPosition(), 0);
    EXPECT_EQ(bets().amount, 20);
    // The selector itself has its full scale at once, while the popup inside it grows over
    // kShowSeconds; the extra 0.05 s lets the last frame pass.
    drive.Advance(BetSelection::kShowSeconds + 0.05);
    EXPECT_EQ(bets().popup->scaleX(), 1);
    bets().OnUIClick("close");
    EXPECT_FALSE(bets().shown());
    EXPECT_EQ(bets().popup->scaleX(), 0);
    // Closing hides the selector without a bet, although an amount was chosen.
    EXPECT_TRUE(sent.empty());
}

TEST_F(BetSelectionTest, UnknownCommandsOnlyClick) {
    Prepare(20, 10, 75, 0);
    bets().show(true);
    bets().OnUIClick("raise");
    EXPECT_TRUE(bets().shown());
    EXPECT_EQ(bets().amount, 20);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(played(), std::vector<int>{PlayUI::kClickSound});
}

}  // namespace
