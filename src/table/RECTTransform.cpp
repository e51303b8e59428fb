/*
 * Looks the card views up among the row's dynamic children on every call, so no card pointer is
 * held between calls.
 */
#include "RECTTransform.h"

#include <algorithm>

#include "CardCell.h"
#include "Tween.h"

std::vector<CardCell*> RECTTransform::Cards() const {
    std::vector<CardCell*> cards;
    if (!_rect) return cards;
    for (Node* child : _rect->dynamicChildren())
        if (auto* card = qobject_cast<CardCell*>(child)) cards.push_back(card);
    return cards;
}

void RECTTransform::ClearRectTransform() {
    for (CardCell* card : Cards()) card->Destroy();
}

void RECTTransform::ResetTableCards() {
    const std::vector<CardCell*> cards = Cards();
    std::vector<QPointF> places;
    places.reserve(cards.size());
    // All places are read before any card moves. With children at x 300, 100 and 200, the first
    // goes to 100, the second to 200 and the third to 300.
    for (CardCell* card : cards) places.push_back(card->worldPosition());
    std::stable_sort(places.begin(), places.end(),
                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    for (size_t k = 0; k < cards.size(); ++k) {
        Tweens::Kill(cards[k]);
        Tweens::Move(cards[k], places[k], kReorderSeconds, Tweens::Space::World)
            .SetEase(QEasingCurve::OutExpo);
    }
}
