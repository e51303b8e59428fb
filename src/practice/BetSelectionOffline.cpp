/*
 * Binds the general bet selector to the practice table: balance and step are read from the table,
 * and the chosen bet goes straight to it.
 */
#include "BetSelectionOffline.h"

#include <algorithm>

#include "PracticeTable.h"

BetSelectionOffline* BetSelectionOffline::inst_ = nullptr;

BetSelectionOffline::BetSelectionOffline(PracticeTable& table)
    : BetSelector("BetSelectionOffline"), table_(table) {
    inst_ = this;
}

BetSelectionOffline::~BetSelectionOffline() {
    // A newer panel may already have taken inst_, and must keep it.
    if (inst_ == this) inst_ = nullptr;
}

int64_t BetSelectionOffline::balance() const {
    const auto& seats = table_.seats();
    return seats.empty() ? 0 : seats.front()._player.userchips;
}

int64_t BetSelectionOffline::Step() const {
    return std::max<int64_t>(1, table_.bootAmount());
}

void BetSelectionOffline::Confirm(int64_t chosen) {
    table_.LocalCall(chosen);
}

void BetSelectionOffline::AllIn() {
    table_.LocalAllIn();
}
