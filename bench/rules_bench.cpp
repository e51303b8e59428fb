// Seven-card hand ratings per second through SortingCards::getBestHandType.
#include <benchmark/benchmark.h>

#include "Deck.h"
#include "HandEvaluation.h"
#include "Shuffle.h"

namespace {

void BM_RateSevenCards(benchmark::State& state) {
    std::vector<CardPicture> pictures;
    for (const char* suit : {"L", "C", "F", "K"}) {
        for (int value = 1; value <= 13; ++value) {
            const std::string name = std::string(suit) + "-" + std::to_string(value);
            pictures.push_back({name, ":/Cards/" + name + ".png"});
        }
    }
    Random rng(12345);
    Deck deck;
    deck.ShuffleCardAssign(pictures, rng);

    std::vector<CardPtr> pack = deck.totalCards();
    std::vector<std::vector<CardPtr>> hands(4096);
    for (auto& hand : hands) {
        ShuffleList(pack, rng);
        hand.assign(pack.begin(), pack.begin() + 7);
    }

    SortingCards evaluator;
    std::size_t next = 0;
    for (auto _ : state) {
        std::vector<CardPtr> cards = hands[next];
        const std::vector<CardPtr> own(cards.end() - 2, cards.end());
        benchmark::DoNotOptimize(evaluator.getBestHandType(cards, own));
        benchmark::DoNotOptimize(evaluator.CardPoints);
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RateSevenCards);

}  // namespace

BENCHMARK_MAIN();
