#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "Card.h"

// Cards for tests, made from codes such as "l-1" or "K-13" the way the deck makes them.
inline CardPtr makeCard(const std::string& code) {
    auto card = std::make_shared<CARD>();
    std::string name = code;
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    card->card_sprite = {name, ":/Cards/" + name + ".png"};
    card->setCardDetail();
    return card;
}

inline std::vector<CardPicture> allCardPictures() {
    std::vector<CardPicture> pictures;
    for (const char* suit : {"L", "C", "F", "K"}) {
        for (int value = 1; value <= 13; ++value) {
            const std::string name = std::string(suit) + "-" + std::to_string(value);
            pictures.push_back({name, ":/Cards/" + name + ".png"});
        }
    }
    return pictures;
}
