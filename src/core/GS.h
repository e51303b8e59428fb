#pragma once

#include <QImage>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BuildSettings.h"
#include "Config.h"
#include "Deck.h"
#include "Event.h"
#include "JsonAccess.h"
#include "Random.h"
#include "Records.h"
#include "Scheduler.h"
#include "Services.h"
#include "Shuffle.h"

class Node;

enum class PlayMode : int32_t {
    Offline = 0,
    Online = 1,
    Tournament = 2,
    ComePlay = 3,
    Private = 4
};
enum class TableMode : int32_t { Chips = 0, Diamonds = 1 };
enum class GameSession : int32_t { None = 0, Guest = 1, fb = 2, gmail = 3, custom = 4 };
enum class UIState : int32_t {
    None = 0,
    Splash = 1,
    Login = 2,
    Register = 3,
    ForgotPass = 4,
    Dashboard = 5,
    Play = 6,
    OfflinePlay = 7
};
enum class PlayerStatus : int32_t {
    None = -1,
    Call = 0,
    Check = 1,
    Fold = 2,
    Blind = 3,
    AllIn = 4
};
enum class ChooseSERVER : int32_t { Local = 0, Live = 1 };

// The calls from the core into screens that other parts of the client build. Each is
// optional; until a screen is there, the command that leads to it does nothing more.
struct AppSeams {
    std::function<void(const std::string& command)> dashboardClick;  // DashboardUI.OnUIClick
    std::function<void()> openKyc;                                   // identity check popup
    std::function<void(bool)> offlineClearResetTable;  // OfflinePlayUI.ClearResetTable
    std::function<void()> loginUser;  // LoginUI.LoginUser: the login for the stored kind
};

// The global state and service object: created before any screen, alive for the whole run.
class GS : public QObject, public Owner {
    Q_OBJECT
public:
    using Handler = std::function<void(const Json& eventFrame)>;

    GS(Services& services, BuildSettings settings);
    ~GS() override;

    static GS& Inst();
    static GS* Instance() { return inst_; }

    // Once, after creation: the internet check and the deck.
    void Start();

    // ---- screens ----
    static void OpenScreenUI(const std::string& name);
    Event<const std::string&> OnOpenUI;
    UIState currentState = UIState::None;
    // The screen containers, registered by the app shell: alerts are created in them.
    Node* screensLayer = nullptr;
    std::map<std::string, Node*> screenNodes;
    AppSeams seams;

    // ---- traffic ----
    // Builds {"en": code, "data": payload} and hands it to the socket session.
    void SocketHandler_OnSocketEmit(const std::string& eventCode, const Json& payload);
    void OnReceiveData(const Json& serverFrame);
    void SocketHandler_OnSocketResponse(const Json& serverFrame);
    Event<const Json&> OnSocketResponse;
    // The socket session's SendData (set when the session exists).
    std::function<void(const Json& frame)> sendData;
    // Handlers by event code, filled by the parts that handle them. Only codes of the
    // dispatch table have a slot; "ALLIN" shares the slot of "CALL".
    void RegisterHandler(const std::string& eventCode, Handler handler);
    static const std::vector<std::string>& DispatchCodes();

    void CallCustomPlayNow(const Json& data);
    Routine CallPlayNow(Json data);

    // ---- encryption of frames, with the key and vector of the build settings ----
    // Base64 of the cipher text; std::nullopt (and the reason in *error) on failure.
    std::optional<std::string> AESEncrypt(const std::string& plain,
                                          std::string* error = nullptr) const;
    std::optional<std::string> AESDecrypt(const std::string& cipher,
                                          std::string* error = nullptr) const;

    // ---- services ----
    void PlaySFX(int id);
    static QString FormatNumber(int64_t amount);
    static QImage ScaleTexture(const QImage& source, int width, int height);
    void ShowToastMsg(const std::string& message, int durationCode);
    bool internetAvail() const;
    bool INTERNETAvail() const { return isReachable; }
    bool checkBOOLParseAndGetValue(const Json& obj, std::string_view key, bool def) const {
        return JsonAccess::BOOL_ParseAndGetValue(obj, key, def);
    }
    int64_t checkLONGParseAndGetValue(const Json& obj, std::string_view key, int64_t def) const {
        return JsonAccess::LONG_ParseAndGetValue(obj, key, def);
    }
    void SaveSettings();
    void ApplyConfig(const ConfigBuild& build);

    // ---- cards ----
    void ShuffleCardAssign();
    template <class T>
    void ShuffleArray(std::vector<T>& items) {
        ::ShuffleArray(items, random);
    }
    template <class T>
    void ShuffleList(std::vector<T>& items) {
        ::ShuffleList(items, random);
    }
    const std::vector<CardPtr>& totalCards() const { return deck.totalCards(); }

    // ---- state ----
    PlayerDetail myProfile;
    PlayMode playMode = PlayMode::Offline;
    TableMode playType = TableMode::Chips;
    int32_t session = 0;
    bool isSound = true, isVibrate = true, isMusic = true;
    bool isSocketDisconnect = false, onceTry = false, isReloginCalled = false;
    std::optional<Config> _config;
    std::string _deviceType;
    bool isFromSplash = false;
    std::vector<int64_t> bootList{1, 2, 5, 10, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
    std::string refercode;
    bool isNew = false;
    bool isWithdraw = false;
    bool isKYC = false, isFillkyc = false;
    std::string firebaseTokenId;
    std::vector<CardPicture> OriginalCard;
    Deck deck;
    std::string GameIconPath;
    bool isReachable = false;
    std::string _internetCheckUrl;
    std::string androidAppLink;
    std::string shareLink;
    std::vector<int32_t> bonusAmountList;
    std::string EncKeyString, EncIvString;
    bool debugLog = false;

    Services& services;
    const BuildSettings settings;
    Random random;

private:
    Routine InternetCheck();
    void FailurePath(const std::string& en, const std::string& message, const Json& payload);
    void WriteGameIcon();
    void LoadCardPictures();

    static GS* inst_;
    std::unordered_map<std::string, Handler> handlers_;
    Event<const Json&>::Subscription dispatchSubscription_;
    int lifecycleSubscription_ = 0;
};
