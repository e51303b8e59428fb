#pragma once

#include <QPointF>
#include <cstdint>
#include <string>
#include <vector>

#include "Card.h"
#include "Controller.h"
#include "GameEnums.h"
#include "JsonAccess.h"
#include "Records.h"

class CardCell;
class IMGLoader;
class TotalBet;

// The view of one occupied seat of the online table: the picture, name and balance, the turn
// ring, the turn and winner glows, the dealer button, the bet counter with its flying chips,
// the mark of the last action, the hole cards and the chat bubble. The server decides; the
// seat holds what it was told (`_player`, `totalBetAmount`) and animates it. Two looks: the
// local player's seat (kind "local": gold frame, large cards face up) and every other
// player's (kind "other": steel frame, small cards).
//
//     auto* seat = Instantiate<HUDPlayer>(playUI._playerParent, isLocal);
//     seat->UpdatePlayer(position, player, playUI._userRef[position]);
//     seat->ShowPlayerChip();
//     seat->DealCard(card, pass, playUI.dealerRef);   // the deal flight, 0.4 s
//     seat->TurnTimer(10);                            // while isTurn
class HUDPlayer : public Controller {
    Q_OBJECT
public:
    // Horizontal spacing of the hole cards, per look.
    static constexpr double kLocalFactor = 64;
    static constexpr double kOtherFactor = 30;
    static constexpr double kDealSeconds = 0.4;
    static constexpr double kDealTilt = 10;           // +10 for the first card, -10 after
    static constexpr double kReInitSeconds = 0.4;     // cards rebuilt on a rejoin
    static constexpr double kSlideSeconds = 0.15;     // ResetUserCards
    static constexpr double kChipSeconds = 0.3;       // a bet's chip to the bet counter
    static constexpr double kFoldSeconds = 0.3;       // a folded card to the dealer point
    static constexpr double kWinnerChipsDelay = 0.5;  // the balance after the winner glow
    static constexpr double kFoldedOpacity = 0.5;
    static constexpr double kUrgentFill = 0.7;  // above it the ring pulses
    static constexpr double kChatSeconds = 5;   // the bubble's life
    static constexpr double kChatTweenSeconds = 0.3;
    static constexpr int kSitSound = 7;

    explicit HUDPlayer(bool local);
    ~HUDPlayer() override;

    // Takes the player, centres the view on the seat marker (following it when the layout
    // moves it), hides the marker, remembers the position, sets the bet counter's currency.
    void UpdatePlayer(int position, const PlayerDetail& player, Node* marker);
    // Name and balances; the balance row of the table currency shown. The local player's
    // seat hands both balances to GS.myProfile.
    void ShowPlayerChip();
    void PlaySitSound();
    // "s" (status), "cbet" (the round's bet, shown when above 0) and the mark of the status.
    void setRejoinData(const Json& entry);
    // Exactly the mark of s (Call, Check, Fold, Blind); any other value hides all four.
    void ShowLastTurnStatus(PlayerStatus s);
    void ShowLastTurnStatus(int s) { ShowLastTurnStatus(static_cast<PlayerStatus>(s)); }
    // Shows the seat marker again (the seat is going).
    void showInvite();
    // The ring of a turn of t seconds on the game clock, while isTurn: fill by the share gone,
    // pulsing above 70 %; at the end (time up or isTurn cleared) glow off, fill 0, calm colour.
    void TurnTimer(double t);
    // totalBetAmount += v; a chip of v flies in 0.3 s to the bet counter, which then shows
    // totalBetAmount.
    void UpdateAmount(int64_t v);
    // Counter hidden and 0, totalBetAmount 0, a chip still on its way dropped.
    void resetBet();
    // Not active, no turn, dimmed, ring off, every card flies to dealerPoint in 0.3 s and is
    // gone on arrival, the fold mark.
    void FoldPlayer(Node* dealerPoint);
    // Winner glow on, turn glow off, ring 0, the balance shown again 0.5 s later.
    void DisplayWinner();
    void FindAllCardAndClear();
    // A rejoin: a seat out of the hand only dims (the local one shows "Wait for next round
    // to start.."); otherwise its "cards" are rebuilt at their slots, tilted, the local
    // player's face up and listed in PlayUI.UserCards, then slid to their slots.
    void ReInstantiateCard(const Json& entry);
    CardCell* GetCardCell(const std::string& code);
    void ResetUserCards();
    // The deal of one card: made in the card container at the dealer point, tilted by pass,
    // flown in 0.4 s to its slot (the local player's grows to 1.2 and turns face up), with
    // the deal sound.
    CardCell* DealCard(const CardPtr& card, int pass, Node* dealerPoint);
    void OpenCards();
    // The bubble with text for 5 s (scale in 0.3 s, out 0.3 s); a new message starts over.
    void OpenChatMsg(const std::string& text);
    void ClearPlayer();
    // Busy indicator, then "MP" for this seat's player.
    void openProfile();
    void SetDealerIcon(bool shown);
    // A tap on the seat: "profile".
    void OnUIClick(const std::string& command) override;

    std::vector<CardCell*> playerCardList() const;
    QPointF CardSlot(int index) const { return {_Posx + _factor * index, 0}; }
    bool isLocalUser() const { return local_; }
    double ringFill() const { return Filledimg->fill(); }
    double ringBlend() const { return Filledimg->value().toDouble(); }
    bool timerRunning() const { return timer_.IsRunning(); }
    int flyingChips() const { return int(chipLayer->dynamicChildren().size()); }
    // The seat's balance in the table currency.
    int64_t balance() const;
    void setBalance(int64_t v);

    PlayerDetail _player;
    bool isActive = false;
    bool isTurn = false;
    double _factor;
    double _Posx;
    int invitePos = -1;
    int64_t totalBetAmount = 0;

    Node* _playerBG;   // the whole seat; its opacity dims a folded seat
    Node* frame;       // the seat plate (kind "local" or "other")
    Node* avatarArea;  // where the picture sits
    IMGLoader* _profileImg;
    Node* userName;
    Node* chipsRow;
    Node* userChips;
    Node* coinsRow;
    Node* userCoins;
    Node* Filledimg;  // the ring: fill 0..1, value = colour blend 0..1
    Node* turnGlow;
    Node* winnerGlow;
    Node* dealerIcon;
    Node* tmpCardParent;  // the card views; kind "left" when they stand left of the seat
    Node* betSlot;        // where the bet counter sits (the screen moves it)
    Node* chipLayer;      // chips in flight to the bet counter
    TotalBet* TotalBetObj;
    Node* callObj;
    Node* checkObj;
    Node* foldObj;
    Node* blindObj;
    Node* chatRectObj;
    Node* chatMsg;

private:
    Routine Timer(double seconds);
    void ResetRing();
    void Place();

    bool local_;
    Node* marker_ = nullptr;
    QMetaObject::Connection markerWatch_, selfWatch_;
    RoutineHandle timer_;
};
