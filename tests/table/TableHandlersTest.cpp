// The table's server events, fed through the dispatcher as the socket hands them on: what
// each reads (with its defaults), the payloads refused whole, and events that are repeated,
// out of order or for seats that are not at the table.
#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "DropLog.h"
#include "LogCapture.h"
#include "PlayFixture.h"
#include "SplashUI.h"

namespace {

// The table as a player sees it, in one text: equal texts mean nothing visible changed.
std::string Look(PlayUI& t, size_t sounds) {
    std::vector<HUDPlayer*> seats = t._Players;
    std::sort(seats.begin(), seats.end(),
              [](HUDPlayer* a, HUDPlayer* b) { return a->_player.si < b->_player.si; });
    std::ostringstream out;
    for (HUDPlayer* s : seats) {
        out << "seat " << s->_player.si << " " << s->_player._id << " at " << s->invitePos
            << ": balance " << s->balance() << " bet " << s->totalBetAmount
            << (s->isTurn ? " turn" : "") << (s->isActive ? " active" : "") << " opacity "
            << s->_playerBG->opacity() << " marks " << s->callObj->active() << s->checkObj->active()
            << s->foldObj->active() << s->blindObj->active() << " cards "
            << s->playerCardList().size() << (s->dealerIcon->active() ? " dealer" : "")
            << (s->winnerGlow->active() ? " won" : "") << "\n";
    }
    out << "pile";
    for (CardCell* c : t.pileCards)
        out << " " << (c->_card ? c->_card->card_name : "-") << (c->active() ? "" : "(hidden)")
            << (c->faceUp() ? "(up)" : "");
    out << "\npot " << (t.TotalBetObj->active() ? "shown " : "hidden ")
        << t.TotalBetObj->totalAmount << "\nuserTurn " << t.userTurn << " options";
    for (Node* b : {t.btnFold, t.btnCheck, t.btnCall, t.btnAllIn, t.btnBet})
        if (b->active()) out << " " << b->name().toStdString();
    out << "\nwaiting " << (t.waitingParent->active() ? t.waitingLbl->text().toStdString() : "-")
        << "\nwinner " << t.WinnerLblObj->active() << "\nflying " << t.FlyingChips() << "\nsounds "
        << sounds << "\n";
    return out.str();
}

Json Codes(std::initializer_list<const char*> codes) {
    Json list = Json::array();
    for (const char* c : codes) list.push_back(c);
    return list;
}

struct TableHandlersTest : PlayFixture {
    // Seats of a five-seat chips table: me on seat 0, "a" on 1, "b" on 2.
    void SeatThree() {
        Receive("GT", Table(5, {Entry("me", 0), Entry("a", 1), Entry("b", 2)}));
        drive.Advance(0.5);
    }
    // A hand up to the turn of seat turnSi ("a" unless asked): countdown, dealer, blinds, the
    // deal.
    void DealHand(int turnSi = 1) {
        Receive("RTS", {{"min_blind", 50}, {"max_blind", 100}, {"RTS", 1}, {"bv", 50}});
        drive.Advance(1.5);
        Receive("DEALER", {{"cd", 0}});
        Receive("BLIND", Json::array({{{"si", 1}, {"chips", 9950}, {"blind", 50}},
                                      {{"si", 2}, {"chips", 9900}, {"blind", 100}}}));
        Receive("SDC", Deal());
        drive.Advance(3);
        Receive("UTS", {{"turnSeatIndex", turnSi}, {"initbet", 100}, {"pot", 150}, {"call", true}});
        drive.Advance(1);
    }
    static Json Deal(Json pile = Codes({"k-12", "f-9", "l-6", "c-4", "f-11"})) {
        return {{"s", Json::array({{{"si", 1}, {"cards", Codes({"l-1", "c-13"})}},
                                   {{"si", 2}, {"cards", Codes({"f-2", "k-7"})}},
                                   {{"si", 0}, {"cards", Codes({"c-1", "l-13"})}}})},
                {"pile", pile}};
    }
    std::string Look() { return ::Look(play(), played().size()); }
    // The seat of server seat si; a test without it stops there.
    HUDPlayer& At(int si) {
        HUDPlayer* seat = play().SeatBySi(si);
        if (!seat) throw std::runtime_error("no seat " + std::to_string(si) + " at the table");
        return *seat;
    }
    int Played(int id) { return int(std::count(played().begin(), played().end(), id)); }
    std::string Waiting() {
        return play().waitingParent->active() ? play().waitingLbl->text().toStdString() : "";
    }
};

// ---- payloads refused whole ----

struct Refused {
    const char* name;
    const char* code;
    Json bad;   // refused: nothing changes
    Json good;  // the same event whole: something does
};
void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.name;
}

struct RefusedPayloadTest : TableHandlersTest, ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedPayloadTest, ChangesNothingWhileTheWholeEventDoes) {
    const Refused& r = GetParam();
    SeatThree();
    DealHand(0);  // the local player's turn: a refused event does not even take the options
    ASSERT_TRUE(play().userTurn);
    const std::string before = Look();
    Receive(r.code, r.bad);
    drive.Advance(3);
    EXPECT_EQ(Look(), before);
    Receive(r.code, r.good);
    drive.Advance(3);
    EXPECT_NE(Look(), before) << "the whole event should have changed the table";
}

const Json kPile = Codes({"k-12", "f-9", "l-6", "c-4", "f-11"});
const Json kOtherPile = Codes({"k-2", "f-3", "l-4", "c-5", "f-6"});
const Json kSeats = TableHandlersTest::Deal()["s"];
const Json kCall = {{"c", 100}, {"chips", 9900}, {"si", 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPayloadTest,
    ::testing::Values(
        Refused{"CallWithoutSeat", "CALL", {{"c", 100}, {"chips", 9900}}, kCall},
        Refused{"CallWithATextSeat", "CALL", {{"c", 100}, {"chips", 9900}, {"si", "one"}}, kCall},
        Refused{"CallWithAFractionSeat", "CALL", {{"c", 100}, {"chips", 9900}, {"si", 1.5}}, kCall},
        Refused{"CallWithANullSeat", "CALL", {{"c", 100}, {"chips", 9900}, {"si", nullptr}}, kCall},
        Refused{"CallWithoutAmount", "CALL", {{"chips", 9900}, {"si", 1}}, kCall},
        Refused{"CallWithoutBalance", "CALL", {{"c", 100}, {"si", 1}}, kCall},
        Refused{"AllInWithoutSeat",
                "ALLIN",
                {{"c", 9900}, {"chips", 0}},
                {{"c", 9900}, {"chips", 0}, {"si", 1}}},
        Refused{"CheckWithoutSeat", "CHECK", Json::object(), {{"si", 1}}},
        Refused{"CheckWithATextSeat", "CHECK", {{"si", "x"}}, {{"si", 1}}},
        Refused{"FoldWithoutSeat", "FOLD", Json::object(), {{"si", 1}}},
        Refused{"FoldWithABoolSeat", "FOLD", {{"si", true}}, {{"si", 1}}},
        Refused{"PotWithoutFlips",
                "DEALERPOT",
                {{"pot", 250}},
                {{"pot", 250}, {"dealerflip", {0, 1, 2}}}},
        Refused{"PotWithATextFlip",
                "DEALERPOT",
                {{"pot", 250}, {"dealerflip", {0, "x"}}},
                {{"pot", 250}, {"dealerflip", {0, 1, 2}}}},
        Refused{"PotWithAFractionFlip",
                "DEALERPOT",
                {{"pot", 250}, {"dealerflip", {0, 1.5}}},
                {{"pot", 250}, {"dealerflip", {0, 1, 2}}}},
        Refused{"PotWithFlipsThatAreNoList",
                "DEALERPOT",
                {{"pot", 250}, {"dealerflip", "0,1"}},
                {{"pot", 250}, {"dealerflip", {0, 1, 2}}}},
        Refused{"PotWithoutAmount",
                "DEALERPOT",
                {{"dealerflip", {0, 1, 2}}},
                {{"pot", 250}, {"dealerflip", {0, 1, 2}}}},
        Refused{"DealWithoutSeats",
                "SDC",
                {{"pile", kOtherPile}},
                {{"s", kSeats}, {"pile", kOtherPile}}},
        Refused{"DealWithSeatsThatAreNoList",
                "SDC",
                {{"s", Json::object()}, {"pile", kOtherPile}},
                {{"s", kSeats}, {"pile", kOtherPile}}},
        Refused{"DealWithFourCommunityCards",
                "SDC",
                {{"s", kSeats}, {"pile", Codes({"k-2", "f-3", "l-4", "c-5"})}},
                {{"s", kSeats}, {"pile", kOtherPile}}},
        Refused{"DealWithoutCommunityCards",
                "SDC",
                {{"s", kSeats}},
                {{"s", kSeats}, {"pile", kOtherPile}}},
        Refused{"LeaveWithoutPlayer", "LT", Json::object(), {{"uid", "a"}}},
        Refused{"JoinWithoutId",
                "JT",
                {{"un", "C"}, {"si", 3}, {"s", ""}},
                {{"_id", "c"}, {"un", "C"}, {"si", 3}, {"s", ""}}},
        Refused{"JoinWithoutName",
                "JT",
                {{"_id", "c"}, {"si", 3}, {"s", ""}},
                {{"_id", "c"}, {"un", "C"}, {"si", 3}, {"s", ""}}},
        Refused{"JoinWithoutStatus",
                "JT",
                {{"_id", "c"}, {"un", "C"}, {"si", 3}},
                {{"_id", "c"}, {"un", "C"}, {"si", 3}, {"s", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- seats that are not at the table ----

struct Absent {
    const char* name;
    const char* code;
    Json data;
};
void PrintTo(const Absent& a, std::ostream* os) {
    *os << a.name;
}

struct AbsentSeatTest : TableHandlersTest, ::testing::WithParamInterface<Absent> {};

TEST_P(AbsentSeatTest, AnEventForASeatNotAtTheTableChangesNothing) {
    SeatThree();
    DealHand();
    const std::string before = Look();
    Receive(GetParam().code, GetParam().data);
    drive.Advance(3);
    EXPECT_EQ(Look(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbsentSeatTest,
    ::testing::Values(Absent{"Call", "CALL", {{"c", 100}, {"chips", 900}, {"si", 4}}},
                      Absent{"AllIn", "ALLIN", {{"c", 900}, {"chips", 0}, {"si", 7}}},
                      Absent{"Check", "CHECK", {{"si", 4}}}, Absent{"Fold", "FOLD", {{"si", -1}}},
                      Absent{"Leave", "LT", {{"uid", "nobody"}}},
                      Absent{"Blind", "BLIND",
                             Json::array({{{"si", 4}, {"chips", 9}, {"blind", 1}}})},
                      Absent{"Deal",
                             "SDC",
                             {{"s", Json::array({{{"si", 4}, {"cards", Codes({"l-2", "l-3"})}}})},
                              {"pile", kPile}}},
                      Absent{"Return", "ADJUSTPOT",
                             Json::array({{{"si", 4}, {"userbet", 100}, {"pot", 0}},
                                          {{"si", -1}, {"userbet", 100}, {"pot", 0}}})}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn for a seat that is not there still takes the turn from everyone, and starts none.
TEST_F(TableHandlersTest, ATurnForAnAbsentSeatOnlyEndsTheTurnThatRan) {
    SeatThree();
    DealHand();
    ASSERT_TRUE(At(1).isTurn);
    Receive("UTS", {{"turnSeatIndex", 4}, {"initbet", 100}, {"call", true}});
    drive.Advance(0.5);
    for (HUDPlayer* seat : play()._Players) EXPECT_FALSE(seat->isTurn) << seat->_player._id;
    EXPECT_FALSE(play().userTurn);
}

// Every action the server reports, and the end of a betting round, take the local player's
// options away, whoever acted.
TEST_F(TableHandlersTest, AnyActionOrTheRoundsEndTakesTheLocalOptions) {
    const struct {
        const char* code;
        Json data;
    } cases[] = {{"CALL", {{"c", 100}, {"chips", 9800}, {"si", 1}}},
                 {"ALLIN", {{"c", 9900}, {"chips", 0}, {"si", 2}}},
                 {"CHECK", {{"si", 2}}},
                 {"FOLD", {{"si", 1}}},
                 {"DEALERPOT", {{"pot", 300}, {"dealerflip", {0, 1, 2}}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SeatThree();
        DealHand(0);
        ASSERT_TRUE(play().btnFold->active());
        Receive(c.code, c.data);
        drive.Advance(0.1);
        EXPECT_FALSE(play().userTurn);
        EXPECT_FALSE(play().btnFold->active());
    }
}

// ---- repeated and out-of-order events ----

TEST_F(TableHandlersTest, AFoldedSeatsTurnShowsNoOptionsOnceFoldedAgain) {
    SeatThree();
    DealHand();
    Receive("FOLD", {{"si", 0}});
    drive.Advance(1);
    ASSERT_NE(play().LocalSeat(), nullptr);
    ASSERT_EQ(play().LocalSeat()->playerCardList().size(), 0u);
    // The server names the folded seat again: whatever the turn shows, the fold that follows
    // leaves the seat folded, with no options, and never crashes.
    Receive("UTS", {{"turnSeatIndex", 0}, {"initbet", 100}, {"call", true}});
    Receive("FOLD", {{"si", 0}});
    drive.Advance(1);
    EXPECT_FALSE(play().userTurn);
    EXPECT_FALSE(play().btnFold->active());
    EXPECT_FALSE(play().LocalSeat()->isActive);
    EXPECT_EQ(play().LocalSeat()->playerCardList().size(), 0u);
}

TEST_F(TableHandlersTest, TwoShowdownsADealDuringOneAndTheNextRoundStartEndClean) {
    SeatThree();
    DealHand();
    Receive("DEALERPOT", {{"pot", 250}, {"dealerflip", {0, 1, 2, 3, 4}}});
    drive.Advance(2);
    const Json winners = {{"pi", Json::array({{{"si", 1},
                                               {"w", "true"},
                                               {"win", 250},
                                               {"status", "Pair"},
                                               {"player_hand", Codes({"l-1"})},
                                               {"table_hand", Codes({"k-12"})}}})}};
    Receive("WD", winners);
    drive.Advance(1);
    Receive("WD", winners);
    drive.Advance(2);
    Receive("SDC", Deal());  // a deal in the middle of the showdown
    drive.Advance(1);
    Receive("WD", winners);
    drive.Advance(3.5);  // the last showdown is under way: a winner shown, its chips flying

    // The next round starts from a clean table, whatever the old hand left running.
    Receive("RTS", {{"min_blind", 50}, {"max_blind", 100}, {"RTS", 3}, {"bv", 50}});
    drive.Advance(0.5);
    EXPECT_EQ(play()._Players.size(), 3u);
    for (HUDPlayer* seat : play()._Players) {
        SCOPED_TRACE(seat->_player._id);
        EXPECT_FALSE(seat->isTurn);
        EXPECT_EQ(seat->totalBetAmount, 0);
        EXPECT_EQ(seat->playerCardList().size(), 0u);
        EXPECT_FALSE(seat->winnerGlow->active());
        EXPECT_FALSE(seat->foldObj->active() || seat->callObj->active() ||
                     seat->checkObj->active() || seat->blindObj->active());
    }
    for (CardCell* card : play().pileCards) EXPECT_FALSE(card->active());
    EXPECT_FALSE(play().TotalBetObj->active());
    EXPECT_EQ(play().TotalBetObj->totalAmount, 0);
    EXPECT_FALSE(play().WinnerLblObj->active());
    EXPECT_EQ(play().FlyingChips(), 0);
    EXPECT_TRUE(play().UserCards.empty());
    EXPECT_EQ(Waiting(), "Game Starting in 3 Second..");
    // The old showdown's reset never comes back to clear the new hand.
    drive.Advance(3);
    Receive("DEALER", {{"cd", 1}});
    Receive("SDC", Deal());
    drive.Advance(10);
    for (HUDPlayer* seat : play()._Players)
        EXPECT_EQ(seat->playerCardList().size(), 2u) << seat->_player._id;
}

// ---- what the events read ----

TEST_F(TableHandlersTest, RoundStartSetsTheBlindsAndBootAndShowsTheWaitingPanel) {
    play().waitingParent->setActive(false);
    Receive("RTS",
            {{"min_blind", "25"}, {"max_blind", 50}, {"RTS", 3}, {"bv", "9007199254740993"}});
    EXPECT_EQ(play()._tableInfo.minBlind, 25);
    EXPECT_EQ(play()._tableInfo.maxBlind, 50);
    EXPECT_EQ(play()._tableInfo.boot_amount, 9007199254740993LL);
    EXPECT_TRUE(play().waitingParent->active());

    // Missing amounts read 0, amounts that do not parse read 0 as well.
    Receive("RTS", {{"min_blind", "x"}});
    EXPECT_EQ(play()._tableInfo.minBlind, 0);
    EXPECT_EQ(play()._tableInfo.maxBlind, 0);
    EXPECT_EQ(play()._tableInfo.boot_amount, 0);
}

// "RTS" without its seconds counts the configuration's round seconds, 5 without one.
TEST_F(TableHandlersTest, ARoundStartWithoutSecondsCountsTheConfiguredSeconds) {
    const struct {
        std::optional<int> configured;
        const char* first;
    } cases[] = {{std::nullopt, "Game Starting in 5 Second.."}, {8, "Game Starting in 8 Second.."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        if (c.configured) {
            Config config;
            config.RST = *c.configured;
            gs->_config = config;
        } else {
            gs->_config.reset();
        }
        SeatThree();
        Receive("RTS", {{"min_blind", 50}, {"max_blind", 100}});
        drive.Advance(0.1);
        EXPECT_EQ(Waiting(), c.first);
        drive.Advance(double(c.configured.value_or(5)));
        EXPECT_EQ(Waiting(), "Start playing..");
    }
}

TEST_F(TableHandlersTest, AJoinForASeatedPlayerAddsNothingAndPlaysNoSound) {
    SeatThree();
    const Json join = {{"_id", "c"}, {"un", "C"}, {"si", 3}, {"chips", 500}, {"s", ""}};
    const int before = Played(PlayUI::kJoinSound);
    Receive("JT", join);
    drive.Advance(0.5);
    ASSERT_EQ(play()._Players.size(), 4u);
    const int joined = Played(PlayUI::kJoinSound);
    ASSERT_GT(joined, before);
    for (const Json& again : {join, Json{{"_id", "a"}, {"un", "A"}, {"si", 4}, {"s", "cl"}}}) {
        Receive("JT", again);
        drive.Advance(0.5);
    }
    EXPECT_EQ(play()._Players.size(), 4u);
    EXPECT_EQ(Played(PlayUI::kJoinSound), joined);
    EXPECT_EQ(At(1)._player._id, "a");
    EXPECT_EQ(At(1).invitePos, 1);
}

TEST_F(TableHandlersTest, ATableWithoutItsTypeIsADiamondTable) {
    Json table = Table(5, {Entry("me", 0), Entry("a", 1)});
    table.erase("tm");
    gs->playType = TableMode::Chips;
    Receive("GT", table);
    EXPECT_EQ(gs->playType.get(), TableMode::Diamonds);
    Receive("GT", Table(5, {Entry("me", 0), Entry("a", 1)}, "free"));
    EXPECT_EQ(gs->playType.get(), TableMode::Chips);
}

// Joining a table in each of its states: the dealer is marked only when there is a state.
TEST_F(TableHandlersTest, JoiningMarksTheDealerOnlyWithATableState) {
    const struct {
        const char* name;
        std::optional<std::string> state;
        int activePlayers;
        bool dealerMarked;
        std::string waiting;
    } cases[] = {
        {"no state", std::nullopt, 3, false, ""},
        {"empty state", std::string(), 3, false, ""},
        {"showdown, one active", std::string("winnerDeclare"), 1, true, ""},
        {"showdown, two active", std::string("winnerDeclare"), 2, true,
         "Wait for next round to start.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json table = Table(5, {Entry("me", 0, ""), Entry("a", 1), Entry("b", 2)});
        if (c.state) table["tst"] = *c.state;
        table["ap"] = c.activePlayers;
        table["cd"] = 2;
        Receive("GT", table);
        drive.Advance(0.5);
        ASSERT_EQ(play()._Players.size(), 3u);
        EXPECT_EQ(At(2).dealerIcon->active(), c.dealerMarked);
        EXPECT_FALSE(At(1).dealerIcon->active());
        EXPECT_EQ(Waiting(), c.waiting);
    }
}

// A player entry without its status, or whose player lacks an id or a name, ends the list
// there: the players before it are seated, the hand is not restored from what is left.
TEST_F(TableHandlersTest, AMalformedPlayerEntryEndsTheListAndTheRestore) {
    const auto without = [](Json entry, const char* key, bool inPlayer) {
        (inPlayer ? entry["ui"] : entry).erase(key);
        return entry;
    };
    const struct {
        const char* name;
        Json broken;
    } cases[] = {{"no status", without(Entry("b", 2), "s", false)},
                 {"no id", without(Entry("b", 2), "_id", true)},
                 {"no name", without(Entry("b", 2), "un", true)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json table = Table(5, {Entry("me", 0), Entry("a", 1), c.broken, Entry("c", 3)});
        table["tst"] = "winnerDeclare";
        table["cd"] = 1;
        Receive("GT", table);
        drive.Advance(0.5);
        std::vector<std::string> ids;
        for (HUDPlayer* seat : play()._Players) ids.push_back(seat->_player._id);
        EXPECT_EQ(ids, (std::vector<std::string>{"me", "a"}));
        EXPECT_FALSE(At(1).dealerIcon->active());
    }
}

// "ALLIN" is "CALL": the bet and the remaining balance, read from texts or numbers; an
// amount that does not parse is 0.
TEST_F(TableHandlersTest, CallAndAllInShowTheBetAndTheBalanceTheyCarry) {
    const struct {
        const char* code;
        Json c, chips;
        int64_t bet, balance;
    } cases[] = {{"CALL", 100, 9800, 100, 9800},
                 {"ALLIN", "9800", "0", 9800, 0},
                 {"CALL", "lots", "9000000000", 0, 9000000000LL},
                 {"ALLIN", 300, "x", 300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.c.dump());
        SeatThree();
        Receive(c.code, {{"c", c.c}, {"chips", c.chips}, {"si", "1"}});
        drive.Advance(1);
        HUDPlayer& seat = At(1);
        EXPECT_EQ(seat.totalBetAmount, c.bet);
        EXPECT_EQ(seat.balance(), c.balance);
        EXPECT_TRUE(seat.callObj->active());
    }
}

// A winner is marked by "w" true, as a JSON literal or as text; anything else is no winner.
TEST_F(TableHandlersTest, AWinnerIsNamedByTrueAsTextOrLiteral) {
    const struct {
        Json w;
        bool winner;
    } cases[] = {{"true", true}, {true, true},   {"false", false},
                 {false, false}, {"yes", false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w.dump());
        SeatThree();
        DealHand();
        Receive("WD", {{"pi", Json::array({{{"si", 1}, {"w", c.w}, {"win", 0}}})}});
        drive.Advance(3);
        EXPECT_EQ(At(1).winnerGlow->active(), c.winner);
    }
}

// Every table event with a payload of the wrong shape, before any table was set up: none of
// them may crash or leave the screen in a state the next table cannot start from.
// Codes told late in shapes a server should not send ("pile" and "shown" that are no lists,
// entries without a seat, codes that are no text or no card) give no card a face, and turn
// nothing the deal did not know.
TEST_F(TableHandlersTest, LateCodesOfTheWrongShapeGiveNoFace) {
    SeatThree();
    Receive("SDC", {{"s", Json::array({{{"si", 1}, {"cards", Codes({"", ""})}},
                                       {{"si", 0}, {"cards", Codes({"c-1", "l-13"})}}})},
                    {"pile", Codes({"", "", "", "", ""})}});
    drive.Advance(2);
    for (const Json& pile :
         {Json("k-12"), Json{{"0", "k-12"}}, Json::array({7, Json::object(), "x-99", nullptr})}) {
        SCOPED_TRACE(pile.dump());
        Receive("DEALERPOT", {{"pot", "0"}, {"dealerflip", {0, 1, 2, 3}}, {"pile", pile}});
        drive.Advance(PlayUI::kCollectDelay + PlayUI::kFlipDelay + 1);
    }
    for (CardCell* card : play().pileCards) {
        EXPECT_FALSE(card->hasFace());
        EXPECT_FALSE(card->faceUp());
    }
    Receive("WD", {{"pi", Json::array({{{"si", 0}, {"w", "true"}, {"win", 0}}})},
                   {"shown", Json::array({5,
                                          {{"si", "x"}},
                                          {{"si", 1}, {"cards", "l-1"}},
                                          {{"si", 1}, {"cards", Json::array({3, "x-99"})}},
                                          {{"si", 0}, {"cards", Codes({"k-2", "k-3"})}}})}});
    drive.Advance(PlayUI::kRevealDelay + 0.5);
    for (CardCell* card : At(1).playerCardList()) {
        EXPECT_FALSE(card->hasFace());
        EXPECT_FALSE(card->faceUp());
    }
    std::vector<std::string> mine;
    for (CardCell* card : At(0).playerCardList()) mine.push_back(card->_card->card_name);
    EXPECT_EQ(mine, (std::vector<std::string>{"C-1", "L-13"}));
}

TEST_F(TableHandlersTest, PayloadsOfTheWrongShapeAreTakenWithoutHarm) {
    const std::vector<std::string> codes{
        "GT", "JT",   "RTS",   "DEALER", "BLIND", "SDC",       "UTS",       "TUT",
        "LT", "CALL", "ALLIN", "CHECK",  "FOLD",  "DEALERPOT", "ADJUSTPOT", "WD"};
    const std::vector<Json> payloads{Json(),
                                     Json::object(),
                                     Json::array(),
                                     Json("text"),
                                     Json(7),
                                     Json{{"si", "x"}},
                                     Json{{"pi", 3}},
                                     Json{{"s", Json::object()}, {"pile", "AS"}},
                                     Json::array({Json(), 1, "2"})};
    for (const std::string& code : codes)
        for (const Json& payload : payloads) {
            SCOPED_TRACE(code + " " + payload.dump());
            Receive(code, payload);
            drive.Advance(0.2);
        }
    EXPECT_TRUE(play()._Players.empty());
    EXPECT_EQ(play().FlyingChips(), 0);
    // A table set up after all that is whole.
    SeatThree();
    EXPECT_EQ(play()._Players.size(), 3u);
}

// ---- bursts: the work of a frame is bounded by the table's seats ----

// The seat views under the table's seat parent (a view refused is never made).
size_t SeatViews(PlayUI& t) {
    size_t n = 0;
    for (Node* child : t._playerParent->dynamicChildren())
        n += qobject_cast<HUDPlayer*>(child) != nullptr && !child->destroyPending();
    return n;
}

// Hundreds of players for five seats: each seat takes the first entry that names it; a later
// entry for a taken seat, a seat outside the table, or a player seated already, makes nothing,
// not even rejoin data or cards; one line tells what was left out.
TEST_F(TableHandlersTest, ATableOfHundredsOfPlayersSeatsOnePlayerASeat) {
    Json many = Codes({});
    for (int i = 0; i < 300; ++i) many.push_back(i % 2 ? "k-3" : "f-5");
    Json entries = Json::array({Entry("me", 0, "cl", 10000, 0, Codes({"c-1", "l-13"}))});
    // Two entries for each seat index 0..7 in turn: p2 and p3 name seat 1, p4 and p5 seat 2...
    for (int i = 1; i < 300; ++i)
        entries.push_back(Entry("p" + std::to_string(i), i / 2 % 8, "cl", 10000, 0,
                                i == 2 ? many : Codes({"k-1", "k-2"})));
    entries.push_back(Entry("me", 3, "f", 10000, 5000));  // the local player again
    entries.push_back(Entry("p4", 2, "f", 10000, 5000));  // a seated player again
    Json table = Table(5, entries);
    table["tst"] = "RoundStarted";
    table["pile"] = kPile;
    table["dealerflip"] = Json::array();
    table["tos"] = 2;  // p4
    LogCapture log("quillora.table");
    Receive("GT", table);
    drive.Advance(1);

    EXPECT_EQ(play()._Players.size(), 5u);
    EXPECT_EQ(SeatViews(play()), 5u);
    for (int si = 1; si < 5; ++si) EXPECT_EQ(At(si)._player._id, "p" + std::to_string(2 * si));
    EXPECT_EQ(At(0)._player._id, "me");
    EXPECT_TRUE(At(0).isActive) << "a later entry for the local player folded it";
    EXPECT_EQ(At(2).totalBetAmount, 0) << "a later entry for a seated player set its bet";
    EXPECT_EQ(At(1).playerCardList().size(), 2u) << "a hand of 300 cards";
    EXPECT_TRUE(At(2).isTurn);
    EXPECT_EQ(log.Count("GT:"), 1) << log.lines().join("\n").toStdString();
}

// Hundreds of joins: the free seats of the table take the first join that names them, each
// with its sound; the rest (taken seats, seats the table does not have) make nothing, and the
// log keeps to a few lines.
TEST_F(TableHandlersTest, HundredsOfJoinsSeatOnlyTheFreeSeats) {
    SeatThree();
    const auto join = [this](int i) {
        Receive("JT", {{"_id", "j" + std::to_string(i)},
                       {"un", "J"},
                       {"si", i % 8},
                       {"chips", 500},
                       {"s", ""}});
    };
    const int before = Played(PlayUI::kJoinSound);
    join(3);
    const int sounds = Played(PlayUI::kJoinSound) - before;  // the sounds of one join
    ASSERT_GT(sounds, 0);
    LogCapture log("quillora.table");
    for (int i = 0; i < 300; ++i) join(i);
    drive.Advance(0.5);
    EXPECT_EQ(play()._Players.size(), 5u);
    EXPECT_EQ(SeatViews(play()), 5u);
    EXPECT_EQ(At(1)._player._id, "a");
    EXPECT_EQ(At(3)._player._id, "j3");
    EXPECT_EQ(At(4)._player._id, "j4");
    EXPECT_EQ(Played(PlayUI::kJoinSound), before + 2 * sounds);
    EXPECT_GE(log.lines().size(), 1);
    EXPECT_LE(log.lines().size(), DropLog::kLinesPerSecond);
}

// A per-seat list of hundreds of entries acts on each seat at the table once, for its first
// entry; entries for seats the table does not have, or named before, do nothing.
struct ListBurst {
    const char* name;
    const char* code;
    std::function<Json()> data;
    std::function<void(TableHandlersTest&)> check;
};
void PrintTo(const ListBurst& b, std::ostream* os) {
    *os << b.name;
}

// The first entries as the server sends them, then 300 more for every seat index 0..7.
Json Flooded(Json first, const std::function<Json(int si)>& more) {
    for (int i = 0; i < 300; ++i) first.push_back(more(i % 8));
    return first;
}

struct ListBurstTest : TableHandlersTest, ::testing::WithParamInterface<ListBurst> {};

TEST_P(ListBurstTest, ActsOnceOnEachSeatAtTheTable) {
    SeatThree();
    const ListBurst& b = GetParam();
    if (std::string(b.code) != "BLIND") DealHand();
    LogCapture log("quillora.table");
    Receive(b.code, b.data());
    EXPECT_LE(play().FlyingChips(), 3) << "more chips in the air than seats";
    b.check(*this);
    EXPECT_EQ(log.Count(QString(b.code) + ":"), 1) << log.lines().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListBurstTest,
    ::testing::Values(
        ListBurst{"Blind", "BLIND",
                  [] {
                      return Flooded(
                          Json::array({{{"si", 1}, {"chips", 9950}, {"blind", 50}},
                                       {{"si", 2}, {"chips", 9900}, {"blind", 100}}}),
                          [](int si) {
                              return Json{{"si", si == 0 ? 1 : si}, {"chips", 1}, {"blind", 999}};
                          });
                  },
                  [](TableHandlersTest& t) {
                      t.drive.Advance(2);
                      EXPECT_EQ(t.At(1).totalBetAmount, 50);
                      EXPECT_EQ(t.At(1).balance(), 9950);
                      EXPECT_EQ(t.At(2).totalBetAmount, 100);
                      EXPECT_EQ(t.At(0).totalBetAmount, 0);
                  }},
        ListBurst{"Deal", "SDC",
                  [] {
                      Json seats = Flooded(TableHandlersTest::Deal()["s"], [](int si) {
                          return Json{{"si", si}, {"cards", Codes({"k-5", "k-6", "k-8"})}};
                      });
                      return Json{{"s", seats}, {"pile", kOtherPile}};
                  },
                  [](TableHandlersTest& t) {
                      // Six cards 0.1 s apart and a second's pause: the deal is over.
                      t.drive.Advance(2);
                      for (int si = 0; si < 3; ++si)
                          EXPECT_EQ(t.At(si).playerCardList().size(), 2u) << si;
                      const auto cards = t.At(1).playerCardList();
                      ASSERT_EQ(cards.size(), 2u);
                      EXPECT_EQ(cards[0]->_card->card_name, "L-1");
                      EXPECT_EQ(cards[1]->_card->card_name, "C-13");
                  }},
        ListBurst{
            "Return", "ADJUSTPOT",
            [] {
                return Flooded(
                    Json::array({{{"si", 2}, {"userbet", 100}, {"pot", 50}}}), [](int si) {
                        return Json{{"si", si == 0 ? 2 : si + 2}, {"userbet", 100}, {"pot", 1}};
                    });
            },
            [](TableHandlersTest& t) {
                t.drive.Advance(2);
                EXPECT_EQ(t.At(2).balance(), 9900 + 100);
                EXPECT_EQ(t.At(1).balance(), 9950);
                EXPECT_EQ(t.play().TotalBetObj->totalAmount, 50);
            }},
        ListBurst{"Winners", "WD",
                  [] {
                      Json winners = Flooded(
                          Json::array(
                              {{{"si", 1}, {"w", "true"}, {"win", 250}, {"status", "Pair"}}}),
                          [](int si) {
                              return Json{{"si", si == 0 ? 1 : si}, {"w", "true"}, {"win", 250}};
                          });
                      return Json{{"pi", winners}};
                  },
                  [](TableHandlersTest& t) {
                      // The reveal, the one winner of each of the two seats 3 s apart, the
                      // leftover.
                      t.drive.Advance(2.5 + 2 * 3 + 2);
                      EXPECT_EQ(t.Waiting(), "Wait for next round..") << "the showdown runs on";
                      EXPECT_EQ(t.At(1).balance(), 9950 + 250);
                      EXPECT_EQ(t.At(2).balance(), 9900 + 250);
                      EXPECT_EQ(t.At(0).balance(), 10000);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
