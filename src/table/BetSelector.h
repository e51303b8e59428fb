#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controller.h"

// What the two tables' bet panels share: the amounts from the call (or the practice table's
// starting amount) up to the balance in boot-value steps, the half-pot and full-pot
// shortcuts (a shortcut that is not usable does nothing, even as a command), plus, minus,
// close, the slider's whole positions and the scaling in and out. A panel says where the
// balance and the step come from and what confirm and all-in do.
//
// The slider's node holds its position as a share of the track (0..1), so a list of thousands
// of amounts needs no label per position; sliderPosition() is the whole position. The node
// "currency" is of kind "chips" or "diamonds": the icon beside the amount.
class BetSelector : public Controller {
    Q_OBJECT
public:
    static constexpr double kShowSeconds = 0.3;
    // The most amounts the slider offers; a longer list takes wider steps.
    static constexpr int64_t kMaxAmounts = 10000;

    // A turn begins: the pot for the shortcuts, the list from call, the first amount. An
    // empty list (call above the balance) leaves the amount and the maximum as they were.
    void setInitValue(int64_t call, int64_t pot);
    // call, call + step, ... up to the balance; which shortcuts are usable.
    void GetSetMainAmountArray(int64_t call);
    // The step between the amounts offered from call up to balance: `step`, or a multiple of
    // it when more than kMaxAmounts amounts would be offered; 0 or below stays (the call alone).
    static int64_t AmountStep(int64_t call, int64_t balance, int64_t step);
    // The amount at the slider's position.
    void UpdateSlider();
    // Scales the panel in or out; shown, the slider goes back to its first position.
    void show(bool visible);
    // "AllIn", "confirm", "fullPot", "1/2pot", "plus", "minus", "close"; each plays the click.
    void OnUIClick(const std::string& command) override;

    int sliderPosition() const;
    bool shown() const { return shown_; }

    int64_t amount = 0;
    int64_t _potvalue = 0;
    std::vector<int64_t> mainAmountList{1,   2,   5,    10,   25,   50,   100,  200,  250,  300,
                                        400, 500, 1000, 1500, 2000, 2500, 3000, 5000, 10000};

    Node* popup;
    Node* Title;
    Node* currency;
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

protected:
    explicit BetSelector(QString templateName);

    // The local player's balance in the table's currency.
    virtual int64_t Balance() const = 0;
    // The step between two amounts; 0 or below: the list is the call alone.
    virtual int64_t Step() const = 0;
    virtual bool Diamonds() const { return false; }
    // "confirm" with the chosen amount and "AllIn"; the panel hides after either.
    virtual void Confirm(int64_t chosen) = 0;
    virtual void AllIn() = 0;

private:
    void SetPosition(int position);
    void ShowAmount(int64_t value);

    bool shown_ = false;
};
