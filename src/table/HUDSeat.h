#pragma once

#include <QPointF>
#include <cstdint>
#include <functional>
#include <vector>

#include "Card.h"
#include "Controller.h"
#include "GameEnums.h"

class CardCell;
class IMGLoader;
class TotalBet;

// What the seat views of both tables share: the seat plate with the picture, the turn ring
// and the glows, the dealer button, the marks of the last action, the bet counter with its
// flying chips and the hole cards with their flights. A seat view (the online table's
// HUDPlayer, the practice table's HUDPlayerOffline) adds the balances it shows and where its
// betting state comes from.
//
// Two looks: the local player's seat (kind "local": gold frame, large cards beside it) and
// everyone else's (the subclass names it: steel frame, small cards behind it, on its left when
// the seat stands right of the middle of its area).
class HUDSeat : public Controller {
    Q_OBJECT
public:
    // The deal: the card turns from 180 to +10 (first pass) or -10 (second) while it flies.
    static constexpr double kDealSeconds = 0.4;
    static constexpr double kDealTilt = 10;
    static constexpr double kChipSeconds = 0.3;       // a bet's chip to the bet counter
    static constexpr double kFoldSeconds = 0.3;       // a folded card to the dealer point
    static constexpr double kWinnerChipsDelay = 0.5;  // the balance after the winner glow
    static constexpr double kFoldedOpacity = 0.5;
    // Above this share of the turn the ring pulses between its calm and urgent colours.
    static constexpr double kUrgentFill = 0.7;
    // Another player's opened cards grow to 0.9 (72 x 99, to be read) and stand upright beside the
    // frame, level with the avatar window, each 38 right of the one before so that both
    // indexes read. The slots are in the card holder, which stands at x 70 of the frame, or
    // at -56 when the seat holds its cards on its left (kHolderRightX, kHolderLeftX: see the
    // views' QML): the pair starts at the frame's right edge (kOpenRightX from a holder on the
    // right) or ends at its left one (kOpenLeftX from a holder on the left) and stays within
    // the frame's height. It stands on the holder's side, towards the table, except at a seat
    // of the bottom row beside the local player's, whose name and large cards take that side:
    // there it stands on the outer side (openOutward), kOpenOutwardDrop lower, so that a
    // winning card lifted from it stays clear of the seat above.
    static constexpr double kOpenSeconds = 0.3;
    static constexpr double kOpenScale = 0.9;
    static constexpr double kOpenStep = 38;
    static constexpr double kOpenRightX = 40, kOpenLeftX = -48, kOpenY = 12;
    static constexpr double kHolderRightX = 70, kHolderLeftX = -56;
    static constexpr double kOpenOutwardDrop = 20;
    // A seat in the lower half whose centre is within this share of the area's width from the
    // area's centre is in the bottom row beside the local player.
    static constexpr double kBottomRowReach = 0.3;
    static constexpr int kSitSound = 7;  // a soft pop

    ~HUDSeat() override;

    bool isLocalUser() const { return local_; }

    // The balance texts; the winner look shows them again half a second after its glow.
    virtual void ShowPlayerChip() = 0;
    void PlaySitSound();
    // Exactly the mark of s (Call, Check, Fold, Blind); any other value hides all four.
    void ShowLastTurnStatus(PlayerStatus s);
    void SetDealerIcon(bool shown);
    // Counter hidden; a chip still on its way (it belongs to the bet just collected) dropped.
    void resetBet();
    // Every card view destroyed at once.
    void FindAllCardAndClear();
    // Turns the cards that have a face face up (one without stays as it lies, face down);
    // another player's also grow and go upright to their open slots
    // (they drop into their row at once and slide along it, so that a lift that follows at
    // once, the winning hand's, stays).
    void OpenCards();

    std::vector<CardCell*> playerCardList() const;
    // The slot of the k-th card of the container (its local position there).
    QPointF CardSlot(int index) const { return {_Posx + _factor * index, 0}; }
    // The slot of another player's k-th opened card.
    QPointF OpenSlot(int index) const;
    // The y of the row the seat's cards stand in once open: another player's open slots, the
    // local player's own row.
    double OpenRowY() const { return local_ ? 0 : OpenSlot(0).y(); }
    // Whether the opened cards stand on the side away from the card holder.
    bool openOutward() const { return openOutward_; }
    // The ring's state: its fill, and the blend from the calm (0) to the urgent colour (1).
    double ringFill() const { return Filledimg->fill(); }
    double ringBlend() const { return Filledimg->value().toDouble(); }
    bool timerRunning() const { return timer_.IsRunning(); }
    // The chips in flight to the bet counter.
    int flyingChips() const;

    double _factor;
    double _Posx;
    int invitePos = -1;

    Node* _playerBG;   // the whole seat; its opacity dims a folded seat
    Node* frame;       // the seat plate (its kind: "local" or the other look's)
    Node* avatarArea;  // where the picture sits
    IMGLoader* _profileImg;
    Node* Filledimg;  // the ring: fill 0..1, value = colour blend 0..1
    Node* turnGlow;
    Node* winnerGlow;
    Node* dealerIcon;
    Node* tmpCardParent;  // the seat's card views; kind "left" when they stand left of the seat
    Node* betSlot;        // where the bet counter sits (the screen moves it)
    Node* chipLayer;      // the chips in flight, and the landed ones kept for the next bets
    TotalBet* TotalBetObj;
    Node* callObj;
    Node* checkObj;
    Node* foldObj;
    Node* blindObj;

protected:
    // templateName: the view's template; otherKind: the look of a seat that is not the local
    // player's; the card spacing of each look.
    HUDSeat(const char* templateName, bool local, const char* otherKind, double localFactor,
            double otherFactor);

    // Centres the view on the marker, again whenever either is laid out, and hides it.
    void SitOn(Node* marker);
    // Shows the marker again and stops following it.
    void LeaveMarker();
    // After the view took its place: above or below the middle of its area (what a subclass
    // lays out by it).
    virtual void OnPlaced(bool upperHalf) { (void)upperHalf; }

    // The turn ring on the game clock from startedAt: each frame the fill is the share of
    // `seconds` gone, pulsing above 70 %; it ends (glow off, fill 0, calm) when holdsTurn says
    // no or the time is up, and then runs timeUp when the time was up. It stops quietly when
    // alive says no (the seat is going).
    void RunTurnTimer(double seconds, double startedAt, std::function<bool()> alive,
                      std::function<bool()> holdsTurn, std::function<void()> timeUp = {});
    void StopTimer();
    void ResetRing();

    // A chip of v from the middle of the seat to its bet counter in 0.3 s, with the chip
    // sound; arrived runs when it lands (never for a seat that is going).
    void FlyBetChip(int64_t v, std::function<void()> arrived);
    void GroundFlyingChips();

    // Dimmed, glow and ring off, every card flies to the dealer point (world) and is gone on
    // arrival, the fold mark.
    void FoldLook(Node* dealerPoint);
    // Winner glow on, turn glow off, ring 0; the balance texts 0.5 s later.
    void WinnerLook();
    // The empty-hand look: counter, glows, ring and marks off, full opacity, no cards, the
    // slots from x 0.
    void ClearLook();
    // One card dealt: made in the card container at the dealer point, turned over, flown in
    // 0.4 s (real time) to its slot, with the deal sound; a local player's card grows and
    // turns face up when it lands.
    CardCell* DealFlight(const CardPtr& card, int pass, Node* dealerPoint, bool local);

private:
    Routine Timer(double seconds, double startedAt, std::function<bool()> alive,
                  std::function<bool()> holdsTurn, std::function<void()> timeUp);
    void Place();

    bool local_;
    bool openOutward_ = false;
    Node* marker_ = nullptr;
    QMetaObject::Connection markerWatch_, selfWatch_;
    RoutineHandle timer_;
};
