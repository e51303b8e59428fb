// Recorded hands of the local game server (tests/table/data, written by
// tools/gameserver/record.js) played back through the dispatcher on the virtual clock.
#include <QDir>

#include "PlayFixture.h"
#include "TableReplay.h"

namespace {

std::string DataPath(const std::string& name) {
    return qEnvironmentVariable("QUILLORA_SOURCE_DIR").toStdString() + "/tests/table/data/" + name;
}

std::vector<TableReplay::Frame> Recording(const std::string& name) {
    std::string error;
    auto frames = TableReplay::Load(DataPath(name), &error);
    if (!frames) ADD_FAILURE() << name << ": " << error;
    return frames ? std::move(*frames) : std::vector<TableReplay::Frame>{};
}

const Json& Event(const TableReplay::Frame& f) {
    return f.frame["data"];
}

// Each recording is a session at one table: the login first, the table, and the player's own
// leaving last of the table's events.
TEST(TableReplayData, EachRecordingRunsFromTheLoginToThePlayersOwnLeaving) {
    for (const char* name : {"three.jsonl", "five.jsonl", "nine.jsonl", "rejoin.jsonl"}) {
        SCOPED_TRACE(name);
        const auto frames = Recording(name);
        ASSERT_GT(frames.size(), 2u);
        ASSERT_EQ(Event(frames.front()).value("en", ""), "GAME_LOGIN");
        const std::string me = Event(frames.front())["data"].value("_id", "");
        std::string lastTableEvent, leaver;
        int tables = 0;
        for (const auto& f : frames) {
            const std::string en = Event(f).value("en", "");
            EXPECT_EQ(Event(f).value("status", ""), "success") << en;
            if (en == "GT") ++tables;
            if (en != "UC" && en != "GAME_LOGIN") lastTableEvent = en;
            if (en == "LT") leaver = Event(f)["data"].value("uid", "");
        }
        EXPECT_GE(tables, 1);
        EXPECT_EQ(lastTableEvent, "LT");
        EXPECT_EQ(leaver, me);
    }
}

// The reader of recordings refuses what is not one: the line and the reason are given.
TEST(TableReplayParse, RefusesLinesThatAreNotTimedFrames) {
    const struct {
        const char* text;
        const char* error;  // empty: accepted
        size_t frames;
    } cases[] = {
        {"", "", 0},
        {"\n  \n", "", 0},
        {R"({"at":0,"frame":{"data":{}}})", "", 1},
        {"{\"at\":0,\"frame\":{}}\n{\"at\":0.5,\"frame\":{}}\n", "", 2},
        {"{\"at\":1,\"frame\":{}}\n{\"at\":0.5,\"frame\":{}}", "line 2: the time goes backwards",
         0},
        {R"({"at":"1","frame":{}})", "line 1: not {\"at\": seconds, \"frame\": {...}}", 0},
        {R"({"frame":{}})", "line 1: not {\"at\": seconds, \"frame\": {...}}", 0},
        {R"({"at":1})", "line 1: not {\"at\": seconds, \"frame\": {...}}", 0},
        {R"({"at":-1,"frame":{}})", "line 1: a time that is not a moment", 0},
        {"{\"at\":0,\"frame\":{}}\n{\"at\":", "line 2: not JSON", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto frames = TableReplay::Parse(c.text, &error);
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(frames) << error;
            EXPECT_EQ(frames->size(), c.frames);
        } else {
            EXPECT_FALSE(frames);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    std::string error;
    EXPECT_FALSE(TableReplay::Load(DataPath("no-such-recording.jsonl"), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// A replay feeds each frame at its time and lets the runtime run in between.
TEST_F(PlayFixture, AReplayFeedsEachFrameAtItsTime) {
    const auto frames = TableReplay::Parse(
        "{\"at\":0.5,\"frame\":{\"data\":{\"status\":\"success\",\"en\":\"RTS\",\"data\":"
        "{\"min_blind\":1}}}}\n"
        "{\"at\":2,\"frame\":{\"data\":{\"status\":\"success\",\"en\":\"RTS\",\"data\":"
        "{\"min_blind\":2}}}}\n");
    ASSERT_TRUE(frames);
    TableReplay replay(*gs, *frames);
    const double start = rt.clock().realTime();
    replay.PlayTo(drive, 0.4);
    EXPECT_EQ(replay.fed(), 0u);
    replay.PlayTo(drive, 1.9);
    EXPECT_EQ(replay.fed(), 1u);
    EXPECT_EQ(play()._tableInfo.minBlind, 1);
    EXPECT_DOUBLE_EQ(rt.clock().realTime() - start, 1.9);
    replay.PlayTo(drive, 1.0);  // no way back
    EXPECT_DOUBLE_EQ(replay.position(), 1.9);
    replay.PlayTo(drive, replay.duration());
    EXPECT_EQ(replay.fed(), 2u);
    EXPECT_EQ(play()._tableInfo.minBlind, 2);
    EXPECT_DOUBLE_EQ(rt.clock().realTime() - start, 2.0);
}

}  // namespace
