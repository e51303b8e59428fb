/*
 * Plays practice hands without a screen, from command-line switches to lines of JSON.
 * RunFastForward sets up a table whose view is LocalPolicy, then drives the virtual clock in
 * slices until the hand sink has counted enough lines. The policy answers the local seat's turns
 * and merely flags the leave dialog; the run loop does the actual change of tables between slices.
 * The table and the policy draw from one Random, so an added, dropped or reordered draw changes
 * what follows for the same seed.
 */
#include "FastForward.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>

#include "PracticeTable.h"
#include "Runtime.h"

namespace {

constexpr const char* kPolicies[] = {"fold", "check", "call", "raise", "random"};
constexpr double kLocalThinkSeconds = 1;
constexpr double kRunSlice = 30;  // virtual seconds between checks of the run's progress

// The local seat's player: acts on its turn by the policy, and notices the leave dialog.
class LocalPolicy : public PracticeTableView, public Owner {
public:
    LocalPolicy(PracticeTable& table, std::string policy)
        : _table(table), _policy(std::move(policy)) {}

    void OnLocalTurn(const LocalTurn& turn) override { StartRoutine(Act(turn)); }
    void OnLeaveDialog() override { leave = true; }

    bool leave = false;

private:
    // Takes the turn by value: the coroutine goes on after OnLocalTurn has returned, when a
    // reference to the engine's turn might no longer hold.
    Routine Act(LocalTurn turn) {
        co_await WaitForSecondsRealtime(kLocalThinkSeconds);
        // The turn may have ended during the wait, and acting then would answer a turn the seat no
        // longer has.
        if (!_table.userTurn()) co_return;
        Random& rng = _table.random();
        std::string policy = _policy;
        if (policy == "random") {
            const int d = rng.range(0, 99);
            // Of the draws 0 to 99, 10 fold, 20 check, 50 call and 20 raise: a draw of 29 checks,
            // 30 calls and 80 raises.
            policy = d < 10 ? "fold" : d < 30 ? "check" : d < 80 ? "call" : "raise";
        }
        if (policy == "fold") {
            _table.LocalFold();
        } else if (policy == "check") {
            // A check is impossible with something to call or only the all-in on offer, so this
            // policy folds instead.
            if (turn.call || turn.allin)
                _table.LocalFold();
            else
                _table.LocalCheck();
        } else if (policy == "raise" && !turn.allin && rng.range(0, 2) == 0) {
            // With a start of 50 and a step of 25, the four draws give 75, 100, 125 or 150. A seat
            // holding 120 chips goes all-in on the last two, since the amount reaches its balance.
            const int64_t amount = turn.start + _table.LocalBetStep() * rng.range(1, 4);
            if (amount >= _table.seats()[0]._player.userchips)
                _table.LocalAllIn();
            else
                _table.LocalCall(amount);
        } else if (turn.allin) {
            _table.LocalAllIn();
        } else if (turn.call) {
            _table.LocalCall(turn.start);
        } else {
            _table.LocalCheck();
        }
    }

    PracticeTable& _table;
    std::string _policy;
};

// Accepts a whole decimal number within low and high. Empty text leaves end at the start, "12x"
// leaves it on the x, and a number too big for long long sets errno; all three fail and leave
// value untouched.
bool ParseInt(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace

bool IsFastForwardPolicy(const std::string& policy) {
    for (const char* p : kPolicies)
        if (policy == p) return true;
    return false;
}

FastForwardResult RunFastForward(const FastForwardOptions& options, std::ostream& out) {
    FastForwardResult result;
    if (options.seats < 2 || options.seats > PracticeTable::kMaxSeats) {
        result.error = "seats must be 2 to 9";
        return result;
    }
    if (options.hands < 0) {
        result.error = "hands must not be negative";
        return result;
    }
    if (!IsFastForwardPolicy(options.policy)) {
        result.error = "unknown policy \"" + options.policy + "\"";
        return result;
    }
    std::unique_ptr<Runtime> own;
    // The Runtime must exist before the driver and the table are made, and own keeps it alive
    // until after both are gone.
    if (!Runtime::Instance()) own = std::make_unique<Runtime>();
    Runtime& rt = Runtime::Current();
    VirtualFrameDriver drive(rt);
    const auto wallStart = std::chrono::steady_clock::now();
    // An existing Runtime's clock may already have run, so the played time is taken as a
    // difference.
    const double virtualStart = rt.clock().realTime();
    {
        Random rng(options.seed);
        PracticeTable table(rng);
        LocalPolicy local(table, options.policy);
        table.SetView(&local);
        std::string text;
        table.SetHandSink([&](const Json& line) {
            // A slice of 30 virtual seconds can finish more hands than are still wanted; the
            // surplus is dropped here so that the line count is exact.
            if (result.hands >= options.hands) return;
            text = line.dump();
            text += '\n';
            out.write(text.data(), std::streamsize(text.size()));
            ++result.hands;
        });
        // Runs even when zero hands are asked for: the result then counts one table and no lines.
        table.InitTable(options.seats, "local");
        result.tables = 1;
        while (result.hands < options.hands) {
            // Handled out here because OnLeaveDialog is called by the table itself, which should
            // not be cleared in the middle of its own callback.
            if (local.leave) {
                local.leave = false;
                table.ClearResetTable();
                table.InitTable(options.seats, "local");
                ++result.tables;
            }
            // Without any timed work ahead no further hand can come, and the loop would never end.
            // The check follows the change of tables, which gives a new table the chance to
            // schedule its work.
            if (!std::isfinite(rt.SecondsToNextWork())) {
                result.error = "the table stopped after " + std::to_string(result.hands) + " hands";
                break;
            }
            drive.Run(kRunSlice);
        }
        table.ClearResetTable();
    }
    result.played = rt.clock().realTime() - virtualStart;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out.flush();
    return result;
}

int FastForwardMain(int argc, char** argv) {
    FastForwardOptions options;
    std::string outPath;
    auto usage = [](const std::string& problem) {
        std::fprintf(stderr,
                     "quillora: %s\nusage: quillora --fast-forward [--seats 2..9] [--hands N] "
                     "[--seed N] [--policy fold|check|call|raise|random] [--out FILE]\n",
                     problem.c_str());
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fast-forward") continue;
        // Each switch past this point takes a value, so a last argument without one is reported
        // before its name is looked at.
        if (i + 1 >= argc) return usage(arg + " needs a value");
        const char* value = argv[++i];
        long long v = 0;
        if (arg == "--seats") {
            if (!ParseInt(value, 2, PracticeTable::kMaxSeats, v))
                return usage("--seats must be 2 to 9");
            options.seats = int(v);
        } else if (arg == "--hands") {
            if (!ParseInt(value, 0, 100000000, v)) return usage("--hands must be 0 to 100000000");
            options.hands = int(v);
        } else if (arg == "--seed") {
            if (!ParseInt(value, 0, std::numeric_limits<long long>::max(), v))
                return usage("--seed must be a whole number of at least 0");
            options.seed = uint64_t(v);
        } else if (arg == "--policy") {
            options.policy = value;
            if (!IsFastForwardPolicy(options.policy))
                return usage("unknown policy " + options.policy);
        } else if (arg == "--out") {
            outPath = value;
        } else {
            return usage("unknown switch " + arg);
        }
    }
    std::ofstream file;
    std::ostream* out = &std::cout;
    if (!outPath.empty()) {
        // Binary mode keeps each line end a single byte on every platform, and trunc drops an
        // earlier history.
        file.open(outPath, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::fprintf(stderr, "quillora: cannot write %s\n", outPath.c_str());
            return 1;
        }
        out = &file;
    } else {
        // Has to come before the first output to std::cout; it spares the stream the cost of
        // staying in step with stdio.
        std::ios::sync_with_stdio(false);
    }
    const FastForwardResult r = RunFastForward(options, *out);
    bool writeFailed = !*out;
    if (file.is_open()) {
        file.close();
        // Closing flushes what is still buffered, so a full disk may show up only here.
        writeFailed = writeFailed || file.fail();
    }
    if (!r.error.empty() || writeFailed) {
        // An error of the run takes precedence over a failed write. Both exit with 1, while wrong
        // switches exit with 2.
        std::fprintf(stderr, "quillora: fast-forward: %s\n",
                     r.error.empty() ? "writing the history failed" : r.error.c_str());
        return 1;
    }
    std::fprintf(stderr, "fast-forward: %d hands at %d seats, %d tables, %.3f s, %.0f hands/s\n",
                 r.hands, options.seats, r.tables, r.seconds,
                 r.seconds > 0 ? r.hands / r.seconds : 0.0);
    return 0;
}
