/*
 * Turns a call value, a pot and a balance into a list of amounts, from which the player picks by
 * slider, plus and minus, or replaces the pick with a pot shortcut. setInitValue builds the list,
 * show then opens the panel at its first amount, and clicks or slider edits change `amount` until
 * it is confirmed. The position in the list is not stored: it is worked out from the slider's
 * value whenever it is needed. Balance, step, currency and the sending of the choice come from the
 * derived class.
 */
#include "BetSelector.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

#include "GS.h"
#include "Tween.h"

BetSelector::BetSelector(QString templateName) : Controller(std::move(templateName)) {
    popup = AddNode("popup");
    Title = AddNode("Title", popup);
    currency = AddNode("currency", popup);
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
    currency->setKind("chips");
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
    // Snaps a drag: the edited value is read as a list position and written back as that
    // position's exact share.
    connect(slider, &Node::valueEdited, this, [this] { SetPosition(sliderPosition()); });

    setScale(0);
    popup->setScale(0);
}

// Maps the slider's share 0..1 to the nearest list index: with 5 amounts, 0.6 gives 0.6 * 4 = 2.4,
// so index 2. Lists of 0 or 1 amounts give 0.
int BetSelector::sliderPosition() const {
    const int count = int(mainAmountList.size());
    if (count <= 1) return 0;
    const double share = std::clamp(slider->value().toDouble(), 0.0, 1.0);
    return int(std::lround(share * (count - 1)));
}

void BetSelector::SetPosition(int position) {
    const int count = int(mainAmountList.size());
    position = std::clamp(position, 0, std::max(0, count - 1));
    slider->setValue(count > 1 ? double(position) / (count - 1) : 0.0);
    UpdateSlider();
}

void BetSelector::ShowAmount(int64_t value) {
    ValueText->setText(GS::FormatNumber(value));
}

void BetSelector::setInitValue(int64_t call, int64_t pot) {
    // Stored before the list is built, because the shortcut buttons are enabled there from this
    // value.
    _potvalue = pot;
    currency->setKind(Diamonds() ? "diamonds" : "chips");
    slider->setValue(0.0);
    GetSetMainAmountArray(call);
    if (!mainAmountList.empty()) UpdateSlider();
}

void BetSelector::GetSetMainAmountArray(int64_t call) {
    call = std::max<int64_t>(call, 0);  // a server's negative call is nothing to call
    const int64_t b = Balance();
    const int64_t p = _potvalue;
    int64_t step = Step();
    const int64_t half = p / 2;
    // With call 100, pot 300 and balance 200, the half pot (150) is usable and the full pot is
    // not.
    btnHalfPot->setInteractable(half >= call && b >= half);
    btnFullPot->setInteractable(p >= call && b >= p);

    mainAmountList.clear();
    if (call <= b) {
        if (step > 0) {
            step = AmountStep(call, b, step);
            mainAmountList.reserve(size_t((b - call) / step + 1));
            // Stepping stops before it could pass the largest amount there is.
            for (int64_t v = call;; v += step) {
                mainAmountList.push_back(v);
                // Call 10, balance 35 and step 10 give 10, 20, 30: the list ends at the last full
                // step, which may lie below the balance.
                if (v > b - step) break;
            }
        } else {
            mainAmountList.push_back(call);
        }
    }

    const bool several = mainAmountList.size() > 1;
    slider->setInteractable(several);
    btnMinus->setInteractable(several);
    btnPlus->setInteractable(several);
    if (!mainAmountList.empty()) {
        minLabel->setText(GS::FormatNumber(mainAmountList.front()));
        maxLabel->setText(GS::FormatNumber(mainAmountList.back()));
    }
}

int64_t BetSelector::AmountStep(int64_t call, int64_t balance, int64_t step) {
    if (step <= 0 || call > balance) return step;
    // A balance of many steps is offered in wider steps (still multiples of the step), so
    // that the list never outgrows kMaxAmounts: 10^9 chips at a step of 1 would otherwise
    // take 8 GB.
    const int64_t count = (balance - call) / step + 1;
    // The factor is rounded up so that the cap holds: if it were 4, the 11 amounts 0..10 would get
    // factor 14 / 4 = 3, leaving 0, 3, 6, 9.
    if (count > kMaxAmounts) step *= (count + kMaxAmounts - 1) / kMaxAmounts;
    return step;
}

void BetSelector::UpdateSlider() {
    if (mainAmountList.empty()) return;
    amount = mainAmountList[size_t(sliderPosition())];
    ShowAmount(amount);
}

void BetSelector::show(bool visible) {
    shown_ = visible;
    // An opening tween still running would go on scaling the popup after it was hidden.
    Tweens::Kill(popup);
    if (!visible) {
        popup->setScale(0);
        setScale(0);
        return;
    }
    setScale(1);
    Tweens::Scale(popup, 1, kShowSeconds).SetEase(QEasingCurve::OutExpo);
    // Puts `amount` back to the first of the list, dropping a shortcut amount picked earlier.
    SetPosition(0);
}

void BetSelector::OnUIClick(const std::string& command) {
    if (GS* gs = GS::Instance()) gs->PlaySFX(0);
    const int position = sliderPosition();
    const int count = int(mainAmountList.size());
    if (command == "AllIn") {
        AllIn();
        show(false);
    } else if (command == "confirm") {
        Confirm(amount);
        show(false);
    } else if (command == "fullPot") {
        // Only when usable: the pot may be above the balance or below the call.
        if (!btnFullPot->interactable()) return;
        // The slider stays where it is, so this amount need not be in the list; a following plus
        // or minus steps from the slider's position, not from the pot.
        amount = _potvalue;
        ShowAmount(amount);
    } else if (command == "1/2pot") {
        if (!btnHalfPot->interactable()) return;
        amount = _potvalue / 2;
        ShowAmount(amount);
    } else if (command == "plus") {
        if (position < count - 1) SetPosition(position + 1);
    } else if (command == "minus") {
        if (position > 0) SetPosition(position - 1);
    } else if (command == "close") {
        show(false);
    }
}
