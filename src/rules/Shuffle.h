#pragma once

#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>

#include "Random.h"

// Shuffles an array in place: for each position i, swaps it with a position picked
// uniformly from i .. n - 1.
template <std::ranges::random_access_range Range>
void ShuffleArray(Range&& items, Random& rng) {
    const auto n = static_cast<std::size_t>(std::ranges::size(items));
    auto first = std::ranges::begin(items);
    for (std::size_t i = 0; i < n; ++i) {
        auto j = i + static_cast<std::size_t>(rng.fraction() * static_cast<double>(n - i));
        if (j >= n) j = n - 1;
        using std::swap;
        swap(first[i], first[j]);
    }
}

// Shuffles a list in place (Fisher-Yates from the back). Lists of 0 or 1 elements stay as
// they are.
template <std::ranges::random_access_range Range>
void ShuffleList(Range&& items, Random& rng) {
    const auto n = static_cast<int>(std::ranges::size(items));
    auto first = std::ranges::begin(items);
    for (int k = n - 1; k >= 1; --k) {
        const int j = rng.range(0, k);
        using std::swap;
        swap(first[k], first[j]);
    }
}
