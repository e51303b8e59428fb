#include "TurnHint.h"

#include "GS.h"
#include "Runtime.h"

Routine ShowHintBanner(TurnHintBanner b, std::string hint, double seconds) {
    const QString shown = QString::fromStdString(hint);
    const bool call = hint.find("Call") != std::string::npos;
    const bool chips = GS::Inst().playType == TableMode::Chips;
    b.obj->setActive(true);
    b.text->setText(shown);
    b.callText->setText(shown);
    b.text->setActive(!call);
    b.callText->setActive(call);
    b.chipsIcon->setActive(chips);
    b.diamondsIcon->setActive(!chips);
    co_await WaitForSecondsRealtime(seconds);
    // Each hint hides the banner when its own time is up, even over a later one.
    b.obj->setActive(false);
}
