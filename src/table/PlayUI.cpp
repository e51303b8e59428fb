#include "PlayUI.h"

#include <algorithm>

#include "AlertUI.h"
#include "BetSelection.h"
#include "CardCell.h"
#include "HUDPlayer.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "TableHandlers.h"
#include "TotalBet.h"

PlayUI* PlayUI::inst_ = nullptr;

namespace {

std::vector<Node*> AddMarkers(Controller& screen, const QString& prefix, Node* parent, int n) {
    std::vector<Node*> markers;
    for (int i = 0; i < n; ++i)
        markers.push_back(screen.AddNode(prefix + QString::number(i), parent));
    return markers;
}

}  // namespace

PlayUI::PlayUI() : ScreenUI("PlayUI", "Play", UIState::Play) {
    inst_ = this;
    GS& gs = GS::Inst();
    titleTxt->setActive(false);

    playBG = AddNode("playBG");
    playTable = AddNode("playTable");
    logo1IMG1 = AddNode("logo1IMG1");
    logo1IMGPink = AddNode("logo1IMGPink");
    logo2IMG = AddNode("logo2IMG");
    logo2IMGPink = AddNode("logo2IMGPink");
    logoCenter = AddNode("logoCenter");

    threePlayersParent = AddNode("threePlayersParent");
    fivePlayerParent = AddNode("fivePlayerParent");
    ninePlayerParent = AddNode("ninePlayerParent");
    threePlayers = AddMarkers(*this, "threePlayers", threePlayersParent, 3);
    fivePlayers = AddMarkers(*this, "fivePlayers", fivePlayerParent, 5);
    ninePlayers = AddMarkers(*this, "ninePlayers", ninePlayerParent, 9);
    threeBets = AddMarkers(*this, "threePlayersBet", threePlayersParent, 3);
    fiveBets = AddMarkers(*this, "fivePlayersBet", fivePlayerParent, 5);
    nineBets = AddMarkers(*this, "ninePlayersBet", ninePlayerParent, 9);
    dealerRef = AddNode("dealerRef");
    for (int i = 0; i < kPileCards; ++i) {
        Node* slot = AddNode(QStringLiteral("pileCard%1").arg(i));
        pileSlots.push_back(slot);
        CardCell* card = Instantiate<CardCell>(slot);
        card->_isTable = true;
        card->setActive(false);
        pileCards.push_back(card);
    }
    potArea = AddNode("potArea");
    TotalBetObj = Instantiate<TotalBet>(potArea);
    TotalBetObj->setActive(false);
    _playerParent = AddNode("_playerParent");
    WinnerLblObj = AddNode("WinnerLblObj");
    WinnerLblTxt = AddNode("WinnerLblTxt", WinnerLblObj);
    WinnerLblObj->setActive(false);
    minMaxBlindText = AddNode("minMaxBlindText");
    waitingParent = AddNode("waitingParent");
    waitingLbl = AddNode("waitingLbl", waitingParent);
    waitingParent->setActive(false);
    TournamentEndTimer = AddNode("TournamentEndTimer");
    TournamentEndTimerText = AddNode("TournamentEndTimerText", TournamentEndTimer);
    TournamentEndTimer->setActive(false);
    TurnHintObj = AddNode("TurnHintObj");
    TurnHintTxt = AddNode("TurnHintTxt", TurnHintObj);
    callTurnHint = AddNode("callTurnHint", TurnHintObj);
    chipsTurnHintIcon = AddNode("chipsTurnHintIcon", TurnHintObj);
    diamondsTurnHintIcon = AddNode("diamondsTurnHintIcon", TurnHintObj);
    TurnHintObj->setActive(false);

    backBtn = AddNode("backBtn");
    settingBtn = AddNode("settingBtn");
    buddiesBtn = AddNode("buddiesBtn");
    chatBtn = AddNode("chatBtn");
    inviteBtn = AddNode("inviteBtn");
    btnFold = AddNode("btnFold");
    btnCheck = AddNode("btnCheck");
    btnCall = AddNode("btnCall");
    CallBtnText = AddNode("CallBtnText", btnCall);
    btnBet = AddNode("btnBet");
    btnAllIn = AddNode("btnAllIn");
    for (Node* b : {btnFold, btnCheck, btnCall, btnBet, btnAllIn}) b->setActive(false);

    selectorArea = AddNode("selectorArea");
    betSelection = Instantiate<BetSelection>(selectorArea);
    flyLayer = AddNode("flyLayer");
    cardPictures = AddNode("cardPictures");

    SelectLayout(9);
    RegisterTableHandlers(gs);
}

PlayUI::~PlayUI() {
    if (inst_ == this) inst_ = nullptr;
}

PlayUI& PlayUI::Inst() {
    if (!inst_) qFatal("PlayUI used before it was created");
    return *inst_;
}

void PlayUI::OnOpened() {}
void PlayUI::OnUIClick(const std::string&) {}

void PlayUI::SelectLayout(int seats) {
    _userRef = seats == 3 ? threePlayers : seats == 5 ? fivePlayers : ninePlayers;
    _betRef = seats == 3 ? threeBets : seats == 5 ? fiveBets : nineBets;
    threePlayersParent->setActive(seats == 3);
    fivePlayerParent->setActive(seats == 5);
    ninePlayerParent->setActive(seats == 9);
}

void PlayUI::SetupTable(const Json&) {}
int PlayUI::getPlayerPosIndex(int si) const {
    int position = si - GS::Inst().myProfile->si;
    if (position < 0) position += maxSeat;
    return position;
}
HUDPlayer* PlayUI::AddTablePlayerDetail(const Json&, bool) {
    return nullptr;
}
void PlayUI::LeaveUser(const std::string&) {}
void PlayUI::LeaveToDashboard() {}
void PlayUI::ClearResetTable(bool) {}
void PlayUI::ReInitPlayer() {}
void PlayUI::ResetTable() {}
void PlayUI::ClearUserData() {}
void PlayUI::SetCountDownWaitLbl(const std::string& text, bool visible) {
    waitingLbl->setText(QString::fromStdString(text));
    waitingParent->setActive(visible);
}
void PlayUI::StartTournamentEndTimer(int64_t) {}
void PlayUI::UpdateTEndsTimer() {}
std::string PlayUI::TournamentTimeText(int64_t) {
    return {};
}
bool PlayUI::AlertOpen() const {
    return false;
}
HUDPlayer* PlayUI::SeatBySi(int si) const {
    for (HUDPlayer* seat : _Players)
        if (seat->_player.si == si) return seat;
    return nullptr;
}
HUDPlayer* PlayUI::SeatById(const std::string& playerId) const {
    for (HUDPlayer* seat : _Players)
        if (seat->_player._id == playerId) return seat;
    return nullptr;
}
HUDPlayer* PlayUI::LocalSeat() const {
    for (HUDPlayer* seat : _Players)
        if (seat->isLocalUser()) return seat;
    return nullptr;
}
void PlayUI::PlaceBet(HUDPlayer*) {}
void PlayUI::ShowExitDialog() {}
Routine PlayUI::WatchBackKey() {
    co_return;
}
