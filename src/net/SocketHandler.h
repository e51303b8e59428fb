#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DropLog.h"
#include "GS.h"
#include "Scheduler.h"
#include "SocketIo.h"

#include "Testingpopup.h"

// The one connection to the game server: waits for the network, finds the server (or
// takes a fixed address), connects, sends every request frame as "req", hands every
// "res" to GS, sends the heartbeat, notices a loss, reconnects and logs in again.
class SocketHandler : public QObject, public Owner {
    Q_OBJECT
public:
    SocketHandler(GS& gs, std::unique_ptr<SocketIo> socket);
    ~SocketHandler() override;

    static SocketHandler& Inst();
    static SocketHandler* Instance() { return inst_; }

    // At start: waits for the network, then the server chooser or ConnectToServer. Also
    // watches the connection flags for a loss, and closes the session when the app quits.
    void Start();

    // ---- session ----
    void SendData(const Json& frame);
    bool isSocketConnected() const { return socket && socket->IsConnected(); }
    void Connect();
    void Init();
    void ConnectToServer();
    void ConnectUsingPopup(int selectedIndex);
    void ReLogin();
    void Close();
    // Connected, and no reconnection or re-login is under way (GS.sessionReady while the
    // session exists: the requests that wait for it check it every 0.1 s).
    bool SessionReady() const;

    void TestResponse(const Json& payload);
    void TestPong();
    void TestOpen();
    void TestError();
    void TestClose();
    // A lost connection is tried again every kRetrySeconds; a try that succeeds is seen
    // within kConnectedPoll and the login goes out again at once.
    static constexpr double kRetrySeconds = 3;
    static constexpr double kConnectedPoll = 0.1;

    // ---- discovery ----
    void ChooseServer();
    void AdvanceWWWRequest(const std::string& url, const std::string& purpose);
    // Accepts a discovery reply: configuration, socket address, Init a second later.
    bool DataSplit(const Json& reply);
    static std::string SocketAddress(const std::string& host, const std::string& port,
                                     const std::string& proto);
    static constexpr const char* kSocketPath = "/socket.io/?EIO=4&transport=websocket";
    // Whether a socket address built from a discovery reply may be used: a valid address with
    // a host, over ws, wss, or their http and https spellings. Anything else (file:, ftp:,
    // javascript:, ...) ends discovery.
    static bool IsSocketAddress(const std::string& address);

    // The base address of the upload service for the current server type.
    std::string UploadPath() const;

    // A frame as the debug log shows it (sent or received): the value of every key that holds
    // a password, a token, an e-mail address or a mobile number (kMaskedKeys) masked, and every
    // e-mail-shaped piece of any other text. A value too deep to print becomes the text
    // JsonText::kTooDeep.
    static Json MaskSecrets(const Json& frame);
    static constexpr const char* kMasked = "********";
    static constexpr const char* kMaskedKeys[] = {"password",  "ue",         "email",
                                                  "useremail", "mobile_no",  "mobile",
                                                  "token",     "loginToken", "uploadToken"};

    std::unique_ptr<SocketIo> socket;
    bool isPongReceived = false;
    int32_t pingMissCounter = 0;
    bool isDebugLog = false;
    bool isPopup = false;
    bool isEncrypt = false;
    bool isDirect = false;
    ChooseSERVER _serverType = ChooseSERVER::Local;
    std::vector<std::string> chooseServer;
    std::vector<std::string> serverURL;
    std::vector<std::string> _uploadImgpaths;
    double discoveryTimeoutSeconds = 15;
    QPointer<Testingpopup> popup;  // the server chooser while it is up

private:
    Routine Begin();
    Routine Heartbeat();
    void WatchForLoss();
    void CheckForLoss();
    Routine Reconnect();
    Routine SecondAttempt(std::string url);
    // Parses a discovery body and hands it to DataSplit.
    void AcceptReply(const std::string& url, const std::string& body);
    void Log(const std::string& text) const;
    // A text from outside cut to a length fit for one log line.
    static std::string Shortened(const std::string& text);
    // One line per dropped "res" frame, rate-limited.
    void Drop(const std::string& reason);
    void OnLoss();
    int ServerIndex() const;

    static SocketHandler* inst_;
    GS& gs_;
    RoutineHandle heartbeat_;
    Event<const bool&>::Subscription lossWatch_, retryWatch_;
    int lifecycleSubscription_ = 0;
    DropLog drops_;
};
