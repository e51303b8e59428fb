#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controller.h"

class PracticeTable;

// The panel in which the local player chooses how many chips to put in at the practice
// table: from the amount to call (or the boot value) up to the balance, in boot-value steps,
// with half-pot and full-pot shortcuts, plus, minus, confirm, all-in and close. It acts on
// the table directly (PracticeTable::LocalCall, LocalAllIn), which refuses a second press.
//
//     auto* bets = Instantiate<BetSelectionOffline>(screen, table);   // hidden
//     bets->setInitValue(toCall > 0 ? toCall : 25, table.TotalPotValue());  // each turn
//     bets->show(true);                                                // the bet option
//
// The slider's node holds its position as a share of the track (0..1): a list of thousands
// of amounts needs no label per position. sliderPosition() is the whole position.
class BetSelectionOffline : public Controller {
    Q_OBJECT
public:
    explicit BetSelectionOffline(PracticeTable& table);
    ~BetSelectionOffline() override;

    // The one bet selector while it exists.
    static BetSelectionOffline* Inst() { return inst_; }

    // A turn begins: the pot value for the shortcuts, the list from start, the first amount.
    // When start is above the balance the list is empty and the amount stays as it was.
    void setInitValue(int64_t start, int64_t pot);
    // The list start, start + boot, ... up to the balance, and which shortcuts are usable.
    void GetSetMainAmountArray(int64_t start);
    // The amount at the slider's position.
    void UpdateSlider();
    // Scales the panel in or out; shown, the slider goes back to its first position.
    void show(bool visible);
    // "AllIn", "confirm", "fullPot", "1/2pot", "plus", "minus", "close"; each plays the click.
    void OnUIClick(const std::string& command) override;

    int sliderPosition() const;
    bool shown() const { return shown_; }
    int64_t balance() const;

    static constexpr double kShowSeconds = 0.3;

    int64_t amount = 0;
    int64_t _potvalue = 0;
    std::vector<int64_t> mainAmountList{1,   2,   5,    10,   25,   50,   100,  200,  250,  300,
                                        400, 500, 1000, 1500, 2000, 2500, 3000, 5000, 10000};

    Node* popup;
    Node* Title;
    Node* ValueText;
    Node* slider;
    Node* minLabel;  // the list's first and last amounts, at the slider's ends
    Node* maxLabel;
    Node* btnHalfPot;
    Node* btnFullPot;
    Node* btnMinus;
    Node* btnPlus;
    Node* btnConfirm;
    Node* btnAllIn;
    Node* btnClose;

private:
    void SetPosition(int position);
    void ShowAmount(int64_t value);
    void Hide() { show(false); }

    static BetSelectionOffline* inst_;
    PracticeTable& table_;
    bool shown_ = false;
};
