#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controller.h"

// The panel in which the local player chooses how much to bet or raise at the online table:
// from the call value up to the balance in steps of the table's boot value, with half-pot
// and full-pot shortcuts, plus, minus, all-in and confirm. The choice goes to the server
// ("CALL" with the amount, "ALLIN" with the whole balance).
//
//     auto* bets = Instantiate<BetSelection>(selectorArea);   // hidden
//     bets->setInitValue(initbet, pot);                       // each turn of the player
//     bets->show(true);                                       // the bet option
//
// The slider's node holds its position as a share of the track (0..1), so a list of thousands
// of amounts needs no label per position; sliderPosition() is the whole position.
class BetSelection : public Controller {
    Q_OBJECT
public:
    static constexpr double kShowSeconds = 0.3;

    BetSelection();
    ~BetSelection() override;

    // The one bet selector while it exists.
    static BetSelection* Inst() { return inst_; }

    // A turn begins: the pot for the shortcuts, the list from call, the first amount. An
    // empty list (call above the balance) leaves the amount and the maximum as they were.
    void setInitValue(int64_t call, int64_t pot);
    // call, call + boot, ... up to the balance; which shortcuts are usable.
    void GetSetMainAmountArray(int64_t call);
    // The amount at the slider's position.
    void UpdateSlider();
    // Scales the panel in or out; shown, the slider goes back to its first position.
    void show(bool visible);
    // "AllIn", "confirm", "fullPot", "1/2pot", "plus", "minus", "close"; each plays the click.
    void OnUIClick(const std::string& command) override;

    int sliderPosition() const;
    bool shown() const { return shown_; }
    // The local player's balance in the table currency.
    static int64_t balance();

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
    static BetSelection* inst_;
    bool shown_ = false;
};
