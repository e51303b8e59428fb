#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Card.h"
#include "Event.h"
#include "JsonAccess.h"
#include "Records.h"
#include "ScreenUI.h"

class BetSelection;
class CardCell;
class HUDPlayer;
class IMGLoader;
class TotalBet;

// One look of the table: the screen's background and the felt.
struct TableCategory {
    QString bg;
    QString table;
};

// The online table's screen ("Play"). The server drives it entirely: it seats players,
// starts rounds, deals, announces turns, reports every action and names the winners; the
// screen shows and animates what it is told and sends the local player's choices. One for
// the whole run (`Inst`); the same screen serves Online, Tournament, ComePlay and Private.
//
// Seats: the server numbers them 0..maxSeat-1 (`si`); the layouts number positions from the
// local player's place (0, bottom centre) on, and getPlayerPosIndex turns one into the other.
//
// Everything the table runs (the countdown, the dealing, hints, the pot collection, the
// showdown, delayed calls) is owned by `hand`, and flying chips live under `flyLayer`
// (grounded with it), so ClearResetTable (a new table, leaving) stops all of it at once.
class PlayUI : public ScreenUI {
    Q_OBJECT
public:
    static constexpr const char* kExitTitle = "Exit Table";
    // Followed by "diamonds" or "chips" and ".".
    static constexpr const char* kExitMessage =
        "Are you sure ? \n If you leave, you will lose your ";
    static constexpr const char* kSearchingText = "Searching for a player..";
    static constexpr const char* kTournamentEndsText = "Tournament will ends \n";
    static constexpr const char* kTournamentEndedText = "Tournament has ended";
    static constexpr const char* kComingSoon = "Coming soon";
    // The tournament banner shows from ten minutes before the end.
    static constexpr int64_t kTournamentBannerSeconds = 600;
    // Flights of chips (world space, ease-out exponential, real time).
    static constexpr double kCollectDelay = 0.5;    // DealerPot: before the chips leave
    static constexpr double kCollectSeconds = 0.5;  // a bet into the pot
    static constexpr double kFlipDelay = 0.8;       // DealerPot: before the cards turn
    static constexpr double kReturnSeconds = 1.0;   // an unmatched bet back to its seat
    static constexpr double kReturnBalanceDelay = 1.0;
    static constexpr double kRevealDelay = 2.5;      // WinDeclare: before the cards open
    static constexpr double kWinSeconds = 0.5;       // a win to its seat
    static constexpr double kWinnerGap = 3.0;        // between two winners
    static constexpr double kLeftoverSeconds = 0.5;  // what is left to the dealer point
    static constexpr double kLeftoverWait = 1.0;
    static constexpr double kDealGap = 0.1;  // between two dealt cards
    static constexpr double kDealEndWait = 1.0;
    static constexpr double kHintSeconds = 2.0;
    static constexpr int kPileCards = 5;
    static constexpr int kLayoutSeats[3] = {3, 5, 9};
    // Shared sounds.
    static constexpr int kClickSound = 0, kFoldSound = 6, kJoinSound = 7, kTickSound = 8,
                         kTurnSound = 9, kWinSound = 11;

    PlayUI();
    ~PlayUI() override;

    static PlayUI& Inst();
    static PlayUI* Instance() { return inst_; }

    // "back", "setting", "buddie", "chat", "invite"; each plays the click first.
    void OnUIClick(const std::string& command) override;

    // ---- the table, its layout and its seats ----
    // The table set-up of "GT" (data: the event's "data" object).
    void SetupTable(const Json& data);
    // Server seat index -> seat position (si - own si, plus maxSeat when negative).
    int getPlayerPosIndex(int si) const;
    // Seats the player object of "GT"/"JT" and returns its view; nullptr (with the reason in
    // *refusal) when its seat is outside the table or the layout, the seat is taken, or the
    // player is seated already: one view per seat and per player, whatever the server sends.
    HUDPlayer* AddTablePlayerDetail(const Json& player, bool _isActive,
                                    std::string* refusal = nullptr);
    void LeaveUser(const std::string& playerId);
    // "LT" for the local player: the store first at a diamond table with 0 diamonds, then the
    // table cleared with its players and the dashboard opened.
    void LeaveToDashboard();
    void ClearResetTable(bool clearPlayers = true);
    void ReInitPlayer();
    void ResetTable();
    void ClearUserData();
    void SetCountDownWaitLbl(const std::string& text, bool visible);
    void StartTournamentEndTimer(int64_t seconds);
    void UpdateTEndsTimer();
    // 2 days 0 h 5 min 7 s -> "2 Day 05:07"; 1 h -> "01:00:00".
    static std::string TournamentTimeText(int64_t seconds);
    // Whether an alert (the exit dialog or any other) is open over the table.
    bool AlertOpen() const;
    // An alert, or a popup over the table (the network warning is none): the back key then
    // leaves the table alone.
    bool DialogOpen() const;
    // The connection is lost: the network warning covers the table, and nothing under it takes
    // a press (inputBlocker shown; the screen, its bet selector and its seats not
    // interactable, so a command that reaches them anyway is refused and nothing is sent).
    bool ConnectionLost() const;

    // The popups other parts of the client build, by name ("setting", "buddie", "chat",
    // "invite"): without an opener the player is told "Coming soon".
    using PopupOpener = std::function<void(PlayUI& table)>;
    void SetPopupOpener(const std::string& name, PopupOpener opener);
    void OpenPopup(const std::string& name);
    // The look of a table: the index into tableCategoryList.
    static size_t TableCategoryIndex(PlayMode mode, TableMode currency);
    // "Min/Max Blind : 50/100".
    static QString MinMaxBlindText(const TableInfo& table);

    // The entries of a per-seat list ("BLIND", "ADJUSTPOT", "SDC" "s", "WD" "pi") that name a
    // seat at the table, with their seat: each seat once, for its first entry. The walk ends
    // when every seat has its entry, so a list of any length costs no more than the table's
    // seats; the entries left out are logged in one line for the frame (`code`). `strictSi`:
    // "si" must be an integer (a required one), else it reads as the value access reads it.
    struct SeatEntry {
        HUDPlayer* seat;
        const Json* entry;
    };
    std::vector<SeatEntry> EntriesBySeat(const Json& list, const char* code,
                                         bool strictSi = false) const;
    HUDPlayer* SeatBySi(int si) const;
    HUDPlayer* SeatById(const std::string& playerId) const;
    HUDPlayer* LocalSeat() const;

    // ---- the betting round ----
    void StartRoundTIMER(int seconds);
    void SetDealer(int index);
    void SetBlindBet(const Json& list);
    void CallBet(int64_t bet, int si, int64_t remaining, bool isBlind);
    void Check(int si);
    void Fold(int si);
    // "SDC": data {"s": [{"si","cards"}], "pile": [five codes]}.
    void DealingCard(const Json& data);
    void ReInitPileCard(const Json& pile, const Json& dealerflip);
    // Joining during a hand ("tst" of "GT"), before the dealer is set.
    void RestoreHand(const Json& data);
    // "UTS": the turn of turnSeatIndex with the turn data.
    void TurnStart(int turnSeatIndex, const Json& turn);
    void UserTurnEnable(HUDPlayer* seat, const Json& turn);
    void DisableTurnEnable();
    void UserShowOptions();
    void showTurnHint(const std::string& text, double seconds);
    // "callany", "raise", "AllIn", "fold", "check".
    void OnPlayOptionClick(const std::string& command);
    // The deck's card of that code (any case, quotes trimmed); the empty card when the deck
    // has none; no card for an empty code (a card the server does not tell yet).
    CardPtr getCardFromDeck(const std::string& code) const;
    // The card of the i-th code of a list of codes (no card past its end or for "").
    CardPtr CardAt(const Json& codes, size_t i) const;

    // ---- pots and showdown ----
    // "DEALERPOT": the bets into the pot, then the community cards of indexes turned. pile
    // (five codes in slot order, "" for a card not turned yet) gives the cards their codes
    // first; a card that has its face already keeps it.
    void DealerPot(int64_t pot, std::vector<int> indexes, const Json& pile = Json());
    void ReturnBet(const Json& list);
    // "WD": the winners. Its "shown" ([{"si", "cards": [two codes]}]) gives the hands that are
    // shown their codes at once, before the showdown opens them.
    void WinDeclare(const Json& data);
    void HighlightPlayerCards(HUDPlayer* seat, const std::vector<std::string>& codes);
    void HighlightTableCards(const std::vector<std::string>& codes);
    // A chip of amount flying in world space from `from` to `to` under flyLayer, hidden on
    // arrival; then `arrived` runs (never after the table was cleared).
    void FlyChip(int64_t amount, QPointF from, QPointF to, double seconds, bool sound,
                 std::function<void()> arrived = {});
    int FlyingChips() const;

    // ---- elements ----
    Node* playBG;
    Node* playTable;
    Node* logo1IMG1;
    Node* logo1IMGPink;
    Node* logo2IMG;
    Node* logo2IMGPink;
    Node* logoCenter;
    std::vector<TableCategory> tableCategoryList;
    Node* threePlayersParent;
    Node* fivePlayerParent;
    Node* ninePlayerParent;
    std::vector<Node*> threePlayers, fivePlayers, ninePlayers;  // invite placeholders
    std::vector<Node*> threeBets, fiveBets, nineBets;  // where each position's bet counter stands
    std::vector<Node*> _userRef;                       // the layout in use
    std::vector<Node*> _betRef;
    Node* _playerParent;
    Node* dealerRef;
    std::vector<Node*> pileSlots;
    std::vector<CardCell*> pileCards;
    Node* potArea;
    TotalBet* TotalBetObj;  // the pot counter
    Node* backBtn;
    Node* settingBtn;
    Node* buddiesBtn;
    Node* chatBtn;
    Node* inviteBtn;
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
    Node* minMaxBlindText;
    Node* waitingParent;
    Node* waitingLbl;
    Node* TournamentEndTimer;
    Node* TournamentEndTimerText;
    Node* flyLayer;  // flying chips
    // The chips flyLayer keeps from the start: a collection from every seat, and one more.
    static constexpr int kKeptFlyingChips = 10;
    Node* cardPictures;  // every card picture while shown, kept decoded by the view
    Node* selectorArea;
    BetSelection* betSelection;
    Node* inputBlocker;  // over the table, under the network warning, while the connection is lost
    // The network warning is the app shell's overlay on this screen (its last child when
    // made): NetworkPreLoader::Instance().

    // ---- state ----
    std::vector<HUDPlayer*> _Players;  // in the order they were seated
    bool userTurn = false;
    std::vector<CardCell*> UserCards;
    TableInfo _tableInfo;
    int maxSeat = 0;
    int64_t _tEndstime = 0;
    int64_t totalPotvalue = 0;
    RoutineHandle _roundTimerRoutine;
    // The owner of the table's routines and delayed calls.
    Owner hand;

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    static constexpr const char* kTournamentTimer = "tournamentEnds";
    void SelectLayout(int seats);
    // The event's data with the list under `key` replaced (by the entries of the seats).
    static Json WithList(const Json& data, const char* key, Json list);
    // Every placeholder of the layout shown (none in a tournament), but under a seat.
    void ShowInvitePlaceholders();
    // The dashboard's own picture element, which has the local player's picture loaded.
    static const IMGLoader* DashboardPicture();
    void PlaceBet(HUDPlayer* seat);
    void ShowExitDialog();
    void CloseExitQuestion();
    void RestorePot(const Json& data);
    Routine RoundTimer(int seconds);
    Routine Dealing(Json seats);
    Routine CollectPot(int64_t pot, std::vector<int> indexes);
    Routine Showdown(Json data);
    // A flying chip's top-left corner that puts it on the centre of node.
    QPointF ChipPointOf(const Node* node) const;
    // The pot counter shown exactly when it holds something.
    void ShowPotIfAny();
    Routine WatchBackKey();
    // The table follows the connection: under the warning while it is lost (ConnectionLost).
    void FollowConnection();

    static PlayUI* inst_;
    std::map<std::string, PopupOpener> openers_;
    // The server seats that folded in the hand under way: a turn named for one of them is
    // not given (a late or repeated turn event must not bring a folded player's options back).
    std::set<int> foldedSeats_;
    Event<const bool&>::Subscription lossWatch_;
};
