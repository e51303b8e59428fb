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
};

// The flying chips of a layer node: a chip carries an amount from one world point to another
// and hides when it lands. A landed chip stays under the layer, hidden, for its next flight,
// so that only the first flights at a table build chip views: building one inside a frame
// costs about a millisecond, and a pot collection flies a chip from every seat at once.
namespace ChipFlights {
// A chip under the layer with the table currency's icon and amount, standing at `from`
// (world), moving to `to` (world) in `seconds` of game time (real time when realtime is set)
// with that easing; on arrival it hides, then `arrived` runs. Destroying the layer on the
// way ends the flight without `arrived`.
TotalBet* Fly(Node* layer, int64_t amount, QPointF from, QPointF to, double seconds,
              std::function<void()> arrived = {}, QEasingCurve::Type ease = QEasingCurve::OutCubic,
              bool realtime = false);
// Ends every flight where it is, without its arrival; the chips hide and stay.
void Ground(Node* layer);
// Builds chips ahead until the layer holds at least `count`, hidden.
void Prepare(Node* layer, int count);
// The chips on their way.
int InFlight(const Node* layer);
// The chips the layer holds, flying or not.
int Kept(const Node* layer);
}  // namespace ChipFlights
