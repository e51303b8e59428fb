/*
 * Registers a screen with the router under its name and switches its scale between 0 and 1 as
 * names are opened. The state is set before OnOpened runs, so that hook already sees the new one.
 */
#include "ScreenUI.h"

ScreenUI::ScreenUI(QString templateName, std::string screenName, UIState state)
    : Controller(std::move(templateName)), screenName_(std::move(screenName)), state_(state) {
    titleTxt = AddNode("titleTxt");
    titleTxt->setText(QString::fromStdString(screenName_));
    setScale(0);
    registration_ = GS::Inst().router.AddScreen(screenName_, this,
                                                [this](const std::string& n) { OnOpenUI(n); });
}

void ScreenUI::OnOpenUI(const std::string& name) {
    if (name == screenName_) {
        setScale(1);
        GS::Inst().currentState = state_;
        OnOpened();
    } else if (scaleX() != 0) {
        // The scale doubles as the shown flag, so OnClosed runs once per hiding, not for each name
        // opened while hidden.
        setScale(0);
        OnClosed();
    }
}
