/*
 * Drives the table screen end to end: tests feed it server messages through Receive, let time pass
 * with drive, then read back its nodes, its seats and the messages it sent. A GT message seats a
 * table and an LT message for the local player empties it and returns to the dashboard, so most
 * tests start with the first and several end with the second. Loops over cases reuse one screen,
 * which means a case also checks that nothing of the preceding table remains. Cleanup tests
 * compare the number of running routines, and in some the tweens, with a count taken earlier in
 * the idle state.
 */
#include <algorithm>
#include <map>
#include <set>

#include "AlertQueries.h"
#include "IMGLoader.h"
#include "PlayFixture.h"
#include "PreLoader.h"
#include "TableReplay.h"

namespace {

// The seat positions of the players at a table, by their server seat.
std::map<int, int> PositionsBySeat(const PlayUI& table) {
    // Keyed by server seat, so two views claiming the same seat would fold into one entry; tests
    // that care about duplicates also check the size of _Players.
    std::map<int, int> positions;
    for (const HUDPlayer* seat : table._Players) positions[seat->_player.si] = seat->invitePos;
    return positions;
}

// Every seat of a table of `seats`, the local player on `own`.
Json FullTable(int seats, int own) {
    // The local player gets the id "me" and the others "p" plus their seat: FullTable(3, 1) lists
    // p0, me, p2.
    Json entries = Json::array();
    for (int si = 0; si < seats; ++si)
        entries.push_back(PlayFixture::Entry(si == own ? "me" : "p" + std::to_string(si), si));
    return entries;
}

// Keeps the order of the nodes, so index i of the result is place i as counted from the local
// player, not server seat i.
std::vector<bool> Shown(const std::vector<Node*>& nodes) {
    std::vector<bool> shown;
    for (const Node* n : nodes) shown.push_back(n->active());
    return shown;
}

}  // namespace

struct PlayScreenTest : PlayFixture {
    // What runs after a visit to an empty table, back on the dashboard (the start's own
    // animations over): the measure of "nothing left running".
    size_t IdleRoutines() {
        // The baseline is taken after one table has been opened and left, so whatever a first
        // visit leaves running for good is counted in it and not mistaken for a leak later.
        Receive("GT", Table(3, Json::array({Entry("me", 0)})));
        Receive("LT", {{"uid", "me"}});
        drive.Advance(10);  // the splash's own animations are over too
        return routines();
    }
};

TEST_F(PlayScreenTest, TheTableScreenAnswersPlayAndCarriesTheNetworkWarning) {
    ASSERT_NE(PlayUI::Instance(), nullptr);
    // Both instances are asserted before the next line reads through them, since a null one would
    // crash the run and not just fail the test.
    ASSERT_NE(NetworkPreLoader::Instance(), nullptr);
    EXPECT_EQ(NetworkPreLoader::Instance()->parentNode(), PlayUI::Instance());
}

// ---- the layouts and the rotation ----

TEST_F(PlayScreenTest, EverySeatIsCountedFromTheLocalPlayersOwnPlace) {
    // A position is the server seat minus the own seat, wrapped round the seat count. With 5 seats
    // and own seat 3, server seat 0 lands on (0 - 3 + 5) % 5 = 2.
    const struct {
        int seats, own;
        std::map<int, int> positions;  // server seat -> position
    } cases[] = {
        {9, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
        {9, 8, {{8, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}},
        {5, 3, {{3, 0}, {4, 1}, {0, 2}, {1, 3}, {2, 4}}},
        {3, 1, {{1, 0}, {2, 1}, {0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats, own seat " << c.own);
        Receive("GT", Table(c.seats, FullTable(c.seats, c.own)));
        drive.Frames(1);
        // The own seat number is learned from the table's list, by finding the local player's
        // entry in it.
        EXPECT_EQ(gs->myProfile->si, c.own);
        EXPECT_EQ(PositionsBySeat(play()), c.positions);
        ASSERT_NE(play().LocalSeat(), nullptr);
        EXPECT_EQ(play().LocalSeat()->invitePos, 0);
        // Every place is taken, so no placeholder shows.
        EXPECT_EQ(Shown(play()._userRef), std::vector<bool>(size_t(c.seats), false));
        EXPECT_EQ(play()._Players.size(), size_t(c.seats));
    }
}

TEST_F(PlayScreenTest, ALayoutIsChosenByTheSeatCountAndAnOddCountTakesTheNinePlaces) {
    // The three flags tell which layout parent is active. Seven seats activate none of them, yet
    // the nine-seat places are still the ones in use.
    const struct {
        int seats;
        bool three, five, nine;
        size_t places;
    } cases[] = {
        {3, true, false, false, 3},
        {5, false, true, false, 5},
        {9, false, false, true, 9},
        {7, false, false, false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats");
        // The local player sits on seat 0, so the rotation shifts nothing and the last seat keeps
        // its own number as its position.
        const int last = c.seats - 1;
        Receive("GT", Table(c.seats, Json::array({Entry("me", 0), Entry("last", last)})));
        EXPECT_EQ(play().threePlayersParent->active(), c.three);
        EXPECT_EQ(play().fivePlayerParent->active(), c.five);
        EXPECT_EQ(play().ninePlayerParent->active(), c.nine);
        EXPECT_EQ(play()._userRef.size(), c.places);
        EXPECT_EQ(play()._betRef.size(), c.places);
        // The seats still stand on their places: the last seat just right of the player.
        EXPECT_EQ(PositionsBySeat(play()), (std::map<int, int>{{0, 0}, {last, last}}));
    }
    // Seven seats: the nine-seat places, the seventh hidden under its player.
    EXPECT_EQ(play()._userRef, play().ninePlayers);
    // The seven-seat case has to stay last in the list, because this reads the state it left:
    // places 0 and 6 are taken, while 7 and 8 show a placeholder although the table has no such
    // seats.
    EXPECT_EQ(Shown(play().ninePlayers),
              (std::vector<bool>{false, true, true, true, true, true, false, true, true}));
}

TEST_F(PlayScreenTest, APlayerWithoutAPlaceIsNotSeated) {
    // Seats beyond the table.
    Receive("GT", Table(5, Json::array({Entry("me", 0), Entry("far", 5), Entry("neg", -1)})));
    // Five seats run from 0 to 4, so 5 is just past the end and -1 just before the start; both
    // entries are dropped and the valid one beside them is kept.
    EXPECT_EQ(PositionsBySeat(play()), (std::map<int, int>{{0, 0}}));
    // A list without the local player: no seat can be placed, not even one that joins later.
    gs->myProfile.Modify([](PlayerDetail& me) { me.si = 2; });
    Receive("GT", Table(5, Json::array({Entry("p1", 1), Entry("p2", 2)})));
    EXPECT_EQ(gs->myProfile->si, -1);
    EXPECT_TRUE(play()._Players.empty());
    // Seat 3 is free and within range, so the join is refused only because there is no own seat to
    // count positions from.
    Receive("JT", {{"_id", "p3"}, {"un", "P3"}, {"si", 3}, {"s", ""}});
    EXPECT_TRUE(play()._Players.empty());
}

TEST_F(PlayScreenTest, ASecondTableReplacesEverySeatOfTheFirst) {
    Receive("GT", Table(9, FullTable(9, 4)));
    drive.Frames(1);
    // The second table comes without an LT in between, so the GT message alone has to clear nine
    // seats.
    Receive("GT", Table(3, Json::array({Entry("me", 2), Entry("p0", 0)})));
    drive.Frames(1);
    // Own seat 2 of 3 puts server seat 0 on (0 - 2 + 3) % 3 = 1, which leaves place 2 as the
    // single free one.
    EXPECT_EQ(PositionsBySeat(play()), (std::map<int, int>{{2, 0}, {0, 1}}));
    EXPECT_EQ(play()._playerParent->dynamicChildren().size(), 2u) << "the old views are gone";
    EXPECT_EQ(Shown(play().threePlayers), (std::vector<bool>{false, false, true}));
}

TEST_F(PlayScreenTest, ALoneSeatWaitsForAPlayerAndTwoDoNot) {
    Receive("GT", Table(5, Json::array({Entry("me", 0)})));
    EXPECT_TRUE(play().waitingParent->active());
    EXPECT_EQ(play().waitingLbl->text(), PlayUI::kSearchingText);
    // The same screen gets a fuller table at once, so the waiting notice has to be taken down by
    // this message and not by a leave.
    Receive("GT", Table(5, Json::array({Entry("me", 0), Entry("p1", 1)})));
    EXPECT_FALSE(play().waitingParent->active()) << "nothing left of the previous table";
}

TEST_F(PlayScreenTest, TheLocalSeatShowsTheDashboardsPictureAndOthersTheirOwn) {
    // The dashboard shows the player's avatar 1; the table's record of the player says 7.
    Json me = Entry("me", 0);
    // The two sources are given different pictures, 7 here and 1 on the dashboard, so the name
    // that is loaded shows which of them wins.
    me["ui"]["pp"] = "7";
    Json other = Entry("p1", 1);
    other["ui"]["pp"] = "3";
    Receive("GT", Table(5, Json::array({me, other})));
    ASSERT_NE(play().LocalSeat(), nullptr);
    EXPECT_EQ(play().LocalSeat()->_profileImg->loadedPic().name, "1");
    ASSERT_NE(play().SeatById("p1"), nullptr);
    EXPECT_EQ(play().SeatById("p1")->_profileImg->loadedPic().name, "3");
}

// ---- the look ----

TEST_F(PlayScreenTest, TheLookFollowsTheModeAndTheCurrency) {
    // The category is an index into tableCategoryList. Online and Tournament pick a different look
    // for paid and free, while CNP uses 3 for both.
    const struct {
        const char* mode;
        const char* tm;
        int category;
        bool diamondLogos, chipLogos, centreLogo;
    } cases[] = {
        {"Online", "paid", 0, true, false, false},
        {"Online", "free", 1, false, true, false},
        {"Tournament", "paid", 2, false, false, true},
        {"Tournament", "free", 4, false, false, true},
        {"CNP", "paid", 3, false, false, true},
        {"CNP", "free", 3, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.tm);
        Json table = Table(5, Json::array({Entry("me", 0)}), c.tm);
        table["table_mode"] = c.mode;
        Receive("GT", table);
        EXPECT_EQ(gs->currentState, UIState::Play);
        // The bounds-checked at() turns a list that is too short into a thrown exception, not a
        // read past its end.
        const TableCategory& look = play().tableCategoryList.at(size_t(c.category));
        EXPECT_EQ(play().playBG->sprite(), look.bg);
        EXPECT_EQ(play().playTable->sprite(), look.table);
        EXPECT_EQ(play().logo1IMG1->active(), c.diamondLogos);
        EXPECT_EQ(play().logo2IMG->active(), c.diamondLogos);
        EXPECT_EQ(play().logo1IMGPink->active(), c.chipLogos);
        EXPECT_EQ(play().logo2IMGPink->active(), c.chipLogos);
        EXPECT_EQ(play().logoCenter->active(), c.centreLogo);
    }
    // Five looks, each its own background and felt.
    std::set<QString> pictures;
    for (const TableCategory& look : play().tableCategoryList) {
        pictures.insert(look.bg);
        pictures.insert(look.table);
    }
    // Five looks with two pictures each give 10 names, and a set drops repeats, so one picture
    // shared between any two looks would lower the count.
    EXPECT_EQ(pictures.size(), 10u);
}

TEST_F(PlayScreenTest, TheBlindsLineReadsPlainNumbers) {
    Json table = Table(5, Json::array({Entry("me", 0)}));
    // Values in the thousands are chosen to show that the line does not shorten them to a form
    // such as 5K.
    table["min_blind"] = 5000;
    table["max_blind"] = 10000;
    Receive("GT", table);
    EXPECT_EQ(play().minMaxBlindText->text(), "Min/Max Blind : 5000/10000");
}

// ---- players coming and going ----

TEST_F(PlayScreenTest, InATournamentThePlaceholdersHideAndALeaveShowsItsOwnAgain) {
    Json table = Table(5, Json::array({Entry("me", 0), Entry("p1", 1), Entry("p3", 3)}), "paid");
    table["table_mode"] = "Tournament";
    Receive("GT", table);
    // Places 2 and 4 are free here, yet their placeholders stay hidden, unlike at the online table
    // further down.
    EXPECT_EQ(Shown(play().fivePlayers), (std::vector<bool>(5, false)));
    Receive("LT", {{"uid", "p3"}});
    // Only place 3, which p3 has just left, shows its placeholder; places 2 and 4 were never taken
    // and stay hidden.
    EXPECT_EQ(Shown(play().fivePlayers), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(PositionsBySeat(play()), (std::map<int, int>{{0, 0}, {1, 1}}));
    // A leave for an id that is not seated must change nothing, so both remaining players are
    // still counted.
    Receive("LT", {{"uid", "nobody"}});
    EXPECT_EQ(play()._Players.size(), 2u);

    // Online, every free place shows its placeholder.
    Receive("GT", Table(5, Json::array({Entry("me", 0), Entry("p1", 1)})));
    EXPECT_EQ(Shown(play().fivePlayers), (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(PlayScreenTest, LeavingADiamondTableWithNoDiamondsLeftOpensTheStoreFirst) {
    // The store opens only when both conditions hold: a paid table and a balance of 0. The other
    // two cases each break one of them.
    const struct {
        const char* tm;
        int64_t diamonds;
        bool store;
    } cases[] = {{"paid", 0, true}, {"paid", 1, false}, {"free", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tm << " with " << c.diamonds << " diamonds");
        std::vector<std::string> clicks;
        gs->seams.dashboardClick = [&](const std::string& command) {
            // The suffix records which screen was current at the moment of the call, which proves
            // that the store is asked for before the change to the dashboard.
            clicks.push_back(command + (gs->currentState == UIState::Play ? " at the table" : ""));
        };
        Json me = Entry("me", 0);
        // The balance is put in the table's record and in the profile alike, so the result does
        // not depend on which of the two is read.
        me["ui"]["diamonds"] = c.diamonds;
        gs->myProfile.Modify([&](PlayerDetail& p) { p.userdiamonds = c.diamonds; });
        Receive("GT", Table(3, Json::array({me, Entry("p1", 1)}), c.tm));
        Receive("LT", {{"uid", "me"}});
        EXPECT_EQ(clicks, c.store ? std::vector<std::string>{"store at the table"}
                                  : std::vector<std::string>{});
        EXPECT_EQ(gs->currentState, UIState::Dashboard);
        EXPECT_TRUE(play()._Players.empty());
        EXPECT_EQ(Shown(play().threePlayers), std::vector<bool>(3, true));
        // The seam's lambda holds a reference to clicks, which dies at the end of this pass, so it
        // has to be removed before then.
        gs->seams.dashboardClick = nullptr;
    }
}

// ---- the tournament's end ----

TEST_F(PlayScreenTest, TheTournamentBannerShowsForTheLastTenMinutes) {
    // Measured before the tournament table opens, so that the count compared at the end cannot
    // include the countdown itself.
    const size_t idle = IdleRoutines();
    Json table = Table(9, Json::array({Entry("me", 0)}), "paid");
    table["table_mode"] = "Tournament";
    // One second above the ten-minute limit, so the first tick falls just outside it. Each tick
    // tests the count, then lowers it and writes the text: tick 1 tests 601 and writes 10:00, tick
    // 2 tests 600, shows the banner and writes 09:59.
    table["end_tournament_time"] = 601;
    Receive("GT", table);
    EXPECT_FALSE(play().TournamentEndTimer->active());
    drive.Advance(1);
    EXPECT_FALSE(play().TournamentEndTimer->active()) << "601 s left at the first tick";
    EXPECT_EQ(play().TournamentEndTimerText->text(), "Tournament will ends \n10:00");
    drive.Advance(1);
    EXPECT_TRUE(play().TournamentEndTimer->active());
    EXPECT_EQ(play().TournamentEndTimerText->text(), "Tournament will ends \n09:59");
    // That makes 600 ticks in all, and 601 - 600 leaves the 00:01 expected next.
    drive.Advance(598);
    EXPECT_EQ(play().TournamentEndTimerText->text(), "Tournament will ends \n00:01");
    drive.Advance(1);
    EXPECT_EQ(play().TournamentEndTimerText->text(), "Tournament will ends \n00:00");
    // The ended text takes one tick more than 00:00, so zero itself is visible for a second.
    drive.Advance(1);
    EXPECT_EQ(play().TournamentEndTimerText->text(), PlayUI::kTournamentEndedText);
    EXPECT_TRUE(play().TournamentEndTimer->active()) << "the banner stays until the table goes";
    // More time passes after the end to show that the text is final and does not go on into
    // negative counts.
    drive.Advance(5);
    EXPECT_EQ(play().TournamentEndTimerText->text(), PlayUI::kTournamentEndedText);
    Receive("LT", {{"uid", "me"}});
    EXPECT_FALSE(play().TournamentEndTimer->active());
    drive.Advance(2);
    EXPECT_EQ(routines(), idle) << "the countdown stopped";
}

TEST_F(PlayScreenTest, NoTournamentCountdownOutsideATournamentOrWithoutAnEnd) {
    // Each table breaks one condition: the first has an end but is not a tournament, the second is
    // a tournament whose end is 0.
    Json online = Table(9, Json::array({Entry("me", 0)}));
    online["end_tournament_time"] = 300;
    Receive("GT", online);
    Json endless = online;
    endless["table_mode"] = "Tournament";
    endless["end_tournament_time"] = 0;
    Receive("GT", endless);
    drive.Advance(3);
    EXPECT_FALSE(play().TournamentEndTimer->active());
    // An empty text shows that no tick ever wrote to the label, which a hidden banner alone would
    // not prove.
    EXPECT_EQ(play().TournamentEndTimerText->text(), "");
}

TEST(PlayUITimeText, TheTimeLeftReadsDaysHoursMinutesAndSeconds) {
    // Hours appear only when they are not zero, even after a day count: 2 days, 5 minutes and 7
    // seconds read "2 Day 05:07", while 1 day and 1 hour read "1 Day 01:00:00". The day number is
    // not padded, and a negative time reads as 00:00.
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {10, "00:10"},
        {600, "10:00"},
        {3599, "59:59"},
        {3600, "01:00:00"},
        {36000, "10:00:00"},
        {86399, "23:59:59"},
        {2 * 86400 + 5 * 60 + 7, "2 Day 05:07"},
        {86400 + 3600, "1 Day 01:00:00"},
        {-5, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayUI::TournamentTimeText(c.seconds), c.text) << c.seconds << " s";
}

// ---- leaving ----

TEST_F(PlayScreenTest, TheBackKeyAsksOnceAndASecondPressLeavesOnce) {
    Receive("GT", Table(5, Json::array({Entry("me", 0), Entry("p1", 1)}), "paid"));
    rt.input().PressBack();
    drive.Frames(2);
    // The size is asserted before front() is called, because front() on an empty vector is
    // undefined.
    ASSERT_EQ(AlertsUnder(&play()).size(), 1u);
    AlertUI* alert = AlertsUnder(&play()).front();
    EXPECT_EQ(alert->Title->text(), PlayUI::kExitTitle);
    EXPECT_EQ(alert->Msg->text(), "Are you sure ? \n If you leave, you will lose your diamonds.");
    EXPECT_TRUE(alert->isExitPopup);
    EXPECT_TRUE(alert->playBG->active());
    EXPECT_FALSE(alert->_blurBG->active());
    EXPECT_EQ(ShownButtons(alert), (std::vector<int>{1, 2}));
    EXPECT_EQ(play().dynamicChildren().back(), alert) << "drawn over the network warning";
    // The button path is tried as well as the key, since both can ask for the dialog while one is
    // already open.
    play().OnUIClick("back");
    EXPECT_EQ(AlertsUnder(&play()).size(), 1u) << "no second dialog";

    rt.input().PressBack();
    drive.Frames(2);
    // This third press comes after the leave has been confirmed and must not send it again.
    rt.input().PressBack();
    drive.Frames(2);
    drive.Advance(1);
    // Comparing with a list of one empty object checks the number of leave messages and their
    // empty payload in one go.
    EXPECT_EQ(SentWith("LT"), std::vector<Json>{Json::object()});
    EXPECT_TRUE(PreLoader::Inst().shown());
    EXPECT_TRUE(AlertsUnder(&play()).empty());
    EXPECT_EQ(gs->currentState, UIState::Play) << "the table waits for the server's answer";
    EXPECT_EQ(play()._Players.size(), 2u);
}

TEST_F(PlayScreenTest, TheExitDialogNamesTheTablesCurrencyAndTheLeaveButtonOpensIt) {
    Receive("GT", Table(5, Json::array({Entry("me", 0)}), "free"));
    // Sounds made while the table opened are dropped, so the list below holds the click alone.
    fakes.audio().ClearPlayed();
    play().OnUIClick("back");
    ASSERT_EQ(AlertsUnder(&play()).size(), 1u);
    EXPECT_EQ(AlertsUnder(&play()).front()->Msg->text(),
              "Are you sure ? \n If you leave, you will lose your chips.");
    EXPECT_EQ(played(), std::vector<int>{PlayUI::kClickSound});
    AlertsUnder(&play()).front()->OnAlertBtnClick("exit");
    drive.Advance(1);
    EXPECT_EQ(SentWith("LT").size(), 1u);
}

// The exit question stands over the table's own room, whichever look the table has.
TEST_F(PlayScreenTest, TheExitDialogsBackdropIsTheTablesRoom) {
    for (const char* mode : {"Online", "Tournament"}) {
        SCOPED_TRACE(mode);
        Json table = Table(5, Json::array({Entry("me", 0)}), "free");
        table["table_mode"] = mode;
        Receive("GT", table);
        play().OnUIClick("back");
        ASSERT_EQ(AlertsUnder(&play()).size(), 1u);
        AlertUI* alert = AlertsUnder(&play()).front();
        // Without this check the comparison that follows would also pass if neither the table nor
        // the dialog had a picture.
        EXPECT_FALSE(play().playBG->sprite().isEmpty());
        EXPECT_EQ(alert->playBG->sprite(), play().playBG->sprite());
        // The dialog is closed and given a second to go, so the next mode starts with none and its
        // count of one is its own.
        alert->OnAlertBtnClick("cancel");
        drive.Advance(1);
    }
}

// While the connection is lost the network warning covers the table: the layer under it takes
// every press, and a command that reaches the table, its bet selector or a seat anyway (a
// focused button's key, the automation channel) is refused and sends nothing. Back, all of it
// answers again.
TEST_F(PlayScreenTest, WhileTheConnectionIsLostNothingUnderTheWarningSendsAnything) {
    Receive("GT", Table(5, Json::array({Entry("me", 0), Entry("p1", 1)})));
    // The turn is given to seat 0, the local player, so fold, call and the rest are live commands;
    // refusing them afterwards can then only be due to the lost connection.
    Receive("UTS", {{"turnSeatIndex", 0}, {"initbet", 100}, {"pot", 300}, {"call", true}});
    ASSERT_TRUE(play().btnCall->active());
    ASSERT_EQ(play()._Players.size(), 2u);
    drive.Advance(1);
    // Everything sent or played during the setup is cleared, so the empty lists expected later
    // speak only of what happens while disconnected.
    sent.clear();
    fakes.audio().ClearPlayed();
    EXPECT_FALSE(play().inputBlocker->active());

    gs->isSocketDisconnect = true;
    // The screen needs a frame to notice the changed flag before the warning and the blocker can
    // be checked.
    drive.Frames(1);
    EXPECT_TRUE(NetworkPreLoader::Instance()->active());
    EXPECT_TRUE(play().inputBlocker->active());
    for (const char* command : {"fold", "check", "callany", "AllIn", "raise", "back", "setting",
                                "buddie", "chat", "invite"})
        play().click(command);
    for (const char* command : {"confirm", "AllIn", "fullPot", "plus"})
        play().betSelection->click(command);
    for (HUDPlayer* seat : play()._Players) seat->click("profile");
    rt.input().PressBack();
    drive.Frames(2);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(played().empty()) << "not even a click sound";
    EXPECT_FALSE(PreLoader::Inst().shown());
    EXPECT_FALSE(play().betSelection->shown());
    EXPECT_TRUE(AlertsUnder(&play()).empty());
    EXPECT_TRUE(fakes.toast().ShownToasts().empty());
    EXPECT_TRUE(play().btnCall->active()) << "the turn is still the player's";

    gs->isSocketDisconnect = false;
    drive.Frames(1);
    EXPECT_FALSE(play().inputBlocker->active());
    play().click("fold");
    play()._Players.back()->click("profile");
    // Exactly one of each message also shows that the presses refused earlier were dropped and not
    // held back to be sent on reconnecting.
    EXPECT_EQ(SentWith("FOLD").size(), 1u);
    EXPECT_EQ(SentWith("MP").size(), 1u);
}

// An exit question open when the connection drops could only send a leave that is lost: it
// closes, and the back key asks again once the connection is back.
TEST_F(PlayScreenTest, AnExitQuestionOpenWhenTheConnectionDropsCloses) {
    Receive("GT", Table(5, Json::array({Entry("me", 0), Entry("p1", 1)})));
    drive.Advance(1);
    rt.input().PressBack();
    drive.Frames(2);
    ASSERT_EQ(AlertsUnder(&play()).size(), 1u);
    sent.clear();

    gs->isSocketDisconnect = true;
    // A whole second, not a single frame, leaves time for the dialog to finish closing before it
    // is looked for.
    drive.Advance(1);
    EXPECT_TRUE(AlertsUnder(&play()).empty());
    // Closing the question this way must not count as a yes, so no leave goes out.
    EXPECT_TRUE(SentWith("LT").empty());

    gs->isSocketDisconnect = false;
    drive.Frames(1);
    rt.input().PressBack();
    drive.Frames(2);
    EXPECT_EQ(AlertsUnder(&play()).size(), 1u);
}

TEST_F(PlayScreenTest, TheBackKeyAwayFromTheTableOrUnderAnotherAlertAsksNothing) {
    Receive("GT", Table(5, Json::array({Entry("me", 0)})));
    auto* other = Instantiate<AlertUI>(&play());
    other->Init("Alert", "Table is full");
    rt.input().PressBack();
    drive.Frames(2);
    // The count stays at one: the other alert is still there and no exit question was added beside
    // it.
    EXPECT_EQ(AlertsUnder(&play()).size(), 1u);
    other->onCloseScreen();
    drive.Advance(1);
    // The dashboard is opened with no LT received, so the back key has to be refused because of
    // the current screen, not because the table was left.
    GS::OpenScreenUI("Dashboard");
    rt.input().PressBack();
    drive.Frames(2);
    EXPECT_TRUE(AlertsUnder(&play()).empty());
    EXPECT_TRUE(SentWith("LT").empty());
}

TEST_F(PlayScreenTest, LeavingLeavesNothingRunning) {
    const size_t idle = IdleRoutines();
    const size_t idleTweens = tweens();
    Json table = Table(9, FullTable(9, 3), "paid");
    table["table_mode"] = "Tournament";
    // The end is far off, so the countdown is still ticking when the player leaves and has to be
    // stopped by the leave.
    table["end_tournament_time"] = 5000;
    Receive("GT", table);
    Receive("RTS", {{"min_blind", 50}, {"max_blind", 100}, {"RTS", 5}, {"bv", 50}});
    drive.Advance(1.5);
    play().OnUIClick("back");  // the server's answer comes while the question is open
    drive.Frames(1);
    Receive("LT", {{"uid", "me"}});
    drive.Frames(1);
    EXPECT_EQ(gs->currentState, UIState::Dashboard);
    // A closing dialog may still exist a frame after the leave, so it is accepted if it no longer
    // takes input. The emptiness test comes first and keeps front() off an empty list.
    EXPECT_TRUE(AlertsUnder(&play()).empty() ||
                AlertsUnder(&play()).front()->interactable() == false)
        << "no question about a table that is gone";
    EXPECT_TRUE(play()._Players.empty());
    EXPECT_TRUE(play()._playerParent->dynamicChildren().empty());
    EXPECT_EQ(play().FlyingChips(), 0);
    drive.Advance(2);  // the exit dialog's own closing, the busy indicator's hiding
    EXPECT_EQ(routines(), idle);
    EXPECT_EQ(tweens(), idleTweens);
}

TEST_F(PlayScreenTest, LeavingAtAnyMomentOfARecordedHandLeavesNothingRunning) {
    std::string error;
    const auto frames = TableReplay::Load(
        qEnvironmentVariable("QUILLORA_SOURCE_DIR").toStdString() + "/tests/table/data/nine.jsonl",
        &error);
    ASSERT_TRUE(frames) << error;
    // The whole recording once, to its own leaving: what runs after it is the measure.
    TableReplay(*gs, *frames).PlayTo(drive, 1000);
    drive.Advance(10);
    ASSERT_EQ(gs->currentState, UIState::Dashboard);
    // The baseline comes from a full run of the same recording, not from IdleRoutines, so each
    // early leave is held to what a hand played to its end leaves behind.
    const size_t idle = routines();
    const size_t idleTweens = tweens();

    // Dealing, a bet's chip in flight, the collection with a card turning, the showdown before
    // the cards open, the winner paid.
    for (double moment : {3.15, 8.45, 14.5, 38.0, 40.6}) {
        SCOPED_TRACE(testing::Message() << "left " << moment << " s in");
        // A new replay is built for each moment, so every pass begins its own hand after the table
        // was left in the pass before.
        TableReplay(*gs, *frames).PlayTo(drive, moment);
        ASSERT_EQ(gs->currentState, UIState::Play);
        ASSERT_EQ(play()._Players.size(), 9u);
        // The id is read from the profile so that the leave names the player whom the recording
        // seated as the local one.
        Receive("LT", {{"uid", gs->myProfile->_id}});
        EXPECT_EQ(gs->currentState, UIState::Dashboard);
        EXPECT_TRUE(play()._Players.empty());
        EXPECT_EQ(play().FlyingChips(), 0);
        // Ten seconds, as after the full run, give closing animations the same time to end before
        // the counts are compared.
        drive.Advance(10);
        EXPECT_EQ(routines(), idle);
        EXPECT_EQ(tweens(), idleTweens);
        EXPECT_FALSE(play().TotalBetObj->active());
        for (const CardCell* card : play().pileCards) EXPECT_FALSE(card->active());
    }
}

// ---- the other buttons ----

TEST_F(PlayScreenTest, TheTablesOtherButtonsReachTheirPopupsOrSayComingSoon) {
    Receive("GT", Table(5, Json::array({Entry("me", 0)})));
    std::vector<std::string> opened;
    // Only chat gets an opener, so the other three commands fall through to the toast, which makes
    // the three expected below.
    play().SetPopupOpener("chat", [&](PlayUI&) { opened.push_back("chat"); });
    for (const char* command : {"setting", "buddie", "chat", "invite"}) play().OnUIClick(command);
    EXPECT_EQ(opened, std::vector<std::string>{"chat"});
    EXPECT_EQ(fakes.toast().ShownToasts().size(), 3u);
    for (const auto& toast : fakes.toast().ShownToasts())
        EXPECT_EQ(toast.message, PlayUI::kComingSoon);
    // All four commands click, whether they open a popup or only show the toast. Counting this one
    // sound ignores any others played since the table opened.
    EXPECT_EQ(std::count(played().begin(), played().end(), PlayUI::kClickSound), 4);
}

TEST_F(PlayScreenTest, TheLoginAnswersClearingSeamEmptiesTheTable) {
    Receive("GT", Table(5, FullTable(5, 2)));
    // The seam is checked first because calling it unset would not reach the table at all.
    ASSERT_TRUE(gs->seams.playClearResetTable);
    gs->seams.playClearResetTable();
    EXPECT_TRUE(play()._Players.empty());
    // Emptying the table also brings back all the placeholders, just as the local player's own
    // leave does.
    EXPECT_EQ(Shown(play().fivePlayers), std::vector<bool>(5, true));
}
