/*
 * Builds the lobby's nodes and buttons, then keeps them in step with the connection, the current
 * screen and the player's balances. A button command becomes a server request, a device service or
 * a popup; play commands record the mode in GS first, because the popup starts from it. Popups are
 * found by name in a map of openers, so a name without one ends in a toast. Socket, reachability
 * and screen changes drive the button state and the idle animation. Balance events write the
 * shared profile in GS, then refresh the texts if a dashboard exists.
 */
#include "DashboardUI.h"

#include <algorithm>

#include "AlertUI.h"
#include "BootPopup.h"
#include "HelpUI.h"
#include "IMGLoader.h"
#include "ParticleBurst.h"
#include "ProfileUI.h"
#include "Requests.h"
#include "Runtime.h"
#include "SelectModePopup.h"
#include "SettingUI.h"

DashboardUI* DashboardUI::inst_ = nullptr;

namespace {

const char* const kPlayingCommands[] = {"offline", "online", "private", "tournament", "comeplay"};

bool IsPlayingCommand(const std::string& command) {
    return std::find(std::begin(kPlayingCommands), std::end(kPlayingCommands), command) !=
           std::end(kPlayingCommands);
}

}  // namespace

DashboardUI::DashboardUI() : ScreenUI("DashboardUI", "Dashboard", UIState::Dashboard) {
    inst_ = this;
    GS& gs = GS::Inst();

    titleTxt->setActive(false);  // the top bar says where the player is
    container = AddNode("container");
    avatarArea = AddNode("avatarArea");
    profileImg = Instantiate<IMGLoader>(avatarArea);
    profileImg->LoadIMG(gs.myProfile->profileUrl.empty() ? "1" : gs.myProfile->profileUrl);
    usernameTxt = AddNode("usernameTxt");
    userchipsTxt = AddNode("userchipsTxt");
    usermoneyTxt = AddNode("usermoneyTxt");
    KYCIMG = AddNode("KYCIMG");
    KYCIMG->setActive(false);

    // The first flag puts the button under HandleBtnsForNetwork, the second among the idle
    // animation's candidates. Practice takes only the second, so it stays usable without a
    // connection.
    AddButton("btnProfile", "Profile", true, false);
    AddButton("btnStore", "Store", true, true);
    // The game modes.
    AddButton("btnOffline", "Practice", false, true);
    AddButton("btnOnline", "Play Online", true, true);
    AddButton("btnPrivate", "Private Table", true, true);
    AddButton("btnTournament", "Tournaments", true, true);
    AddButton("btnComeplay", "Come N' Play", true, true);
    // The toolbar.
    AddButton("btnFreechips", "Free Chips", true, true);
    AddButton("btnRoullete", "Spin Wheel", true, true);
    AddButton("btnBuddies", "Buddies", true, false);
    AddButton("btnShare", "Share", false, false);
    AddButton("btnRate", "Rate Us", false, false);
    AddButton("btnInfo", "Help", false, false);
    AddButton("btnSetting", "Settings", false, false);
    WithdrawBtn = AddButton("WithdrawBtn", "Withdraw", true, false);
    WithdrawBtn->setActive(false);

    chipsBlast = AddNode("chipsBlast");
    diamondsBlast = AddNode("diamondsBlast");
    chipsBurst = Instantiate<ParticleBurst>(chipsBlast, QStringLiteral("qrc:/Art/chip.png"));
    diamondsBurst =
        Instantiate<ParticleBurst>(diamondsBlast, QStringLiteral("qrc:/Art/diamond.png"));

    // The mode popup lives here for the whole run; a stake popup is made when a mode asks.
    selectModePopup = Instantiate<SelectModePopup>(this);
    SetPopupOpener("selectmode", [](DashboardUI& d, const Json&) { d.selectModePopup->OpenUI(); });
    SetPopupOpener("boot", [](DashboardUI& d, const Json&) { Instantiate<BootPopup>(&d); });
    // The settings panel and the help, made per use; each destroys itself when closed.
    SetPopupOpener("setting",
                   [](DashboardUI& d, const Json&) { Instantiate<SettingUI>(&d)->Init(); });
    SetPopupOpener("info", [](DashboardUI& d, const Json&) { Instantiate<HelpUI>(&d); });
    SetPopupOpener("profile", [](DashboardUI& d, const Json& data) { ProfileUI::Open(&d, data); });

    // The buttons start disabled; they follow the connection from here on.
    HandleBtnsForNetwork(false);
    socketWatch_ = gs.connection.isSocketOpen.changed.Subscribe([this](bool) { FollowNetwork(); });
    reachWatch_ = gs.isReachable.changed.Subscribe([this](bool) { FollowNetwork(); });
    screenWatch_ = gs.currentState.changed.Subscribe([this](UIState) { FollowIdleAnimation(); });
    // Reads the connection as it stands now, so that a socket opened before this screen was built
    // enables the buttons without waiting for a change.
    FollowNetwork();
    StartRoutine(WatchBackKey());

    // The callbacks look up inst_ when called instead of capturing this, so a call made while no
    // dashboard exists does nothing.
    gs.seams.dashboardClick = [](const std::string& command) {
        if (inst_) inst_->OnUIClick(command);
    };
    gs.seams.openKyc = [] {
        if (inst_) inst_->OpenPopup("kyc");
    };
    RegisterDashboardHandlers(gs);
}

DashboardUI::~DashboardUI() {
    // If a newer dashboard has taken over inst_, the seams are its own and must survive the older
    // one's destruction. GS may also be gone by now, hence the pointer check.
    if (inst_ != this) return;
    inst_ = nullptr;
    if (GS* gs = GS::Instance()) {
        gs->seams.dashboardClick = nullptr;
        gs->seams.openKyc = nullptr;
    }
}

DashboardUI& DashboardUI::Inst() {
    if (!inst_) qFatal("DashboardUI used before it was created");
    return *inst_;
}

Node* DashboardUI::AddButton(const char* name, const char* label, bool needsServer, bool animated) {
    Node* button = AddNode(name, container);
    button->setText(label);
    if (needsServer) AllDashboardBtns.push_back(button);
    if (animated) btnAnimatores.push_back(button);
    return button;
}

// ---- opening and filling ----

void DashboardUI::OnOpened() {
    GS& gs = GS::Inst();
    if (AudioService* audio = gs.services.audio.get()) {
        if (!gs.isMusic)
            audio->StopMusic();
        else if (!audio->IsMusicPlaying())
            audio->PlayMusic();
    }
    DashboardDataUI();
    container->setPosition({0, 0});
    // Cleared only after DashboardDataUI, which reads it to decide on reloading the avatar; the
    // other way round the first opening would not refresh the picture.
    gs.isFromSplash = false;
    if (gs.isNew) {
        // Nobody asked for it: until the redeem popup exists, a new account sees nothing
        // rather than a "Coming soon" it did not press for.
        if (openers_.count("redeem")) OpenPopup("redeem");
        // Cleared even when there was no redeem opener, so later openings don't offer it until a
        // login reply sets it again.
        gs.isNew = false;
    }
    WithdrawBtn->setActive(gs.isWithdraw);
}

void DashboardUI::DashboardDataUI() {
    GS& gs = GS::Inst();
    usernameTxt->setText(QString::fromStdString(gs.myProfile->username));
    KYCIMG->setActive(gs.isKYC);
    if (gs.isFromSplash) ImageUpdate();
    updateChips();
}

void DashboardUI::updateChips() {
    const PlayerDetail& me = GS::Inst().myProfile;
    userchipsTxt->setText(GS::FormatNumber(me.userchips));
    usermoneyTxt->setText(GS::FormatNumber(me.userdiamonds));
}

void DashboardUI::ImageUpdate() {
    profileImg->LoadIMG(GS::Inst().myProfile->profileUrl);
}

// ---- the network state of the buttons ----

void DashboardUI::FollowNetwork() {
    const GS& gs = GS::Inst();
    // The device's network is asked only while the socket is up: a closed socket already
    // says no, and the question loads the platform's network backend.
    HandleBtnsForNetwork(gs.connection.isSocketOpen && gs.internetAvail());
}

void DashboardUI::HandleBtnsForNetwork(bool isShow) {
    // isShowBtn starts true, so the constructor's call with false gets past this test and disables
    // the buttons. Repeated notifications of the same state stop here.
    if (isShow == isShowBtn) return;
    isShowBtn = isShow;
    for (Node* button : AllDashboardBtns) button->setInteractable(isShow);
    FollowIdleAnimation();
}

// ---- idle animations ----

void DashboardUI::FollowIdleAnimation() {
    const bool wanted = isShowBtn && GS::Inst().currentState == UIState::Dashboard;
    // Comparing with the routine's real state lets the network and screen watches both call this
    // freely: a running loop isn't restarted.
    if (wanted == idle_.IsRunning()) return;
    if (wanted) {
        idle_ = StartRoutine(IdleAnimation());
        return;
    }
    // Stopping the loop doesn't end a tween already started on a button, so each candidate's
    // tweens are killed and its scale put back to 1; otherwise one could stay swollen.
    idle_.Stop();
    for (Node* button : btnAnimatores) {
        Tweens::Kill(button);
        button->setScale(1);
    }
}

Routine DashboardUI::IdleAnimation() {
    GS& gs = GS::Inst();
    for (;;) {
        // The wait comes before the empty check, so an empty list costs one pass per interval
        // rather than a loop that never yields.
        co_await WaitForSecondsRealtime(kIdleSeconds);
        if (btnAnimatores.empty()) continue;
        const int last = int(btnAnimatores.size()) - 1;
        // The clamp keeps the index inside the list whatever the range's upper end: eight
        // candidates give last = 7, and a drawn 8 would become 7.
        const int index = std::min(gs.random.range(0, last), last);
        PlayIdleAnimation(btnAnimatores[size_t(index)]);
    }
}

void DashboardUI::PlayIdleAnimation(Node* button) {
    // A short swell and settle, from the start.
    Tweens::Kill(button);
    // The kill above may leave the button in mid-swell, so the scale is reset before the new
    // tween. Both halves take 0.18 + 0.4 = 0.58 seconds, less than the wait of about 0.67 between
    // picks.
    button->setScale(1);
    Tweens::Scale(button, 1.07, 0.18).SetEase(QEasingCurve::OutQuad).OnComplete([button] {
        Tweens::Scale(button, 1, 0.4).SetEase(QEasingCurve::OutBack);
    });
}

// ---- the back key ----

bool DashboardUI::NothingOpen() const {
    if (AlertUI::Inst()) return false;
    // Scale matters because the mode popup stays a child of the dashboard while collapsed; testing
    // active alone could count it as open. In the layer loop other screens are passed over, since
    // only dialogs there should hold back the quit question.
    const auto shown = [](const Node* n) { return n->active() && n->scaleX() > 0; };
    // Popups are created on the dashboard; a collapsed one (scale zero) is closed.
    for (const Node* child : dynamicChildren())
        if (shown(child)) return false;
    // Dialogs placed above every screen.
    if (const Node* layer = GS::Inst().screensLayer)
        for (const Node* child : layer->dynamicChildren())
            if (!qobject_cast<const ScreenUI*>(child) && shown(child)) return false;
    return true;
}

Routine DashboardUI::WatchBackKey() {
    for (;;) {
        co_await WaitForBackKey();
        // The quit alert is itself created on the dashboard, so while it shows NothingOpen is
        // false and another back press doesn't stack a second one.
        if (GS::Inst().currentState == UIState::Dashboard && NothingOpen()) ShowQuitAlert();
    }
}

void DashboardUI::ShowQuitAlert() {
    auto* alert = Instantiate<AlertUI>(this);
    alert->Init("Alert", kQuitText);
    alert->ShowButton(2);
    alert->ShowButton(3);
}

// ---- commands ----

void DashboardUI::OnUIClick(const std::string& command) {
    // Play commands leave before the click sound below, because OnPlayingClick plays it itself.
    if (IsPlayingCommand(command)) {
        OnPlayingClick(command);
        return;
    }
    GS& gs = GS::Inst();
    gs.PlaySFX(0);
    if (command == "profile") {
        Requests::Send(Requests::ShowProfile(gs.myProfile->_id));
    } else if (command == "rate") {
        if (gs.services.addressOpener) gs.services.addressOpener->Open(gs.androidAppLink);
    } else if (command == "share") {
        Share();
    } else if (command == "withdraw") {
        Withdraw();
    } else if (command == "store" || command == "freechips" || command == "info" ||
               command == "setting" || command == "buddies" || command == "roullete") {
        OpenPopup(command);
    }
}

void DashboardUI::OnPlayingClick(const std::string& command) {
    GS& gs = GS::Inst();
    gs.PlaySFX(0);
    if (command == "offline") {
        // Both values are set before OpenPopup, because the stake popup is created inside that
        // call and works from them.
        gs.playMode = PlayMode::Offline;
        gs.playType = TableMode::Chips;
        OpenPopup("boot");
    } else if (command == "online") {
        gs.playMode = PlayMode::Online;
        OpenPopup("selectmode");
    } else if (command == "private") {
        gs.playMode = PlayMode::Private;
        gs.playType = TableMode::Diamonds;
        OpenPopup("boot");
    } else if (command == "tournament") {
        gs.playMode = PlayMode::Tournament;
        OpenPopup("selectmode");
    } else if (command == "comeplay") {
        gs.playMode = PlayMode::ComePlay;
        gs.playType = TableMode::Diamonds;
        OpenPopup("boot");
    }
}

void DashboardUI::Share() {
    GS& gs = GS::Inst();
    if (!gs.services.shareSheet) return;
    std::string subject;
    if (gs.services.device)
        subject = gs.services.device->ProductName() + gs.services.device->AppVersion();
    const std::string text =
        "Play Quillora with Me! Download the mobile app and enter my referral code " +
        gs.refercode.get() + " to enjoy special rewards. " + gs.androidAppLink;
    gs.services.shareSheet->Share(gs.GameIconPath, subject, text);
}

void DashboardUI::Withdraw() {
    GS& gs = GS::Inst();
    // The order decides: a guest gets the guest alert even with isKYC set, and isFillkyc counts
    // only while isKYC is false. With both false the player is told the KYC is under review.
    if (gs.session == int32_t(GameSession::Guest))
        ShowKycAlert(
            "You are still logged in as a Guest. Please login with other options to prceed "
            "further",
            {2, 8});
    else if (gs.isKYC)
        OpenPopup("withdraw");
    else if (gs.isFillkyc)
        ShowKycAlert(
            "Please Do your KYC. After KYC approval you can withdraw your diamonds amount.",
            {2, 7});
    else
        ShowKycAlert("Your KYC is under review. Please wait till we notify you back", {0});
}

void DashboardUI::ShowKycAlert(const std::string& text, std::vector<int> buttons) {
    auto* alert = Instantiate<AlertUI>(this);
    alert->Init("KYC Alert", text);
    for (int b : buttons) alert->ShowButton(b);
}

// ---- popups built elsewhere ----

void DashboardUI::SetPopupOpener(const std::string& name, PopupOpener opener) {
    // An empty function removes the name, which brings back the toast in OpenPopup and makes
    // OnOpened's redeem check fail again.
    if (opener)
        openers_[name] = std::move(opener);
    else
        openers_.erase(name);
}

void DashboardUI::OpenPopup(const std::string& name, const Json& data) {
    auto it = openers_.find(name);
    if (it == openers_.end()) {
        GS::Inst().ShowToastMsg("Coming soon", 2);
        return;
    }
    // A copy: the opener may replace itself.
    PopupOpener open = it->second;
    open(*this, data);
}

// ---- bursts ----

void DashboardUI::PlayChipsBlast(int particles) {
    chipsBurst->Emit(particles, GS::Inst().random);
}

void DashboardUI::PlayDiamondsBlast(int particles) {
    diamondsBurst->Emit(particles, GS::Inst().random);
}

// ---- events ----

void RegisterDashboardHandlers(GS& gs) {
    // "chips" and "diamonds" are new totals, not amounts to add. Without a dashboard the profile
    // in GS is still updated, and the texts read it when the screen next opens.
    gs.RegisterHandler("UC", [](const Json& event) {
        const Json& data = JsonAccess::Child(event, "data");
        GS& g = GS::Inst();
        // A missing key keeps its balance; one that does not parse reads 0.
        g.myProfile.Modify([&](PlayerDetail& me) {
            me.userchips = JsonAccess::LONG_ParseAndGetValue(data, "chips", me.userchips);
            me.userdiamonds = JsonAccess::LONG_ParseAndGetValue(data, "diamonds", me.userdiamonds);
        });
        if (DashboardUI* dashboard = DashboardUI::Instance()) dashboard->updateChips();
    });
    gs.RegisterHandler("CFSB", [](const Json& event) {
        const Json& data = JsonAccess::Child(event, "data");
        // Unlike "UC", an event without totalChips is dropped whole, with no burst. A value that
        // is present replaces the balance: 500 chips and a total of 1500 give 1500, not 2000.
        if (!JsonAccess::RequiredString(data, "totalChips")) return;
        GS& g = GS::Inst();
        g.myProfile.Modify([&](PlayerDetail& me) {
            me.userchips = JsonAccess::LONG_ParseAndGetValue(data, "totalChips", 0);
        });
        if (DashboardUI* dashboard = DashboardUI::Instance()) {
            dashboard->updateChips();
            dashboard->PlayChipsBlast(DashboardUI::kBurstParticles);
        }
    });
    RegisterProfileHandlers(gs);
}
