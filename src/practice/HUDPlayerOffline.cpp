/*
 * Draws one seat of the practice table: balance, bet, turn ring, status signs, cards and winner
 * glow. UpdatePlayer binds it to a seat and a marker, and showInvite undoes that; the seat's data
 * is read through a pointer and not copied. Whatever runs later, such as the ring's routine, a
 * landing chip or the delayed balance, asks live() first, since the seat may be gone by then. The
 * cards are simply the children of tmpCardParent, with no second list to keep in step. ClearPlayer
 * returns the display to its state before a hand.
 */
#include "HUDPlayerOffline.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

#include "BeingDestroyed.h"
#include "CardCell.h"
#include "GS.h"
#include "IMGLoader.h"
#include "Runtime.h"
#include "TotalBet.h"
#include "Tween.h"

namespace {

// Back and forth between 0 and 1 as t runs on: 0 at even seconds, 1 at odd ones.
double PingPong(double t) {
    // The period is 2: t = 0.4 gives 0.4, 1.3 gives 0.7 and 2.5 gives 0.5. Negative times count as
    // 0.
    const double m = std::fmod(std::max(0.0, t), 2.0);
    return m <= 1 ? m : 2 - m;
}

}  // namespace

HUDPlayerOffline::HUDPlayerOffline(bool local)
    : Controller("HUDPlayerOffline"),
      _factor(local ? kLocalFactor : kRobotFactor),
      _Posx(_factor * 0.5),
      local_(local) {
    setKind(local ? "local" : "robot");
    _playerBG = AddNode("_playerBG");
    frame = AddNode("frame", _playerBG);
    turnGlow = AddNode("turnGlow", _playerBG);
    winnerGlow = AddNode("winnerGlow", _playerBG);
    Filledimg = AddNode("Filledimg", _playerBG);
    avatarArea = AddNode("avatarArea", _playerBG);
    userChips = AddNode("userChips", _playerBG);
    dealerIcon = AddNode("dealerIcon", _playerBG);
    tmpCardParent = AddNode("tmpCardParent", _playerBG);
    callObj = AddNode("callObj", _playerBG);
    checkObj = AddNode("checkObj", _playerBG);
    foldObj = AddNode("foldObj", _playerBG);
    blindObj = AddNode("blindObj", _playerBG);
    // These two hang from the root, outside _playerBG, whose opacity FoldPlayer lowers.
    betSlot = AddNode("betSlot");
    chipLayer = AddNode("chipLayer");

    frame->setKind(kind());
    _profileImg = Instantiate<IMGLoader>(avatarArea);
    TotalBetObj = Instantiate<TotalBet>(betSlot);
    TotalBetObj->setActive(false);

    for (Node* n : {turnGlow, winnerGlow, dealerIcon, callObj, checkObj, foldObj, blindObj})
        n->setActive(false);
    ResetRing();
}

HUDPlayerOffline::~HUDPlayerOffline() = default;

// Both old connections are dropped first; otherwise a second call would leave the former marker
// still able to trigger Place. The marker is hidden while the seat is taken, and showInvite brings
// it back. A null seat leaves the picture as it was, and a null marker leaves the position alone.
void HUDPlayerOffline::UpdatePlayer(int position, const PracticeSeat* seat, Node* marker) {
    seat_ = seat;
    invitePos = position;
    disconnect(markerWatch_);
    disconnect(selfWatch_);
    marker_ = marker;
    if (marker_) {
        marker_->setActive(false);
        markerWatch_ = connect(marker_, &Node::layoutChanged, this, [this] { Place(); });
    }
    selfWatch_ = connect(this, &Node::layoutChanged, this, [this] { Place(); });
    Place();
    TotalBetObj->Init();
    if (seat_) _profileImg->LoadIMG(seat_->_player.profileUrl);
}

// Gives the seat only while this node is not being destroyed, so callers need a single null check
// for both cases.
const PracticeSeat* HUDPlayerOffline::live() const {
    return BeingDestroyed(this) ? nullptr : seat_;
}

void HUDPlayerOffline::Place() {
    if (!marker_) return;
    // Shifts the position by the gap between the two centres: with the marker at (300, 200) and
    // this node at (280, 210) it moves by (20, -10). This comes before the side test below, which
    // needs the new centre.
    setPosition(position() + (marker_->worldCenter() - worldCenter()));
    // A seat right of the middle of the area it sits in holds its cards on its left, towards
    // the table.
    const Node* area = parentNode();
    // An area without a width has not been laid out yet, so its centre says nothing about sides
    // and the cards keep the default one.
    const bool left =
        area && area->layoutRect().width() > 0 && worldCenter().x() > area->worldCenter().x();
    tmpCardParent->setKind(left ? "left" : "");
}

void HUDPlayerOffline::ShowPlayerChip() {
    if (const PracticeSeat* s = live()) userChips->setText(GS::FormatNumber(s->_player.userchips));
}

void HUDPlayerOffline::PlaySitSound() {
    if (GS* gs = GS::Instance()) gs->PlaySFX(kSitSound);
}

// At most one sign shows; a status other than these four, such as None, hides them all.
void HUDPlayerOffline::ShowLastTurnStatus(PlayerStatus s) {
    callObj->setActive(s == PlayerStatus::Call);
    checkObj->setActive(s == PlayerStatus::Check);
    foldObj->setActive(s == PlayerStatus::Fold);
    blindObj->setActive(s == PlayerStatus::Blind);
}

void HUDPlayerOffline::showInvite() {
    StopTimer();
    DestroyFlyingChips();
    // The name must match the one DisplayWinner gives to Invoke, or the delayed balance update
    // would not be cancelled.
    CancelInvoke("showChips");
    if (marker_) marker_->setActive(true);
    disconnect(markerWatch_);
    disconnect(selfWatch_);
    seat_ = nullptr;
}

void HUDPlayerOffline::ResetRing() {
    Filledimg->setFill(0);
    Filledimg->setValue(0.0);
}

void HUDPlayerOffline::StopTimer() {
    timer_.Stop();
}

// startedAt is a game-clock time, so a timer begun late shows the share already used. The previous
// routine is stopped first, as two would both write to the ring.
void HUDPlayerOffline::TurnTimer(double seconds, double startedAt) {
    StopTimer();
    turnGlow->setActive(true);
    ResetRing();
    timer_ = StartRoutine(Timer(seconds, startedAt));
}

Routine HUDPlayerOffline::Timer(double seconds, double startedAt) {
    const Clock& clock = Runtime::Current().clock();
    for (;;) {
        co_await NextFrame();
        // Fetched again after each wait, because the seat can be released between frames.
        const PracticeSeat* s = live();
        if (!s) co_return;  // the table is gone
        // With 15 seconds started at 100, game time 106 gives 0.4. A duration of 0 or less counts
        // as used up and ends the timer on its first frame.
        const double p = seconds > 0 ? (clock.gameTime() - startedAt) / seconds : 1;
        if (!s->isTurn || p >= 1) {
            turnGlow->setActive(false);
            ResetRing();
            co_return;
        }
        Filledimg->setFill(std::max(0.0, p));
        // Past the urgent share the node's value swings between 0 and 1 every second, while the
        // fill keeps growing.
        if (p > kUrgentFill) Filledimg->setValue(PingPong(clock.gameTime()));
    }
}

// The balance changes at once, but the bet total waits until the chip lands. It then shows the
// seat's total at that moment, not v, so with several chips in flight each landing displays the
// current sum.
void HUDPlayerOffline::UpdateAmount(int64_t v) {
    ShowPlayerChip();
    TotalBet* chip = TotalBet::Fly(chipLayer, v, chipLayer->worldPosition(),
                                   TotalBetObj->worldPosition(), kChipSeconds, [this] {
                                       if (const PracticeSeat* s = live()) {
                                           TotalBetObj->setActive(true);
                                           TotalBetObj->UpdateAmount(s->totalBetAmount);
                                       }
                                   });
    chip->playSound();
}

void HUDPlayerOffline::DestroyFlyingChips() {
    // The list is taken before the loop because destroying a chip may change the layer's children.
    const QList<Node*> chips = chipLayer->dynamicChildren();
    for (Node* chip : chips) chip->Destroy();
}

void HUDPlayerOffline::resetBet() {
    // A chip still flying belongs to the bet that was just collected.
    DestroyFlyingChips();
    TotalBetObj->setActive(false);
}

void HUDPlayerOffline::FoldPlayer(Node* dealerPoint) {
    StopTimer();
    _playerBG->setOpacity(kFoldedOpacity);
    turnGlow->setActive(false);
    ResetRing();
    for (CardCell* card : playerCardList()) {
        // A card may still be on its way from the deal; without this, two animations would pull it
        // to different places.
        Tweens::Kill(card);
        if (!dealerPoint) {
            card->Destroy();
            continue;
        }
        // The card remains a child of tmpCardParent until it arrives, so playerCardList still
        // returns it during the slide.
        Tweens::Move(card, dealerPoint->worldPosition(), kFoldSeconds, Tweens::Space::World)
            .SetEase(QEasingCurve::OutQuad)
            .OnComplete([card] { card->Destroy(); });
    }
    ShowLastTurnStatus(PlayerStatus::Fold);
}

void HUDPlayerOffline::DisplayWinner() {
    StopTimer();
    winnerGlow->setActive(true);
    turnGlow->setActive(false);
    ResetRing();
    // The new balance appears only after the delay, and ShowPlayerChip does nothing if the seat
    // has been released meanwhile.
    Invoke(
        "showChips", kWinnerChipsDelay, [this] { ShowPlayerChip(); }, true);
}

void HUDPlayerOffline::OpenCards() {
    const std::vector<CardCell*> cards = playerCardList();
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i]->openCard();
        // The local player's cards open where they lie; the others also slide to their open slots
        // and turn upright.
        if (local_) continue;
        Tweens::Move(cards[i], OpenSlot(int(i)), kOpenSeconds).SetEase(QEasingCurve::OutExpo);
        Tweens::Rotate(cards[i], 0, kOpenSeconds).SetEase(QEasingCurve::OutExpo);
    }
}

// Relies on the side that Place stored as the kind of tmpCardParent. Card 0 lies at that side's
// starting x and each further card one kOpenStep along.
QPointF HUDPlayerOffline::OpenSlot(int index) const {
    const bool left = tmpCardParent->kind() == "left";
    return {(left ? kOpenLeftX : kOpenRightX) + kOpenStep * index, kOpenY};
}

void HUDPlayerOffline::FindAllCardAndClear() {
    for (CardCell* card : playerCardList()) card->Destroy();
}

void HUDPlayerOffline::ClearPlayer() {
    StopTimer();
    resetBet();
    turnGlow->setActive(false);
    winnerGlow->setActive(false);
    ResetRing();
    // Undoes the fading from FoldPlayer, which would otherwise carry over into the next hand.
    _playerBG->setOpacity(1);
    _Posx = 0;
    FindAllCardAndClear();
    ShowLastTurnStatus(PlayerStatus::None);
}

void HUDPlayerOffline::SetDealerIcon(bool shown) {
    dealerIcon->setActive(shown);
}

CardCell* HUDPlayerOffline::AddCard(const CardPtr& card, int pass, Node* dealerPoint, bool local) {
    auto* cell = Instantiate<CardCell>(tmpCardParent);
    cell->SetCard(card);
    cell->closeCard();
    // Set before the animation starts, so that the card travels from the dealer; without a dealer
    // point it starts where it was created.
    if (dealerPoint) cell->setWorldPosition(dealerPoint->worldPosition());
    cell->setRotation(180);
    // Counted after the card has joined its parent, so the first card gets slot 0 and the second
    // slot 1. pass decides only the tilt: the first round leans one way and later ones the other,
    // which fans the cards.
    const int index = int(tmpCardParent->dynamicChildren().indexOf(cell));
    cell->CardDistributeAnimate(CardSlot(index), kDealSeconds, local);
    Tweens::Rotate(cell, pass == 0 ? kDealTilt : -kDealTilt, kDealSeconds).SetUpdate(true);
    cell->playDistributeSound();
    return cell;
}

std::vector<CardCell*> HUDPlayerOffline::playerCardList() const {
    std::vector<CardCell*> cards;
    // Children of other types are skipped. The child order is kept, and OpenCards uses it to
    // number the open slots.
    for (Node* child : tmpCardParent->dynamicChildren())
        if (auto* card = qobject_cast<CardCell*>(child)) cards.push_back(card);
    return cards;
}
