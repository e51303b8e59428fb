/*
 * Lets the player pick a stake and a table size, then asks for a server table or opens the
 * practice screen. The constructor builds the nodes and fills them from GS; after that OnUIClick
 * receives the button commands. The slider holds the chosen stake: plus and minus move it, and
 * UpdateSlider derives the amount, the texts and the button states from it. Seat presses go
 * through PlayerSelect, which enables play. Once Close has set closing_, further commands are
 * ignored, and the popup destroys itself when its closing tween ends.
 */
#include "BootPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GS.h"
#include "PopupTweens.h"
#include "Requests.h"
#include "Runtime.h"
#include "Tween.h"

BootPopup* BootPopup::inst_ = nullptr;

namespace {

// Twice a stake; the largest amount when that does not fit.
int64_t Twice(int64_t amount) {
    int64_t twice = 0;
    // The checked multiplication avoids signed overflow, which is undefined. 100 gives 200;
    // 5000000000000000000 does not fit and gives the int64_t maximum, and a negative overflow
    // gives the minimum.
    if (__builtin_mul_overflow(amount, int64_t(2), &twice))
        return amount < 0 ? std::numeric_limits<int64_t>::min()
                          : std::numeric_limits<int64_t>::max();
    return twice;
}

QString SeatLabel(int seats) {
    return QStringLiteral("%1 Players").arg(seats);
}

// The command of seat button i of a group ("seat:1").
int SeatCommandIndex(const std::string& command, const std::string& prefix) {
    // Exactly one character may follow the prefix: "seat:1" gives 1, while "seat:" and "seat:12"
    // give -1. With a single digit this format cannot name more than ten buttons.
    if (command.size() != prefix.size() + 1 || command.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const int i = command.back() - '0';
    // A digit past the last choice, or a character that is no digit, also gives -1, which lets
    // OnUIClick try its next branch.
    return i >= 0 && i < BootPopup::kSeatChoices ? i : -1;
}

}  // namespace

BootPopup::BootPopup() : Controller("BootPopup") {
    _blurBG = AddNode("_blurBG");
    popupObj = AddNode("popupObj");
    titleText = AddNode("titleText", popupObj);
    btnClose = AddNode("btnClose", popupObj);
    stakeCaption = AddNode("stakeCaption", popupObj);
    stakeIcon = AddNode("stakeIcon", popupObj);
    stakesValue = AddNode("stakesValue", popupObj);
    maxValue = AddNode("maxValue", popupObj);
    minus = AddNode("minus", popupObj);
    slider = AddNode("slider", popupObj);
    handleIcon = AddNode("handleIcon", slider);
    plus = AddNode("plus", popupObj);
    seatCaption = AddNode("seatCaption", popupObj);
    otherOptions = AddNode("otherOptions", popupObj);
    offlineOption = AddNode("offlineOption", popupObj);
    for (int k = 0; k < kSeatChoices; ++k) {
        playerSelectList[k] = AddNode(QStringLiteral("playerSelectList%1").arg(k), otherOptions);
        // The lock is a child of the server-table button, so it hides with that group; the
        // practice buttons have none.
        userSeat[k] = AddNode(QStringLiteral("userSeat%1").arg(k), playerSelectList[k]);
        playerSelectListOffline[k] =
            AddNode(QStringLiteral("playerSelectListOffline%1").arg(k), offlineOption);
        playerSelectList[k]->setText(SeatLabel(kSeats[k]));
        playerSelectListOffline[k]->setText(SeatLabel(kSeats[k]));
        playerSelectList[k]->setKind("secondary");
        playerSelectListOffline[k]->setKind("secondary");
        userSeat[k]->setSprite("qrc:/Art/lock.png");
    }
    play = AddNode("play", popupObj);

    stakeCaption->setText("BLINDS");
    seatCaption->setText("TABLE SIZE");
    minus->setText("\u2212");
    plus->setText("+");
    play->setText("PLAY NOW");
    play->setKind("accent");
    play->setInteractable(false);  // until a seat count is chosen
    slider->setText("Stake");
    inst_ = this;

    // 1. Scale in.
    _blurBG->setOpacity(0);
    popupObj->setScale(0);
    PopupTweens::In(popupObj, _blurBG);

    GS& gs = GS::Inst();
    // 2. The stakes and the knob of the table's currency.
    amountList = gs.bootList;
    const bool diamonds = gs.playType == TableMode::Diamonds;
    handleIcon->setSprite(icons[diamonds ? 1 : 0]);
    stakeIcon->setSprite(icons[diamonds ? 1 : 0]);

    // 3. The seat buttons of practice or of server tables.
    const PlayMode mode = gs.playMode;
    // Exactly one of the two groups is active, though PlayerSelect keeps both up to date.
    offlineOption->setActive(mode == PlayMode::Offline);
    otherOptions->setActive(mode != PlayMode::Offline);

    // 4. The title.
    switch (mode) {
        case PlayMode::Private:
            titleText->setText("PRIVATE TABLE");
            break;
        case PlayMode::Offline:
            titleText->setText("PRACTICE TABLE");
            break;
        case PlayMode::ComePlay:
            titleText->setText("COME N' PLAY");
            break;
        // Only this branch names the table by its currency; the three modes above have the same
        // title for chips and diamonds.
        default:
            titleText->setText(diamonds ? "CASH TABLE" : "FREE TABLE");
            break;
    }

    // 5. The server's seat counts: the others are locked.
    for (int k = 0; k < kSeatChoices; ++k) {
        // These states remain if PlayerSelect below refuses its index: on a server table with no
        // seat count offered, every seat button stays locked and play stays disabled.
        playerSelectList[k]->setInteractable(SeatOffered(k));
        userSeat[k]->setActive(!SeatOffered(k));
    }

    // 6. The first seat count the server offers (9 when it offers none).
    PlayerSelect(SeatOffered(0) ? 0 : SeatOffered(1) ? 1 : 2);

    // 7. The slider: one whole position per stake.
    QStringList positions;
    // One label per stake in list order, so slider position i stands for amountList[i].
    for (int64_t stake : amountList) positions << GS::FormatNumber(stake);
    slider->setOptions(positions);
    slider->setValue(0);
    connect(slider, &Node::valueEdited, this, [this] { UpdateSlider(); });
    // Fills the amount, the texts and the button states for position 0, before the player has
    // edited anything.
    UpdateSlider();

    StartRoutine(WatchBackKey());
}

BootPopup::~BootPopup() {
    // A newer popup may have taken over inst_ by now; clearing it unconditionally would lose that
    // one.
    if (inst_ == this) inst_ = nullptr;
}

bool BootPopup::practice() const {
    return GS::Inst().playMode == PlayMode::Offline;
}

bool BootPopup::SeatOffered(int i) {
    if (i < 0 || i >= kSeatChoices) return false;
    const GS& gs = GS::Inst();
    // Until a config is there, no seat count is offered.
    if (!gs._config) return false;
    const std::vector<int32_t>& sits = gs._config->SITS;
    // Compares the seat count kSeats[i], not the button index, with the server's list.
    return std::find(sits.begin(), sits.end(), kSeats[i]) != sits.end();
}

void BootPopup::PlayerSelect(int i) {
    if (i < 0 || i >= kSeatChoices) return;
    const bool offline = practice();
    // Practice ignores the server's list. On a server table a count outside it changes nothing, so
    // an earlier choice stays valid.
    if (!offline && !SeatOffered(i)) return;
    index = i;
    seatChosen_ = true;
    // The practice branch of OnUIClick builds no request, so the seat count is left in GS; server
    // tables use index in OpenGame.
    if (offline) GS::Inst().offlineMaxSeat = kSeats[i];
    for (int k = 0; k < kSeatChoices; ++k) {
        const bool chosen = k == i;
        // The chosen button shows as selected and cannot be pressed again; a seat count the
        // server does not offer stays locked.
        playerSelectListOffline[k]->setInteractable(!chosen);
        playerSelectListOffline[k]->setKind(chosen ? "selected" : "secondary");
        playerSelectList[k]->setInteractable(!chosen && SeatOffered(k));
        playerSelectList[k]->setKind(chosen ? "selected" : "secondary");
    }
    play->setInteractable(true);
}

int BootPopup::sliderPosition() const {
    const int last = int(amountList.size()) - 1;
    const double value = slider->value().toDouble();
    // An empty list makes last -1, and std::clamp needs a lower bound no greater than the upper
    // one. NaN and infinity are caught before the conversion to int, which is undefined for them.
    if (last < 0 || !std::isfinite(value)) return 0;
    // The fraction is cut, not rounded. With four stakes 2.9 gives 2, 7 gives 3 and -1 gives 0, so
    // the result is a valid index.
    return std::clamp(int(std::trunc(value)), 0, last);
}

void BootPopup::UpdateSlider() {
    const int position = sliderPosition();
    amount = amountList.empty() ? 0 : amountList[size_t(position)];
    // The stake and its double, as the pair of blinds: a stake of 100 is shown with 200. An empty
    // list shows zeros.
    const QString text = GS::FormatNumber(amount) + " / " + GS::FormatNumber(Twice(amount));
    stakesValue->setText(text);
    maxValue->setText(text);
    // With four stakes, position 0 disables minus and position 3 disables plus. A list with one
    // stake or none disables both, and the slider too.
    minus->setInteractable(position > 0);
    plus->setInteractable(position + 1 < int(amountList.size()));
    slider->setInteractable(amountList.size() > 1);
}

void BootPopup::SetPosition(int position) {
    slider->setValue(position);
    // Called directly, so the amount and the texts follow the new position without relying on
    // valueEdited.
    UpdateSlider();
}

void BootPopup::OnUIClick(const std::string& command) {
    if (closing_) return;  // a popup that is closing has had its answer
    GS& gs = GS::Inst();
    gs.PlaySFX(0);
    if (command == "play") {
        if (practice()) {
            GS::OpenScreenUI("OfflinePlay");
        } else {
            // Returns before Close, so the popup stays open and no request is made.
            if (!seatChosen_) return;  // the server offers no seat count
            OpenGame(gs.playType == TableMode::Diamonds ? "premium" : "free");
        }
        Close();
    } else if (command == "close") {
        Close();
    } else if (command == "plus") {
        // The position is read from the slider each time, so a step starts from wherever the
        // player dragged it. The range is checked here as well, not left to the button's disabled
        // state.
        const int position = sliderPosition();
        if (position + 1 < int(amountList.size())) SetPosition(position + 1);
    } else if (command == "minus") {
        const int position = sliderPosition();
        if (position > 0) SetPosition(position - 1);
    } else if (int i = SeatCommandIndex(command, "seat:"); i >= 0) {
        PlayerSelect(i);
    } else if (int k = SeatCommandIndex(command, "offlineseat:"); k >= 0) {
        PlayerSelect(k);
    }
}

void BootPopup::OpenGame(const std::string& game_type) {
    GS& gs = GS::Inst();
    const PlayMode mode = gs.playMode;
    // Needs amount from UpdateSlider and index from PlayerSelect. Their values are put into the
    // request now, because Close follows right after this call.
    const TableMode currency = game_type == "premium" ? TableMode::Diamonds : TableMode::Chips;
    // Its busy indicator at once, the request 2 s later (even when this popup is gone).
    gs.CallCustomPlayNow(
        Requests::StakeTable(currency, amount, mode == PlayMode::Private, kSeats[index], mode));
}

void BootPopup::Close() {
    // Play, the close button and the back key can all lead here; the guard starts the closing
    // tween, and so Destroy, only once.
    if (closing_) return;
    closing_ = true;
    // Destroying in the tween's callback keeps popupObj and _blurBG alive while they are animated.
    PopupTweens::Out(popupObj, _blurBG, [this] { Destroy(); });
}

Routine BootPopup::WatchBackKey() {
    // The loop does not end by itself. A back press during the closing tween reaches Close again,
    // which returns at once because closing_ is set.
    for (;;) {
        co_await WaitForBackKey();
        Close();
    }
}
