#pragma once

#include <cstdint>

#include "BetSelector.h"

class PracticeTable;

// The panel in which the local player chooses how many chips to put in at the practice
// table: from the amount to call (or the boot value) up to the balance, in boot-value steps,
// with half-pot and full-pot shortcuts, plus, minus, confirm, all-in and close. It acts on
// the table directly (PracticeTable::LocalCall, LocalAllIn), which refuses a second press.
//
//     auto* bets = Instantiate<BetSelectionOffline>(screen, table);   // hidden
//     bets->setInitValue(toCall > 0 ? toCall : 25, table.TotalPotValue());  // each turn
//     bets->show(true);                                                // the bet option
class BetSelectionOffline : public BetSelector {
    Q_OBJECT
public:
    explicit BetSelectionOffline(PracticeTable& table);
    ~BetSelectionOffline() override;

    // The one bet selector while it exists.
    static BetSelectionOffline* Inst() { return inst_; }

    // The local player's practice chips.
    int64_t balance() const;

protected:
    int64_t Balance() const override { return balance(); }
    int64_t Step() const override;
    void Confirm(int64_t chosen) override;
    void AllIn() override;

private:
    static BetSelectionOffline* inst_;
    PracticeTable& table_;
};
