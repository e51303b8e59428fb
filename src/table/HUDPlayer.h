#pragma once

#include <QPointF>
#include <cstdint>
#include <string>
#include <vector>

#include "Card.h"
#include "HUDSeat.h"
#include "JsonAccess.h"
#include "Records.h"

class CardCell;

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
class HUDPlayer : public HUDSeat {
    Q_OBJECT
public:
    // Horizontal spacing of the hole cards, per look.
    static constexpr double kLocalFactor = 64;
    static constexpr double kOtherFactor = 30;
    static constexpr double kReInitSeconds = 0.4;  // cards rebuilt on a rejoin
    static constexpr int kHoleCards = 2;           // a rejoin's list shows no more than these
    static constexpr double kSlideSeconds = 0.15;  // ResetUserCards
    static constexpr double kChatSeconds = 5;      // the bubble's life
    static constexpr double kChatTweenSeconds = 0.3;
    // The profile request's busy indicator.
    static constexpr double kProfileBusySeconds = 10;

    explicit HUDPlayer(bool local);
    ~HUDPlayer() override;

    // Takes the player, centres the view on the seat marker (following it when the layout
    // moves it), hides the marker, remembers the position, sets the bet counter's currency.
    void UpdatePlayer(int position, const PlayerDetail& player, Node* marker);
    // Name and balances; the balance row of the table currency shown. The local player's
    // seat hands both balances to GS.myProfile.
    void ShowPlayerChip() override;
    // "s" (status), "cbet" (the round's bet, shown when above 0) and the mark of the status;
    // a seat that folded ("f") is out of the hand and dimmed.
    void setRejoinData(const Json& entry);
    using HUDSeat::ShowLastTurnStatus;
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
    // A rejoin: a seat out of the hand only dims (the local one shows "Wait for next round
    // to start.."); otherwise its "cards" are rebuilt at their slots, tilted, the local
    // player's face up and listed in PlayUI.UserCards, then slid to their slots.
    void ReInstantiateCard(const Json& entry);
    CardCell* GetCardCell(const std::string& code);
    // Every card slides in 0.15 s to its slot, the pair centred on the seat's card place.
    void ResetUserCards();
    // The deal of one card: made in the card container at the dealer point, tilted by pass,
    // flown in 0.4 s to its slot (the local player's grows to 1.2 and turns face up), with
    // the deal sound.
    CardCell* DealCard(const CardPtr& card, int pass, Node* dealerPoint);
    // The bubble with text for 5 s (scale in 0.3 s, out 0.3 s); a new message starts over.
    void OpenChatMsg(const std::string& text);
    void ClearPlayer();
    // Busy indicator, then "MP" for this seat's player.
    void openProfile();
    // A tap on the seat: "profile".
    void OnUIClick(const std::string& command) override;

    // The seat's balance in the table currency.
    int64_t balance() const;
    void setBalance(int64_t v);

    PlayerDetail _player;
    bool isActive = false;
    bool isTurn = false;
    int64_t totalBetAmount = 0;

    Node* userName;
    Node* chipsRow;
    Node* userChips;
    Node* coinsRow;
    Node* userCoins;
    Node* chatRectObj;  // kind "below" when the seat sits in the upper half of the table
    Node* chatMsg;

protected:
    void OnPlaced(bool upperHalf) override;

private:
    // The local player's card, listed in PlayUI.UserCards while it exists.
    void ListLocalCard(CardCell* cell);
};
