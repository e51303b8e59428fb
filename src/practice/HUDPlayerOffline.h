#pragma once

#include <QPointF>
#include <cstdint>
#include <vector>

#include "Card.h"
#include "Controller.h"
#include "PracticeTypes.h"

class CardCell;
class IMGLoader;
class TotalBet;

// The view of one seat of the practice table: the picture, the chip balance, the turn ring,
// the turn and winner glows, the dealer button, the bet counter with its flying chips, the
// mark of the last action and the hole cards. The betting state is the engine's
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
class HUDPlayerOffline : public Controller {
    Q_OBJECT
public:
    // Horizontal spacing of the hole cards, per look.
    static constexpr double kLocalFactor = 64;
    static constexpr double kRobotFactor = 30;
    // The sit-down sound (a soft pop).
    static constexpr int kSitSound = 7;
    // The deal: the card turns from 180 to +10 (first pass) or -10 (second) while it flies.
    static constexpr double kDealSeconds = 0.4;
    static constexpr double kDealTilt = 10;
    // A robot's opened cards (grown by the table to 72 x 99) stand upright beside the frame,
    // level with the avatar window, each 38 right of the one before so that both indexes
    // read. The slots are in the card holder, which stands at x 70 of the frame, or at -56
    // when the seat holds its cards on its left (see the view's QML): the pair starts at
    // the frame's right edge (or ends at its left one) and stays within the frame's height.
    static constexpr double kOpenSeconds = 0.3;
    static constexpr double kOpenStep = 38;
    static constexpr double kOpenRightX = 40, kOpenLeftX = -48, kOpenY = 12;
    static constexpr double kChipSeconds = 0.3;       // a bet's chip to the bet counter
    static constexpr double kFoldSeconds = 0.3;       // a folded card to the dealer point
    static constexpr double kWinnerChipsDelay = 0.5;  // the balance after the winner glow
    static constexpr double kFoldedOpacity = 0.5;
    // Above this share of the turn the ring pulses between its calm and urgent colours.
    static constexpr double kUrgentFill = 0.7;

    explicit HUDPlayerOffline(bool local);
    ~HUDPlayerOffline() override;

    // Takes the seat's record, centres the view on the seat marker (following the marker when
    // the layout moves it), hides the marker and sets the bet counter's currency.
    void UpdatePlayer(int position, const PracticeSeat* seat, Node* marker);
    const PracticeSeat* seat() const { return seat_; }
    bool isLocalUser() const { return local_; }

    void ShowPlayerChip();
    void PlaySitSound();
    void ShowLastTurnStatus(PlayerStatus s);
    // Shows the seat marker again and lets go of the seat record (the table is cleared).
    void showInvite();
    // The ring of a turn of `seconds` that began at game time `startedAt`: filled by the
    // elapsed share, pulsing when urgent; emptied when the seat no longer holds the turn or
    // the time is up (the engine folds a local player whose time is up).
    void TurnTimer(double seconds, double startedAt);
    // A chip of amount v flies from the seat to its bet counter; on arrival the counter shows
    // the seat's round bet (the engine has already counted v).
    void UpdateAmount(int64_t v);
    void resetBet();
    // Dimmed, glow and ring off, every card flies to the dealer point and is gone on arrival.
    void FoldPlayer(Node* dealerPoint);
    void DisplayWinner();
    // Turns the cards face up; a robot's also go upright to their open slots.
    void OpenCards();
    void FindAllCardAndClear();
    void ClearPlayer();
    void SetDealerIcon(bool shown);
    // The deal of one card: made at the dealer point, turned over, flown to its slot.
    CardCell* AddCard(const CardPtr& card, int pass, Node* dealerPoint, bool local);
    std::vector<CardCell*> playerCardList() const;
    // The slot of the k-th card of the container (its local position there).
    QPointF CardSlot(int index) const { return {_Posx + _factor * index, 0}; }
    // The slot of a robot's k-th opened card.
    QPointF OpenSlot(int index) const;
    // The ring's state: its fill, and the blend from the calm (0) to the urgent colour (1).
    double ringFill() const { return Filledimg->fill(); }
    double ringBlend() const { return Filledimg->value().toDouble(); }
    bool timerRunning() const { return timer_.IsRunning(); }
    // The chips in flight to the bet counter.
    int flyingChips() const { return int(chipLayer->dynamicChildren().size()); }

    double _factor;
    double _Posx;
    int invitePos = -1;

    Node* _playerBG;   // the whole seat; its opacity dims a folded seat
    Node* frame;       // the seat plate (its kind: "local" or "robot")
    Node* avatarArea;  // where the picture sits
    IMGLoader* _profileImg;
    Node* userChips;
    Node* Filledimg;  // the ring: fill 0..1, value = colour blend 0..1
    Node* turnGlow;
    Node* winnerGlow;
    Node* dealerIcon;
    Node* tmpCardParent;  // the seat's card views; kind "left" when they stand left of the seat
    Node* betSlot;        // where the bet counter sits
    Node* chipLayer;      // the chips in flight
    TotalBet* TotalBetObj;
    Node* callObj;
    Node* checkObj;
    Node* foldObj;
    Node* blindObj;

private:
    Routine Timer(double seconds, double startedAt);
    void StopTimer();
    void DestroyFlyingChips();
    void Place();
    void ResetRing();
    // The seat record while the view may read it.
    const PracticeSeat* live() const;

    bool local_;
    const PracticeSeat* seat_ = nullptr;
    Node* marker_ = nullptr;
    QMetaObject::Connection markerWatch_, selfWatch_;
    RoutineHandle timer_;
};
