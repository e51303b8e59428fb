#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

// The practice table headless: the engine with no view, on the virtual clock, jumping from
// one timed wait to the next, as fast as it can. It writes the history of every hand, one
// JSON line each. The same options give the same bytes.
//
// The local seat plays a simple policy (acting 1 s into each of its turns):
//   "fold"    folds every turn;
//   "check"   checks, or folds when there is something to call;
//   "call"    calls or checks, and goes all-in when that is all it is offered;
//   "raise"   as "call", but one turn in three bets the starting amount and 1 .. 4 steps of
//             the bet selector (boots) more;
//   "random"  a mix of the above, drawn from the table's Random.
// When the local player is left with fewer than 100 chips the table is left and a new one is
// set up (its first line carries "seated", the balances the seats sat down with).
struct FastForwardOptions {
    int seats = 9;      // 2 .. 9
    int hands = 1000;   // hands to play (and lines to write)
    uint64_t seed = 1;  // the table's Random
    std::string policy = "call";
};

struct FastForwardResult {
    int hands = 0;       // lines written
    int tables = 0;      // tables set up
    double seconds = 0;  // wall-clock seconds of the run
    double played = 0;   // virtual seconds played
    std::string error;   // empty when the run completed
};

bool IsFastForwardPolicy(const std::string& policy);

// Runs on the current Runtime when one exists (driving its clock), else on one of its own.
FastForwardResult RunFastForward(const FastForwardOptions& options, std::ostream& out);

// The command-line form: `--fast-forward --seats 9 --hands 10000 --seed 42 --policy call
// [--out FILE]`; writes the history to FILE or stdout and a summary to stderr. Returns the
// exit code. Nothing of the app (window, GS) is built.
int FastForwardMain(int argc, char** argv);
