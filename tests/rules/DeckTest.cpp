/*
 * Checks how cards are read from picture names, how a Deck is built from those pictures and
 * searched by code, and how the shuffles and the random source behave. DeckTest builds a full deck
 * before each of its tests, while the others make their own small inputs. Comparing card pointers
 * asks whether two lookups gave the same record; comparing the dereferenced cards asks whether the
 * content is equal. The shuffle tests count outcomes over many runs from a fixed seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Deck.h"
#include "Shuffle.h"
#include "TestCards.h"

namespace {

class DeckTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = allCardPictures();
        deck.ShuffleCardAssign(pictures, rng);
    }

    // The fixed seed gives each test the same deck order, since the fixture is constructed anew
    // for each one.
    Random rng{20240607};
    std::vector<CardPicture> pictures;
    Deck deck;
};

TEST(CardTest, ReadsNameSuitAndValueFromThePicture) {
    struct Case {
        const char* name;
        CardType suit;
        int value;
    };
    const Case cases[] = {
        {"L-1", CardType::l, 1},   {"C-7", CardType::c, 7},   {"F-10", CardType::f, 10},
        {"K-13", CardType::k, 13}, {"L-12", CardType::l, 12},
    };
    for (const auto& c : cases) {
        CARD card;
        card.card_sprite = {c.name, std::string(":/Cards/") + c.name + ".png"};
        card.setCardDetail();
        EXPECT_EQ(card.card_name, c.name);
        EXPECT_EQ(card.card_type, c.suit) << c.name;
        EXPECT_EQ(card.card_value, c.value) << c.name;
    }
}

// The suit comes from the letter and survives even when no digits follow the dash.
TEST(CardTest, PictureNameWithoutNumberGivesValueZero) {
    CARD card;
    card.card_sprite = {"K-", ""};
    card.setCardDetail();
    EXPECT_EQ(card.card_value, 0);
    EXPECT_EQ(card.card_type, CardType::k);
}

TEST_F(DeckTest, HoldsEachOfTheFiftyTwoCardsOnce) {
    ASSERT_EQ(deck.totalCards().size(), 52u);
    std::set<std::pair<CardType, int>> seen;
    for (const auto& card : deck.totalCards()) {
        EXPECT_EQ(card->card_name, card->card_sprite.name);
        seen.insert({card->card_type, card->card_value});
    }
    // The set drops repeats, so 52 entries from 52 cards mean that no suit and value pair occurs
    // twice.
    EXPECT_EQ(seen.size(), 52u);
}

TEST_F(DeckTest, LooksUpCodesInEitherCase) {
    const auto lower = deck.getCardFromDeck("l-1");
    EXPECT_EQ(lower, deck.getCardFromDeck("L-1"));
    EXPECT_EQ(lower->card_type, CardType::l);
    EXPECT_EQ(lower->card_value, 1);

    const auto ten = deck.getCardFromDeck("f-10");
    EXPECT_EQ(ten->card_name, "F-10");
    EXPECT_EQ(ten->card_type, CardType::f);
    EXPECT_EQ(ten->card_value, 10);
    EXPECT_EQ(ten->card_sprite.source, ":/Cards/F-10.png");
}

TEST_F(DeckTest, UnknownCodesGiveABlankCard) {
    // Codes are matched as text apart from case: a leading zero, an unknown suit letter, a value
    // above 13, an empty code and added quotes all miss.
    for (const char* code : {"l-01", "x-3", "l-14", "", "\"l-1\""}) {
        const auto card = deck.getCardFromDeck(code);
        EXPECT_EQ(*card, CARD{}) << code;
        // A blank card carries the suit f by default, so the suit alone does not tell a failed
        // lookup from a real card.
        EXPECT_EQ(card->card_type, CardType::f);
    }
}

TEST_F(DeckTest, OnlineLookupLogsMissingCodesOnly) {
    std::vector<std::string> lines;
    const auto log = [&lines](const std::string& line) { lines.push_back(line); };
    deck.getCardFromDeck("k-13", log);
    deck.getCardFromDeck("l-01", log);
    // The found card leaves no line, and the missed code is appended to the message without a
    // separator.
    EXPECT_EQ(lines, std::vector<std::string>{"================CARD NOT FOUNDl-01"});
}

TEST_F(DeckTest, RebuildGivesNewRecordsWithEqualContent) {
    const auto before = deck.getCardFromDeck("c-5");
    deck.ShuffleCardAssign(pictures, rng);
    const auto after = deck.getCardFromDeck("c-5");
    // Rebuilding replaces the records, so a pointer taken earlier no longer equals the one the
    // deck returns, although both describe the same card.
    EXPECT_NE(before, after);
    EXPECT_EQ(*before, *after);
    EXPECT_EQ(deck.totalCards().size(), 52u);
}

TEST(DeckBuildTest, ShortPictureListBuildsWhatItHas) {
    Random rng(1);
    std::vector<CardPicture> pictures = {{"L-1", ""}, {"K-2", ""}};
    Deck deck;
    deck.ShuffleCardAssign(pictures, rng);
    EXPECT_EQ(deck.totalCards().size(), 2u);
    EXPECT_EQ(deck.getCardFromDeck("k-2")->card_value, 2);
}

// Both shuffles must reach every arrangement with about equal chance.
template <typename Shuffle>
void expectUniformShuffles(Shuffle shuffle) {
    Random rng(7);
    constexpr int kRuns = 30000;

    // With two elements a fair shuffle swaps half the time: 15000 of 30000 runs, with 500 allowed
    // either way.
    int swapped = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<int> two = {0, 1};
        shuffle(two, rng);
        swapped += two[0] == 1;
    }
    EXPECT_NEAR(swapped, kRuns / 2, kRuns / 60);

    // Three elements have 6 orders, so each should come up about 5000 times, within 300. This
    // catches a bias that two elements could not show.
    std::map<std::vector<int>, int> seen;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<int> three = {0, 1, 2};
        shuffle(three, rng);
        ++seen[three];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, kRuns / 100);

    // Lists of one and of no elements must come through unchanged.
    std::vector<int> one = {5};
    shuffle(one, rng);
    EXPECT_EQ(one, std::vector<int>{5});
    std::vector<int> none;
    shuffle(none, rng);
    EXPECT_TRUE(none.empty());
}

TEST(ShuffleTest, ShuffleListIsUniform) {
    expectUniformShuffles([](std::vector<int>& v, Random& rng) { ShuffleList(v, rng); });
}

TEST(ShuffleTest, ShuffleArrayIsUniform) {
    expectUniformShuffles([](std::vector<int>& v, Random& rng) { ShuffleArray(v, rng); });
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        const double f = a.fraction();
        EXPECT_EQ(f, b.fraction());
        EXPECT_GE(f, 0.0);
        EXPECT_LT(f, 1.0);
        // Mixing both kinds of draw in one loop shows that they stay in step when interleaved, not
        // just when used alone.
        EXPECT_EQ(a.range(3, 5), b.range(3, 5));
    }
}

}  // namespace
