/*
 * Gives a table seat its look and motion: ring, glows, action marks, bet counter, flying chips and
 * cards. SitOn ties the seat to a marker, and Place then works out its position and the side its
 * cards lie on at each layout change. Game state stays outside and comes in as callbacks, as in
 * RunTurnTimer and FlyBetChip. The cards have no list of their own: the card children of
 * tmpCardParent are the list, and their order picks the slots. One routine, held in timer_, drives
 * the ring.
 */
#include "HUDSeat.h"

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
    // For t = 2.5, m is 0.5 and so is the result; for t = 3.25, m is 1.25 and the result 0.75.
    // Negative times count as 0.
    const double m = std::fmod(std::max(0.0, t), 2.0);
    return m <= 1 ? m : 2 - m;
}

}  // namespace

// _Posx is computed from _factor, so _factor has to be declared before it in the class.
HUDSeat::HUDSeat(const char* templateName, bool local, const char* otherKind, double localFactor,
                 double otherFactor)
    : Controller(templateName),
      _factor(local ? localFactor : otherFactor),
      _Posx(_factor * 0.5),
      local_(local) {
    setKind(local ? "local" : otherKind);
    _playerBG = AddNode("_playerBG");
    frame = AddNode("frame", _playerBG);
    turnGlow = AddNode("turnGlow", _playerBG);
    winnerGlow = AddNode("winnerGlow", _playerBG);
    Filledimg = AddNode("Filledimg", _playerBG);
    avatarArea = AddNode("avatarArea", _playerBG);
    dealerIcon = AddNode("dealerIcon", _playerBG);
    tmpCardParent = AddNode("tmpCardParent", _playerBG);
    callObj = AddNode("callObj", _playerBG);
    checkObj = AddNode("checkObj", _playerBG);
    foldObj = AddNode("foldObj", _playerBG);
    blindObj = AddNode("blindObj", _playerBG);
    betSlot = AddNode("betSlot");
    chipLayer = AddNode("chipLayer");
    ChipFlights::Prepare(chipLayer, 1);

    // Copies the seat's own kind, so setKind has to come earlier.
    frame->setKind(kind());
    _profileImg = Instantiate<IMGLoader>(avatarArea);
    TotalBetObj = Instantiate<TotalBet>(betSlot);
    TotalBetObj->setActive(false);
    for (Node* n : {turnGlow, winnerGlow, dealerIcon, callObj, checkObj, foldObj, blindObj})
        n->setActive(false);
    ResetRing();
}

HUDSeat::~HUDSeat() = default;

void HUDSeat::SitOn(Node* marker) {
    // The old watches go first; otherwise a second call would leave the seat following its earlier
    // marker as well.
    disconnect(markerWatch_);
    disconnect(selfWatch_);
    marker_ = marker;
    if (marker_) {
        marker_->setActive(false);
        markerWatch_ = connect(marker_, &Node::layoutChanged, this, [this] { Place(); });
    }
    // The seat's own layout is watched too, because its centre is part of the offset that Place
    // computes.
    selfWatch_ = connect(this, &Node::layoutChanged, this, [this] { Place(); });
    Place();
}

void HUDSeat::LeaveMarker() {
    // marker_ keeps its value, but with both watches gone a layout change no longer moves the
    // seat.
    if (marker_) marker_->setActive(true);
    disconnect(markerWatch_);
    disconnect(selfWatch_);
}

void HUDSeat::Place() {
    if (!marker_) return;
    // The offset is measured between world centres and added to the local position, which takes
    // for granted that both use the same scale.
    setPosition(position() + (marker_->worldCenter() - worldCenter()));
    // A seat right of the middle of the area it sits in holds its cards on its left, towards
    // the table.
    const Node* area = parentNode();
    // Until the area has a width its centre tells nothing, so the three tests below come out false
    // and the seat takes the default sides until Place runs again.
    const bool laidOut = area && area->layoutRect().width() > 0;
    const bool left = laidOut && worldCenter().x() > area->worldCenter().x();
    tmpCardParent->setKind(left ? "left" : "");
    const bool upperHalf = laidOut && worldCenter().y() < area->worldCenter().y();
    // True for a seat in the lower half whose distance from the area's vertical middle line is
    // under kBottomRowReach of the area's width. OpenSlot then opens the cards on the other side
    // and lower.
    openOutward_ = laidOut && !upperHalf &&
                   std::abs(worldCenter().x() - area->worldCenter().x()) <
                       kBottomRowReach * area->layoutRect().width();
    OnPlaced(upperHalf);
}

void HUDSeat::PlaySitSound() {
    if (GS* gs = GS::Instance()) gs->PlaySFX(kSitSound);
}

void HUDSeat::ShowLastTurnStatus(PlayerStatus s) {
    // Each mark is compared with the same status, so at most one shows, and None hides all four.
    callObj->setActive(s == PlayerStatus::Call);
    checkObj->setActive(s == PlayerStatus::Check);
    foldObj->setActive(s == PlayerStatus::Fold);
    blindObj->setActive(s == PlayerStatus::Blind);
}

void HUDSeat::SetDealerIcon(bool shown) {
    dealerIcon->setActive(shown);
}

void HUDSeat::ResetRing() {
    // The fill is the share of the turn gone and the value is the pulse near its end; Timer drives
    // both.
    Filledimg->setFill(0);
    Filledimg->setValue(0.0);
}

void HUDSeat::StopTimer() {
    timer_.Stop();
}

void HUDSeat::RunTurnTimer(double seconds, double startedAt, std::function<bool()> alive,
                           std::function<bool()> holdsTurn, std::function<void()> timeUp) {
    // An earlier routine would go on writing to the same ring.
    StopTimer();
    turnGlow->setActive(true);
    ResetRing();
    timer_ = StartRoutine(
        Timer(seconds, startedAt, std::move(alive), std::move(holdsTurn), std::move(timeUp)));
}

// The callbacks are taken by value because the coroutine lives on after the call that started it.
Routine HUDSeat::Timer(double seconds, double startedAt, std::function<bool()> alive,
                       std::function<bool()> holdsTurn, std::function<void()> timeUp) {
    const Clock& clock = Runtime::Current().clock();
    for (;;) {
        // Waiting comes first in each round, so the tests below run on a fresh frame, and the seat
        // is checked before any of its nodes is touched.
        co_await NextFrame();
        if (BeingDestroyed(this) || !alive()) co_return;  // the seat is going
        // A start in the past gives a ring already partly full: 10 s begun 4 s ago gives 0.4. A
        // length of 0 or below counts as run out.
        const double p = seconds > 0 ? (clock.gameTime() - startedAt) / seconds : 1;
        const bool held = holdsTurn();
        if (!held || p >= 1) {
            turnGlow->setActive(false);
            ResetRing();
            // A turn that was given up ends quietly; timeUp runs only if the turn was still held
            // when the time ran out, and after the ring has been cleared.
            if (held && timeUp) timeUp();
            co_return;
        }
        // A start still ahead of the clock makes p negative, which is shown as an empty ring.
        Filledimg->setFill(std::max(0.0, p));
        if (p > kUrgentFill) Filledimg->setValue(PingPong(clock.gameTime()));
    }
}

void HUDSeat::FlyBetChip(int64_t v, std::function<void()> arrived) {
    // The counter may still be hidden at this point; only its position is needed. On landing,
    // arrived is skipped if it is empty or the seat is being destroyed.
    TotalBet* chip =
        ChipFlights::Fly(chipLayer, v, chipLayer->worldPosition(), TotalBetObj->worldPosition(),
                         kChipSeconds, [this, arrived = std::move(arrived)] {
                             if (!BeingDestroyed(this) && arrived) arrived();
                         });
    chip->playSound();
}

void HUDSeat::GroundFlyingChips() {
    ChipFlights::Ground(chipLayer);
}

int HUDSeat::flyingChips() const {
    return ChipFlights::InFlight(chipLayer);
}

void HUDSeat::resetBet() {
    // A chip left flying could show the counter again when it lands.
    GroundFlyingChips();
    TotalBetObj->setActive(false);
}

void HUDSeat::FoldLook(Node* dealerPoint) {
    StopTimer();
    _playerBG->setOpacity(kFoldedOpacity);
    turnGlow->setActive(false);
    ResetRing();
    // The loop runs over a separate vector, so destroying a card does not disturb it. With no
    // dealer point there is nowhere to fly to, and the cards go at once.
    for (CardCell* card : playerCardList()) {
        Tweens::Kill(card);
        if (!dealerPoint) {
            card->Destroy();
            continue;
        }
        // World space is used because the dealer point does not lie in the seat's card container.
        Tweens::Move(card, dealerPoint->worldPosition(), kFoldSeconds, Tweens::Space::World)
            .SetEase(QEasingCurve::OutQuad)
            .OnComplete([card] { card->Destroy(); });
    }
    ShowLastTurnStatus(PlayerStatus::Fold);
}

void HUDSeat::WinnerLook() {
    StopTimer();
    winnerGlow->setActive(true);
    turnGlow->setActive(false);
    ResetRing();
    // The name "showChips" is the one HUDPlayer::showInvite uses to cancel this refresh when the
    // seat goes.
    Invoke(
        "showChips", kWinnerChipsDelay, [this] { ShowPlayerChip(); }, true);
}

void HUDSeat::OpenCards() {
    const std::vector<CardCell*> cards = playerCardList();
    for (size_t i = 0; i < cards.size(); ++i) {
        // A card the server did not show stays where it lies, face down.
        if (!cards[i]->hasFace()) continue;
        cards[i]->openCard();
        // The local player's cards only get their face; moving, straightening and scaling are for
        // the other seats.
        if (local_) continue;
        // The index counts cards without a face too, so a second card keeps the second slot even
        // when the first stays closed.
        const QPointF slot = OpenSlot(int(i));
        cards[i]->setY(slot.y());
        Tweens::MoveX(cards[i], slot.x(), kOpenSeconds).SetEase(QEasingCurve::OutExpo);
        Tweens::Rotate(cards[i], 0, kOpenSeconds).SetEase(QEasingCurve::OutExpo);
        cards[i]->CardScaleRePos(kOpenScale);
    }
}

QPointF HUDSeat::OpenSlot(int index) const {
    const bool holderLeft = tmpCardParent->kind() == "left";
    // The pair opens on the holder's side, or on the opposite side when openOutward_ is set.
    const bool pairLeft = holderLeft != openOutward_;
    double x = pairLeft ? kOpenLeftX : kOpenRightX;  // from a holder on the pair's side
    // x was chosen for a holder on the pair's side. If the holder is on the other side, the
    // distance between the two holder places is added: a right holder with a left pair gets
    // kOpenLeftX + kHolderLeftX - kHolderRightX.
    if (pairLeft != holderLeft)
        x += pairLeft ? kHolderLeftX - kHolderRightX : kHolderRightX - kHolderLeftX;
    return {x + kOpenStep * index, openOutward_ ? kOpenY + kOpenOutwardDrop : kOpenY};
}

void HUDSeat::FindAllCardAndClear() {
    for (CardCell* card : playerCardList()) card->Destroy();
}

void HUDSeat::ClearLook() {
    StopTimer();
    resetBet();
    turnGlow->setActive(false);
    winnerGlow->setActive(false);
    ResetRing();
    _playerBG->setOpacity(1);
    // The same start that HUDPlayer::ResetUserCards computes for a pair of cards.
    _Posx = 0;
    FindAllCardAndClear();
    ShowLastTurnStatus(PlayerStatus::None);
}

CardCell* HUDSeat::DealFlight(const CardPtr& card, int pass, Node* dealerPoint, bool local) {
    // Dressed before it joins the seat, so that its view is built once, at the size and turn it
    // flies with: a size given to a built card view lays the whole card out again.
    auto* cell = new CardCell;
    cell->SetCard(card);
    cell->closeCard();
    cell->UpdateSize(local);
    cell->setRotation(180);
    // Counted before the card joins, so the first card in an empty container gets slot 0 and the
    // next slot 1.
    const int index = int(tmpCardParent->dynamicChildren().size());
    tmpCardParent->AddChild(cell);
    // Comes after AddChild, since a world position is turned into a local one through the parent.
    if (dealerPoint) cell->setWorldPosition(dealerPoint->worldPosition());
    cell->CardDistributeAnimate(CardSlot(index), kDealSeconds, local);
    // The card turns from upside down to its tilt during the flight. pass picks only the direction
    // of the tilt; the slot comes from index.
    Tweens::Rotate(cell, pass == 0 ? kDealTilt : -kDealTilt, kDealSeconds).SetUpdate(true);
    cell->playDistributeSound();
    return cell;
}

std::vector<CardCell*> HUDSeat::playerCardList() const {
    std::vector<CardCell*> cards;
    // Children that are not cards are passed over, and the rest keep their order in the container.
    for (Node* child : tmpCardParent->dynamicChildren())
        if (auto* card = qobject_cast<CardCell*>(child)) cards.push_back(card);
    return cards;
}
