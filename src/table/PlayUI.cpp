/*
 * Builds the poker table screen and keeps its seats, layout, popups and timers in step with server
 * data. Control enters through SetupTable, which stores the mode and currency, opens the screen,
 * clears the old table, then seats each listed player through AddTablePlayerDetail. The shared
 * state is _Players, maxSeat, the layout in use (_userRef, _betRef) and the local player's si,
 * from which the other seats are positioned. Button commands and the back key meet in OnUIClick,
 * while FollowConnection blocks input during a lost connection. ClearResetTable is the common way
 * out: it stops running work before the seats go.
 */
#include "PlayUI.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "AlertUI.h"
#include "BetSelection.h"
#include "CardCell.h"
#include "HUDPlayer.h"
#include "IMGLoader.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "TableHandlers.h"
#include "TotalBet.h"

// Null until the constructor runs and again after the destructor, so code that may run outside
// that span has to use Instance() and test it; Inst() ends the program instead.
PlayUI* PlayUI::inst_ = nullptr;

namespace {

// Commands that OnUIClick hands to OnPlayOptionClick. The match is exact and case-sensitive, so
// "AllIn" is recognised and "allin" is not.
const char* const kOptionCommands[] = {"callany", "raise", "AllIn", "fold", "check"};

// The category is a function-local static, so it is built on first use and does not depend on the
// initialisation order of other globals.
const QLoggingCategory& lcSeats() {
    static const QLoggingCategory category("quillora.table");
    return category;
}

// Names count from 0 and follow the vector index, which is also the seat position: "threePlayers0"
// is the marker of position 0, the local player's place.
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

    // The five looks: 0 online diamonds, 1 online chips, 2 tournament diamonds, 3 every other
    // mode, 4 tournament chips.
    for (int i = 0; i < 5; ++i)
        tableCategoryList.push_back({QStringLiteral("qrc:/Art/play_bg_%1.png").arg(i),
                                     QStringLiteral("qrc:/Art/play_felt_%1.png").arg(i)});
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
    // The community cards are made once and kept hidden. Later hands reuse them, as ResetTable
    // resets each card and does not destroy it.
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
    backBtn->setText("Leave table");
    settingBtn = AddNode("settingBtn");
    settingBtn->setText("Settings");
    buddiesBtn = AddNode("buddiesBtn");
    buddiesBtn->setText("Buddies");
    chatBtn = AddNode("chatBtn");
    chatBtn->setText("Chat");
    inviteBtn = AddNode("inviteBtn");
    inviteBtn->setText("Invite");
    btnFold = AddNode("btnFold");
    btnFold->setText("Fold");
    btnCheck = AddNode("btnCheck");
    btnCheck->setText("Check");
    btnCall = AddNode("btnCall");
    btnCall->setText("Call");
    CallBtnText = AddNode("CallBtnText", btnCall);
    btnBet = AddNode("btnBet");
    btnBet->setText("Bet");
    btnAllIn = AddNode("btnAllIn");
    btnAllIn->setText("All-In");
    for (Node* b : {btnFold, btnCheck, btnCall, btnBet, btnAllIn}) b->setActive(false);

    selectorArea = AddNode("selectorArea");
    betSelection = Instantiate<BetSelection>(selectorArea);
    flyLayer = AddNode("flyLayer");
    ChipFlights::Prepare(flyLayer, kKeptFlyingChips);
    inputBlocker = AddNode("inputBlocker");
    cardPictures = AddNode("cardPictures");

    // Runs after the markers and their parents exist, and gives _userRef and _betRef a valid
    // layout before a server table has chosen one.
    SelectLayout(9);
    RegisterTableHandlers(gs);
    StartRoutine(WatchBackKey());
    // The subscription reports changes, so FollowConnection is also called once directly to apply
    // the state the connection has now. Both have to come after betSelection and inputBlocker are
    // made, because FollowConnection uses them.
    lossWatch_ = gs.isSocketDisconnect.changed.Subscribe([this](bool) { FollowConnection(); });
    FollowConnection();
    // The callback captures nothing and looks inst_ up when it runs, so it holds no pointer to a
    // screen that may be gone by then.
    gs.seams.playClearResetTable = [] {
        if (!inst_) return;
        inst_->ClearResetTable(true);
        inst_->ReInitPlayer();
    };
}

// Only the instance that inst_ points to may undo the registration; destroying another one must
// not unhook the live screen. GS is reached through the pointer form because it may be gone
// already at shutdown.
PlayUI::~PlayUI() {
    if (inst_ != this) return;
    inst_ = nullptr;
    if (GS* gs = GS::Instance()) gs->seams.playClearResetTable = nullptr;
}

PlayUI& PlayUI::Inst() {
    if (!inst_) qFatal("PlayUI used before it was created");
    return *inst_;
}

// ---- opening: the look by mode and currency ----

void PlayUI::OnOpened() {
    GS& gs = GS::Inst();
    if (AudioService* audio = gs.services.audio.get()) audio->StopMusic();
    TotalBetObj->Init();
    minMaxBlindText->setText(MinMaxBlindText(_tableInfo));
    ShowInvitePlaceholders();
    const bool diamonds = gs.playType == TableMode::Diamonds;
    const PlayMode mode = gs.playMode;
    const bool online = mode == PlayMode::Online;
    // The two logo pairs belong to online tables, one pair for diamonds and the pink one for
    // chips. The other modes show the centre logo alone.
    logo1IMG1->setActive(online && diamonds);
    logo2IMG->setActive(online && diamonds);
    logo1IMGPink->setActive(online && !diamonds);
    logo2IMGPink->setActive(online && !diamonds);
    logoCenter->setActive(!online);
    const size_t category = TableCategoryIndex(mode, gs.playType);
    if (category < tableCategoryList.size()) {
        playBG->setSprite(tableCategoryList[category].bg);
        playTable->setSprite(tableCategoryList[category].table);
    }
    // Decoded off the GUI thread now, so that no deal, flip or showdown decodes a card.
    cardPictures->setOptions(CardCell::PictureSources(gs.totalCards()));
}

// Only the list of card pictures is emptied here. Seats, timers and a running hand are not
// touched; ending those is the work of ClearResetTable.
void PlayUI::OnClosed() {
    cardPictures->setOptions({});
}

// The result indexes tableCategoryList, so the numbers must follow the order in which the
// constructor fills it. A tournament played for chips gives 4; ComePlay gives 3 whatever the
// currency.
size_t PlayUI::TableCategoryIndex(PlayMode mode, TableMode currency) {
    const bool diamonds = currency == TableMode::Diamonds;
    if (mode == PlayMode::Online) return diamonds ? 0 : 1;
    if (mode == PlayMode::Tournament) return diamonds ? 2 : 4;
    return 3;
}

QString PlayUI::MinMaxBlindText(const TableInfo& table) {
    return QStringLiteral("Min/Max Blind : %1/%2").arg(table.minBlind).arg(table.maxBlind);
}

// Works in two passes: first every marker of the layout gets the same state, then those under
// seated players are hidden. The order matters, since the first pass would otherwise uncover the
// occupied places again.
void PlayUI::ShowInvitePlaceholders() {
    const bool shown = GS::Inst().playMode != PlayMode::Tournament;
    for (Node* marker : _userRef) marker->setActive(shown);
    // A placeholder under a seated player stays hidden.
    for (HUDPlayer* seat : _Players)
        if (seat->invitePos >= 0 && seat->invitePos < int(_userRef.size()))
            _userRef[size_t(seat->invitePos)]->setActive(false);
}

// The two vectors have to switch together because one seat position indexes both. They hold copies
// of the marker pointers, so changing layout creates or destroys no nodes.
void PlayUI::SelectLayout(int seats) {
    _userRef = seats == 3 ? threePlayers : seats == 5 ? fivePlayers : ninePlayers;
    _betRef = seats == 3 ? threeBets : seats == 5 ? fiveBets : nineBets;
    threePlayersParent->setActive(seats == 3);
    fivePlayerParent->setActive(seats == 5);
    ninePlayerParent->setActive(seats == 9);
}

// ---- the table and its seats ----

void PlayUI::SetupTable(const Json& data) {
    GS& gs = GS::Inst();
    TableInfo info;
    info._id =
        std::string(JsonAccess::TrimQuotes(JsonAccess::STRING_ParseAndGetValue(data, "_id", "")));
    info.minBlind = JsonAccess::LONG_ParseAndGetValue(data, "min_blind", 0);
    info.maxBlind = JsonAccess::LONG_ParseAndGetValue(data, "max_blind", 0);
    info.boot_amount = JsonAccess::LONG_ParseAndGetValue(data, "bv", 0);
    info.maxSeat = JsonAccess::INT_ParseAndGetValue(data, "ms", 0);
    info.end_tournament_time = JsonAccess::LONG_ParseAndGetValue(data, "end_tournament_time", 0);
    // Only the exact value "free" selects chips; a missing or different "tm" means diamonds.
    gs.playType = JsonAccess::STRING_ParseAndGetValue(data, "tm", "") == "free"
                      ? TableMode::Chips
                      : TableMode::Diamonds;
    // A value other than these three leaves gs.playMode as it was before the event.
    const std::string mode = JsonAccess::STRING_ParseAndGetValue(data, "table_mode", "");
    if (mode == "Online")
        gs.playMode = PlayMode::Online;
    else if (mode == "Tournament")
        gs.playMode = PlayMode::Tournament;
    else if (mode == "CNP")
        gs.playMode = PlayMode::ComePlay;

    maxSeat = info.maxSeat;
    // The layout must be chosen before players are seated: AddTablePlayerDetail takes its markers,
    // and the limit on positions, from _userRef.
    SelectLayout(maxSeat);
    _tableInfo = info;
    GS::OpenScreenUI("Play");
    ClearResetTable(true);
    // The old seats' placeholders came back with them: the new table's mode decides.
    ShowInvitePlaceholders();
    // Has to follow ClearResetTable, which cancels this timer and sets its remaining time to zero.
    if (gs.playMode == PlayMode::Tournament && info.end_tournament_time > 0)
        StartTournamentEndTimer(info.end_tournament_time);

    // The local player's own seat first: every other seat's position is counted from it.
    const Json& entries = JsonAccess::Child(data, "pi");
    int ownSi = -1;
    if (entries.is_array())
        for (const Json& entry : entries) {
            const Json& player = JsonAccess::Child(entry, "ui");
            if (!player.is_object()) continue;
            if (JsonAccess::TrimQuotes(JsonAccess::STRING_ParseAndGetValue(player, "_id", "")) ==
                gs.myProfile->_id) {
                ownSi = JsonAccess::INT_ParseAndGetValue(entry, "si", -1);
                break;
            }
        }
    // Stored even when the local player is not in the list. With si at -1, AddTablePlayerDetail
    // refuses every entry, because no position can be counted from an unknown own seat.
    gs.myProfile.Modify([ownSi](PlayerDetail& me) { me.si = ownSi; });

    // One view per seat: once every seat of the table is taken, the rest of the list is not
    // read, and the entries left out are logged in one line.
    Json seated = Json::array();
    const size_t count = entries.is_array() ? entries.size() : 0;
    // The smaller of the server's seat count and the layout's markers, and not below zero. With
    // maxSeat 5 and seven entries whose first five are seated, the loop stops at i = 5 and counts
    // the remaining two as refused.
    const size_t places = size_t(std::max(0, std::min(maxSeat, int(_userRef.size()))));
    size_t refused = 0;
    std::string why;
    for (size_t i = 0; i < count; ++i) {
        if (_Players.size() >= places) {
            refused += count - i;
            why = "every seat is taken";
            break;
        }
        const Json& entry = entries[i];
        const Json& player = JsonAccess::Child(entry, "ui");
        if (!player.is_object()) continue;
        const bool active = !JsonAccess::STRING_ParseAndGetValue(entry, "s", "").empty();
        if (HUDPlayer* seat = AddTablePlayerDetail(player, active, &why)) {
            seat->setRejoinData(entry);
            // Only entries that received a view are copied, so the restored hand cannot name a
            // player who was refused a seat.
            seated.push_back(entry);
        } else {
            ++refused;
        }
    }
    if (refused > 0)
        qCWarning(lcSeats()).noquote()
            << QStringLiteral("GT: %1 of %2 player entries not seated (the last one: %3)")
                   .arg(refused)
                   .arg(count)
                   .arg(QString::fromStdString(why));
    if (_Players.size() <= 1) SetCountDownWaitLbl(kSearchingText, true);

    if (!JsonAccess::STRING_ParseAndGetValue(data, "tst", "").empty()) {
        // The hand is restored from the seated players' entries only.
        RestoreHand(WithList(data, "pi", std::move(seated)));
        SetDealer(JsonAccess::INT_ParseAndGetValue(data, "cd", -1));
    }
}

// Builds a copy and leaves the event's data unchanged. If data is not an object, the result holds
// nothing but the list under key.
Json PlayUI::WithList(const Json& data, const char* key, Json list) {
    Json out = Json::object();
    if (data.is_object())
        for (auto it = data.begin(); it != data.end(); ++it)
            if (it.key() != key) out[it.key()] = it.value();
    out[key] = std::move(list);
    return out;
}

// Turns the table so that the local player sits at position 0. With maxSeat 5 and own seat 3,
// server seat 3 gives 0, seat 4 gives 1, and seat 1 gives 1 - 3 = -2, then -2 + 5 = 3. The result
// is meaningful only if both seats lie within 0..maxSeat-1; AddTablePlayerDetail checks that
// before using it.
int PlayUI::getPlayerPosIndex(int si) const {
    int position = si - GS::Inst().myProfile->si;
    if (position < 0) position += maxSeat;
    return position;
}

HUDPlayer* PlayUI::AddTablePlayerDetail(const Json& player, bool _isActive, std::string* refusal) {
    GS& gs = GS::Inst();
    PlayerDetail p;
    p._id =
        std::string(JsonAccess::TrimQuotes(JsonAccess::STRING_ParseAndGetValue(player, "_id", "")));
    p.username =
        std::string(JsonAccess::TrimQuotes(JsonAccess::STRING_ParseAndGetValue(player, "un", "")));
    // This number comes from the player object, while SetupTable reads the own seat from the entry
    // around it. The two must agree for the local player to land at position 0.
    p.si = JsonAccess::INT_ParseAndGetValue(player, "si", 0);
    p.userchips = JsonAccess::LONG_ParseAndGetValue(player, "chips", 0);
    p.userdiamonds = JsonAccess::LONG_ParseAndGetValue(player, "diamonds", 0);
    p.profileUrl = JsonAccess::STRING_ParseAndGetValue(player, "pp", "");

    // Only a seat of the table, counted from a known own seat, has a place in the layout.
    const int own = gs.myProfile->si;
    // maxSeat alone is not a sufficient limit: a server table of 12 seats would still have just
    // nine markers, so positions 9 to 11 are refused.
    const int seats = std::min(maxSeat, int(_userRef.size()));
    const int position = getPlayerPosIndex(p.si);
    const auto refuse = [refusal](std::string why) -> HUDPlayer* {
        if (refusal) *refusal = std::move(why);
        return nullptr;
    };
    if (p.si < 0 || p.si >= maxSeat || own < 0 || own >= maxSeat || position < 0 ||
        position >= seats)
        return refuse("seat " + std::to_string(p.si) + " has no place at a table of " +
                      std::to_string(maxSeat) + " seats (own seat " + std::to_string(own) + ")");
    // These two checks keep ids and seat numbers unique within _Players, which lets SeatById and
    // SeatBySi return the first match.
    if (SeatById(p._id)) return refuse("player " + p._id + " is seated already");
    if (SeatBySi(p.si)) return refuse("seat " + std::to_string(p.si) + " is taken");

    const bool local = p._id == gs.myProfile->_id;
    auto* seat = Instantiate<HUDPlayer>(_playerParent, local);
    // FollowConnection updates the seats that exist when the connection changes, so a seat added
    // while it is lost has to take over the current state itself.
    seat->setInteractable(!ConnectionLost());
    seat->isActive = _isActive;
    seat->UpdatePlayer(position, p, _userRef[size_t(position)]);
    // The bet counter stands between the seat and the pot, wherever the layout and the seat
    // view's own layout put them.
    const auto placeBet = [this, seat] { PlaceBet(seat); };
    if (size_t(position) < _betRef.size())
        connect(_betRef[size_t(position)], &Node::layoutChanged, seat, placeBet);
    // The seat is the context object of these connections, so Qt removes them when the seat is
    // destroyed. The layout's markers outlive the seats and would otherwise go on calling a lambda
    // with a dead pointer.
    connect(seat, &Node::positionChanged, seat, placeBet);
    connect(seat->betSlot, &Node::layoutChanged, seat, placeBet);
    PlaceBet(seat);
    seat->ShowPlayerChip();
    if (local) {
        // The picture the dashboard has already loaded, without a second download.
        if (const IMGLoader* own = DashboardPicture(); own && own->isLoaded())
            seat->_profileImg->LoadedImage(own->loadedPic());
        else
            seat->_profileImg->LoadIMG(gs.myProfile->profileUrl);
    } else {
        seat->_profileImg->LoadIMG(p.profileUrl);
    }
    _Players.push_back(seat);
    if (!local) seat->PlaySitSound();
    return seat;
}

// Returns null if the dashboard, its avatar area or a picture inside it does not exist; the caller
// then loads the picture from the profile URL. The pointer is borrowed from the dashboard, not
// owned.
const IMGLoader* PlayUI::DashboardPicture() {
    auto* dashboard = qobject_cast<Controller*>(GS::Inst().router.Screen("Dashboard"));
    Node* area = dashboard ? dashboard->Find("avatarArea") : nullptr;
    if (!area) return nullptr;
    for (Node* child : area->dynamicChildren())
        if (auto* picture = qobject_cast<IMGLoader*>(child)) return picture;
    return nullptr;
}

// Solves for the slot position that moves its centre onto the marker. On one axis, a centre at 120
// with position 20 gives laidOut 100; for a marker at 150 the new position is 50. Subtracting the
// current position first means a repeated call does not add up offsets.
void PlayUI::PlaceBet(HUDPlayer* seat) {
    if (!seat || seat->invitePos < 0 || seat->invitePos >= int(_betRef.size())) return;
    Node* slot = seat->betSlot;
    // The offset that puts the counter's centre on the layout's place for this seat's bet.
    const QPointF laidOut = slot->worldCenter() - slot->position();
    slot->setPosition(_betRef[size_t(seat->invitePos)]->worldCenter() - laidOut);
}

// An unknown id is ignored, so a repeated leave event does no harm. The placeholder is brought
// back before the seat is destroyed, since the seat view itself does that.
void PlayUI::LeaveUser(const std::string& playerId) {
    HUDPlayer* seat = SeatById(playerId);
    if (!seat) return;
    seat->showInvite();
    if (seat->isLocalUser()) UserCards.clear();
    // Its tweens, routines and delayed calls (turn timer, flights, balance) go with it.
    seat->Destroy();
    // The pointer is merely compared here, not followed, so it may be erased after Destroy.
    // SeatById found it in this vector, so the search succeeds.
    _Players.erase(std::find(_Players.begin(), _Players.end(), seat));
}

// The balance and currency are tested before anything is cleared, and the dashboard opens last,
// when the table no longer holds seats.
void PlayUI::LeaveToDashboard() {
    GS& gs = GS::Inst();
    if (gs.playType == TableMode::Diamonds && gs.myProfile->userdiamonds == 0 &&
        gs.seams.dashboardClick)
        gs.seams.dashboardClick("store");
    ClearResetTable(true);
    ReInitPlayer();
    GS::OpenScreenUI("Dashboard");
}

// The order carries the meaning: timers, routines and flying chips stop first, then the seats they
// may refer to are destroyed, then pot, cards and labels are reset. Work left running past
// ReInitPlayer could use a destroyed seat.
void PlayUI::ClearResetTable(bool) {
    CancelInvoke(kTournamentTimer);
    TournamentEndTimer->setActive(false);
    _tEndstime = 0;
    GS::Inst().ShuffleCardAssign();
    // Nothing of the table goes on: countdown, dealing, hints, collections, the showdown,
    // delayed calls, and the chips in flight.
    hand.StopAllRoutines();
    _roundTimerRoutine.Stop();
    ChipFlights::Ground(flyLayer);
    TurnHintObj->setActive(false);
    SetCountDownWaitLbl("", false);
    // No question stays about leaving a table that is gone.
    CloseExitQuestion();
    ReInitPlayer();
    ResetTable();
}

// Destroys every seat view and empties both lists, so no pointer to a removed seat stays behind.
// UserCards is only emptied here, whereas ClearUserData also destroys the cards it lists.
void PlayUI::ReInitPlayer() {
    for (HUDPlayer* seat : _Players) {
        seat->showInvite();
        seat->Destroy();
    }
    _Players.clear();
    UserCards.clear();
}

// Clears the hand but keeps the seats: called on its own, it leaves players in place with their
// views cleared. From ClearResetTable it finds _Players already empty.
void PlayUI::ResetTable() {
    TotalBetObj->setActive(false);
    TotalBetObj->UpdateAmount(0);
    for (CardCell* card : pileCards) card->ResetHidden();
    WinnerLblObj->setActive(false);
    ClearUserData();
}

void PlayUI::ClearUserData() {
    for (HUDPlayer* seat : _Players) seat->ClearPlayer();
    for (CardCell* card : UserCards) card->Destroy();
    UserCards.clear();
    userTurn = false;
    UserShowOptions();
}

void PlayUI::SetCountDownWaitLbl(const std::string& text, bool visible) {
    waitingLbl->setText(QString::fromStdString(text));
    waitingParent->setActive(visible);
}

// ---- the tournament's end ----

void PlayUI::StartTournamentEndTimer(int64_t seconds) {
    _tEndstime = seconds;
    CancelInvoke(kTournamentTimer);
    // The end of a tournament is a time of the world: the countdown counts real seconds.
    InvokeRepeating(
        kTournamentTimer, 1, 1, [this] { UpdateTEndsTimer(); }, true);
}

// Each tick shows the banner if due, subtracts a second, then writes the text. From 601, the first
// tick writes "10:00" while the banner is still hidden; the second finds 600, shows it and writes
// "09:59". The tick after "00:00" writes the ended text and cancels the timer.
void PlayUI::UpdateTEndsTimer() {
    if (_tEndstime <= 0) {
        _tEndstime = 0;
        TournamentEndTimerText->setText(kTournamentEndedText);
        CancelInvoke(kTournamentTimer);
        return;
    }
    if (_tEndstime <= kTournamentBannerSeconds) TournamentEndTimer->setActive(true);
    --_tEndstime;
    TournamentEndTimerText->setText(
        QString::fromStdString(kTournamentEndsText + TournamentTimeText(_tEndstime)));
}

// Days and hours appear only when above zero; minutes and seconds are always written. 90061
// seconds is 1 day, 1 hour, 1 minute and 1 second, giving "1 Day 01:01:01"; 65 seconds gives
// "01:05". Negative input counts as 0 and gives "00:00".
std::string PlayUI::TournamentTimeText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const int64_t days = seconds / 86400;
    const int64_t hours = seconds / 3600 % 24;
    const int64_t minutes = seconds / 60 % 60;
    const int64_t secs = seconds % 60;
    char buffer[64];
    std::string text;
    if (days > 0) text += std::to_string(days) + " Day ";
    if (hours > 0) {
        // The cast is needed because int64_t is not long long on every platform, while %lld
        // requires exactly that type.
        std::snprintf(buffer, sizeof buffer, "%02lld:", static_cast<long long>(hours));
        text += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(secs));
    return text + buffer;
}

// ---- commands ----

bool PlayUI::AlertOpen() const {
    return AlertUI::Inst() != nullptr;
}

// A child scaled to zero width counts as closed even if it is still active.
bool PlayUI::DialogOpen() const {
    if (AlertOpen()) return true;
    // A popup over the table (settings, a profile, the invitation list): the network warning
    // is no dialog.
    for (Node* child : dynamicChildren())
        if (child != NetworkPreLoader::Instance() && child->active() && child->scaleX() != 0)
            return true;
    return false;
}

bool PlayUI::ConnectionLost() const {
    return GS::Inst().isSocketDisconnect;
}

void PlayUI::FollowConnection() {
    // The warning shows over the table exactly while the connection is lost (and the table is
    // the current screen: only then can anything of it be pressed).
    const bool usable = !ConnectionLost();
    // A leave asked for now could not be sent: the question goes, and may be asked again
    // once the connection is back.
    if (!usable) CloseExitQuestion();
    inputBlocker->setActive(!usable);
    setInteractable(usable);
    betSelection->setInteractable(usable);
    for (HUDPlayer* seat : _Players) seat->setInteractable(usable);
}

// Closes just the alerts marked as the exit question; other alerts over the table stay open.
void PlayUI::CloseExitQuestion() {
    for (Node* child : dynamicChildren())
        if (auto* alert = qobject_cast<AlertUI*>(child); alert && alert->isExitPopup)
            alert->onCloseScreen();
}

// An alert that is already open blocks a second one, so repeated presses of the back button do not
// stack questions.
void PlayUI::ShowExitDialog() {
    if (AlertOpen()) return;
    const bool diamonds = GS::Inst().playType == TableMode::Diamonds;
    auto* alert = Instantiate<AlertUI>(this);
    alert->Init(kExitTitle, std::string(kExitMessage) + (diamonds ? "diamonds" : "chips") + ".");
    alert->MakeExitPopup(playBG->sprite());
    alert->ShowButton(1);
    alert->ShowButton(2);
}

// Passing an empty function removes the entry, after which OpenPopup falls back to its toast for
// that name.
void PlayUI::SetPopupOpener(const std::string& name, PopupOpener opener) {
    if (opener)
        openers_[name] = std::move(opener);
    else
        openers_.erase(name);
}

void PlayUI::OpenPopup(const std::string& name) {
    auto it = openers_.find(name);
    if (it == openers_.end()) {
        GS::Inst().ShowToastMsg(kComingSoon, 2);
        return;
    }
    // A copy: the opener may replace itself.
    PopupOpener open = it->second;
    open(*this);
}

// Betting commands return before the click sound is played here. An unknown command plays the
// click and does nothing more.
void PlayUI::OnUIClick(const std::string& command) {
    for (const char* option : kOptionCommands)
        if (command == option) return OnPlayOptionClick(command);
    GS::Inst().PlaySFX(kClickSound);
    if (command == "back")
        ShowExitDialog();
    else if (command == "setting" || command == "buddie" || command == "chat" ||
             command == "invite")
        OpenPopup(command);
}

// Runs as an endless coroutine that sleeps until the next back key. The conditions are tested
// after each key, so one pressed under a dialog or during a lost connection is ignored and not
// kept for later.
Routine PlayUI::WatchBackKey() {
    for (;;) {
        co_await WaitForBackKey();
        if (GS::Inst().currentState == UIState::Play && !DialogOpen() && !ConnectionLost())
            OnUIClick("back");
    }
}

// The returned entries point into list, so the caller must keep that Json alive and unchanged
// while using them. Order follows the list, not the seats. With three players seated and entries
// for seats 2, 2, 7 and 0, the second and third are skipped and the result holds seats 2 and 0.
std::vector<PlayUI::SeatEntry> PlayUI::EntriesBySeat(const Json& list, const char* code,
                                                     bool strictSi) const {
    std::vector<SeatEntry> out;
    const size_t count = list.is_array() ? list.size() : 0;
    for (size_t i = 0; i < count && out.size() < _Players.size(); ++i) {
        const Json& entry = list[i];
        // In the lenient case a missing "si" reads as -1, which matches no seat because
        // AddTablePlayerDetail refuses negative numbers. In the strict case an empty optional
        // leads to the same skip.
        const std::optional<int> si = strictSi ? JsonAccess::RequiredInt(entry, "si")
                                               : JsonAccess::INT_ParseAndGetValue(entry, "si", -1);
        HUDPlayer* seat = si ? SeatBySi(*si) : nullptr;
        if (!seat || std::any_of(out.begin(), out.end(),
                                 [seat](const SeatEntry& e) { return e.seat == seat; }))
            continue;
        out.push_back({seat, &entry});
    }
    if (out.size() < count)
        qCWarning(lcSeats()).noquote()
            << QStringLiteral(
                   "%1: %2 of %3 entries taken, one per seat at the table; the others "
                   "name no seat there, or one named before")
                   .arg(code)
                   .arg(out.size())
                   .arg(count);
    return out;
}

// Takes the server's seat number, not the position on screen. It returns null for a free seat, so
// callers must test the result.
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
// Null while the local player has no seat, for example after ReInitPlayer or when the table data
// did not list them.
HUDPlayer* PlayUI::LocalSeat() const {
    for (HUDPlayer* seat : _Players)
        if (seat->isLocalUser()) return seat;
    return nullptr;
}
