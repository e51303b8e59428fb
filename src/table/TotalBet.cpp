/*
 * Shows an amount beside a currency icon and flies such views across a layer. Fly takes a hidden
 * chip or builds one, fills it in and starts its tween; landing or Ground hides it again. The
 * active flag is the only record of whether a chip is in use, so a chip hidden by other means
 * would be handed out as free.
 */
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
    // Without a GS the chips icon is shown.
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

namespace ChipFlights {
namespace {
TotalBet* Idle(Node* layer) {
    for (Node* child : layer->dynamicChildren())
        if (auto* chip = qobject_cast<TotalBet*>(child); chip && !chip->active()) return chip;
    return Instantiate<TotalBet>(layer);
}
}  // namespace

TotalBet* Fly(Node* layer, int64_t amount, QPointF from, QPointF to, double seconds,
              std::function<void()> arrived, QEasingCurve::Type ease, bool realtime) {
    TotalBet* chip = Idle(layer);
    // A reused chip still has the icon, amount and place of its last flight, so all are set before
    // it is shown.
    chip->Init();
    chip->UpdateAmount(amount);
    chip->setWorldPosition(from);
    chip->setActive(true);
    Tweens::Move(chip, to, seconds, Tweens::Space::World)
        .SetEase(ease)
        .SetUpdate(realtime)
        .OnComplete([chip, arrived = std::move(arrived)] {
            if (BeingDestroyed(chip)) return;
            // Hidden before `arrived` runs, so a flight started there can reuse this chip.
            chip->setActive(false);
            if (arrived) arrived();
        });
    return chip;
}

void Ground(Node* layer) {
    for (Node* child : layer->dynamicChildren()) {
        // A tween left running would go on moving a chip that Idle may hand out again.
        Tweens::Kill(child);
        child->setActive(false);
    }
}

void Prepare(Node* layer, int count) {
    // Flying chips count too: with 3 kept and a count of 5, two are built.
    for (int kept = Kept(layer); kept < count; ++kept)
        Instantiate<TotalBet>(layer)->setActive(false);
}

int InFlight(const Node* layer) {
    int flying = 0;
    // Unlike Idle, this does not check the type: each active dynamic child counts as flying.
    for (const Node* child : layer->dynamicChildren()) flying += child->active() ? 1 : 0;
    return flying;
}

int Kept(const Node* layer) {
    return int(layer->dynamicChildren().size());
}
}  // namespace ChipFlights
