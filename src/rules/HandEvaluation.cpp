#include "HandEvaluation.h"

#include <algorithm>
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
    : _handTypeList(std::move(handTypeList)) {}

HandType SortingCards::getBestHandType(std::vector<CardPtr>& cards,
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
    std::ranges::sort(cards, [](const CardPtr& a, const CardPtr& b) {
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
    return std::ranges::any_of(_handTypeList,
                               [type](const HandDetail& d) { return d.handType == type; });
}
