// Seven-card hand ratings per second through SortingCards::getBestHandType.
#include <benchmark/benchmark.h>

#include "Deck.h"
#include "HandEvaluation.h"
#include "Shuffle.h"

namespace {

void BM_RateSevenCards(benchmark::State& state) {
    std::vector<CardPicture> pictures;
    // Four suits by thirteen values give 52 entries, such as "L-1" with ":/Cards/L-1.png".
    for (const char* suit : {"L", "C", "F", "K"}) {
        for (int value = 1; value <= 13; ++value) {
            const std::string name = std::string(suit) + "-" + std::to_string(value);
            pictures.push_back({name, ":/Cards/" + name + ".png"});
        }
    }
    // A fixed seed, so that runs rate the same hands and can be compared.
    Random rng(12345);
    Deck deck;
    deck.ShuffleCardAssign(pictures, rng);

    std::vector<CardPtr> pack = deck.totalCards();
    std::vector<std::vector<CardPtr>> hands(4096), owns(4096);
    for (std::size_t i = 0; i < hands.size(); ++i) {
        ShuffleList(pack, rng);
        hands[i].assign(pack.begin(), pack.begin() + 7);
        // The own cards are positions 5 and 6 of the pack, so they are also the last two of the
        // seven in hands[i].
        owns[i].assign(pack.begin() + 5, pack.begin() + 7);
    }

    SortingCards evaluator;
    std::vector<CardPtr> cards;  // the rating sorts its input: each hand is copied in first
    cards.reserve(7);
    std::size_t next = 0;
    for (auto _ : state) {
        // Seven cards fit the reserved capacity, so this copy allocates nothing inside the timed
        // loop.
        cards.assign(hands[next].begin(), hands[next].end());
        benchmark::DoNotOptimize(evaluator.getBestHandType(cards, owns[next]));
        benchmark::DoNotOptimize(evaluator.CardPoints);
        // Wraps from 4095 to 0, as the iteration count may exceed the prepared hands.
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RateSevenCards);

}  // namespace

BENCHMARK_MAIN();
