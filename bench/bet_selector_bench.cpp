// The practice bet selector at the start of a turn (the amount list from the call to the
// balance, the shortcuts, the first amount) for balances of 1,000 to 1,000,000 chips (40 to
// 40,000 amounts), and one slider move over the list of 4,000 amounts.
#include <benchmark/benchmark.h>

#include "BetSelectionOffline.h"
#include "PracticeTable.h"
#include "Runtime.h"

namespace {

struct Table {
    Runtime rt;
    Random rng{1};
    PracticeTable table{rng};
    Table(int64_t balance) {
        table.InitTable(3, "me");
        table.RigForTest({.chips = {balance}});
    }
};

void BM_PrepareTurn(benchmark::State& state) {
    Table t(state.range(0));
    BetSelectionOffline bets(t.table);
    for (auto _ : state) {
        bets.setInitValue(25, 400);
        benchmark::DoNotOptimize(bets.amount);
    }
    state.counters["amounts"] = double(bets.mainAmountList.size());
}
BENCHMARK(BM_PrepareTurn)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_SliderMove(benchmark::State& state) {
    Table t(100000);
    BetSelectionOffline bets(t.table);
    bets.setInitValue(25, 400);
    int step = 0;
    for (auto _ : state) {
        bets.slider->edit(double(step++ % 1000) / 1000);
        benchmark::DoNotOptimize(bets.amount);
    }
}
BENCHMARK(BM_SliderMove)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
