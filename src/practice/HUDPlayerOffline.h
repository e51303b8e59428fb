#pragma once

#include <QPointF>
#include <cstdint>
#include <vector>

#include "Card.h"
#include "HUDSeat.h"
#include "PracticeTypes.h"

class CardCell;

// The view of one seat of the practice table: the picture, the chip balance, the turn ring,
// the turn and winner glows, the dealer button, the bet counter with its flying chips, the
// mark of the last action and the hole cards (what every seat view has, HUDSeat), with the
// chip balance of its seat record. The betting state is the engine's
// (`PracticeSeat`); the view shows it and animates. Two looks: the local player's seat
// (kind "local": bigger cards, gold frame) and a robot's (kind "robot").
//
//     auto* seat = Instantiate<HUDPlayerOffline>(playerParent, si == 0);
//     seat->UpdatePlayer(si, &table.seats()[si], markers[si]);
//     seat->AddCard(card, pass, dealerPoint, local);          // the deal flight
//     seat->TurnTimer(10, table.turnStartedAt());             // while the seat holds the turn
//
// The seat record stays the engine's until the table is cleared: showInvite (called when
// the table is cleared) lets go of it, and nothing of the view reads it afterwards.
class HUDPlayerOffline : public HUDSeat {
    Q_OBJECT
public:
    // Horizontal spacing of the hole cards, per look.
    static constexpr double kLocalFactor = 64;
    static constexpr double kRobotFactor = 30;

    explicit HUDPlayerOffline(bool local);
    ~HUDPlayerOffline() override;

    // Takes the seat's record, centres the view on the seat marker (following the marker when
    // the layout moves it), hides the marker and sets the bet counter's currency.
    void UpdatePlayer(int position, const PracticeSeat* seat, Node* marker);
    const PracticeSeat* seat() const { return seat_; }

    void ShowPlayerChip() override;
    // Shows the seat marker again and lets go of the seat record (the table is cleared).
    void showInvite();
    // The ring of a turn of `seconds` that began at game time `startedAt`: filled by the
    // elapsed share, pulsing when urgent; emptied when the seat no longer holds the turn or
    // the time is up (the engine folds a local player whose time is up).
    void TurnTimer(double seconds, double startedAt);
    // A chip of amount v flies from the seat to its bet counter; on arrival the counter shows
    // the seat's round bet (the engine has already counted v).
    void UpdateAmount(int64_t v);
    // Dimmed, glow and ring off, every card flies to the dealer point and is gone on arrival.
    void FoldPlayer(Node* dealerPoint);
    void DisplayWinner();
    void ClearPlayer();
    // The deal of one card: made at the dealer point, turned over, flown to its slot.
    CardCell* AddCard(const CardPtr& card, int pass, Node* dealerPoint, bool local);

    Node* userChips;

private:
    // The seat record while the view may read it.
    const PracticeSeat* live() const;

    const PracticeSeat* seat_ = nullptr;
};
