#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <cstdint>
#include <functional>

#include "Controller.h"

// One amount on a table with its currency's icon and a chip sound: the pot counter, a
// seat's bet counter, and the flying chip that carries an amount from one to the other.
// Made as a dynamic child of the node whose area holds it; its view stands at its node's
// position from the top-left corner of that area. Nothing happens when one is made: Init
// picks the icon, UpdateAmount the amount.
class TotalBet : public Controller {
    Q_OBJECT
public:
    // The chip sound: the clip after the shared effects 0..11 in the build settings'
    // soundClips (":/Sounds/chip.wav").
    static constexpr int kChipSound = 12;

    TotalBet();

    Node* chipsIcon;
    Node* diamondIcon;
    Node* TotalBetText;
    int64_t totalAmount = 0;

    // The icon of the table's currency (GS.playType): chips or diamonds.
    void Init();
    // Shows v, grouped by thousands.
    void UpdateAmount(int64_t v);
    void playSound();

    // A flying chip: a new counter under parent with the table currency's icon and amount,
    // standing at `from` (world), moving to `to` (world) in `seconds` of game time (real time
    // when realtime is set) with that easing; on arrival it is destroyed, then `arrived` runs.
    // Destroying the parent on the way ends the flight without `arrived`.
    static TotalBet* Fly(Node* parent, int64_t amount, QPointF from, QPointF to, double seconds,
                         std::function<void()> arrived = {},
                         QEasingCurve::Type ease = QEasingCurve::OutCubic, bool realtime = false);
};
