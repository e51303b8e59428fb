#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "JsonAccess.h"
#include "ScreenUI.h"

class IMGLoader;
class ParticleBurst;
class SelectModePopup;

// The lobby screen after login: the player's name, avatar, chips and diamonds, the five game
// modes and the account and wallet commands. Popups opened from here are its dynamic
// children. Its server buttons follow the connection: disabled while the device has no
// network or the socket session is not connected.
class DashboardUI : public ScreenUI {
    Q_OBJECT
public:
    // Real seconds between two idle animations: 40 frames of a 60 Hz display, timed on the
    // clock so that the loop rests between them instead of counting frames.
    static constexpr double kIdleSeconds = 40.0 / 60.0;
    // Particles of a credited balance.
    static constexpr int kBurstParticles = 100;

    DashboardUI();
    ~DashboardUI() override;

    static DashboardUI& Inst();
    static DashboardUI* Instance() { return inst_; }

    // Name, KYC mark, balances, and the avatar on the first opening after a login.
    void DashboardDataUI();
    void updateChips();
    void ImageUpdate();
    // Enables or disables every button of AllDashboardBtns, once per change.
    void HandleBtnsForNetwork(bool isShow);

    void OnUIClick(const std::string& command) override;
    void OnPlayingClick(const std::string& command);

    // ---- the popups other parts of the client build ----
    // Opens a popup by its name ("store", "buddies", "setting", "info", "profile", "roullete",
    // "withdraw", "kyc", "redeem", "freechips", "selectmode", "boot"): the opener that part
    // wired in, with the data the popup starts from (the "MP" profile, say). Without an opener
    // the player is told "Coming soon".
    using PopupOpener = std::function<void(DashboardUI& dashboard, const Json& data)>;
    void SetPopupOpener(const std::string& name, PopupOpener opener);
    void OpenPopup(const std::string& name, const Json& data = Json());

    // Whether the back key would ask to quit: nothing is open over the dashboard.
    bool NothingOpen() const;
    // The chips or diamonds burst, `count` particles.
    void PlayChipsBlast(int count = kBurstParticles);
    void PlayDiamondsBlast(int count = kBurstParticles);

    // ---- elements ----
    Node* avatarArea;  // the avatar picture covers it
    IMGLoader* profileImg;
    Node* usernameTxt;
    Node* userchipsTxt;
    Node* usermoneyTxt;
    Node* container;
    Node* WithdrawBtn;
    Node* KYCIMG;
    Node* chipsBlast;     // where the chips burst starts
    Node* diamondsBlast;  // where the diamonds burst starts
    ParticleBurst* chipsBurst;
    ParticleBurst* diamondsBurst;
    // The mode popup, collapsed until a mode asks for it.
    SelectModePopup* selectModePopup;
    // Every button that needs the server.
    std::vector<Node*> AllDashboardBtns;
    // The buttons that take turns at the idle animation.
    std::vector<Node*> btnAnimatores;

    // ---- state ----
    bool isShowBtn = true;

    static constexpr const char* kQuitText = "Do yo want to quit this game?";

protected:
    void OnOpened() override;

private:
    Node* AddButton(const char* name, const char* label, bool needsServer, bool animated);
    void FollowNetwork();
    void FollowIdleAnimation();
    Routine IdleAnimation();
    void PlayIdleAnimation(Node* button);
    Routine WatchBackKey();
    void ShowQuitAlert();
    void Share();
    void Withdraw();
    void ShowKycAlert(const std::string& text, std::vector<int> buttons);

    static DashboardUI* inst_;
    std::map<std::string, PopupOpener> openers_;
    RoutineHandle idle_;
    Event<const bool&>::Subscription socketWatch_, reachWatch_;
    Event<const UIState&>::Subscription screenWatch_;
};

// The balance events: "UC" (chips and diamonds) and "CFSB" (the share bonus, with its chips
// burst), and the profile popup's events (RegisterProfileHandlers: "MP", "UMP", ...).
void RegisterDashboardHandlers(GS& gs);
