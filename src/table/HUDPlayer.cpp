#include "HUDPlayer.h"

#include "BeingDestroyed.h"
#include "CardCell.h"
#include "GS.h"
#include "IMGLoader.h"
#include "Runtime.h"
#include "TotalBet.h"
#include "Tween.h"

HUDPlayer::HUDPlayer(bool local)
    : Controller("HUDPlayer"),
      _factor(local ? kLocalFactor : kOtherFactor),
      _Posx(_factor * 0.5),
      local_(local) {
    setKind(local ? "local" : "other");
    _playerBG = AddNode("_playerBG");
    frame = AddNode("frame", _playerBG);
    turnGlow = AddNode("turnGlow", _playerBG);
    winnerGlow = AddNode("winnerGlow", _playerBG);
    Filledimg = AddNode("Filledimg", _playerBG);
    avatarArea = AddNode("avatarArea", _playerBG);
    userName = AddNode("userName", _playerBG);
    chipsRow = AddNode("chipsRow", _playerBG);
    userChips = AddNode("userChips", chipsRow);
    coinsRow = AddNode("coinsRow", _playerBG);
    userCoins = AddNode("userCoins", coinsRow);
    dealerIcon = AddNode("dealerIcon", _playerBG);
    tmpCardParent = AddNode("tmpCardParent", _playerBG);
    callObj = AddNode("callObj", _playerBG);
    checkObj = AddNode("checkObj", _playerBG);
    foldObj = AddNode("foldObj", _playerBG);
    blindObj = AddNode("blindObj", _playerBG);
    chatRectObj = AddNode("chatRectObj");
    chatMsg = AddNode("chatMsg", chatRectObj);
    betSlot = AddNode("betSlot");
    chipLayer = AddNode("chipLayer");

    frame->setKind(kind());
    _profileImg = Instantiate<IMGLoader>(avatarArea);
    TotalBetObj = Instantiate<TotalBet>(betSlot);
    TotalBetObj->setActive(false);
    for (Node* n : {turnGlow, winnerGlow, dealerIcon, callObj, checkObj, foldObj, blindObj})
        n->setActive(false);
    chatRectObj->setScale(0);
}

HUDPlayer::~HUDPlayer() = default;

void HUDPlayer::UpdatePlayer(int position, const PlayerDetail& player, Node* marker) {
    _player = player;
    invitePos = position;
    marker_ = marker;
    if (marker_) marker_->setActive(false);
}
void HUDPlayer::ShowPlayerChip() {}
void HUDPlayer::PlaySitSound() {}
void HUDPlayer::setRejoinData(const Json&) {}
void HUDPlayer::ShowLastTurnStatus(PlayerStatus) {}
void HUDPlayer::showInvite() {
    if (marker_) marker_->setActive(true);
}
void HUDPlayer::TurnTimer(double) {}
void HUDPlayer::UpdateAmount(int64_t v) {
    totalBetAmount += v;
}
void HUDPlayer::resetBet() {
    totalBetAmount = 0;
}
void HUDPlayer::FoldPlayer(Node*) {}
void HUDPlayer::DisplayWinner() {}
void HUDPlayer::FindAllCardAndClear() {}
void HUDPlayer::ReInstantiateCard(const Json&) {}
CardCell* HUDPlayer::GetCardCell(const std::string&) {
    return nullptr;
}
void HUDPlayer::ResetUserCards() {}
CardCell* HUDPlayer::DealCard(const CardPtr&, int, Node*) {
    return nullptr;
}
void HUDPlayer::OpenCards() {}
void HUDPlayer::OpenChatMsg(const std::string&) {}
void HUDPlayer::ClearPlayer() {}
void HUDPlayer::openProfile() {}
void HUDPlayer::SetDealerIcon(bool shown) {
    dealerIcon->setActive(shown);
}
void HUDPlayer::OnUIClick(const std::string&) {}
std::vector<CardCell*> HUDPlayer::playerCardList() const {
    return {};
}
int64_t HUDPlayer::balance() const {
    return GS::Inst().playType == TableMode::Chips ? _player.userchips : _player.userdiamonds;
}
void HUDPlayer::setBalance(int64_t v) {
    if (GS::Inst().playType == TableMode::Chips)
        _player.userchips = v;
    else
        _player.userdiamonds = v;
}
Routine HUDPlayer::Timer(double) {
    co_return;
}
void HUDPlayer::ResetRing() {}
void HUDPlayer::Place() {}
