#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Card.h"

// Hand categories, lowest first. The names are also the texts of the winner label.
enum class HandType : std::int32_t {
    HighCards = 0,
    Pair = 1,
    TwoPair = 2,
    ThreeOfKind = 3,
    Straight = 4,
    Flush = 5,
    FullHouse = 6,
    FourOfKind = 7,
    StraightFlush = 8,
};

// "HighCards", "Pair", ... "StraightFlush".
std::string_view handTypeName(HandType type);

struct HandDetail {
    HandType handType = HandType::HighCards;
    std::int32_t rewardX = 0;
};

// The practice table's category list, StraightFlush (50) down to Pair (2); HighCards is not
// in it.
std::vector<HandDetail> practiceHandTypeList();

// Rates a Texas Hold'em hand by this game's rules:
// - the ace is low in straights only (A-2-3-4-5 is a straight, 10-J-Q-K-A is not);
// - ties inside a category are decided by CardPoints, the sum of the card points of the
//   selected cards (all cards for HighCards), the ace counting 14;
// - pairs and threes are taken in the order their value is first met in the sorted cards;
// - a listed category in which none of the player's own cards is selected becomes
//   HighCards, and no lower category is tried.
class SortingCards {
public:
    // `handTypeList` is consulted for membership only (the hole-card rule).
    explicit SortingCards(std::vector<HandDetail> handTypeList = practiceHandTypeList());

    // `cards`: the community cards followed by the player's cards; sorted in place.
    // `own`: the player's cards (the same records). Sets _cardsList, SelectedCards and
    // CardPoints, which the next call overwrites.
    HandType getBestHandType(std::vector<CardPtr>& cards, const std::vector<CardPtr>& own);

    // Sum of card points: the value, the ace counting 14, the blank card 0.
    static std::int32_t GetPoints(const std::vector<CardPtr>& cards);

    // Sorts in place by suit (l, c, f, k), then by value, ace lowest; cards of equal suit and
    // value (blank records, say) keep their order.
    static std::vector<CardPtr>& SortCardList(std::vector<CardPtr>& cards);

    // Appends every card of `cards` with value `value` whose name is not yet in `output`.
    static void setSelectedCards(std::int32_t value, const std::vector<CardPtr>& cards,
                                 std::vector<CardPtr>& output);

    // The single checks over _cardsList; each replaces SelectedCards when it finds its
    // category. Of cards sharing a value, checkStraight selects the player's own card (as
    // given to the last getBestHandType) if there is one.
    bool isPureSequence();
    HandType checkFlush();
    HandType checkStraight();
    HandType getPairType();

    std::vector<CardPtr> _cardsList;
    std::vector<CardPtr> SelectedCards;
    std::int32_t CardPoints = 0;

    // The same rating by the list walks of the single checks: used for hands the compact
    // table of getBestHandType does not hold (cards outside the four suits or the values
    // 0..13, very long lists), and the reference that the table is tested against.
    HandType rateByListWalks(std::vector<CardPtr>& cards, const std::vector<CardPtr>& own);

private:
    bool isListed(HandType type) const;

    std::vector<HandDetail> _handTypeList;
    std::uint32_t _listedTypes = 0;  // bit t: HandType t is in _handTypeList
    std::vector<CardPtr> _ownCards;
};
