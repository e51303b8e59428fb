// The practice table headless, from the command line: `quillora --fast-forward` plays hands
// with no window and writes one JSON line a hand.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Each test runs the executable through Start, which blocks until it ends, and reads its standard
// output through Lines. The fixture keeps no state of its own, so runs share nothing but what the
// tests pass as arguments.
struct FastForward : ::testing::Test {
    struct Run {
        // Stays -1 for a run that timed out or crashed, so it matches neither the 0 nor the 2 the
        // tests expect.
        int exitCode = -1;
        QByteArray out, err;
    };

    // Adds the fast-forward switch in front of `args` and waits up to 300 seconds. A timeout is
    // reported with ADD_FAILURE because the fatal ASSERT macros only work in functions returning
    // void; the caller still gets a Run, with exit code -1.
    static Run Start(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables a run that needs a display cannot borrow the desktop's, and an
        // inherited platform choice cannot hide that need.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(QUILLORA_EXE, QStringList{"--fast-forward"} + args);
        Run run;
        if (!p.waitForFinished(300000)) {
            p.kill();
            // kill() only requests the end; this waits for it before the QProcess is destroyed.
            p.waitForFinished();
            ADD_FAILURE() << "the fast-forward run did not end";
            return run;
        }
        // exitCode() means something only after a normal exit.
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = p.readAllStandardOutput();
        run.err = p.readAllStandardError();
        return run;
    }

    static std::vector<Json> Lines(const QByteArray& out) {
        std::vector<Json> lines;
        for (const QByteArray& line : out.split('\n')) {
            // Splitting after a final newline leaves an empty last piece, which is not a hand.
            if (line.isEmpty()) continue;
            // With exceptions off, a malformed line becomes a discarded value: it still counts as
            // a line, and the is_object() check then fails on it.
            lines.push_back(Json::parse(line.toStdString(), nullptr, false));
        }
        return lines;
    }
};

TEST_F(FastForward, TheSameSeedWritesTheSameHistoryAndEveryLineIsAHand) {
    const QStringList args{"--seats", "5", "--hands", "2000", "--seed", "9"};
    const Run first = Start(args);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const Run second = Start(args);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    // Compared inside EXPECT_TRUE so that a mismatch does not print both histories of 2000 lines.
    EXPECT_TRUE(first.out == second.out) << "two runs of one seed differ";

    const std::vector<Json> hands = Lines(first.out);
    ASSERT_EQ(hands.size(), 2000u);
    for (size_t i = 0; i < hands.size(); ++i) {
        const Json& h = hands[i];
        ASSERT_TRUE(h.is_object()) << "line " << i + 1 << " is not a JSON object";
        for (const char* key :
             {"dealer", "blinds", "actions", "board", "seats", "winners", "house"})
            ASSERT_TRUE(h.contains(key)) << "line " << i + 1 << " has no \"" << key << "\"";
        ASSERT_TRUE(h["actions"].is_array() && !h["actions"].empty()) << "line " << i + 1;
        ASSERT_TRUE(h["winners"].is_array() && !h["winners"].empty()) << "line " << i + 1;
        ASSERT_EQ(h["seats"].size(), 5u) << "line " << i + 1;
        // Every card of a hand is drawn once: five on the board, two for each seat.
        std::set<std::string> cards;
        for (const Json& c : h["board"]) cards.insert(c.get<std::string>());
        for (const Json& s : h["seats"])
            for (const Json& c : s["cards"]) cards.insert(c.get<std::string>());
        // 5 + 2 * 5 = 15 distinct cards; one dealt twice would leave 14 in the set. The board must
        // therefore be complete even in a hand that ended early.
        ASSERT_EQ(cards.size(), 5u + 2u * 5u) << "line " << i + 1;
    }

    // Guards the comparison above: a run that ignored its seed would pass that one.
    const Run other = Start({"--seats", "5", "--hands", "2000", "--seed", "10"});
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_FALSE(other.out == first.out) << "another seed wrote the same history";
}

TEST_F(FastForward, AHistoryFileHoldsWhatStandardOutputWould) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("history.jsonl");
    const Run toFile = Start({"--seats", "3", "--hands", "50", "--seed", "4", "--out", file});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.out.isEmpty());
    const Run toStdout = Start({"--seats", "3", "--hands", "50", "--seed", "4"});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Byte for byte, line ends included.
    EXPECT_TRUE(written.readAll() == toStdout.out);
}

// Two seats with a folding local player: short hands, several of which end in the same step
// of the run as the hand before them (the unit tests find them for these options).
TEST_F(FastForward, WritesExactlyTheHandsAskedFor) {
    for (int n = 1; n <= 12; ++n) {
        const Run run = Start(
            {"--seats", "2", "--hands", QString::number(n), "--seed", "11", "--policy", "fold"});
        ASSERT_EQ(run.exitCode, 0) << n << ": " << run.err.toStdString();
        const std::vector<Json> hands = Lines(run.out);
        ASSERT_EQ(hands.size(), size_t(n)) << "--hands " << n;
        // The default 0 never equals n, which starts at 1, so a last hand without its number fails
        // too.
        EXPECT_EQ(hands.back().value("hand", 0), n);
        EXPECT_TRUE(run.err.contains(QByteArray::number(n) + " hands")) << run.err.toStdString();
    }
}

TEST_F(FastForward, ArgumentsOutOfRangeAreRefusedBeforeAnyHand) {
    const QStringList refused[] = {
        {"--seats", "1"},    {"--seats", "10"}, {"--seats", "five"},   {"--hands", "-5"},
        {"--hands", "many"}, {"--seed", "-1"},  {"--policy", "bluff"},
    };
    for (const QStringList& args : refused) {
        // The valid count comes first, so the "--hands" cases give that switch twice and the bad
        // second value must still be refused.
        const Run run = Start(QStringList{"--hands", "1"} + args);
        const std::string name = args.join(' ').toStdString();
        // A crash gives -1 and does not pass for a refusal.
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_TRUE(run.out.isEmpty()) << name << " wrote " << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << name << " said nothing";
    }
}

}  // namespace
