#pragma once

#include <QImage>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "Config.h"
#include "ConnectionFlags.h"
#include "Deck.h"
#include "Dispatcher.h"
#include "Event.h"
#include "FireBaseInit.h"
#include "GameEnums.h"
#include "JsonAccess.h"
#include "Picture.h"
#include "PlayerProfile.h"
#include "Random.h"
#include "Records.h"
#include "Requests.h"
#include "Scheduler.h"
#include "ScreenRouter.h"
#include "Services.h"
#include "Shuffle.h"
#include "UserSettings.h"

class Node;

// The calls from the core into screens that other parts of the client build. Each is
// optional; until a screen is there, the command that leads to it does nothing more.
struct AppSeams {
    std::function<void(const std::string& command)> dashboardClick;  // DashboardUI.OnUIClick
    std::function<void()> openKyc;                                   // identity check popup
    std::function<void(bool)> offlineClearResetTable;  // OfflinePlayUI.ClearResetTable
    // PlayUI.ClearResetTable with the players cleared, then PlayUI.ReInitPlayer
    std::function<void()> playClearResetTable;
    std::function<void()> loginUser;     // LoginUI.LoginUser: the login for the stored kind
    std::function<void()> loginRefused;  // LoginUI: the login just sent was refused
    // The tournament result popup on the dashboard, opened by a push notification
    // (TournamentWinner.InitNotification, not after a login) with the result details.
    std::function<void(const Json& details)> tournamentResult;
};

// The global state and service object: created before any screen, alive for the whole run.
// A front: its state lives in small parts with one job each (screen router, dispatcher,
// connection flags, player profile, user settings) that announce their changes; the names
// on GS reach into them.
class GS : public QObject, public Owner {
    Q_OBJECT
public:
    using Handler = Dispatcher::Handler;

    GS(Services& services, BuildSettings settings);
    ~GS() override;

    static GS& Inst();
    static GS* Instance() { return inst_; }

    // Once, after creation: the internet check, the deck and the push registration.
    void Start();

    // ---- the parts ----
    ScreenRouter router;
    Dispatcher dispatcher;
    ConnectionFlags connection;
    PlayerProfile player;
    UserSettings userSettings;
    FireBaseInit firebase{*this};  // push notifications

    // ---- screens ----
    // Opens the screen through the router; nothing happens before GS exists.
    static void OpenScreenUI(const std::string& name);
    Event<const std::string&>& OnOpenUI = router.OnOpenUI;
    Watched<UIState>& currentState = router.currentState;
    // The layer of main screens, registered by the app shell: alerts above every screen.
    Node*& screensLayer = router.screensLayer;
    AppSeams seams;

    // ---- traffic ----
    // Builds {"en": code, "data": payload} and hands it to the socket session.
    void SocketHandler_OnSocketEmit(const std::string& eventCode, const Json& payload);
    void OnReceiveData(const Json& serverFrame);
    void SocketHandler_OnSocketResponse(const Json& serverFrame);
    Event<const Json&>& OnSocketResponse = dispatcher.OnSocketResponse;
    // The socket session's SendData (set when the session exists).
    std::function<void(const Json& frame)>& sendData = dispatcher.sendData;
    std::function<bool()>& sessionReady = dispatcher.sessionReady;
    void RegisterHandler(const std::string& eventCode, Handler handler) {
        dispatcher.RegisterHandler(eventCode, std::move(handler));
    }
    static const std::vector<std::string>& DispatchCodes() { return Dispatcher::DispatchCodes(); }

    // The delayed table join: shows the request's busy indicator now and sends the "STAJ"
    // 2 s later, from a routine of GS (the calling popup may close at once).
    void CallCustomPlayNow(const Requests::Request& stake);
    Routine CallPlayNow(Requests::Request stake);

    // ---- encryption of frames, with the key and vector of the build settings ----
    // Base64 of the cipher text; std::nullopt (and the reason in *error) on failure.
    std::optional<std::string> AESEncrypt(std::string_view plain,
                                          std::string* error = nullptr) const;
    std::optional<std::string> AESDecrypt(std::string_view cipher,
                                          std::string* error = nullptr) const;

    // ---- services ----
    void PlaySFX(int id);
    static QString FormatNumber(int64_t amount);
    static QImage ScaleTexture(const QImage& source, int width, int height);
    void ShowToastMsg(const std::string& message, int durationCode);
    bool internetAvail() const;
    bool INTERNETAvail() const { return connection.isReachable; }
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
    Watched<PlayerDetail>& myProfile = player.myProfile;
    Watched<PlayMode>& playMode = player.playMode;
    Watched<TableMode>& playType = player.playType;
    Watched<int32_t>& session = player.session;
    Watched<bool>& isSound = userSettings.isSound;
    Watched<bool>& isVibrate = userSettings.isVibrate;
    Watched<bool>& isMusic = userSettings.isMusic;
    Watched<bool>& isSocketDisconnect = connection.isSocketDisconnect;
    Watched<bool>& onceTry = connection.onceTry;
    Watched<bool>& isReloginCalled = connection.isReloginCalled;
    std::optional<Config> _config;
    std::string _deviceType;
    Watched<bool>& isFromSplash = player.isFromSplash;
    std::vector<int64_t> bootList{1, 2, 5, 10, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
    // The practice table's seat count (3, 5 or 9), chosen in the stake popup; the practice
    // table seats that many when it opens.
    int32_t offlineMaxSeat = 3;
    Watched<std::string>& refercode = player.refercode;
    Watched<bool>& isNew = player.isNew;
    bool isWithdraw = false;
    Watched<bool>& isKYC = player.isKYC;
    Watched<bool>& isFillkyc = player.isFillkyc;
    Watched<std::string>& firebaseTokenId = player.firebaseTokenId;
    std::vector<CardPicture> OriginalCard;
    Deck deck;
    std::string GameIconPath;
    Watched<bool>& isReachable = connection.isReachable;
    std::string _internetCheckUrl;
    std::string androidAppLink;
    std::string shareLink;
    std::vector<int32_t> bonusAmountList;
    // The built-in avatars, each named by its number (what a picture value holds when it is
    // not a web address); also the robots' avatars.
    std::vector<Picture> playerProfileList;
    // The player's last uploaded photo (512 x 512), shown by the profile once it is accepted.
    QImage defaultProfile;
    // The login reply's permission for uploads, held in memory only (never stored or logged).
    std::string uploadToken;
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
    Event<const Json&>::Subscription dispatchSubscription_;
    int lifecycleSubscription_ = 0;
};
