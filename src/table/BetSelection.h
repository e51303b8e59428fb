#pragma once

#include <cstdint>

#include "BetSelector.h"

// The panel in which the local player chooses how much to bet or raise at the online table:
// from the call value up to the balance in steps of the table's boot value (a table without
// one offers the call value alone), with half-pot and full-pot shortcuts, plus, minus,
// all-in and confirm. The choice goes to the server ("CALL" with the amount, "ALLIN" with
// the whole balance) and the panel hides.
//
//     auto* bets = Instantiate<BetSelection>(selectorArea);   // hidden
//     bets->setInitValue(initbet, pot);                       // each turn of the player
//     bets->show(true);                                       // the bet option
class BetSelection : public BetSelector {
    Q_OBJECT
public:
    BetSelection();
    ~BetSelection() override;

    // The one bet selector while it exists.
    static BetSelection* Inst() { return inst_; }

    // The local player's balance in the table currency.
    static int64_t balance();

protected:
    int64_t Balance() const override { return balance(); }
    int64_t Step() const override;
    bool Diamonds() const override;
    void Confirm(int64_t chosen) override;
    void AllIn() override;

private:
    static BetSelection* inst_;
};
