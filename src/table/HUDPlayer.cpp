/*
 * Keeps one seat of the online table in step with what it is told and animates the changes.
 * UpdatePlayer comes first, since it stores the player that the balance texts and the profile
 * request read. A bet joins totalBetAmount at once, while the counter waits for the chip to land.
 * Cards hang in tmpCardParent, and the local player's are also listed in the table's UserCards.
 * The turn timer polls isTurn, so clearing it ends the ring on the next frame, and isActive
 * decides whether a rejoin rebuilds the cards.
 */
#include "HUDPlayer.h"

#include <QEasingCurve>
#include <QLoggingCategory>

#include "BeingDestroyed.h"
#include "CardCell.h"
#include "GS.h"
#include "PlayUI.h"
#include "Requests.h"
#include "Runtime.h"
#include "TotalBet.h"
#include "Tween.h"

namespace {

const QLoggingCategory& lcSeat() {
    static const QLoggingCategory category("quillora.table");
    return category;
}

}  // namespace

HUDPlayer::HUDPlayer(bool local)
    : HUDSeat("HUDPlayer", local, "other", kLocalFactor, kOtherFactor) {
    userName = AddNode("userName", _playerBG);
    chipsRow = AddNode("chipsRow", _playerBG);
    userChips = AddNode("userChips", chipsRow);
    coinsRow = AddNode("coinsRow", _playerBG);
    userCoins = AddNode("userCoins", coinsRow);
    chatRectObj = AddNode("chatRectObj");
    chatMsg = AddNode("chatMsg", chatRectObj);
    // The bubble is hidden by scale 0 and not by setActive, so OpenChatMsg can grow it and shrink
    // it again with tweens alone.
    chatRectObj->setScale(0);
}

HUDPlayer::~HUDPlayer() = default;

void HUDPlayer::UpdatePlayer(int position, const PlayerDetail& player, Node* marker) {
    _player = player;
    invitePos = position;
    // With a marker given, SitOn places the seat at once and so reaches OnPlaced before this
    // method ends.
    SitOn(marker);
    TotalBetObj->Init();
}

void HUDPlayer::OnPlaced(bool upperHalf) {
    // The bubble opens towards the middle of the table, so that it stays on the canvas.
    chatRectObj->setKind(upperHalf ? "below" : "");
}

void HUDPlayer::ShowPlayerChip() {
    GS& gs = GS::Inst();
    userName->setText(QString::fromStdString(_player.username));
    userChips->setText(GS::FormatNumber(_player.userchips));
    userCoins->setText(GS::FormatNumber(_player.userdiamonds));
    const bool chips = gs.playType == TableMode::Chips;
    chipsRow->setActive(chips);
    coinsRow->setActive(!chips);
    if (!isLocalUser()) return;
    const int64_t chipsNow = _player.userchips, diamondsNow = _player.userdiamonds;
    // Only the two balances are written; the profile's other fields stay as they are.
    gs.myProfile.Modify([&](PlayerDetail& me) {
        me.userchips = chipsNow;
        me.userdiamonds = diamondsNow;
    });
}

void HUDPlayer::setRejoinData(const Json& entry) {
    const std::string status = JsonAccess::STRING_ParseAndGetValue(entry, "s", "");
    _player.status = status;
    // The bet is set, not added, and shown without a flight: "cbet" 500 puts 500 on the counter at
    // once, and a later UpdateAmount(200) makes the total 700.
    totalBetAmount = JsonAccess::LONG_ParseAndGetValue(entry, "cbet", 0);
    if (totalBetAmount > 0) {
        TotalBetObj->UpdateAmount(totalBetAmount);
        TotalBetObj->setActive(true);
    }
    // A status other than these four leaves the action marks as they were.
    if (status == "cl")
        ShowLastTurnStatus(PlayerStatus::Call);
    else if (status == "c")
        ShowLastTurnStatus(PlayerStatus::Check);
    else if (status == "f") {
        // Folded earlier in this hand: out of it, as a fold seen live leaves the seat.
        isActive = false;
        _playerBG->setOpacity(kFoldedOpacity);
        ShowLastTurnStatus(PlayerStatus::Fold);
    } else if (status == "bl")
        ShowLastTurnStatus(PlayerStatus::Blind);
}

void HUDPlayer::showInvite() {
    // These three calls stop what could still act on the seat: the ring, chips in flight, and the
    // delayed balance refresh that WinnerLook queues as "showChips".
    StopTimer();
    GroundFlyingChips();
    CancelInvoke("showChips");
    LeaveMarker();
}

void HUDPlayer::TurnTimer(double t) {
    // The turn counts from the present game time. The alive test can be constant because the
    // routine itself ends when the seat is being destroyed.
    RunTurnTimer(
        t, Runtime::Current().clock().gameTime(), [] { return true; }, [this] { return isTurn; });
}

void HUDPlayer::UpdateAmount(int64_t v) {
    // The total grows before the flight and is read on landing: after bets of 100 and 50 from 0, a
    // chip that lands once both are made shows 150. The bet is not taken off the balance here;
    // ShowPlayerChip only redraws what _player holds.
    totalBetAmount += v;
    ShowPlayerChip();
    FlyBetChip(v, [this] {
        TotalBetObj->setActive(true);
        TotalBetObj->UpdateAmount(totalBetAmount);
    });
}

void HUDPlayer::resetBet() {
    HUDSeat::resetBet();
    totalBetAmount = 0;
}

void HUDPlayer::FoldPlayer(Node* dealerPoint) {
    isActive = false;
    isTurn = false;
    FoldLook(dealerPoint);
}

void HUDPlayer::DisplayWinner() {
    WinnerLook();
}

void HUDPlayer::ReInstantiateCard(const Json& entry) {
    PlayUI* table = PlayUI::Instance();
    // setRejoinData has to run before this, since its "f" status clears isActive and so keeps a
    // folded seat from getting cards again.
    if (!isActive) {
        _playerBG->setOpacity(kFoldedOpacity);
        if (isLocalUser() && table)
            table->SetCountDownWaitLbl("Wait for next round to start..", true);
        return;
    }
    qCInfo(lcSeat) << "ReInstantiateCard ==>>";
    _playerBG->setOpacity(1);
    FindAllCardAndClear();
    _Posx = _factor * 0.5;
    const Json& cards = JsonAccess::Child(entry, "cards");
    if (cards.is_array()) {
        int k = 0;
        for (const Json& code : cards) {
            if (k == kHoleCards) break;
            // A code that is not a JSON string is looked up by its JSON text, so the number 12
            // becomes "12".
            CardCell* cell = GetCardCell(code.is_string() ? code.get<std::string>() : code.dump());
            cell->CardReInit(CardSlot(k), kReInitSeconds, isLocalUser());
            cell->setRotation(k == 0 ? kDealTilt : -kDealTilt);
            if (isLocalUser()) {
                // As a dealt card looks once it has landed.
                cell->setScale(CardCell::kHoleOpenScale);
                cell->openCard();
                ListLocalCard(cell);
            }
            ++k;
        }
    }
    ResetUserCards();
}

// Only makes the cell and gives it its card; position, tilt, scale and face are left to the
// caller. Without a table screen the shared deck in GS is used, with the quotes trimmed here.
CardCell* HUDPlayer::GetCardCell(const std::string& code) {
    PlayUI* table = PlayUI::Instance();
    auto* cell = Instantiate<CardCell>(tmpCardParent);
    cell->SetCard(table ? table->getCardFromDeck(code)
                        : GS::Inst().deck.getCardFromDeck(JsonAccess::TrimQuotes(code)));
    return cell;
}

void HUDPlayer::ResetUserCards() {
    const std::vector<CardCell*> cards = playerCardList();
    // With the local factor 64, one card gives 32, two give 0 and three would give -32: each
    // further card moves the start half a spacing to the left, which keeps the row centred.
    _Posx = _factor * 0.5 * (2 - double(cards.size()));
    for (size_t i = 0; i < cards.size(); ++i) {
        // Earlier tweens on the card end first, so that the slide alone moves it.
        Tweens::Kill(cards[i]);
        Tweens::Move(cards[i], CardSlot(int(i)), kSlideSeconds)
            .SetEase(QEasingCurve::OutExpo)
            .SetUpdate(true);
    }
}

CardCell* HUDPlayer::DealCard(const CardPtr& card, int pass, Node* dealerPoint) {
    CardCell* cell = DealFlight(card, pass, dealerPoint, isLocalUser());
    if (isLocalUser()) ListLocalCard(cell);
    return cell;
}

void HUDPlayer::ListLocalCard(CardCell* cell) {
    PlayUI* table = PlayUI::Instance();
    if (!table) return;
    table->UserCards.push_back(cell);
    // A folded card is gone when it reaches the dealer point; the list never holds it after.
    // (Not while the screen itself goes: its list is gone before its children are.)
    connect(cell, &QObject::destroyed, table, [table, cell] {
        if (PlayUI::Instance() == table) std::erase(table->UserCards, cell);
    });
}

void HUDPlayer::OpenChatMsg(const std::string& text) {
    chatMsg->setText(QString::fromStdString(text));
    // A bubble caught while closing stops shrinking and grows again from its present size.
    Tweens::Kill(chatRectObj);
    Tweens::Scale(chatRectObj, 1, kChatTweenSeconds)
        .SetEase(QEasingCurve::OutBounce)
        .SetUpdate(true);
    // The earlier close is dropped: if a second message comes 3 s after the first, the bubble
    // starts closing at 8 s and not at 5 s.
    CancelInvoke("chatClose");
    Invoke(
        "chatClose", kChatSeconds,
        [this] {
            Tweens::Kill(chatRectObj);
            Tweens::Scale(chatRectObj, 0, kChatTweenSeconds)
                .SetEase(QEasingCurve::InBounce)
                .SetUpdate(true);
        },
        true);
}

void HUDPlayer::ClearPlayer() {
    // This class's resetBet is called because it also sets totalBetAmount to 0. _player and the
    // seat marker are left untouched by the whole method.
    resetBet();
    ClearLook();
    isActive = false;
    isTurn = false;
}

void HUDPlayer::openProfile() {
    Requests::Send(Requests::ShowProfile(_player._id));
}

void HUDPlayer::OnUIClick(const std::string& command) {
    // The click sounds for every command, though only "profile" leads to an action.
    if (GS* gs = GS::Instance()) gs->PlaySFX(PlayUI::kClickSound);
    if (command == "profile") openProfile();
}

int64_t HUDPlayer::balance() const {
    return GS::Inst().playType == TableMode::Chips ? _player.userchips : _player.userdiamonds;
}

// Picks the field by the same test as balance(), and the two must stay alike. Nothing is redrawn
// here; the texts change at the next ShowPlayerChip.
void HUDPlayer::setBalance(int64_t v) {
    if (GS::Inst().playType == TableMode::Chips)
        _player.userchips = v;
    else
        _player.userdiamonds = v;
}
