// The table's server events, fed through the dispatcher as the socket hands them on.
#include "PlayFixture.h"

namespace {

struct TableHandlersTest : PlayFixture {};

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

// Every table event with a payload of the wrong shape, before any table was set up: none of
// them may crash or leave the screen in a state the next table cannot start from.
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
}

}  // namespace
