#pragma once

#include <vector>

class CardCell;
class Node;

// A card row's helper (a seat's cards, the community cards): clears the row's card views
// and puts them back in order after a layout change. It does not own the row.
class RECTTransform {
public:
    static constexpr double kReorderSeconds = 0.15;

    explicit RECTTransform(Node* rect = nullptr) : _rect(rect) {}

    void UpdateSeatIndex(int i) { _seatIndex = i; }
    int seatIndex() const { return _seatIndex; }

    // Destroys every card view of the row at once.
    void ClearRectTransform();
    // The cards keep the same set of places but stand left to right in child order: each
    // card view k, its tweens stopped, moves (world space) in 0.15 s, ease-out exponential,
    // to the k-th of the row's card positions sorted by x.
    void ResetTableCards();

    // The row's card views in child order.
    std::vector<CardCell*> Cards() const;

    Node* _rect;
    int _seatIndex = -1;
};
