/*
 * Derives a card's suit and value from its picture name by case-sensitive letter tests, so a
 * lower-case name ends as suit l.
 */
#include "Card.h"

#include <charconv>

void CARD::setCardDetail() {
    card_name = card_sprite.name;
    if (card_name.find('F') != std::string::npos) {
        card_type = CardType::f;
    } else if (card_name.find('K') != std::string::npos) {
        card_type = CardType::k;
    } else if (card_name.find('C') != std::string::npos) {
        card_type = CardType::c;
    } else {
        card_type = CardType::l;
    }
    // Stays 0 when no digits follow; "K-12" is parsed from its third character, giving 12.
    card_value = 0;
    if (card_name.size() > 2) {
        const char* first = card_name.data() + 2;
        std::from_chars(first, card_name.data() + card_name.size(), card_value);
    }
}
