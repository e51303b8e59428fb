/*
 * Checks that the card pictures can be loaded from the program itself: a shuffled deck must hold
 * each suit and value with a picture of the expected size.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "CardArt.h"
#include "Deck.h"

namespace {

TEST(CardArtTest, DeckIsBuiltFromTheCompiledInFaces) {
    auto pictures = cardFacePictures();
    ASSERT_EQ(pictures.size(), 52u);

    Random rng(3);
    Deck deck;
    deck.ShuffleCardAssign(pictures, rng);
    ASSERT_EQ(deck.totalCards().size(), 52u);
    // Four suits of thirteen values make the 52 cards. A picture that fails to load has size 0 x
    // 0, so the size check catches it too.
    for (const char suit : {'l', 'c', 'f', 'k'}) {
        for (int value = 1; value <= 13; ++value) {
            const std::string code = std::string(1, suit) + "-" + std::to_string(value);
            const auto card = deck.getCardFromDeck(code);
            EXPECT_EQ(card->card_value, value) << code;
            const QImage image(QString::fromStdString(card->card_sprite.source));
            EXPECT_EQ(image.size(), QSize(200, 280)) << code;
        }
    }
}

TEST(CardArtTest, BackPictureIsCompiledIn) {
    EXPECT_EQ(QImage(kCardBackSource).size(), QSize(200, 280));
}

}  // namespace
