/*
 * Builds shared card records from pictures and finds them by a linear search on the name, so a
 * lookup before the first build returns a blank card.
 */
#include "Deck.h"

#include <algorithm>
#include <cctype>

#include "Shuffle.h"

void Deck::ShuffleCardAssign(std::vector<CardPicture>& pictures, Random& rng) {
    std::vector<CardPtr> cards;
    ShuffleArray(pictures, rng);
    // Taken after the shuffle, so with more than 52 pictures chance decides which are left out.
    const std::size_t count = std::min(kSize, pictures.size());
    cards.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto card = std::make_shared<CARD>();
        card->card_sprite = pictures[i];
        card->setCardDetail();
        cards.push_back(std::move(card));
    }
    ShuffleList(cards, rng);
    // Cards handed out earlier stay alive through their own pointers but no longer compare equal
    // by pointer to the new records.
    _totalCards = std::move(cards);
}

CardPtr Deck::getCardFromDeck(std::string_view code) const {
    std::string name(code);
    std::ranges::transform(name, name.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    for (const auto& card : _totalCards) {
        if (card->card_name == name) return card;
    }
    return std::make_shared<const CARD>();
}

CardPtr Deck::getCardFromDeck(std::string_view code, const Log& log) const {
    auto card = getCardFromDeck(code);
    if (card->card_name.empty() && log) log("================CARD NOT FOUND" + std::string(code));
    return card;
}
