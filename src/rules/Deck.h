#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Card.h"
#include "Random.h"

// The shared deck: a lookup table of the 52 cards, built from the 52 card face pictures.
// Its order carries no meaning; cards are always found by code.
class Deck {
public:
    static constexpr std::size_t kSize = 52;

    using Log = std::function<void(const std::string&)>;

    // Rebuilds the deck with new records: shuffles `pictures` in place, makes one card from
    // each of the first 52 (fewer if fewer are given), then shuffles the deck. `pictures`
    // must hold the card faces only.
    void ShuffleCardAssign(std::vector<CardPicture>& pictures, Random& rng);

    // The deck's card whose name equals the upper-cased code, or a new blank card.
    // This form is silent (practice table).
    CardPtr getCardFromDeck(std::string_view code) const;

    // As above; when no card matches, `log` receives "================CARD NOT FOUND"
    // followed by the code (online table).
    CardPtr getCardFromDeck(std::string_view code, const Log& log) const;

    const std::vector<CardPtr>& totalCards() const { return _totalCards; }

private:
    std::vector<CardPtr> _totalCards;
};
