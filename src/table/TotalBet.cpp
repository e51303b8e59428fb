#include "TotalBet.h"

#include "BeingDestroyed.h"
#include "GS.h"
#include "Tween.h"

TotalBet::TotalBet() : Controller("TotalBet") {
    chipsIcon = AddNode("chipsIcon");
    diamondIcon = AddNode("diamondIcon");
    TotalBetText = AddNode("TotalBetText");
    diamondIcon->setActive(false);
}

void TotalBet::Init() {
    const bool diamonds = GS::Instance() && GS::Inst().playType == TableMode::Diamonds;
    chipsIcon->setActive(!diamonds);
    diamondIcon->setActive(diamonds);
}

void TotalBet::UpdateAmount(int64_t v) {
    totalAmount = v;
    TotalBetText->setText(GS::FormatNumber(v));
}

void TotalBet::playSound() {
    if (GS* gs = GS::Instance()) gs->PlaySFX(kChipSound);
}

TotalBet* TotalBet::Fly(Node* parent, int64_t amount, QPointF from, QPointF to, double seconds,
                        std::function<void()> arrived, QEasingCurve::Type ease, bool realtime) {
    auto* chip = Instantiate<TotalBet>(parent);
    chip->Init();
    chip->UpdateAmount(amount);
    chip->setWorldPosition(from);
    Tweens::Move(chip, to, seconds, Tweens::Space::World)
        .SetEase(ease)
        .SetUpdate(realtime)
        .OnComplete([chip, arrived = std::move(arrived)] {
            const bool gone = BeingDestroyed(chip);
            chip->Destroy();
            if (arrived && !gone) arrived();
        });
    return chip;
}
