#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Suit of a card. The numeric order l < c < f < k is the order used when sorting cards.
// Which suit each letter shows is decided by the card pictures alone.
enum class CardType : std::int32_t { l = 0, c = 1, f = 2, k = 3 };

// A card picture: its name (the upper-case card code, e.g. "L-1") and the resource path
// of the image (e.g. ":/Cards/L-1.png").
struct CardPicture {
    std::string name;
    std::string source;

    bool operator==(const CardPicture&) const = default;
};

// One card. Card codes are a suit letter, a dash and the value 1..13 (1 is the ace),
// lower case in play ("l-1") and upper case as picture and card names ("L-1").
// A CARD with the defaults is the blank card: no picture, empty name, value 0, suit f.
struct CARD {
    CardPicture card_sprite;
    std::int32_t card_Index = 0;
    std::string card_name;
    std::int32_t card_value = 0;
    CardType card_type = CardType::f;
    bool isHigh = false;
    std::int32_t _deckindex = 0;

    // Fills name, suit and value from card_sprite's name. A name without a number after
    // its first two characters gives value 0.
    void setCardDetail();

    bool operator==(const CARD&) const = default;
};

// Cards are shared: every holder of a card refers to the deck's record.
using CardPtr = std::shared_ptr<const CARD>;
