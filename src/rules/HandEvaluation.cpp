#include "HandEvaluation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

namespace {

std::int32_t cardPoints(const CARD& card) {
    return card.card_value == 1 ? 14 : card.card_value;
}

// One walk over `cards` collecting runs. `extends(last, card)` says whether `card` extends
// the run ending with `last`; `skips(last, card)` whether it is passed over. A run of five or
// more that is broken ends the walk. Returns the result run when it holds five or more cards.
template <typename Extends, typename Skips>
std::vector<CardPtr> runWalk(const std::vector<CardPtr>& cards, Extends extends, Skips skips) {
    std::vector<CardPtr> run;
    for (const auto& card : cards) {
        if (run.empty() || extends(*run.back(), *card)) {
            run.push_back(card);
        } else if (skips(*run.back(), *card)) {
            continue;
        } else if (run.size() >= 5) {
            break;
        } else {
            run.assign(1, card);
        }
    }
    if (run.size() < 5) run.clear();
    return run;
}

bool never(const CARD&, const CARD&) {
    return false;
}

// ---------------------------------------------------------------------------------------------
// The rating of an ordinary hand (up to kTableCards cards of the four suits with values 0..13)
// works on a compact table of the sorted cards: per suit a bit mask of its values, per value
// its number of cards. Each check below follows the same rule as the list walk of the
// matching public check.

constexpr std::size_t kTableCards = 16;
constexpr std::uint32_t kSuits = 4;
constexpr std::uint32_t kValues = 14;  // 0 (the blank card) .. 13

// Bit v set in the result when bits v .. v + 4 are all set in `values`: the lowest values of
// five consecutive values.
constexpr std::uint32_t fiveInARow(std::uint32_t values) {
    return values & values >> 1 & values >> 2 & values >> 3 & values >> 4;
}

// The cards sorted by suit, then value.
struct SortedHand {
    std::size_t count = 0;
    std::array<const CARD*, kTableCards> card;
    std::array<std::uint8_t, kTableCards> suit;
    std::array<std::uint8_t, kTableCards> value;
    std::array<std::uint8_t, kTableCards> points;
    std::array<std::uint32_t, kSuits> valuesOfSuit{};  // bit v: the suit has a card of value v
    std::array<std::uint8_t, kSuits> suitCount{};
    std::array<std::uint8_t, kSuits> suitStart{};  // position of the suit's first card
    std::array<std::uint8_t, kValues> valueCount{};
    std::array<std::uint16_t, kValues> positionsOfValue{};  // bit p: card p has the value
    std::int32_t totalPoints = 0;
};

// Positions in the sorted hand of the selected cards, in selection order.
struct Selection {
    std::array<std::uint8_t, kTableCards> at;
    std::size_t size = 0;

    void push(std::size_t position) { at[size++] = static_cast<std::uint8_t>(position); }
    void append(const Selection& other) {
        for (std::size_t k = 0; k < other.size; ++k) push(other.at[k]);
    }
};

bool isOneOf(const CARD* card, const std::vector<CardPtr>& cards) {
    for (const auto& other : cards) {
        if (other.get() == card) return true;
    }
    return false;
}

// Sorts `cards` in place by suit, then value (ace lowest); cards of equal suit and value keep
// their order. `sorted` becomes a copy of the result, `hand` its table. Returns false, leaving
// `cards` and `sorted` as they are, when the hand does not fit the table.
bool sortIntoTable(std::vector<CardPtr>& cards, std::vector<CardPtr>& sorted, SortedHand& hand) {
    const std::size_t count = cards.size();
    if (count > kTableCards) return false;

    // Sort key suit * 16 + value, below 64; bit k of `keys` is set when key k is present.
    std::array<std::uint8_t, kTableCards> key;
    std::uint64_t keys = 0;
    bool repeatedKey = false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto suit = static_cast<std::uint32_t>(cards[i]->card_type);
        const auto value = static_cast<std::uint32_t>(cards[i]->card_value);
        if (suit >= kSuits || value >= kValues) return false;
        key[i] = static_cast<std::uint8_t>(suit << 4 | value);
        repeatedKey = repeatedKey || (keys >> key[i] & 1) != 0;
        keys |= std::uint64_t{1} << key[i];
    }

    // place[i]: where card i goes, the number of cards with a lower key plus the number of
    // equal cards before it.
    std::array<std::uint8_t, kTableCards> place;
    if (!repeatedKey) {
        // All keys differ: their order is the order of the set bits of `keys`.
        std::array<std::uint8_t, 64> cardOfKey;
        for (std::size_t i = 0; i < count; ++i) cardOfKey[key[i]] = static_cast<std::uint8_t>(i);
        std::uint8_t next = 0;
        for (std::uint64_t bits = keys; bits != 0; bits &= bits - 1)
            place[cardOfKey[static_cast<std::size_t>(std::countr_zero(bits))]] = next++;
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t before = 0;
            for (std::size_t j = 0; j < count; ++j)
                before += key[j] < key[i] || (key[j] == key[i] && j < i);
            place[i] = static_cast<std::uint8_t>(before);
        }
    }

    // `sorted` gets the cards in their places, then `cards` the same.
    sorted.resize(count);
    std::array<std::uint8_t, kTableCards> sortedKey;
    for (std::size_t i = 0; i < count; ++i) {
        sorted[place[i]] = std::move(cards[i]);
        sortedKey[place[i]] = key[i];
    }
    for (std::size_t p = 0; p < count; ++p) cards[p] = sorted[p];

    hand.count = count;
    for (std::size_t p = 0; p < count; ++p) {
        const std::uint32_t suit = sortedKey[p] >> 4;
        const std::uint32_t value = sortedKey[p] & 15u;
        hand.card[p] = cards[p].get();
        hand.suit[p] = static_cast<std::uint8_t>(suit);
        hand.value[p] = static_cast<std::uint8_t>(value);
        hand.points[p] = static_cast<std::uint8_t>(value == 1 ? 14 : value);
        hand.valuesOfSuit[suit] |= 1u << value;
        ++hand.suitCount[suit];
        ++hand.valueCount[value];
        hand.positionsOfValue[value] |= static_cast<std::uint16_t>(1u << p);
        hand.totalPoints += hand.points[p];
    }
    for (std::uint32_t suit = 1; suit < kSuits; ++suit)
        hand.suitStart[suit] = hand.suitStart[suit - 1] + hand.suitCount[suit - 1];
    return true;
}

// Straight flush: the first run, in sorted order, of five or more cards of one suit each one
// value above the one before it (a second copy of a card breaks the run).
bool findStraightFlush(const SortedHand& hand, Selection& selected) {
    bool possible = false;
    for (const std::uint32_t values : hand.valuesOfSuit) possible |= fiveInARow(values) != 0;
    if (!possible) return false;

    std::size_t start = 0;
    std::size_t length = 1;
    for (std::size_t p = 1; p < hand.count; ++p) {
        if (hand.suit[p] == hand.suit[p - 1] && hand.value[p] == hand.value[p - 1] + 1) {
            ++length;
            continue;
        }
        if (length >= 5) break;
        start = p;
        length = 1;
    }
    if (length < 5) return false;
    for (std::size_t p = start; p < start + length; ++p) selected.push(p);
    return true;
}

// Flush: every card of the first suit (l, c, f, k) that has five or more cards.
bool findFlush(const SortedHand& hand, Selection& selected) {
    for (std::uint32_t suit = 0; suit < kSuits; ++suit) {
        if (hand.suitCount[suit] < 5) continue;
        for (std::size_t p = hand.suitStart[suit]; p < hand.suitStart[suit] + hand.suitCount[suit];
             ++p)
            selected.push(p);
        return true;
    }
    return false;
}

// Straight: the lowest run of five or more consecutive values, the ace counting 1 only, all
// of the run selected. Of the cards of one value the first of the player's own cards is
// selected, otherwise the first card in sorted order.
bool findStraight(const SortedHand& hand, const std::vector<CardPtr>& own, Selection& selected) {
    std::uint32_t values = 0;
    for (const std::uint32_t suitValues : hand.valuesOfSuit) values |= suitValues;
    const std::uint32_t starts = fiveInARow(values);
    if (starts == 0) return false;
    const auto low = static_cast<std::uint32_t>(std::countr_zero(starts));
    const auto high = low + static_cast<std::uint32_t>(std::countr_one(values >> low));

    std::array<int, kValues> chosen{};
    std::array<bool, kValues> chosenIsOwn{};
    chosen.fill(-1);
    for (std::size_t p = 0; p < hand.count; ++p) {
        const std::uint32_t value = hand.value[p];
        if (value < low || value >= high || chosenIsOwn[value]) continue;
        const bool isOwn = isOneOf(hand.card[p], own);
        if (chosen[value] < 0 || isOwn) {
            chosen[value] = static_cast<int>(p);
            chosenIsOwn[value] = isOwn;
        }
    }
    for (std::uint32_t value = low; value < high; ++value)
        selected.push(static_cast<std::size_t>(chosen[value]));
    return true;
}

bool sameName(const CARD& a, const CARD& b) {
    if (&a == &b) return true;
    const std::string& x = a.card_name;
    const std::string& y = b.card_name;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != y[i]) return false;
    }
    return true;
}

// Adds to `group` every card of `value`, in sorted order, whose name is not in it yet.
void addCardsOfValue(const SortedHand& hand, std::uint32_t value, Selection& group) {
    for (std::uint32_t at = hand.positionsOfValue[value]; at != 0; at &= at - 1) {
        const auto p = static_cast<std::size_t>(std::countr_zero(at));
        bool known = false;
        for (std::size_t k = 0; k < group.size && !known; ++k)
            known = sameName(*hand.card[group.at[k]], *hand.card[p]);
        if (!known) group.push(p);
    }
}

// Pairs, threes and fours: the values are taken in the order they are first met in the
// sorted cards, not by rank. A four decides at once; a pair and a three (in either order)
// make a full house; two pairs met before any three make two pair; what is left at the end
// is a pair, or a three (two threes: all six cards).
HandType findGroups(const SortedHand& hand, Selection& selected) {
    std::uint32_t repeated = 0;  // values with two or more cards
    for (std::uint32_t value = 0; value < kValues; ++value)
        repeated |= static_cast<std::uint32_t>(hand.valueCount[value] >= 2) << value;
    if (repeated == 0) return HandType::HighCards;

    enum class State { None, Pair, Three };
    State state = State::None;
    Selection threes;
    Selection pairs;
    std::uint32_t met = 0;
    for (std::uint32_t suit = 0; suit < kSuits; ++suit) {
        // Within a suit the cards are met in value order.
        std::uint32_t firstMet = hand.valuesOfSuit[suit] & ~met & repeated;
        met |= hand.valuesOfSuit[suit];
        for (; firstMet != 0; firstMet &= firstMet - 1) {
            const auto value = static_cast<std::uint32_t>(std::countr_zero(firstMet));
            const int count = hand.valueCount[value];
            if (count >= 4) {
                addCardsOfValue(hand, value, selected);
                return HandType::FourOfKind;
            }
            if (count == 3) {
                addCardsOfValue(hand, value, threes);
                if (state == State::Pair) {
                    selected = threes;
                    selected.append(pairs);
                    return HandType::FullHouse;
                }
                state = State::Three;
            } else {
                addCardsOfValue(hand, value, pairs);
                if (state == State::Three) {
                    addCardsOfValue(hand, value, threes);
                    selected = threes;
                    return HandType::FullHouse;
                }
                if (state == State::Pair) {
                    selected = pairs;
                    return HandType::TwoPair;
                }
                state = State::Pair;
            }
        }
    }
    if (state == State::Pair) {
        selected = pairs;
        return HandType::Pair;
    }
    selected = threes;
    return HandType::ThreeOfKind;
}

}  // namespace

std::string_view handTypeName(HandType type) {
    switch (type) {
        case HandType::HighCards:
            return "HighCards";
        case HandType::Pair:
            return "Pair";
        case HandType::TwoPair:
            return "TwoPair";
        case HandType::ThreeOfKind:
            return "ThreeOfKind";
        case HandType::Straight:
            return "Straight";
        case HandType::Flush:
            return "Flush";
        case HandType::FullHouse:
            return "FullHouse";
        case HandType::FourOfKind:
            return "FourOfKind";
        case HandType::StraightFlush:
            return "StraightFlush";
    }
    return "";
}

std::vector<HandDetail> practiceHandTypeList() {
    return {
        {HandType::StraightFlush, 50}, {HandType::FourOfKind, 25}, {HandType::FullHouse, 9},
        {HandType::Flush, 6},          {HandType::Straight, 4},    {HandType::ThreeOfKind, 3},
        {HandType::TwoPair, 2},        {HandType::Pair, 2},
    };
}

SortingCards::SortingCards(std::vector<HandDetail> handTypeList)
    : _handTypeList(std::move(handTypeList)) {
    for (const auto& detail : _handTypeList) {
        const auto bit = static_cast<std::uint32_t>(detail.handType);
        if (bit < 32) _listedTypes |= 1u << bit;
    }
}

HandType SortingCards::getBestHandType(std::vector<CardPtr>& cards,
                                       const std::vector<CardPtr>& own) {
    SortedHand hand;
    if (!sortIntoTable(cards, _cardsList, hand)) return rateByListWalks(cards, own);
    _ownCards = own;

    Selection selected;
    HandType type = HandType::HighCards;
    if (findStraightFlush(hand, selected)) {
        type = HandType::StraightFlush;
    } else if (findFlush(hand, selected)) {
        type = HandType::Flush;
    } else if (findStraight(hand, own, selected)) {
        type = HandType::Straight;
    } else {
        type = findGroups(hand, selected);
    }

    SelectedCards.resize(selected.size);
    std::int32_t selectedPoints = 0;
    bool ownSelected = false;
    for (std::size_t k = 0; k < selected.size; ++k) {
        const CardPtr& card = cards[selected.at[k]];
        SelectedCards[k] = card;
        selectedPoints += hand.points[selected.at[k]];
        ownSelected = ownSelected || isOneOf(card.get(), own);
    }

    // Hole-card rule: a listed category that none of the player's own cards takes part in
    // does not count; no lower category is tried.
    if (isListed(type) && !ownSelected) type = HandType::HighCards;

    // Ties inside a category are decided by the points of the selected cards, high cards by
    // the points of all cards.
    CardPoints = type == HandType::HighCards ? hand.totalPoints : selectedPoints;
    return type;
}

HandType SortingCards::rateByListWalks(std::vector<CardPtr>& cards,
                                       const std::vector<CardPtr>& own) {
    SelectedCards.clear();
    _cardsList = SortCardList(cards);
    _ownCards = own;

    HandType type = HandType::HighCards;
    if (isPureSequence()) {
        type = HandType::StraightFlush;
    } else if (checkFlush() == HandType::Flush) {
        type = HandType::Flush;
    } else if (checkStraight() == HandType::Straight) {
        type = HandType::Straight;
    } else {
        type = getPairType();
    }

    if (isListed(type)) {
        const bool ownSelected = std::ranges::any_of(own, [this](const CardPtr& card) {
            return std::ranges::find(SelectedCards, card) != SelectedCards.end();
        });
        if (!ownSelected) type = HandType::HighCards;
    }

    CardPoints = GetPoints(type == HandType::HighCards ? cards : SelectedCards);
    return type;
}

std::int32_t SortingCards::GetPoints(const std::vector<CardPtr>& cards) {
    std::int32_t sum = 0;
    for (const auto& card : cards) sum += cardPoints(*card);
    return sum;
}

std::vector<CardPtr>& SortingCards::SortCardList(std::vector<CardPtr>& cards) {
    std::ranges::stable_sort(cards, [](const CardPtr& a, const CardPtr& b) {
        if (a->card_type != b->card_type) return a->card_type < b->card_type;
        return a->card_value < b->card_value;
    });
    return cards;
}

void SortingCards::setSelectedCards(std::int32_t value, const std::vector<CardPtr>& cards,
                                    std::vector<CardPtr>& output) {
    for (const auto& card : cards) {
        if (card->card_value != value) continue;
        const bool known = std::ranges::any_of(output, [&card](const CardPtr& selected) {
            return selected->card_name == card->card_name;
        });
        if (!known) output.push_back(card);
    }
}

bool SortingCards::isPureSequence() {
    SortCardList(_cardsList);
    auto run = runWalk(
        _cardsList,
        [](const CARD& last, const CARD& card) {
            return card.card_type == last.card_type && card.card_value == last.card_value + 1;
        },
        never);
    if (run.empty()) return false;
    SelectedCards = std::move(run);
    return true;
}

HandType SortingCards::checkFlush() {
    auto bySuit = _cardsList;
    std::ranges::stable_sort(bySuit, std::less{}, [](const CardPtr& c) { return c->card_type; });
    auto run = runWalk(
        bySuit, [](const CARD& last, const CARD& card) { return card.card_type == last.card_type; },
        never);
    if (run.empty()) return HandType::HighCards;
    SelectedCards = std::move(run);
    return HandType::Flush;
}

HandType SortingCards::checkStraight() {
    // Of several cards sharing a value the straight selects one of the player's own cards if
    // there is one, otherwise the first in suit order, so that the hole-card rule does not
    // depend on suits.
    auto byValue = _cardsList;
    const auto isOwn = [this](const CardPtr& c) {
        return std::ranges::find(_ownCards, c) != _ownCards.end();
    };
    std::ranges::stable_sort(byValue, [&isOwn](const CardPtr& a, const CardPtr& b) {
        if (a->card_value != b->card_value) return a->card_value < b->card_value;
        return isOwn(a) && !isOwn(b);
    });
    auto run = runWalk(
        byValue,
        [](const CARD& last, const CARD& card) { return card.card_value == last.card_value + 1; },
        [](const CARD& last, const CARD& card) { return card.card_value == last.card_value; });
    if (run.empty()) return HandType::HighCards;
    SelectedCards = std::move(run);
    return HandType::Straight;
}

HandType SortingCards::getPairType() {
    SelectedCards.clear();

    // Values in the order first met, with the number of cards of each.
    std::vector<std::pair<std::int32_t, int>> groups;
    for (const auto& card : _cardsList) {
        auto it = std::ranges::find(groups, card->card_value, &std::pair<std::int32_t, int>::first);
        if (it == groups.end()) {
            groups.emplace_back(card->card_value, 1);
        } else {
            ++it->second;
        }
    }

    enum class State { None, Pair, Three };
    State state = State::None;
    std::vector<CardPtr> threes;
    std::vector<CardPtr> pairs;
    for (const auto& [value, count] : groups) {
        if (count >= 4) {
            setSelectedCards(value, _cardsList, SelectedCards);
            return HandType::FourOfKind;
        }
        if (count == 3) {
            setSelectedCards(value, _cardsList, threes);
            if (state == State::Pair) {
                SelectedCards = threes;
                SelectedCards.insert(SelectedCards.end(), pairs.begin(), pairs.end());
                return HandType::FullHouse;
            }
            state = State::Three;
        } else if (count == 2) {
            setSelectedCards(value, _cardsList, pairs);
            if (state == State::Three) {
                setSelectedCards(value, _cardsList, threes);
                SelectedCards = threes;
                return HandType::FullHouse;
            }
            if (state == State::Pair) {
                SelectedCards = pairs;
                return HandType::TwoPair;
            }
            state = State::Pair;
        }
    }

    if (state == State::Pair) {
        SelectedCards = pairs;
        return HandType::Pair;
    }
    if (state == State::Three) {
        SelectedCards = threes;
        return HandType::ThreeOfKind;
    }
    return HandType::HighCards;
}

bool SortingCards::isListed(HandType type) const {
    return (_listedTypes >> static_cast<std::uint32_t>(type) & 1u) != 0;
}
