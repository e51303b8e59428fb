#pragma once

#include <string>

#include "Controller.h"

// The alert dialog: a title, a message and a row of nine command buttons (all hidden
// until the creator shows the ones it needs). Created as a child of the screen or popup
// that raises it; destroys itself when its closing animation ends.
class AlertUI : public Controller {
    Q_OBJECT
public:
    static constexpr int kButtons = 9;

    AlertUI();
    ~AlertUI() override;

    // The newest dialog while it exists.
    static AlertUI* Inst() { return inst_; }

    void Init(const std::string& title, const std::string& message);
    void ShowButton(int index);
    void OnUIClick(const std::string& command) override { OnAlertBtnClick(command); }
    void OnAlertBtnClick(const std::string& command);
    void onCloseScreen();
    // The table's exit confirmation: dimmer hidden, table background shown, back key exits.
    // room: the picture of the table's room, which the background then shows (dimmed), so
    // that it follows the table's look; without one it is the green of the practice table.
    void MakeExitPopup(const QString& room = {});

    Node* _rect;
    Node* _blurBG;
    Node* playBG;
    Node* Title;
    Node* Msg;
    Node* ButtonObjs;
    Node* buttons[kButtons];
    bool isExitPopup = false;
    std::string tournament_list_id;
    bool isRedirectToStore = false;

private:
    void Exit();
    Routine WatchBackKey();
    static AlertUI* inst_;
    bool closing_ = false;
};
