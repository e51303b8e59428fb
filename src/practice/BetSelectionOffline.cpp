/*
 * Turns slider moves and button clicks into a single stake, amount, which confirm hands to the
 * table. setInitValue runs at each turn and builds the list of amounts; show(true) then scales the
 * panel in and selects the first of them. The slider stores only a share of its track, so every
 * list position is worked out from that share and the list's current length. Half-pot and full-pot
 * write the stake directly and leave the slider where it stands.
 */
#include "BetSelectionOffline.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

#include "GS.h"
#include "PracticeTable.h"
#include "Tween.h"

BetSelectionOffline* BetSelectionOffline::inst_ = nullptr;

BetSelectionOffline::BetSelectionOffline(PracticeTable& table)
    : Controller("BetSelectionOffline"), table_(table) {
    popup = AddNode("popup");
    Title = AddNode("Title", popup);
    ValueText = AddNode("ValueText", popup);
    slider = AddNode("slider", popup);
    minLabel = AddNode("minLabel", popup);
    maxLabel = AddNode("maxLabel", popup);
    btnHalfPot = AddNode("btnHalfPot", popup);
    btnFullPot = AddNode("btnFullPot", popup);
    btnMinus = AddNode("btnMinus", popup);
    btnPlus = AddNode("btnPlus", popup);
    btnConfirm = AddNode("btnConfirm", popup);
    btnAllIn = AddNode("btnAllIn", popup);
    btnClose = AddNode("btnClose", popup);

    Title->setText("RAISE");
    ValueText->setText("0");
    slider->setText("Bet amount");
    slider->setValue(0.0);
    btnHalfPot->setText("1/2 POT");
    btnFullPot->setText("POT");
    btnMinus->setText("-");
    btnPlus->setText("+");
    btnConfirm->setText("BET");
    btnAllIn->setText("ALL IN");
    btnClose->setText("Close");
    btnHalfPot->setKind("secondary");
    btnFullPot->setKind("secondary");
    btnMinus->setKind("secondary");
    btnPlus->setKind("secondary");
    btnConfirm->setKind("primary");
    btnAllIn->setKind("danger");
    // A drag can stop at any share between two amounts; passing it through SetPosition snaps the
    // slider to the nearest one and updates the stake.
    connect(slider, &Node::valueEdited, this, [this] { SetPosition(sliderPosition()); });

    setScale(0);
    popup->setScale(0);
    inst_ = this;
}

BetSelectionOffline::~BetSelectionOffline() {
    // The check keeps a newer panel registered when it was built before this one is destroyed.
    if (inst_ == this) inst_ = nullptr;
}

// Seat 0 is the local player. Without seats the balance is 0, so a positive start gives an empty
// list.
int64_t BetSelectionOffline::balance() const {
    const auto& seats = table_.seats();
    return seats.empty() ? 0 : seats.front()._player.userchips;
}

// Rounds the share to the nearest list index: with 5 amounts, a share of 0.6 gives 0.6 * 4 = 2.4,
// so position 2. A list of one or none has only position 0.
int BetSelectionOffline::sliderPosition() const {
    const int count = int(mainAmountList.size());
    if (count <= 1) return 0;
    const double share = std::clamp(slider->value().toDouble(), 0.0, 1.0);
    return int(std::lround(share * (count - 1)));
}

void BetSelectionOffline::SetPosition(int position) {
    const int count = int(mainAmountList.size());
    // std::clamp needs its upper bound not to be below the lower, so an empty list uses 0 instead
    // of -1.
    position = std::clamp(position, 0, std::max(0, count - 1));
    slider->setValue(count > 1 ? double(position) / (count - 1) : 0.0);
    UpdateSlider();
}

void BetSelectionOffline::ShowAmount(int64_t value) {
    ValueText->setText(GS::FormatNumber(value));
}

void BetSelectionOffline::setInitValue(int64_t start, int64_t pot) {
    // Must be stored before the list is built, because GetSetMainAmountArray reads it to enable
    // the shortcuts.
    _potvalue = pot;
    slider->setValue(0.0);
    GetSetMainAmountArray(start);
    if (!mainAmountList.empty()) UpdateSlider();
}

void BetSelectionOffline::GetSetMainAmountArray(int64_t start) {
    const int64_t b = balance();
    const int64_t p = _potvalue;
    // At least 1, or a boot amount of 0 would keep the loop below from ever advancing.
    const int64_t step = std::max<int64_t>(1, table_.bootAmount());
    const int64_t half = p / 2;
    btnHalfPot->setInteractable(half >= start && b >= half);
    btnFullPot->setInteractable(p >= start && b >= p);

    mainAmountList.clear();
    // With start 25, balance 110 and step 25 this reserves 85 / 25 + 1 = 4 places, for 25, 50, 75
    // and 100. The remaining 10 chips can only be staked through all-in. The guard matters because
    // a negative count cast to size_t would become huge.
    if (start <= b) mainAmountList.reserve(size_t((b - start) / step + 1));
    for (int64_t v = start; v <= b; v += step) mainAmountList.push_back(v);

    const bool several = mainAmountList.size() > 1;
    slider->setInteractable(several);
    btnMinus->setInteractable(several);
    btnPlus->setInteractable(several);
    if (!mainAmountList.empty()) {
        minLabel->setText(GS::FormatNumber(mainAmountList.front()));
        maxLabel->setText(GS::FormatNumber(mainAmountList.back()));
    }
}

void BetSelectionOffline::UpdateSlider() {
    if (mainAmountList.empty()) return;
    amount = mainAmountList[size_t(sliderPosition())];
    ShowAmount(amount);
}

void BetSelectionOffline::show(bool visible) {
    shown_ = visible;
    // Stops an unfinished opening animation, which would otherwise go on scaling the popup after
    // it was hidden.
    Tweens::Kill(popup);
    if (!visible) {
        popup->setScale(0);
        setScale(0);
        return;
    }
    setScale(1);
    Tweens::Scale(popup, 1, kShowSeconds).SetEase(QEasingCurve::OutExpo);
    // Also resets amount to the first entry, dropping a shortcut's stake left from an earlier
    // opening.
    SetPosition(0);
}

void BetSelectionOffline::OnUIClick(const std::string& command) {
    if (GS* gs = GS::Instance()) gs->PlaySFX(0);
    const int position = sliderPosition();
    const int count = int(mainAmountList.size());
    if (command == "AllIn") {
        table_.LocalAllIn();
        Hide();
    } else if (command == "confirm") {
        // Sends whatever set amount last, whether slider, plus, minus or a pot shortcut.
        table_.LocalCall(amount);
        Hide();
    } else if (command == "fullPot") {
        // Only when usable: the pot may be above the balance or below the call.
        if (!btnFullPot->interactable()) return;
        amount = _potvalue;
        ShowAmount(amount);
    } else if (command == "1/2pot") {
        if (!btnHalfPot->interactable()) return;
        amount = _potvalue / 2;
        ShowAmount(amount);
    } else if (command == "plus") {
        // Steps from the slider's position, not from a pot shortcut: after full-pot at position 0,
        // plus selects the second amount in the list.
        if (position < count - 1) SetPosition(position + 1);
    } else if (command == "minus") {
        if (position > 0) SetPosition(position - 1);
    } else if (command == "close") {
        Hide();
    }
}
