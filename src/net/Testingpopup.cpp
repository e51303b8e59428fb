/*
 * Builds its nodes in the constructor, marks the configured server type, and then follows click
 * commands: a choose command moves the mark through Select, and confirm passes the marked index to
 * the session.
 */
#include "Testingpopup.h"

#include "GS.h"
#include "SocketHandler.h"
#include "Tween.h"

namespace {
const char* const kNames[Testingpopup::kChoices] = {"Local", "Live"};
}

Testingpopup::Testingpopup(SocketHandler& session) : Controller("Testingpopup"), session_(session) {
    _rect = AddNode("_rect");
    Title = AddNode("Title", _rect);
    Title->setText("Choose a server");
    for (int i = 0; i < kChoices; ++i) {
        choices[i] = AddNode(QStringLiteral("choice%1").arg(i), _rect);
        choices[i]->setText(kNames[i]);
    }
    confirm = AddNode("confirm", _rect);
    confirm->setText("Connect");
    confirm->setKind("accent");
    // Select ignores an index that is not offered, so this first call leaves choice 0 marked when
    // the next one is refused.
    Select(0);
    Select(int(session._serverType));  // the configured type when it is offered
    _rect->setScale(0);
    Tweens::Scale(_rect, 1, 0.3).SetEase(QEasingCurve::OutBack).SetUpdate(true);
}

void Testingpopup::Select(int index) {
    if (index < 0 || index >= kChoices || index >= int(session_.chooseServer.size())) return;
    selected_ = index;
    for (int i = 0; i < kChoices; ++i) {
        choices[i]->setKind(i == selected_ ? "selected" : "secondary");
        choices[i]->setInteractable(i < int(session_.chooseServer.size()));
    }
}

void Testingpopup::OnUIClick(const std::string& command) {
    if (auto* gs = GS::Instance()) gs->PlaySFX(0);
    if (command.rfind("choose:", 0) == 0) {
        // 7 is the length of the prefix: "choose:1" leaves "1" and selects index 1.
        Select(std::atoi(command.c_str() + 7));
    } else if (command == "confirm") {
        session_.ConnectUsingPopup(selected_);  // destroys this popup
    }
}
