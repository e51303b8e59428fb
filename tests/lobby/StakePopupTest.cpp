// The mode popup and the stake popup on the virtual clock: the stake slider, the seat buttons
// and the server's seat counts, the titles and knobs, the practice path, the table request
// and its delay, opening and closing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppUI.h"
#include "BootPopup.h"
#include "BuildSettings.h"
#include "FakeServices.h"
#include "GS.h"
#include "LobbyScreens.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "ScreenUI.h"
#include "SelectModePopup.h"

namespace {

// One frame of 60 per second. The tests subtract it to stop just before a timed event and add it
// to step just past one.
constexpr double kFrame = 1.0 / 60.0;

// The app's screens on fake services; the server offers `sits`; every request that leaves is
// kept in `sent`.
struct StakeFixture : ::testing::Test {
    // Declaration order matters: drive is built on rt, so rt has to be constructed first and
    // destroyed after it.
    Runtime rt;
    VirtualFrameDriver drive{rt};
    FakeServices fakes;
    std::unique_ptr<GS> gs;
    std::unique_ptr<AppUI> ui;
    std::vector<Json> sent;

    // Builds the state and the screens in the order they depend on each other, then opens the
    // dashboard, which is the parent of the popups made by the tests.
    void SetUp() override {
        gs = std::make_unique<GS>(fakes.services(),
                                  BuildSettings::Load(BuildSettings::kDefaultPath));
        // Stands in for the connection. Each frame is copied into sent, so a test can count the
        // requests and compare their text after the popup is gone.
        gs->sendData = [this](const Json& frame) { sent.push_back(frame); };
        ScreenMakers makers;
        AddLobbyScreens(makers);
        ui = std::make_unique<AppUI>(*gs, makers);
        GS::OpenScreenUI("Dashboard");
        drive.Frames(1);
    }
    void TearDown() override {
        // The screens hold on to the GS they were built with, so they have to go first.
        ui.reset();
        gs.reset();
    }

    // Replaces the whole config with a default one and sets only the seat counts. The tests call
    // it before the popup is made, so that the popup finds the offer when it chooses its first
    // seat.
    void Offer(std::vector<int32_t> sits) {
        gs->_config = Config();
        gs->_config->SITS = std::move(sits);
    }

    // The stake popup of a mode, opened as the dashboard opens it.
    BootPopup* OpenStake(PlayMode mode, TableMode currency) {
        // Mode and currency are set before the popup exists, because its title, knob and seat row
        // follow from them.
        gs->playMode = mode;
        gs->playType = currency;
        auto* popup = Instantiate<BootPopup>(ui->dashboard);
        // One frame only, so the popup is returned at the start of its opening tween. The tests
        // press its buttons without waiting for the tween to end.
        drive.Frames(1);
        return popup;
    }

    // The dashboard's mode popup (the dashboard makes it; a bare dashboard gets one here).
    SelectModePopup* ModePopup() {
        if (!SelectModePopup::Inst()) Instantiate<SelectModePopup>(ui->dashboard);
        return SelectModePopup::Inst();
    }

    // Walks the dashboard's children instead of asking BootPopup::Inst(), which gives one popup at
    // most. A second stake popup opened by mistake would therefore show up in the count.
    std::vector<BootPopup*> StakePopups() const {
        std::vector<BootPopup*> out;
        for (Node* child : ui->dashboard->dynamicChildren())
            if (auto* p = qobject_cast<BootPopup*>(child)) out.push_back(p);
        return out;
    }

    // The frame after the key press lets the screens react to it before the caller looks at them.
    void PressBack() {
        rt.input().PressBack();
        drive.Frames(1);
    }
};

// ---- the stake slider ----

TEST_F(StakeFixture, SliderOffersEveryBuiltInStakeAndShowsItWithTwiceItself) {
    Offer({3, 5, 9});
    BootPopup* popup = OpenStake(PlayMode::Online, TableMode::Chips);
    // Asserted, not expected: the positions and amounts below count on exactly this list of 13
    // stakes.
    ASSERT_EQ(popup->amountList.size(), 13u);
    EXPECT_EQ(popup->slider->options().size(), 13);  // whole positions 0..12
    EXPECT_EQ(popup->amount, 1);
    EXPECT_EQ(popup->stakesValue->text(), "1 / 2");

    popup->OnUIClick("minus");  // at 0: nothing
    EXPECT_EQ(popup->sliderPosition(), 0);
    EXPECT_EQ(popup->amount, 1);

    // The rows must rise in position, because the loop only ever presses plus. Going from 1 to 8,
    // for instance, takes seven presses. The rows from 9 on also check the thousands separator:
    // 500 doubles to 1,000.
    const struct {
        int position;
        int64_t amount;
        const char* shown;
    } cases[] = {{1, 2, "2 / 4"},
                 {8, 250, "250 / 500"},
                 {9, 500, "500 / 1,000"},
                 {10, 1000, "1,000 / 2,000"},
                 {12, 5000, "5,000 / 10,000"}};
    int position = 0;
    for (const auto& c : cases) {
        while (position < c.position) {
            popup->OnUIClick("plus");
            ++position;
        }
        EXPECT_EQ(popup->sliderPosition(), c.position);
        EXPECT_EQ(popup->amount, c.amount) << c.position;
        EXPECT_EQ(popup->stakesValue->text(), c.shown) << c.position;
        EXPECT_EQ(popup->maxValue->text(), c.shown) << c.position;
    }

    popup->OnUIClick("plus");  // at 12: nothing
    EXPECT_EQ(popup->sliderPosition(), 12);
    EXPECT_EQ(popup->amount, 5000);
    // At the last position the plus button is switched off. OnUIClick reaches the popup directly,
    // past the button, so the press above shows that the popup holds the limit by itself as well.
    EXPECT_FALSE(popup->plus->interactable());
    // One step back from position 12 lands on 11, whose stake is 2000.
    popup->OnUIClick("minus");
    EXPECT_EQ(popup->amount, 2000);
}

TEST_F(StakeFixture, DraggedSliderTakesTheWholePositionAndStaysInRange) {
    Offer({3, 5, 9});
    BootPopup* popup = OpenStake(PlayMode::Online, TableMode::Chips);
    // A dragged value is cut down to a whole position, not rounded: 9.7 becomes 9 and gives 500,
    // where rounding would give 10 and 1000. Values outside the range are held at its ends, so 40
    // counts as 12 and -3 as 0.
    const struct {
        double dragged;
        int64_t amount;
    } cases[] = {{9.7, 500}, {0.4, 1}, {12.0, 5000}, {40.0, 5000}, {-3.0, 1}};
    for (const auto& c : cases) {
        popup->slider->edit(c.dragged);
        EXPECT_EQ(popup->amount, c.amount) << c.dragged;
    }
}

TEST_F(StakeFixture, ServerStakesReplaceTheBuiltInOnes) {
    Offer({3, 5, 9});
    // Three awkward stakes: an ordinary one, zero, and 2^62. Twice 2^62 is 2^63, one more than the
    // largest int64_t, so the doubled text has to stop at 9,223,372,036,854,775,807 instead of
    // wrapping to a negative number.
    gs->bootList = {10, 0, 4'611'686'018'427'387'904};
    BootPopup* popup = OpenStake(PlayMode::Online, TableMode::Diamonds);
    // The slider has as many positions as the server's list has entries; none of the built-in
    // stakes stay behind it.
    EXPECT_EQ(popup->slider->options().size(), 3);
    EXPECT_EQ(popup->stakesValue->text(), "10 / 20");
    popup->OnUIClick("plus");
    EXPECT_EQ(popup->stakesValue->text(), "0 / 0");
    popup->OnUIClick("plus");  // twice the stake does not fit: the largest amount
    EXPECT_EQ(popup->amount, 4'611'686'018'427'387'904);
    EXPECT_EQ(popup->stakesValue->text(), "4,611,686,018,427,387,904 / 9,223,372,036,854,775,807");
}

// ---- the seat buttons and the server's seat counts ----

struct SeatCase {
    // The seat counts the server offers, in the order it sends them.
    std::vector<int32_t> sits;
    std::vector<bool> locked;  // per seat button 3, 5, 9
    int chosen;                // -1: none
};

// GoogleTest finds this function by its name and argument type and uses it to print the parameter
// in test names and failures. Without it the struct would be shown as raw bytes.
void PrintTo(const SeatCase& c, std::ostream* os) {
    *os << "SITS [";
    for (int32_t n : c.sits) *os << ' ' << n;
    *os << " ]";
}

class SeatTest : public StakeFixture, public ::testing::WithParamInterface<SeatCase> {};

// Checks for each offer three things that must agree: the lock shown over a button, the look of
// the button, and whether it can be pressed.
TEST_P(SeatTest, ServerSeatCountsLockTheOthersAndTheFirstOfferedIsChosen) {
    const SeatCase& c = GetParam();
    Offer(c.sits);
    BootPopup* popup = OpenStake(PlayMode::Online, TableMode::Chips);
    EXPECT_TRUE(popup->otherOptions->active());
    EXPECT_FALSE(popup->offlineOption->active());
    for (int k = 0; k < BootPopup::kSeatChoices; ++k) {
        EXPECT_EQ(popup->userSeat[k]->active(), c.locked[k]) << k;
        const bool chosen = k == c.chosen;
        EXPECT_EQ(popup->playerSelectList[k]->kind(), chosen ? "selected" : "secondary") << k;
        // Neither the chosen nor a locked one can be pressed.
        EXPECT_EQ(popup->playerSelectList[k]->interactable(), !chosen && !c.locked[k]) << k;
    }
    // The index is left unchecked when nothing is offered, since it then names no chosen seat; the
    // play button being off is what counts in that case.
    if (c.chosen >= 0) EXPECT_EQ(popup->index, c.chosen);
    EXPECT_EQ(popup->play->interactable(), c.chosen >= 0);

    // Pressing a locked seat changes nothing.
    for (int k = 0; k < BootPopup::kSeatChoices; ++k) {
        // Only the locked buttons are pressed here, and directly through OnUIClick, so the popup
        // has to refuse the command itself and can't rely on the button being switched off.
        if (!c.locked[k]) continue;
        const int before = popup->index;
        popup->OnUIClick("seat:" + std::to_string(k));
        EXPECT_EQ(popup->index, before);
        EXPECT_TRUE(popup->userSeat[k]->active());
        EXPECT_NE(popup->playerSelectList[k]->kind(), "selected");
    }
}

// The row with 9 before 3 settles what "first" means: button 0, for three seats, is chosen, so the
// order of the buttons decides and not the order of the server's list. The empty list locks all
// three and leaves play switched off.
INSTANTIATE_TEST_SUITE_P(Seats, SeatTest,
                         ::testing::Values(SeatCase{{3, 5, 9}, {false, false, false}, 0},
                                           SeatCase{{5, 9}, {true, false, false}, 1},
                                           SeatCase{{9}, {true, true, false}, 2},
                                           SeatCase{{9, 3}, {false, true, false}, 0},
                                           SeatCase{{}, {true, true, true}, -1}));

TEST_F(StakeFixture, OfferedSeatButtonsSwitchTheChoice) {
    Offer({5, 9});
    BootPopup* popup = OpenStake(PlayMode::Online, TableMode::Chips);
    // With 3 not offered, the choice starts at button 1. The test needs this start to show a real
    // switch to button 2.
    ASSERT_EQ(popup->index, 1);
    popup->OnUIClick("seat:2");
    EXPECT_EQ(popup->index, 2);
    EXPECT_EQ(popup->playerSelectList[2]->kind(), "selected");
    EXPECT_FALSE(popup->playerSelectList[2]->interactable());
    EXPECT_TRUE(popup->playerSelectList[1]->interactable());
    EXPECT_FALSE(popup->playerSelectList[0]->interactable());  // still locked
}

// The play command is sent past its switched-off button. The popup must neither send a request nor
// close, or the player would be left waiting for a table that was never asked for.
TEST_F(StakeFixture, NoOfferedSeatCountSendsNothing) {
    Offer({});
    BootPopup* popup = OpenStake(PlayMode::Online, TableMode::Chips);
    popup->OnUIClick("play");
    // Longer than the two seconds between a play press and its request, so a delayed request would
    // have left by now.
    drive.Advance(3);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(BootPopup::Inst(), popup);  // still open: the player can close it
}

TEST_F(StakeFixture, PracticeSeatsChooseAnyCountAndTheTableSeatsThatMany) {
    Offer({5, 9});  // not asked at the practice table
    BootPopup* popup = OpenStake(PlayMode::Offline, TableMode::Chips);
    EXPECT_TRUE(popup->offlineOption->active());
    EXPECT_FALSE(popup->otherOptions->active());
    // Button 0 can be chosen although 3 isn't among the offered counts, because the practice row
    // ignores the server's list. The last row returns to button 0, which shows that an earlier
    // choice can be taken again.
    const struct {
        int button;
        int seats;
    } cases[] = {{0, 3}, {2, 9}, {1, 5}, {0, 3}};
    for (const auto& c : cases) {
        popup->OnUIClick("offlineseat:" + std::to_string(c.button));
        EXPECT_EQ(popup->index, c.button);
        // The choice is written to gs at once, before play is pressed, and the practice table
        // takes its size from there.
        EXPECT_EQ(gs->offlineMaxSeat, c.seats);
        for (int k = 0; k < BootPopup::kSeatChoices; ++k)
            EXPECT_EQ(popup->playerSelectListOffline[k]->interactable(), k != c.button);
    }
}

TEST_F(StakeFixture, PracticePlayOpensThePracticeTableAndSendsNothing) {
    Offer({3, 5, 9});
    BootPopup* popup = OpenStake(PlayMode::Offline, TableMode::Chips);
    popup->OnUIClick("offlineseat:2");
    popup->OnUIClick("play");
    drive.Frames(1);
    EXPECT_EQ(gs->currentState, UIState::OfflinePlay);
    EXPECT_EQ(gs->offlineMaxSeat, 9);
    // Well past the two-second delay of an online request, so this also rules out one that leaves
    // late.
    drive.Advance(5);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(PreLoader::Inst().shown());
    EXPECT_EQ(BootPopup::Inst(), nullptr);
}

// ---- titles and knobs ----

TEST_F(StakeFixture, TitleAndKnobFollowTheModeAndTheCurrency) {
    Offer({3, 5, 9});
    // The icon number is an index into popup->icons and follows the currency alone: 1 for
    // diamonds, 0 for chips. The title follows the mode, and only the online mode has a title for
    // each currency.
    const struct {
        PlayMode mode;
        TableMode currency;
        const char* title;
        int icon;
    } cases[] = {
        {PlayMode::Online, TableMode::Diamonds, "CASH TABLE", 1},
        {PlayMode::Online, TableMode::Chips, "FREE TABLE", 0},
        {PlayMode::Private, TableMode::Diamonds, "PRIVATE TABLE", 1},
        {PlayMode::Offline, TableMode::Chips, "PRACTICE TABLE", 0},
        {PlayMode::ComePlay, TableMode::Diamonds, "COME N' PLAY", 1},
    };
    for (const auto& c : cases) {
        BootPopup* popup = OpenStake(c.mode, c.currency);
        EXPECT_EQ(popup->titleText->text(), c.title);
        EXPECT_EQ(popup->handleIcon->sprite(), popup->icons[c.icon]) << c.title;
        // Removes the popup without its closing tween. The frame after it lets the removal finish,
        // so the next row starts with no stake popup open.
        popup->Destroy();
        drive.Frames(1);
    }
}

// ---- the table request ----

TEST_F(StakeFixture, PlayAsksForASeatTwoSecondsLater) {
    // Each row gives the exact text of the request, so the order of the keys counts too. The stake
    // comes from the number of plus presses: 6 give 100, 9 give 500 and 12 give 5000. Of these
    // rows only the private table sets _ip to 1, and only ComePlay sends CNP as its table mode.
    const struct {
        PlayMode mode;
        TableMode currency;
        int plusPresses;
        const char* seat;
        const char* frame;
    } cases[] = {
        {PlayMode::Private, TableMode::Diamonds, 6, "seat:1",
         R"({"en":"STAJ","data":{"game_type":"premium","bv":100,"_ip":1,"ms":5,"table_mode":"Online"}})"},
        {PlayMode::ComePlay, TableMode::Diamonds, 9, "seat:2",
         R"({"en":"STAJ","data":{"game_type":"premium","bv":500,"_ip":0,"ms":9,"table_mode":"CNP"}})"},
        {PlayMode::Online, TableMode::Chips, 0, "seat:0",
         R"({"en":"STAJ","data":{"game_type":"free","bv":1,"_ip":0,"ms":3,"table_mode":"Online"}})"},
        {PlayMode::Online, TableMode::Diamonds, 12, "seat:1",
         R"({"en":"STAJ","data":{"game_type":"premium","bv":5000,"_ip":0,"ms":5,"table_mode":"Online"}})"},
    };
    Offer({3, 5, 9});
    for (const auto& c : cases) {
        // Empties the record so that the count of one below belongs to this row alone.
        sent.clear();
        BootPopup* popup = OpenStake(c.mode, c.currency);
        for (int i = 0; i < c.plusPresses; ++i) popup->OnUIClick("plus");
        popup->OnUIClick(c.seat);
        popup->OnUIClick("play");
        // The splash-style busy indicator at once; the popup closes meanwhile.
        EXPECT_TRUE(PreLoader::Inst().shown());
        EXPECT_TRUE(PreLoader::Inst().splashLoader->active());
        // Stops one frame short of two seconds. The popup has already gone by then, yet the
        // request still leaves on the next frame, so the delay must not depend on the popup
        // staying alive.
        drive.Advance(2 - kFrame);
        EXPECT_TRUE(sent.empty()) << c.frame;
        EXPECT_EQ(BootPopup::Inst(), nullptr);
        drive.Advance(kFrame);
        ASSERT_EQ(sent.size(), 1u) << c.frame;
        EXPECT_EQ(sent[0].dump(), c.frame);
        // Hides the indicator before the next row; otherwise the check that play shows it at once
        // would pass on the one left over.
        PreLoader::Inst().DisablePreloader();
    }
}

TEST_F(StakeFixture, PlayPressedTwiceWhileClosingSendsOneRequest) {
    Offer({3, 5, 9});
    BootPopup* popup = OpenStake(PlayMode::Online, TableMode::Diamonds);
    popup->OnUIClick("play");
    // Three frames are 0.05 s, well inside the 0.3 s closing tween, so the presses below reach a
    // popup that still exists.
    drive.Frames(3);  // the closing tween runs
    ASSERT_TRUE(popup->closing());
    popup->OnUIClick("play");
    popup->OnUIClick("plus");
    drive.Advance(5);
    ASSERT_EQ(sent.size(), 1u);
    // The stake is still the first one: a plus pressed during closing must not change a request
    // that is already on its way.
    EXPECT_EQ(sent[0]["data"]["bv"], 1);
}

// ---- opening and closing ----

TEST_F(StakeFixture, StakePopupScalesInAndIsGoneAfterItsClosingTween) {
    Offer({3, 5, 9});
    gs->playMode = PlayMode::Online;
    // Made directly and not through OpenStake, because that runs a frame and the scale of 0 before
    // the first step would be missed.
    auto* popup = Instantiate<BootPopup>(ui->dashboard);
    EXPECT_EQ(BootPopup::Inst(), popup);
    EXPECT_EQ(popup->popupObj->scaleX(), 0);
    drive.Advance(0.15);
    EXPECT_GT(popup->popupObj->scaleX(), 0.9);  // ease-out: most of the way at half time
    EXPECT_LT(popup->popupObj->scaleX(), 1);
    // The second half of the 0.3 s tween, with one frame more so that the last step has surely
    // been taken.
    drive.Advance(0.15 + kFrame);
    EXPECT_EQ(popup->popupObj->scaleX(), 1);

    popup->OnUIClick("close");
    // One frame before the end of the closing tween: the popup must still be both among the
    // dashboard's children and reachable through Inst().
    drive.Advance(0.3 - kFrame);
    ASSERT_EQ(StakePopups().size(), 1u);
    EXPECT_EQ(BootPopup::Inst(), popup);  // open for the dashboard's back key until the end
    drive.Advance(2 * kFrame);
    EXPECT_TRUE(StakePopups().empty());
    EXPECT_EQ(BootPopup::Inst(), nullptr);
}

TEST_F(StakeFixture, BackKeyClosesTheStakePopup) {
    Offer({3, 5, 9});
    OpenStake(PlayMode::Online, TableMode::Chips);
    PressBack();
    // Covers the 0.3 s closing tween with some room to spare.
    drive.Advance(0.4);
    EXPECT_TRUE(StakePopups().empty());
    EXPECT_TRUE(sent.empty());
}

// ---- the mode popup ----

TEST_F(StakeFixture, ModePopupIsCollapsedUntilOpenedAndCollapsesWhenClosed) {
    // Unlike the stake popup, this one isn't destroyed on closing. It shrinks to scale 0 and
    // waits, which is why the same pointer is opened a second time at the end.
    SelectModePopup* modes = ModePopup();
    EXPECT_TRUE(modes->IsCollapsed());
    EXPECT_EQ(modes->popupObj->scaleX(), 0);
    modes->OpenUI();
    EXPECT_FALSE(modes->IsCollapsed());
    drive.Advance(0.3 + kFrame);
    EXPECT_EQ(modes->popupObj->scaleX(), 1);

    modes->OnUIClick("close");  // anything else only closes
    drive.Advance(0.3 - kFrame);
    EXPECT_FALSE(modes->IsCollapsed());  // the dashboard waits for the end
    drive.Advance(2 * kFrame);
    EXPECT_TRUE(modes->IsCollapsed());
    EXPECT_EQ(modes->popupObj->scaleX(), 0);
    EXPECT_TRUE(StakePopups().empty());
    EXPECT_TRUE(sent.empty());

    modes->OpenUI();  // and again
    // The back key comes before the opening tween has run a frame, so closing has to work from a
    // popup that is barely open.
    PressBack();
    drive.Advance(0.4);
    EXPECT_TRUE(modes->IsCollapsed());
}

TEST_F(StakeFixture, ModePopupChoosesTheCurrencyOfTheStakePopup) {
    Offer({3, 5, 9});
    const struct {
        const char* command;
        TableMode currency;
        const char* title;
    } cases[] = {{"playchips", TableMode::Chips, "FREE TABLE"},
                 {"playdiamonds", TableMode::Diamonds, "CASH TABLE"}};
    for (const auto& c : cases) {
        gs->playMode = PlayMode::Online;
        // Starts from the opposite currency, so that the check below can pass only if the press
        // itself changed it.
        gs->playType = c.currency == TableMode::Chips ? TableMode::Diamonds : TableMode::Chips;
        SelectModePopup* modes = ModePopup();
        modes->OpenUI();
        drive.Advance(0.3 + kFrame);
        modes->OnUIClick(c.command);
        modes->OnUIClick(c.command);  // a second press while it closes: one stake popup
        EXPECT_EQ(gs->playType, c.currency);
        // The stake popup is there at once, while the mode popup is still closing behind it.
        ASSERT_EQ(StakePopups().size(), 1u);
        EXPECT_EQ(StakePopups()[0]->titleText->text(), c.title);
        drive.Advance(0.3 + kFrame);
        EXPECT_TRUE(modes->IsCollapsed());
        // The stake popup has to go before the next row, whose count of one would otherwise find
        // two.
        StakePopups()[0]->Destroy();
        drive.Frames(1);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(StakeFixture, TournamentModeAsksForTheTournamentsOfTheCurrency) {
    // The userid in the expected requests is taken from this profile field.
    gs->myProfile.Modify([](PlayerDetail& p) { p._id = "u42"; });
    gs->playMode = PlayMode::Tournament;
    const struct {
        const char* command;
        const char* frame;
    } cases[] = {
        {"playchips", R"({"en":"TOURNAMENTLIST","data":{"chips":true,"userid":"u42"}})"},
        {"playdiamonds", R"({"en":"TOURNAMENTLIST","data":{"chips":false,"userid":"u42"}})"},
    };
    for (const auto& c : cases) {
        sent.clear();
        SelectModePopup* modes = ModePopup();
        modes->OpenUI();
        modes->OnUIClick(c.command);
        // Sent within the press itself, with no clock step in between, unlike the table request
        // with its two-second delay. This mode opens no stake popup either.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].dump(), c.frame);
        EXPECT_TRUE(PreLoader::Inst().normalLoader->active());
        EXPECT_TRUE(StakePopups().empty());
        drive.Advance(0.3 + kFrame);
        EXPECT_TRUE(modes->IsCollapsed());
        drive.Advance(10);  // no answer: the busy indicator hides itself
        EXPECT_FALSE(PreLoader::Inst().shown());
    }
}

}  // namespace
