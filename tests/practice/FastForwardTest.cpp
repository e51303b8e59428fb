/*
 * Runs the fast-forward simulation and checks the text it writes, one JSON object per hand. Play
 * runs one set of options into a string and Lines parses such a string, so a test compares either
 * raw text, for repeatability, or parsed fields, for chip totals, table changes and line contents.
 * The four options (seats, hands, seed, policy) are expected to fix the output fully, with or
 * without a Runtime already present. The last test goes through FastForwardMain and a file, and
 * holds the result against the same run made directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FastForward.h"
#include "JsonAccess.h"
#include "Runtime.h"

namespace {

std::vector<Json> Lines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    return lines;
}

// A fatal gtest assertion cannot stand in a function that returns a value, so a failed run is only
// recorded here and its text still goes back to the caller.
std::string Play(FastForwardOptions options, FastForwardResult* result = nullptr) {
    std::ostringstream out;
    FastForwardResult r = RunFastForward(options, out);
    EXPECT_EQ(r.error, "");
    if (result) *result = r;
    return out.str();
}

}  // namespace

// Over many hands at each table size: every hand ends, chips are neither made nor lost
// (the seats plus the house hold what the table sat down with), no balance goes negative.
TEST(FastForward, TenThousandHandsKeepEveryChipAtEachTableSize) {
    for (int seats : {3, 5, 9}) {
        SCOPED_TRACE(seats);
        FastForwardResult result;
        const std::string text = Play({seats, 10000, 42, "random"}, &result);
        EXPECT_EQ(result.hands, 10000);
        const std::vector<Json> lines = Lines(text);
        ASSERT_EQ(lines.size(), 10000u);
        // Both sums run from the moment a table sat down, not per hand, and start afresh at a line
        // with "seated".
        int64_t seated = 0, house = 0;
        int tables = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            const Json& h = lines[k];
            // Hand numbers go on from 1 through the whole run; a new table does not restart them.
            ASSERT_EQ(h["hand"], k + 1);
            if (h.contains("seated")) {
                ++tables;
                seated = 0;
                house = 0;
                for (const Json& c : h["seated"]) seated += c.get<int64_t>();
            }
            // A robot that sat down in place of a broke one brought its chips.
            for (const Json& j : h.value("joined", Json::array()))
                seated += j["chips"].get<int64_t>();
            house += h["house"].get<int64_t>();
            int64_t chips = 0;
            for (const Json& c : h["chips"]) {
                ASSERT_GE(c.get<int64_t>(), 0) << "hand " << k + 1;
                chips += c.get<int64_t>();
            }
            // If three seats brought 300 in all and the house took 2 and then 3, the balances
            // after the second hand must add up to 295.
            ASSERT_EQ(chips + house, seated) << "hand " << k + 1;
            ASSERT_FALSE(h["winners"].empty()) << "hand " << k + 1;
            ASSERT_EQ(h["seats"].size(), size_t(seats));
            ASSERT_EQ(h["board"].size(), 5u);
        }
        EXPECT_EQ(tables, result.tables);
    }
}

// The run stops at its slice boundaries (30 virtual seconds apart), and a short hand can end
// in the same slice as the one before it: the hand past the last asked for is not written.
TEST(FastForward, WritesExactlyTheHandsAskedForAlsoWhenTwoEndInOneStep) {
    int sameStep = 0;
    // The run of zero hands only fills this. The n > 1 check below keeps it out of the count, as
    // no hand ended in it.
    FastForwardResult previous;
    Play({2, 0, 11, "fold"}, &previous);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        FastForwardResult result;
        const std::vector<Json> lines = Lines(Play({2, n, 11, "fold"}, &result));
        EXPECT_EQ(lines.size(), size_t(n));
        EXPECT_EQ(result.hands, n);
        for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k]["hand"], k + 1);
        // Hand n ended in the step in which hand n - 1 did.
        if (n > 1 && result.played == previous.played) ++sameStep;
        previous = result;
    }
    // A failure here means the seed no longer produces the case, and the checks above passed
    // without having met it.
    EXPECT_GT(sameStep, 0) << "no two hands ended in one step";
}

TEST(FastForward, TheSameSeedGivesTheSameBytes) {
    for (const char* policy : {"fold", "check", "call", "raise", "random"}) {
        SCOPED_TRACE(policy);
        const std::string a = Play({5, 300, 7, policy});
        EXPECT_EQ(a, Play({5, 300, 7, policy}));
        // A neighbouring seed must change the text under each policy, not just under "random".
        EXPECT_NE(a, Play({5, 300, 8, policy}));
    }
}

TEST(FastForward, RunsOnTheCurrentRuntimeWhenThereIsOne) {
    const std::string alone = Play({3, 50, 9, "call"});
    // From here on a Runtime exists for the second run to use; the first run was made before it.
    Runtime rt;
    const std::string inside = Play({3, 50, 9, "call"});
    EXPECT_EQ(inside, alone);
    EXPECT_GT(rt.clock().realTime(), 50 * 10.0);  // its clock played the hands
}

TEST(FastForward, TheHistoryLineTellsTheWholeHand) {
    const std::vector<Json> lines = Lines(Play({3, 20, 3, "call"}));
    ASSERT_EQ(lines.size(), 20u);
    const Json& h = lines[0];
    for (const char* key : {"hand", "table", "seated", "dealer", "blinds", "actions", "board",
                            "seats", "returns", "winners", "house", "chips"})
        EXPECT_TRUE(h.contains(key)) << key;
    // A table's first line alone lists the seated chips, and hand 2 is still played at the table
    // of hand 1.
    EXPECT_FALSE(lines[1].contains("seated"));
    EXPECT_EQ(h["blinds"][0]["blind"], 25);
    EXPECT_EQ(h["actions"][0]["act"], "blind");
    for (const Json& line : lines)
        for (const Json& a : line["actions"]) {
            const std::string act = a["act"];
            EXPECT_TRUE(act == "blind" || act == "call" || act == "bet" || act == "check" ||
                        act == "fold" || act == "allin")
                << act;
        }
    // Rated seats carry their hand and points; a folded seat only its cards.
    for (const Json& line : lines)
        for (const Json& s : line["seats"]) {
            EXPECT_EQ(s["cards"].size(), 2u);
            EXPECT_EQ(s.contains("hand"), s.contains("points"));
        }
}

TEST(FastForward, ALocalPlayerOutOfChipsLeavesAndANewTableOpens) {
    FastForwardResult result;
    const std::vector<Json> lines = Lines(Play({3, 3000, 5, "random"}, &result));
    ASSERT_GT(result.tables, 1);
    int seatedLines = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].contains("seated")) {
            ++seatedLines;
            EXPECT_EQ(lines[k]["seated"][0], 100000);  // fresh practice chips
            if (k > 0) {
                EXPECT_TRUE(lines[k - 1].value("leave", false));
            }
        }
        if (lines[k].value("leave", false)) {
            // Leaving goes with 99 chips or fewer. The converse, that such a balance makes the
            // player leave, is not checked here.
            EXPECT_LT(lines[k]["chips"][0].get<int64_t>(), 100);
        }
    }
    EXPECT_EQ(seatedLines, result.tables);
}

TEST(FastForward, RefusesOptionsItCannotPlay) {
    struct Case {
        FastForwardOptions options;
        std::string error;
    };
    // Each case breaks one option and keeps the others playable, so the message can come from that
    // option alone.
    const Case cases[] = {
        {{1, 10, 1, "call"}, "seats must be 2 to 9"},
        {{10, 10, 1, "call"}, "seats must be 2 to 9"},
        {{3, -1, 1, "call"}, "hands must not be negative"},
        {{3, 10, 1, "bluff"}, "unknown policy \"bluff\""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(RunFastForward(c.options, out).error, c.error);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(FastForward, TheCommandLineWritesTheHistoryToAFile) {
    const std::string path = testing::TempDir() + "/ff_history.jsonl";
    // argv points into these strings, so they must stay alive and unmoved until FastForwardMain
    // returns.
    std::string args[] = {
        "quillora", "--fast-forward", "--seats", "3",     "--hands", "25", "--seed",
        "4",        "--policy",       "check",   "--out", path};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(FastForwardMain(int(argv.size()), argv.data()), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), Play({3, 25, 4, "check"}));

    const std::vector<std::vector<std::string>> bad = {
        {"quillora", "--fast-forward", "--seats", "12"},
        {"quillora", "--fast-forward", "--hands"},
        {"quillora", "--fast-forward", "--policy", "bluff"},
        {"quillora", "--fast-forward", "--seed", "-3"},
        {"quillora", "--fast-forward", "--colour", "red"},
    };
    // Copied because argv needs writable characters and bad is const. b[2] names the option in the
    // failure message.
    for (auto b : bad) {
        std::vector<char*> v;
        for (auto& a : b) v.push_back(a.data());
        EXPECT_EQ(FastForwardMain(int(v.size()), v.data()), 2) << b[2];
    }
}
