#pragma once

#include <string>
#include <vector>

#include "Controller.h"

class SocketHandler;

// The server chooser shown at start when the build asks for it: one choice per server
// type and a confirm button that connects to the chosen one.
class Testingpopup : public Controller {
    Q_OBJECT
public:
    static constexpr int kChoices = 2;  // Local, Live

    explicit Testingpopup(SocketHandler& session);

    void OnUIClick(const std::string& command) override;
    int selectedIndex() const { return selected_; }

    Node* _rect;
    Node* Title;
    Node* choices[kChoices];
    Node* confirm;

private:
    void Select(int index);
    SocketHandler& session_;
    int selected_ = 0;
};
