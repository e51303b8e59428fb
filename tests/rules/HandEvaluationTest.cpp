/*
 * Checks the hand rating of SortingCards in three ways: against a table of hand-picked edge cases,
 * against rules that hold for any dealt hand, and by comparing getBestHandType with
 * rateByListWalks. Rating sorts the given list in place and leaves its results in SelectedCards
 * and CardPoints of the evaluator. For that reason the tests copy the list before rating it twice,
 * take the player's own cards out before the sort moves them, and use a separate evaluator for
 * each method. Cards are compared by pointer, so the same record is expected back, not just an
 * equal one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Deck.h"
#include "HandEvaluation.h"
#include "Shuffle.h"
#include "TestCards.h"

namespace {

std::vector<std::string> namesOf(const std::vector<CardPtr>& cards) {
    std::vector<std::string> names;
    for (const auto& card : cards) names.push_back(card->card_name);
    return names;
}

// The names in board and own are lookup codes in lower case, while selected holds the card names
// in upper case. The order within selected matters, because the lists are compared element by
// element.
struct RatingCase {
    const char* title;
    std::vector<std::string> board;
    std::vector<std::string> own;
    HandType type;
    std::vector<std::string> selected;
    int points;
};

// Each row: five community cards, the player's two cards, and the expected category, selected
// card names (in selection order) and points. "" is a blank record (what a failed lookup
// gives), a new one each time.
const RatingCase kRatingCases[] = {
    {"ace-low straight",
     {"l-1", "c-2", "f-3", "k-4", "l-9"},
     {"c-5", "k-12"},
     HandType::Straight,
     {"L-1", "C-2", "F-3", "K-4", "C-5"},
     28},
    {"ace-high run is no straight",
     {"l-10", "c-11", "f-12", "k-13", "l-1"},
     {"c-3", "f-6"},
     HandType::HighCards,
     {},
     10 + 11 + 12 + 13 + 14 + 3 + 6},
    {"board straight flush, unrelated own cards",
     {"c-5", "c-6", "c-7", "c-8", "c-9"},
     {"l-2", "f-12"},
     HandType::HighCards,
     {"C-5", "C-6", "C-7", "C-8", "C-9"},
     35 + 2 + 12},
    {"dropped straight flush hides the pair of nines",
     {"c-5", "c-6", "c-7", "c-8", "c-9"},
     {"l-9", "k-2"},
     HandType::HighCards,
     {"C-5", "C-6", "C-7", "C-8", "C-9"},
     35 + 9 + 2},
    {"six-card straight flush",
     {"c-5", "c-6", "c-7", "c-8", "c-9"},
     {"c-10", "k-2"},
     HandType::StraightFlush,
     {"C-5", "C-6", "C-7", "C-8", "C-9", "C-10"},
     45},
    {"five-card flush",
     {"k-2", "k-5", "k-7", "l-9", "k-11"},
     {"k-13", "l-3"},
     HandType::Flush,
     {"K-2", "K-5", "K-7", "K-11", "K-13"},
     38},
    {"six-card flush",
     {"f-1", "f-3", "f-5", "f-7", "f-9"},
     {"f-11", "c-2"},
     HandType::Flush,
     {"F-1", "F-3", "F-5", "F-7", "F-9", "F-11"},
     49},
    {"straight stops at the gap",
     {"l-2", "c-3", "f-4", "k-5", "l-9"},
     {"c-6", "f-10"},
     HandType::Straight,
     {"L-2", "C-3", "F-4", "K-5", "C-6"},
     20},
    {"straight takes one of two fours",
     {"l-4", "c-4", "f-5", "k-6", "l-7"},
     {"c-8", "f-12"},
     HandType::Straight,
     {"L-4", "F-5", "K-6", "L-7", "C-8"},
     30},
    {"straight prefers the player's card of a shared value",
     {"l-5", "c-6", "f-7", "k-8", "c-9"},
     {"k-9", "f-2"},
     HandType::Straight,
     {"L-5", "C-6", "F-7", "K-8", "K-9"},
     35},
    {"seven-card straight",
     {"l-2", "c-3", "f-4", "k-5", "l-6"},
     {"c-7", "f-8"},
     HandType::Straight,
     {"L-2", "C-3", "F-4", "K-5", "L-6", "C-7", "F-8"},
     35},
    {"four of a kind",
     {"l-6", "c-6", "f-6", "l-2", "f-9"},
     {"k-6", "c-11"},
     HandType::FourOfKind,
     {"L-6", "C-6", "F-6", "K-6"},
     24},
    {"pair then three",
     {"l-3", "l-9", "c-3", "c-9", "k-5"},
     {"f-9", "k-12"},
     HandType::FullHouse,
     {"L-9", "C-9", "F-9", "L-3", "C-3"},
     33},
    {"three then pair",
     {"l-9", "c-9", "c-3", "f-3", "k-5"},
     {"f-9", "k-12"},
     HandType::FullHouse,
     {"L-9", "C-9", "F-9", "C-3", "F-3"},
     33},
    {"three pairs: first two in scan order",
     {"l-3", "l-9", "c-3", "c-5", "k-12"},
     {"f-9", "k-5"},
     HandType::TwoPair,
     {"L-3", "C-3", "L-9", "F-9"},
     24},
    {"two pairs met before a three",
     {"l-9", "c-4", "c-7", "f-4", "f-7"},
     {"c-9", "k-7"},
     HandType::TwoPair,
     {"L-9", "C-9", "C-4", "F-4"},
     26},
    {"two threes",
     {"l-4", "c-4", "f-4", "l-8", "c-8"},
     {"f-8", "k-13"},
     HandType::ThreeOfKind,
     {"L-4", "C-4", "F-4", "L-8", "C-8", "F-8"},
     36},
    {"pair of aces",
     {"l-1", "f-5", "k-8", "c-10", "l-12"},
     {"c-1", "k-3"},
     HandType::Pair,
     {"L-1", "C-1"},
     28},
    {"two blank records keep their input order",
     {"l-3", "c-5", "", "k-9", "l-12"},
     {"", "c-7"},
     HandType::HighCards,
     {""},
     3 + 5 + 9 + 12 + 7},
    {"pair on the board only",
     {"l-1", "c-1", "f-5", "k-8", "c-10"},
     {"l-12", "k-3"},
     HandType::HighCards,
     {"L-1", "C-1"},
     14 + 14 + 5 + 8 + 10 + 12 + 3},
};

// A new blank for each empty code makes two blanks in one row different records, so a rating that
// swapped them would show up in the pointer comparison.
CardPtr rowCard(const std::string& code) {
    return code.empty() ? std::make_shared<const CARD>() : makeCard(code);
}

TEST(SortingCardsTest, RatesTheGameEdgeCases) {
    SortingCards evaluator;
    for (const auto& row : kRatingCases) {
        SCOPED_TRACE(row.title);
        std::vector<CardPtr> own;
        for (const auto& code : row.own) own.push_back(rowCard(code));
        std::vector<CardPtr> cards;
        for (const auto& code : row.board) cards.push_back(rowCard(code));
        // The own cards are the same records as the last two in the list. The rating can then tell
        // by pointer whether the player takes part, even for a value that also lies on the board.
        cards.insert(cards.end(), own.begin(), own.end());
        // The copy is taken before the first rating sorts the list, so both methods start from the
        // same order.
        std::vector<CardPtr> copy = cards;

        EXPECT_EQ(evaluator.getBestHandType(cards, own), row.type);
        // The selection can stay filled when the category falls back to HighCards: with a pair of
        // aces on the board only, L-1 and C-1 are still listed.
        EXPECT_EQ(namesOf(evaluator.SelectedCards), row.selected);
        // An ace has value 1 in the order but counts 14 points: the ace-low straight gives 14 + 2
        // + 3 + 4 + 5 = 28. When the category falls back to HighCards the points cover all seven
        // cards, so the pair of aces on the board gives 14 + 14 + 5 + 8 + 10 + 12 + 3 = 66.
        EXPECT_EQ(evaluator.CardPoints, row.points);

        SortingCards walks;
        EXPECT_EQ(walks.rateByListWalks(copy, own), row.type) << "by the list walks";
        // This compares records, not names, so the two methods must also agree on which of two
        // equal cards they pick.
        EXPECT_EQ(walks.SelectedCards, evaluator.SelectedCards) << "by the list walks";
        EXPECT_EQ(walks.CardPoints, row.points) << "by the list walks";
    }
}

TEST(SortingCardsTest, SortsTheGivenListBySuitThenValue) {
    SortingCards evaluator;
    std::vector<CardPtr> cards;
    for (const char* code : {"k-1", "f-13", "l-12", "c-2", "l-1", "f-2", "c-13"})
        cards.push_back(makeCard(code));
    // The braces copy the pointer to K-1 into a list of its own before the call, so sorting cards
    // does not change which card counts as the player's.
    evaluator.getBestHandType(cards, {cards[0]});
    // Suits go in the order l, c, f, k, and an ace sorts lowest within its suit, although it
    // counts highest in points.
    const std::vector<std::string> sorted = {"L-1", "L-12", "C-2", "C-13", "F-2", "F-13", "K-1"};
    EXPECT_EQ(namesOf(cards), sorted);
    EXPECT_EQ(namesOf(evaluator._cardsList), sorted);
}

TEST(SortingCardsTest, ALongListKeepsEqualCardsInTheirOrder) {
    // Long lists are rated by the list walks; records of one suit and value (blank records,
    // a card dealt twice) stay in the order given.
    std::vector<CardPtr> cards;
    // Each third entry is a new blank. The others repeat after 20 steps unless a blank falls
    // there: i = 2 and i = 22 both give F-3, as two separate records of equal rank.
    for (int i = 0; i < 48; ++i)
        cards.push_back(
            i % 3 == 0 ? std::make_shared<const CARD>()
                       : makeCard(std::string(1, "lcfk"[i % 4]) + "-" + std::to_string(1 + i % 5)));
    std::vector<CardPtr> expected = cards;
    std::ranges::stable_sort(expected, [](const CardPtr& a, const CardPtr& b) {
        if (a->card_type != b->card_type) return a->card_type < b->card_type;
        return a->card_value < b->card_value;
    });
    SortingCards::SortCardList(cards);
    // The pointers are compared, so two equal cards in swapped places fail the test although the
    // printed names would look the same.
    EXPECT_EQ(cards, expected);
}

TEST(SortingCardsTest, BlankCardsCountNoPoints) {
    EXPECT_EQ(SortingCards::GetPoints({makeCard("k-13"), std::make_shared<const CARD>()}), 13);
}

TEST(SortingCardsTest, NamesAndCategoryList) {
    EXPECT_EQ(handTypeName(HandType::HighCards), "HighCards");
    EXPECT_EQ(handTypeName(HandType::StraightFlush), "StraightFlush");
    const auto list = practiceHandTypeList();
    // Eight entries cover the categories from StraightFlush down to Pair; HighCards is left out of
    // the list.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list.front().handType, HandType::StraightFlush);
    EXPECT_EQ(list.front().rewardX, 50);
    EXPECT_EQ(list.back().handType, HandType::Pair);
    EXPECT_TRUE(std::ranges::none_of(
        list, [](const HandDetail& d) { return d.handType == HandType::HighCards; }));
}

// Checks that the category agrees with the selected cards, for hands dealt from a deck.
void expectConsistent(HandType type, const std::vector<CardPtr>& selected,
                      const std::vector<CardPtr>& cards, const std::vector<CardPtr>& own,
                      int points) {
    // The map is ordered by value, which lets the lowest and highest selected value be read from
    // its two ends.
    std::map<int, int> perValue;
    std::set<CardType> suits;
    for (const auto& card : selected) {
        ++perValue[card->card_value];
        suits.insert(card->card_type);
        // The selection must consist of records from the dealt hand, not of copies.
        EXPECT_NE(std::ranges::find(cards, card), cards.end());
    }
    std::vector<int> counts;
    for (const auto& [value, count] : perValue) counts.push_back(count);
    // Sorted counts give each category one fixed form: a full house is {2, 3} whether the pair or
    // the three has the lower value.
    std::ranges::sort(counts);
    // Distinct values form a run when the span equals their number: 5 to 9 gives 9 - 5 + 1 = 5 for
    // five values, while 5, 6, 8, 9 spans 5 with only four.
    const auto consecutive = [&perValue] {
        return perValue.rbegin()->first - perValue.begin()->first + 1 ==
               static_cast<int>(perValue.size());
    };
    // A flush takes each card of its suit, so with six of one suit in the hand a selection of five
    // would fail here.
    const auto allOfSuit = [&cards, &selected](CardType suit) {
        return std::ranges::count_if(cards, [suit](const CardPtr& c) {
                   return c->card_type == suit;
               }) == static_cast<long>(selected.size());
    };
    const bool ownSelected = std::ranges::any_of(
        own, [&](const CardPtr& c) { return std::ranges::find(selected, c) != selected.end(); });

    switch (type) {
        case HandType::StraightFlush:
            EXPECT_GE(selected.size(), 5u);
            EXPECT_EQ(suits.size(), 1u);
            EXPECT_TRUE(consecutive());
            break;
        case HandType::Flush:
            EXPECT_GE(selected.size(), 5u);
            // This must stop the check at once, because the next line reads the first suit and
            // needs the set to hold one.
            ASSERT_EQ(suits.size(), 1u);
            EXPECT_TRUE(allOfSuit(*suits.begin()));
            break;
        case HandType::Straight:
            EXPECT_GE(selected.size(), 5u);
            // The largest count is 1, so a value held twice, such as two fours, enters the
            // straight once.
            EXPECT_EQ(counts.back(), 1);
            EXPECT_TRUE(consecutive());
            break;
        case HandType::FourOfKind:
            EXPECT_EQ(counts, std::vector<int>{4});
            break;
        case HandType::FullHouse:
            EXPECT_EQ(counts, (std::vector<int>{2, 3}));
            break;
        case HandType::ThreeOfKind:
            // Two threes are rated as ThreeOfKind with all six cards selected, not as a full
            // house, hence the second form.
            EXPECT_TRUE(counts == std::vector<int>{3} || counts == (std::vector<int>{3, 3}));
            break;
        case HandType::TwoPair:
            EXPECT_EQ(counts, (std::vector<int>{2, 2}));
            break;
        case HandType::Pair:
            EXPECT_EQ(counts, std::vector<int>{2});
            break;
        case HandType::HighCards:
            // HighCards arises in two ways. An empty selection means nothing was found, so the
            // hand may hold no repeated value and no five cards of one suit. A filled one means a
            // category was found but made without the player's cards.
            if (selected.empty()) {
                std::map<int, int> values;
                std::map<CardType, int> suitCounts;
                for (const auto& card : cards) {
                    EXPECT_EQ(++values[card->card_value], 1) << "an unrated pair";
                    EXPECT_LT(++suitCounts[card->card_type], 5) << "an unrated flush";
                }
            } else {
                EXPECT_FALSE(ownSelected) << "a category dropped though own cards take part";
            }
            EXPECT_EQ(points, SortingCards::GetPoints(cards));
            // This leaves before the shared checks below, which demand an own card in the
            // selection and points from the selection alone.
            return;
    }
    EXPECT_TRUE(ownSelected);
    EXPECT_EQ(points, SortingCards::GetPoints(selected));
}

TEST(SortingCardsTest, RandomHandsAreConsistent) {
    Random rng(99);
    std::vector<CardPicture> pictures = allCardPictures();
    Deck deck;
    deck.ShuffleCardAssign(pictures, rng);
    std::vector<CardPtr> pack = deck.totalCards();
    SortingCards evaluator;
    std::map<HandType, int> seen;

    // The pack is reshuffled from its last order each time, and the first seven cards make a hand
    // whose last two are the player's.
    for (int hand = 0; hand < 50000; ++hand) {
        ShuffleList(pack, rng);
        std::vector<CardPtr> cards(pack.begin(), pack.begin() + 7);
        // The own cards must be copied before the rating: sorting moves them, and afterwards the
        // last two places may hold board cards.
        const std::vector<CardPtr> own(cards.end() - 2, cards.end());
        const HandType type = evaluator.getBestHandType(cards, own);
        ++seen[type];
        SCOPED_TRACE(testing::PrintToString(namesOf(cards)));
        expectConsistent(type, evaluator.SelectedCards, cards, own, evaluator.CardPoints);
        // One bad hand is enough to study; going on could repeat the same failure thousands of
        // times.
        if (testing::Test::HasFailure()) break;
    }
    // Without this, a category that was never rated would leave its branch above untested and
    // unnoticed.
    EXPECT_EQ(seen.size(), 9u) << "every category should occur";
}

TEST(SortingCardsTest, TheTableAndTheListWalksAgree) {
    Random rng(7);
    std::vector<CardPicture> pictures = allCardPictures();
    Deck deck;
    deck.ShuffleCardAssign(pictures, rng);
    std::vector<CardPtr> pack = deck.totalCards();
    const CardPtr blank = std::make_shared<CARD>();  // what a failed lookup gives
    SortingCards table, walks;

    for (int hand = 0; hand < 100000; ++hand) {
        ShuffleList(pack, rng);
        const int size = rng.range(5, 7);
        std::vector<CardPtr> cards(pack.begin(), pack.begin() + size);
        // Blanks and repeated records go in before the own cards are taken, so either may also
        // land among the player's two. On each thirtieth hand both changes apply. When the second
        // one draws index 0, the list stays as it was.
        if (hand % 10 == 0) cards[rng.range(0, size - 1)] = blank;
        if (hand % 15 == 0) cards[rng.range(0, size - 1)] = cards[0];  // one record twice
        // Taken from the list before either rating sorts it, and handed to both, so they judge the
        // same two cards.
        const std::vector<CardPtr> own(cards.end() - 2, cards.end());
        std::vector<CardPtr> copy = cards;
        const HandType fast = table.getBestHandType(cards, own);
        const HandType slow = walks.rateByListWalks(copy, own);
        SCOPED_TRACE(testing::PrintToString(namesOf(copy)));
        // A fatal check ends the test at the first hand on which the methods differ, with the
        // sorted names in the trace.
        ASSERT_EQ(fast, slow);
        ASSERT_EQ(table.CardPoints, walks.CardPoints);
        ASSERT_EQ(table.SelectedCards, walks.SelectedCards);
        ASSERT_EQ(cards, copy);  // sorted alike
    }
}

}  // namespace
