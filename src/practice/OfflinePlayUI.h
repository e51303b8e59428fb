#pragma once

#include <QPointF>
#include <cstdint>
#include <string>
#include <vector>

#include "PracticeTable.h"
#include "ScreenUI.h"

class BetSelectionOffline;
class CardCell;
class HUDPlayerOffline;
class TotalBet;

// The practice table's screen: the felt with the seats of the chosen layout (3, 5 or 9),
// the dealer point, the community cards, the pot counter, the turn options with the bet
// selector, the hint banner, the winner label and the waiting label. It owns the table's
// engine (`PracticeTable`) and is its view: the engine decides and times everything, the
// screen makes the seat views, card views and flying chips and animates what it is told.
class OfflinePlayUI : public ScreenUI, public PracticeTableView {
    Q_OBJECT
public:
    static constexpr const char* kExitTitle = "Exit Table";
    static constexpr const char* kExitMessage = "Are you sure to leave this table?";
    // Flights of chips: into the pot, back to a seat, to a winner and to the dealer point.
    static constexpr double kCollectSeconds = 0.5;
    static constexpr double kReturnSeconds = 1.0;
    static constexpr double kWinSeconds = 0.5;
    static constexpr double kHouseSeconds = 0.5;
    // A seat's balance after a return is shown when the chips have arrived.
    static constexpr double kReturnBalanceDelay = 1.0;
    // The seat layouts, by their number of seats.
    static constexpr int kLayoutSeats[3] = {3, 5, 9};

    OfflinePlayUI();
    ~OfflinePlayUI() override;

    static OfflinePlayUI& Inst();
    static OfflinePlayUI* Instance() { return inst_; }

    PracticeTable& engine() { return engine_; }
    const PracticeTable& engine() const { return engine_; }

    void OnUIClick(const std::string& command) override;
    // The turn options: "callany", "raise", "AllIn", "fold", "check", "checkConsition".
    void OnPlayOptionClick(const std::string& command);
    // Leaving: the engine's seats and robots gone, every view of the table cleared, the
    // deck rebuilt. Safe at any moment of a hand.
    void ClearResetTable();
    // Whether the exit dialog (or any alert) is open.
    bool ExitDialogOpen() const;

    // ---- elements ----
    // The three seat layouts and their markers (index = seat position; 0 at the bottom).
    Node* threePlayersParent;
    Node* fivePlayerParent;
    Node* ninePlayerParent;
    std::vector<Node*> threePlayers, fivePlayers, ninePlayers;
    std::vector<Node*> threeBets, fiveBets, nineBets;  // where each seat's bet counter stands
    std::vector<Node*> _userRef;                       // the markers of the current layout
    std::vector<Node*> _betRef;    // the bet counters' places of the current layout
    Node* _playerParent;           // the seat views
    Node* dealerRef;               // cards fly from it; folds and the house share fly to it
    std::vector<Node*> pileSlots;  // where the community cards stand
    std::vector<CardCell*> pileCards;
    Node* potArea;
    TotalBet* TotalBetObj;  // the pot counter
    Node* backBtn;
    Node* btnFold;
    Node* btnCheck;
    Node* btnCall;
    Node* btnAllIn;
    Node* btnBet;
    Node* CallBtnText;
    Node* TurnHintObj;
    Node* TurnHintTxt;
    Node* callTurnHint;
    Node* chipsTurnHintIcon;
    Node* diamondsTurnHintIcon;
    Node* WinnerLblObj;
    Node* WinnerLblTxt;
    Node* waitingParent;
    Node* waitingLbl;
    Node* flyLayer;  // flying chips
    // The chips flyLayer keeps from the start: a collection from every seat, and one more.
    static constexpr int kKeptFlyingChips = 10;
    // Lists every card picture (faces and back) while the screen is shown; its view keeps
    // them decoded.
    Node* cardPictures;
    Node* selectorArea;
    BetSelectionOffline* betSelection;

    // ---- state ----
    std::vector<HUDPlayerOffline*> _Players;  // seat i's view; empty when the table is clear
    std::vector<CardCell*> UserCards;         // the local player's cards of this hand

    HUDPlayerOffline* SeatView(int si) const;
    int FlyingChips() const;

    // ---- the engine's view ----
    void OnSeated(int si) override;
    void OnUnseated(int si) override;
    void OnWaitLabel(const std::string& text, bool shown) override;
    void OnCountdownTick(int secondsLeft) override;
    void OnBackUsable(bool usable) override;
    void OnPlayersCleared() override;
    void OnDealer(int dealerIndex) override;
    void OnBet(int si, int64_t amount, bool isBlind) override;
    void OnCheck(int si) override;
    void OnFold(int si) override;
    void OnDealt(const Json& deal) override;
    void OnDealCard(int si, int pass, const std::string& code) override;
    void OnTurnStepBegin() override;
    void OnTurn(int si, double seconds) override;
    void OnLocalTurn(const LocalTurn& t) override;
    void OnHint(const std::string& text, double seconds) override;
    void OnCollect(const Json& collected, int64_t pot) override;
    void OnFlipTableCard(int index) override;
    void OnReturn(const Json& entry) override;
    void OnReveal() override;
    void OnWinner(const Json& winner, bool direct) override;
    void OnHouseShare(int64_t amount) override;
    void OnTableReset() override;
    void OnLeaveDialog() override;
    void OnTableCleared() override;

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    void InitTable();
    void SelectLayout(int maxSeat);
    void PlaceSeat(int position);
    void PlaceBet(int position);
    void ShowExitDialog();
    void HideOptions();
    void ShowTurnHint(const std::string& text, double seconds);
    void ResetTableViews();
    void ClearSeatViews();
    // Seat si's view gives its marker back and goes.
    void UnseatView(int si);
    void ResetAllHighCards();
    void HighlightPlayerCards(HUDPlayerOffline* seat, const Json& codes);
    void HighlightTableCards(const Json& codes);
    // A chip of `amount` flying in canvas space from `from` to `to` in `seconds`, with the
    // chip sound or without, hidden on arrival; then `arrived` runs.
    void FlyChip(int64_t amount, QPointF from, QPointF to, double seconds, bool sound,
                 std::function<void()> arrived = {});
    QPointF ChipPointOf(Node* node) const;
    void ShowPotCounter(bool shown);
    Routine WatchBackKey();

    static OfflinePlayUI* inst_;
    PracticeTable engine_;
};
