#pragma once

#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "Controller.h"

// The stake popup: the stake (a slider over GS.bootList, shown as the stake and twice the
// stake) and the number of seats, then the practice table or a seat at a server table.
// Created on the dashboard when a mode needs it, after GS.playMode and GS.playType are set;
// it scales in, and destroys itself when its closing tween ends.
//
//     Instantiate<BootPopup>(dashboard);    // "offline", "private", "comeplay", or the
//                                           // mode popup's currency for "online"
//     if (BootPopup::Inst()) ...            // open (the dashboard's back key does nothing)
class BootPopup : public Controller {
    Q_OBJECT
public:
    static constexpr int kSeatChoices = 3;
    static constexpr int kSeats[kSeatChoices] = {3, 5, 9};

    BootPopup();
    ~BootPopup() override;

    // The stake popup while it exists.
    static BootPopup* Inst() { return inst_; }

    // "play", "close", "plus", "minus", "seat:<i>" and "offlineseat:<i>" (i = 0, 1, 2).
    void OnUIClick(const std::string& command) override;
    // Chooses the seat count kSeats[i]; outside practice a count the server does not
    // offer ("SITS") is refused.
    void PlayerSelect(int i);
    // The slider moved: the stake of its (whole) position, shown in both texts.
    void UpdateSlider();
    // Asks the server for a seat: "free" for a chips table, "premium" for a diamond one.
    void OpenGame(const std::string& game_type);
    // Scales the panel to zero, then destroys the popup.
    void Close();

    bool closing() const { return closing_; }
    int sliderPosition() const;
    // Whether the server offers tables of kSeats[i] ("SITS").
    static bool SeatOffered(int i);

    std::vector<int64_t> amountList;
    int64_t amount = 0;
    int index = 0;  // 0, 1, 2: 3, 5, 9 seats
    // The knob's pictures: chips tables, diamond tables.
    const QStringList icons{"qrc:/Art/chip.png", "qrc:/Art/diamond.png"};

    Node* _blurBG;  // the dimmer, faded with the panel
    Node* popupObj;
    Node* titleText;
    Node* btnClose;
    Node* stakeCaption;
    Node* stakeIcon;
    Node* stakesValue;
    Node* maxValue;
    Node* slider;
    Node* handleIcon;
    Node* minus;
    Node* plus;
    Node* seatCaption;
    Node* offlineOption;
    Node* otherOptions;
    Node* playerSelectList[kSeatChoices];
    Node* playerSelectListOffline[kSeatChoices];
    Node* userSeat[kSeatChoices];
    Node* play;

private:
    bool practice() const;
    void SetPosition(int position);
    Routine WatchBackKey();
    static BootPopup* inst_;
    bool closing_ = false;
    bool seatChosen_ = false;  // a seat count is chosen (none when the server offers none)
};
