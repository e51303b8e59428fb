// Headless practice hands per second: the fast-forward at 3, 5 and 9 seats (one core), the
// history written to a null stream, the local seat calling.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "FastForward.h"

namespace {

// Counts what is written and keeps nothing.
class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

void BM_FastForwardHands(benchmark::State& state) {
    const int seats = int(state.range(0));
    constexpr int kHands = 2000;
    NullBuffer buffer;
    std::ostream out(&buffer);
    uint64_t seed = 1;
    for (auto _ : state) {
        const FastForwardResult r = RunFastForward({seats, kHands, seed++, "call"}, out);
        if (!r.error.empty()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.hands);
    }
    state.SetItemsProcessed(state.iterations() * kHands);
    state.counters["hands/s"] =
        benchmark::Counter(double(state.iterations() * kHands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FastForwardHands)->Arg(3)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
