#pragma once

#include <string>

#include "Controller.h"
#include "GS.h"
#include "ScreenRouter.h"

// A main screen: answers the screen router. The one whose name is opened shows itself and
// sets GS.currentState; every other one hides itself (scales to zero).
class ScreenUI : public Controller {
    Q_OBJECT
public:
    ScreenUI(QString templateName, std::string screenName, UIState state);
    const std::string& screenName() const { return screenName_; }
    UIState state() const { return state_; }

    Node* titleTxt;

protected:
    virtual void OnOpened() {}
    // When the screen, shown until now, hides because another one opens.
    virtual void OnClosed() {}

private:
    void OnOpenUI(const std::string& name);
    std::string screenName_;
    UIState state_;
    ScreenRouter::Registration registration_;
};
