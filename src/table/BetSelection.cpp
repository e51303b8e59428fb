#include "BetSelection.h"

#include "GS.h"

BetSelection* BetSelection::inst_ = nullptr;

BetSelection::BetSelection() : Controller("BetSelection") {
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
    ValueText->setText("0");
    setScale(0);
    popup->setScale(0);
    inst_ = this;
}

BetSelection::~BetSelection() {
    if (inst_ == this) inst_ = nullptr;
}

void BetSelection::setInitValue(int64_t, int64_t) {}
void BetSelection::GetSetMainAmountArray(int64_t) {}
void BetSelection::UpdateSlider() {}
void BetSelection::show(bool visible) {
    shown_ = visible;
}
void BetSelection::OnUIClick(const std::string&) {}
int BetSelection::sliderPosition() const {
    return 0;
}
int64_t BetSelection::balance() {
    const GS& gs = GS::Inst();
    return gs.playType == TableMode::Chips ? gs.myProfile->userchips : gs.myProfile->userdiamonds;
}
