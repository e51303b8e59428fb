/*
 * Runs the game session over a Socket.IO connection as a chain of routines and callbacks. Start
 * leads through Begin to a fixed address or to HTTP discovery, and both end in Init, which
 * registers the handlers and connects. Outgoing frames pass through SendData and incoming ones
 * through TestResponse, with encryption in between when the build asks for it. Loss handling is
 * driven by flags in GS: OnLoss raises isSocketDisconnect, CheckForLoss turns it into one
 * Reconnect routine guarded by onceTry, and ReLogin finishes it. Start has to run before a loss
 * can be noticed, because it subscribes to those flags.
 */
#include "SocketHandler.h"

#include <QLoggingCategory>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <iterator>

#include "JsonText.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "Testingpopup.h"

Q_LOGGING_CATEGORY(lcSession, "quillora.session")

namespace {

// The comparison is by content, exact and case-sensitive: "token" matches, "Token" does not.
bool IsMaskedKey(const std::string& key) {
    return std::any_of(std::begin(SocketHandler::kMaskedKeys), std::end(SocketHandler::kMaskedKeys),
                       [&](const char* masked) { return key == masked; });
}

bool IsAddressChar(char c, bool domain) {
    // std::isalnum is undefined for negative values, and a plain char above 0x7F can be negative,
    // hence the cast.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || u >= 0x80 || c == '.' || c == '-') return true;  // UTF-8 too
    return !domain && (c == '_' || c == '+' || c == '%');
}

// Replaces every e-mail-shaped piece of text (a local part, an at sign, a domain with a full
// stop inside it) by the mask. One pass: each scan stops at the next at sign.
bool MaskAddresses(std::string& text) {
    bool changed = false;
    std::string out;
    // Everything before `copied` has already been written to `out` or replaced by the mask. The
    // backward scan for a local part stops there, otherwise `begin - copied` below could wrap
    // around to a huge length.
    size_t copied = 0;
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        size_t begin = at;
        while (begin > copied && IsAddressChar(text[begin - 1], false)) --begin;
        size_t end = at + 1;
        while (end < text.size() && IsAddressChar(text[end], true)) ++end;
        while (end > at + 1 && text[end - 1] == '.') --end;  // a sentence's full stop
        // The search covers the rest of the text, so the full stop found may lie past the domain.
        // In "a@b c.d" it is at 5 while end is 3, and the text is left alone.
        const size_t dot = text.find('.', at + 1);
        if (begin == at || dot == std::string::npos || dot + 1 >= end || dot == at + 1) continue;
        out.append(text, copied, begin - copied);
        out += SocketHandler::kMasked;
        copied = end;
        // The loop adds one before it searches again, so the next search begins exactly at `end`.
        at = end - 1;
        changed = true;
    }
    if (!changed) return false;
    out.append(text, copied, std::string::npos);
    text = std::move(out);
    return true;
}

}  // namespace

SocketHandler* SocketHandler::inst_ = nullptr;

// Copies the build settings into members and hangs two hooks on GS through which other code
// reaches the session. The hooks capture `this`, so they must not outlive the handler; the
// destructor takes them back.
SocketHandler::SocketHandler(GS& gs, std::unique_ptr<SocketIo> io)
    : socket(std::move(io)), gs_(gs), drops_(&lcSession) {
    inst_ = this;
    const BuildSettings& settings = gs.settings;
    isDebugLog = settings.debugLog;
    isEncrypt = settings.encryptionEnabled;
    isPopup = settings.socket.isPopup;
    isDirect = settings.socket.isDirect;
    _serverType = ChooseSERVER(settings.socket.serverType);
    chooseServer = settings.socket.chooseServer;
    serverURL = settings.socket.serverURL;
    _uploadImgpaths = settings.socket.uploadPaths;
    discoveryTimeoutSeconds = settings.socket.discoveryTimeoutSeconds;
    gs.sendData = [this](const Json& frame) { SendData(frame); };
    gs.sessionReady = [this] { return SessionReady(); };
}

SocketHandler::~SocketHandler() {
    if (gs_.services.lifecycle && lifecycleSubscription_)
        gs_.services.lifecycle->Unsubscribe(lifecycleSubscription_);
    // The hooks are cleared only while this GS is still the current instance.
    if (GS::Instance() == &gs_) {
        gs_.sendData = nullptr;
        gs_.sessionReady = nullptr;
    }
    if (popup) popup->Destroy();
    // A handler built later may have taken over inst_, and its registration must survive the end
    // of this one.
    if (inst_ == this) inst_ = nullptr;
}

SocketHandler& SocketHandler::Inst() {
    // qFatal ends the program, so the dereference below is not reached with a null pointer.
    if (!inst_) qFatal("SocketHandler used before it was created");
    return *inst_;
}

void SocketHandler::Log(const std::string& text) const {
    qCInfo(lcSession).noquote() << QString::fromStdString(text);
}

// The server type serves as the index into serverURL, chooseServer and _uploadImgpaths, so these
// lists must keep the same order as the ChooseSERVER values.
int SocketHandler::ServerIndex() const {
    return int(_serverType);
}

void SocketHandler::Start() {
    // A subscription number of 0 means none yet; a second Start therefore does not subscribe
    // twice.
    if (gs_.services.lifecycle && !lifecycleSubscription_)
        lifecycleSubscription_ = gs_.services.lifecycle->Subscribe([this](AppLifecycle::Event e) {
            if (e == AppLifecycle::Event::AboutToQuit) Close();
        });
    WatchForLoss();
    StartRoutine(Begin());
}

// Polls every half second until at least one of the two network checks reports a connection. With
// the popup enabled the routine ends once the popup is up, and ConnectUsingPopup carries on from
// there.
Routine SocketHandler::Begin() {
    while (!gs_.internetAvail() && !gs_.INTERNETAvail()) co_await WaitForSecondsRealtime(0.5);
    if (isPopup) {
        popup = Instantiate<Testingpopup>(gs_.screensLayer, *this);
        co_return;
    }
    ConnectToServer();
}

void SocketHandler::ConnectUsingPopup(int selectedIndex) {
    // An index outside the list is ignored and the popup stays as it is.
    if (selectedIndex < 0 || selectedIndex >= int(chooseServer.size())) return;
    if (popup) {
        popup->Destroy();
        // A QPointer becomes null by itself only when the object is really deleted. Clearing it
        // here keeps the destructor from destroying the same popup again.
        popup = nullptr;
    }
    if (auto* loader = PreLoader::Instance())
        loader->EnablePreloader(10000000, "Connecting ...", true);
    _serverType = ChooseSERVER(selectedIndex);
    ConnectToServer();
}

void SocketHandler::ConnectToServer() {
    if (isDirect) {
        // The splash stays in charge of what is shown; no screen is asked for here.
        socket->SetUrl(serverURL[ServerIndex()]);
        Invoke("Init", 1, [this] { Init(); });
        return;
    }
    ChooseServer();
}

void SocketHandler::Init() {
    // The handlers are registered before Connect so that an early open, error or response already
    // finds them.
    socket->OnOpen([this](const std::string&) { TestOpen(); });
    socket->OnError([this](const std::string&) { TestError(); });
    socket->OnClose([this](const std::string&) { TestClose(); });
    socket->On("res", [this](const Json& payload) { TestResponse(payload); });
    socket->On("hb", [this](const Json&) { TestPong(); });
    // Init can run more than once, for instance after another discovery; the check keeps a single
    // heartbeat routine alive.
    if (!heartbeat_.IsRunning()) heartbeat_ = StartRoutine(Heartbeat());
    Connect();
}

void SocketHandler::Connect() {
    if (!socket->IsConnected()) socket->Connect();
}

// After an initial 4 s, sends a ping about every 3 s while connected, and looks again every second
// while not. It has no exit of its own.
Routine SocketHandler::Heartbeat() {
    co_await WaitForSecondsRealtime(4);
    for (;;) {
        if (isSocketConnected() && gs_.internetAvail()) {
            // Cleared before the ping goes out, so that the flag read 3 s later tells whether
            // TestPong ran in between.
            isPongReceived = false;
            socket->Emit("hb", Json::object());
            co_await WaitForSecondsRealtime(3);
            if (isPongReceived) {
                pingMissCounter = 0;
            } else if (++pingMissCounter > 3) {
                pingMissCounter = 0;
            }
        } else {
            co_await WaitForSecondsRealtime(1);
        }
    }
}

void SocketHandler::TestPong() {
    isPongReceived = true;
}

void SocketHandler::TestOpen() {
    if (isDebugLog) Log("[SocketIO] TestOpen");
    // Takes the socket's actual state instead of assuming that the event implies it; the error and
    // close handlers do the same.
    gs_.connection.isSocketOpen = isSocketConnected();
}

void SocketHandler::TestError() {
    if (isDebugLog) Log("[SocketIO] TestError");
    gs_.connection.isSocketOpen = isSocketConnected();
    OnLoss();
}

void SocketHandler::TestClose() {
    if (isDebugLog) Log("[SocketIO] TestClose");
    gs_.connection.isSocketOpen = isSocketConnected();
    OnLoss();
}

void SocketHandler::OnLoss() {
    // While a re-login is marked as running, a loss is not flagged. An error followed by a close
    // is harmless too, since onceTry lets only one Reconnect start.
    if (!gs_.isReloginCalled) gs_.isSocketDisconnect = true;
}

// A change of the flags is looked at in the next frame, when every flag of the same step has
// its new value (a re-login clears them one after the other).
void SocketHandler::WatchForLoss() {
    // Several changes within one frame share a single pending check, thanks to IsInvoking.
    auto onChange = [this](bool) {
        if (!IsInvoking("checkForLoss"))
            Invoke(
                "checkForLoss", 0, [this] { CheckForLoss(); }, true);
    };
    lossWatch_ = gs_.isSocketDisconnect.changed.Subscribe(onChange);
    retryWatch_ = gs_.onceTry.changed.Subscribe(onChange);
    // Catches a loss that was flagged before the subscriptions existed.
    CheckForLoss();
}

// onceTry acts as the lock of the reconnection. Setting it fires the watcher again, but that check
// finds it set and does nothing. Once it is cleared while isSocketDisconnect is still true, the
// next check starts a new Reconnect, which is why both flags are watched.
void SocketHandler::CheckForLoss() {
    if (gs_.isSocketDisconnect && !gs_.onceTry) {
        gs_.onceTry = true;
        gs_.isReloginCalled = false;
        StartRoutine(Reconnect());
    }
}

Routine SocketHandler::Reconnect() {
    co_await WaitForSecondsRealtime(1);
    for (;;) {
        // Stricter than Begin: both network checks must agree before a connection is tried.
        if (gs_.INTERNETAvail() && gs_.internetAvail()) {
            if (isSocketConnected()) {
                // Set before ReLogin so that OnLoss stays quiet and SessionReady stays false while
                // the login is under way.
                gs_.isReloginCalled = true;
                ReLogin();
                co_return;
            }
            Connect();
            // The next try 3 s later; logged in again as soon as the socket is up meanwhile,
            // so the table is back within moments of the server, not at the next look.
            const Clock& clock = Runtime::Current().clock();
            // The last wait is cut to what is left: with next at 10.0 and the clock at 9.95 it
            // lasts 0.05 s, not 0.1 s. Either way the outer loop then checks network and socket
            // afresh.
            const double next = clock.realTime() + kRetrySeconds;
            while (!isSocketConnected() && clock.realTime() < next)
                co_await WaitForSecondsRealtime(std::min(kConnectedPoll, next - clock.realTime()));
        } else {
            co_await WaitForSecondsRealtime(0.5);
        }
    }
}

void SocketHandler::ReLogin() {
    Log("==============>ReLogin");
    // On this path the flags are not touched here. Coming from Reconnect, onceTry and
    // isReloginCalled are still set, and SessionReady remains false until they are cleared.
    if (gs_.currentState != UIState::Login && gs_.seams.loginUser) {
        gs_.seams.loginUser();
        return;
    }
    // Nobody to log in again: the session simply continues.
    gs_.onceTry = false;
    // At this point onceTry is already false while the loss is still flagged, which looks like a
    // new loss. Because the check waits for the next frame, it sees both cleared and starts
    // nothing.
    gs_.isSocketDisconnect = false;
    gs_.isReloginCalled = false;
}

bool SocketHandler::SessionReady() const {
    return isSocketConnected() && !gs_.onceTry && !gs_.isReloginCalled;
}

Json SocketHandler::MaskSecrets(const Json& frame) {
    if (JsonText::DeeperThan(frame, JsonText::kMaxPrintDepth)) return JsonText::kTooDeep;
    Json out = frame;
    // Walked without recursion; the depth is bounded above, the width is not.
    std::vector<Json*> pending{&out};
    // The pointers lead into `out` and stay valid because values are only replaced in place; no
    // container grows or shrinks, and a masked value is not queued.
    while (!pending.empty()) {
        Json* v = pending.back();
        pending.pop_back();
        if (v->is_object()) {
            for (auto it = v->begin(); it != v->end(); ++it) {
                // The key is tested before the type, so a number, an array or a whole object under
                // a masked key is replaced as well.
                if (IsMaskedKey(it.key()))
                    *it = kMasked;
                else if (it->is_structured())
                    pending.push_back(&*it);
                else if (it->is_string())
                    MaskAddresses(it->get_ref<std::string&>());
            }
        } else if (v->is_array()) {
            for (Json& e : *v) {
                if (e.is_structured())
                    pending.push_back(&e);
                else if (e.is_string())
                    MaskAddresses(e.get_ref<std::string&>());
            }
        } else if (v->is_string()) {
            // Reached only when the frame itself is a bare string, since nothing but objects and
            // arrays is queued above.
            MaskAddresses(v->get_ref<std::string&>());
        }
    }
    return out;
}

void SocketHandler::SendData(const Json& frame) {
    if (isDebugLog)
        Log("<color=blue>[SocketIO] SEND : </color>" + JsonAccess::Print(MaskSecrets(frame), 4));
    if (!isEncrypt) {
        socket->Emit("req", frame);
        return;
    }
    // Encryption needs the frame as text, so one beyond the print limit is refused before it is
    // printed. The unencrypted path above hands the frame over unprinted and has no such limit.
    if (JsonText::DeeperThan(frame, JsonText::kMaxPrintDepth)) {
        qCWarning(lcSession) << "refused to send a frame nested deeper than"
                             << JsonText::kMaxPrintDepth << "levels";
        return;
    }
    std::string error;
    auto cipher = gs_.AESEncrypt(JsonAccess::Print(frame), &error);
    // A frame that cannot be encrypted is dropped, not sent in plain form. The caller gets no
    // result; only the log tells.
    if (!cipher) {
        qCWarning(lcSession) << "could not encrypt a frame; not sent:" << error.c_str();
        return;
    }
    Json wrapped = Json::object();
    wrapped["data"] = std::move(*cipher);
    socket->Emit("req", wrapped);
}

void SocketHandler::Drop(const std::string& reason) {
    drops_.Report(reason, Runtime::Current().clock().realTime());
}

void SocketHandler::TestResponse(const Json& payload) {
    // A plain frame is used where it lies; a decrypted one is parsed into `decrypted`.
    const Json* frame = &payload;
    // Declared outside the block because `frame` may point into it until OnReceiveData returns.
    std::optional<Json> decrypted;
    if (isEncrypt) {
        const Json& data = JsonAccess::Child(payload, "data");
        std::string error;
        // The cipher text is read in place when it is a string (it always is from a
        // well-behaved server); any other value takes its text form, which then fails.
        auto plain =
            data.is_string()
                ? gs_.AESDecrypt(JsonAccess::TrimQuotes(data.get_ref<const std::string&>()), &error)
                : gs_.AESDecrypt(JsonAccess::TextOf(data), &error);
        if (!plain) {
            Drop("does not decrypt (" + error + ")");
            return;
        }
        decrypted = JsonText::Parse(*plain, &error);
        if (!decrypted) {
            Drop("the decrypted text is " + error);
            return;
        }
        frame = &*decrypted;
    }
    // Applies to plain and decrypted frames alike, so OnReceiveData is handed nothing but objects.
    if (!frame->is_object()) {
        Drop("not a JSON object");
        return;
    }
    if (isDebugLog) Log("<color=green>Received: </color>" + JsonAccess::Print(MaskSecrets(*frame)));
    gs_.OnReceiveData(*frame);
}

void SocketHandler::Close() {
    if (isSocketConnected()) socket->Close();
    // Set directly, so the flag is right even if the socket was not connected and no close event
    // follows.
    gs_.connection.isSocketOpen = false;
}

std::string SocketHandler::UploadPath() const {
    // at() throws std::out_of_range when the list has no entry for the current server type.
    return _uploadImgpaths.at(ServerIndex());
}

// ---- discovery ----

std::string SocketHandler::SocketAddress(const std::string& host, const std::string& port,
                                         const std::string& proto) {
    // A host that brings its own scheme is taken as a complete base address; port and proto are
    // then ignored.
    if (host.find("://") != std::string::npos) return host + kSocketPath;
    return (proto == "http" ? "ws://" : "wss://") + host + ":" + port + kSocketPath;
}

bool SocketHandler::IsSocketAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // QUrl turns the scheme into lower case, so "WSS" passes the comparison below as well.
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == "ws" || scheme == "wss" || scheme == "http" || scheme == "https");
}

std::string SocketHandler::Shortened(const std::string& text) {
    constexpr size_t kMax = 200;
    // A text of 250 bytes comes out as 203: the first 200 and three dots.
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

void SocketHandler::ChooseServer() {
    const std::string url = chooseServer[ServerIndex()];
    // The answer may arrive after the handler is gone; the QPointer is null then and the callback
    // returns.
    QPointer<SocketHandler> self(this);
    gs_.services.http->Get(url,
                           [self, url](bool ok, const std::string& body, const std::string& error) {
                               if (!self) return;
                               if (!ok) {
                                   self->Log("### ChooseServer ### Err : " + error);
                                   // Only a failed request earns a second attempt. A reply that
                                   // arrives but cannot be used ends discovery in AcceptReply.
                                   self->AdvanceWWWRequest(url, "choose");
                                   return;
                               }
                               self->AcceptReply(url, body);
                           });
}

void SocketHandler::AdvanceWWWRequest(const std::string& url, const std::string& purpose) {
    if (purpose == "choose") StartRoutine(SecondAttempt(url));
}

// The address is taken by value because the routine is suspended long after the caller's string
// may have gone.
Routine SocketHandler::SecondAttempt(std::string url) {
    co_await WaitForSecondsRealtime(1);
    struct Result {
        bool done = false;
        bool ok = false;
        std::string body, error;
    };
    // Shared with the callback, which may come after this routine has stopped.
    auto result = std::make_shared<Result>();
    gs_.services.httpSecondary->Get(
        url, [result](bool ok, const std::string& body, const std::string& error) {
            *result = Result{true, ok, body, error};
        });
    const Clock& clock = Runtime::Current().clock();
    const double deadline = clock.realTime() + discoveryTimeoutSeconds;
    // Plain pointers are enough for the wait condition: `result` lives in this routine's frame for
    // as long as the wait does.
    const Result* r = result.get();
    const Clock* c = &clock;
    // Looked at once per frame until the answer is there or the time limit is reached.
    co_await WaitUntil([r, c, deadline] { return r->done || c->realTime() >= deadline; });
    // Tests the answer, not the clock, so a reply that lands in the same frame as the deadline
    // still counts.
    if (!r->done) {
        Log("discovery failed: no answer from " + url + " within " +
            std::to_string(int(discoveryTimeoutSeconds)) + " s");
        co_return;
    }
    // A successful request with an empty body counts as a failure too. No third attempt follows.
    if (!r->ok || r->body.empty()) {
        Log("discovery failed: " + (r->ok ? std::string("empty reply") : r->error));
        co_return;
    }
    AcceptReply(url, r->body);
}

void SocketHandler::AcceptReply(const std::string& url, const std::string& body) {
    std::string error;
    const auto reply = JsonText::Parse(body, &error);
    if (!reply) {
        Log("discovery failed: the reply of " + Shortened(url) + " is " + error);
        return;
    }
    // DataSplit has already logged the reason when it returns false.
    if (!DataSplit(*reply)) return;
    // An answer that came over TLS should not send the session over a plain socket; the
    // default without "proto" is kept (servers rely on it), but not silently.
    const QUrl from(QString::fromStdString(url));
    // DataSplit has just set this address, so it is the one the coming Init will connect to. The
    // check below only warns; the connection goes ahead.
    const QUrl to(QString::fromStdString(socket->url()));
    const bool plain = to.scheme() == QLatin1String("ws") || to.scheme() == QLatin1String("http");
    if (from.scheme() == QLatin1String("https") && plain)
        qCWarning(lcSession).noquote()
            << "the discovery answer of" << QString::fromStdString(url)
            << "selects a socket without TLS:" << QString::fromStdString(socket->url());
}

// Both the configuration and the address are checked before anything is applied, so a rejected
// reply leaves GS and the socket as they were. True means that Init is scheduled, not that the
// connection is up.
bool SocketHandler::DataSplit(const Json& reply) {
    if (isDebugLog) Log("config : " + JsonAccess::Print(reply));
    std::string error;
    auto build = Config::FromDiscovery(reply, &error);
    if (!build) {
        Log("discovery failed: " + error);
        return false;
    }
    const std::string address =
        SocketAddress(build->config.host, build->config.port, build->config.proto);
    if (!IsSocketAddress(address)) {
        Log("discovery failed: " + Shortened(address) +
            " is not a ws://, wss://, http:// or https:// address");
        return false;
    }
    gs_.ApplyConfig(*build);
    Log("svrURL >>  " + address);
    socket->SetUrl(address);
    Invoke("Init", 1, [this] { Init(); });
    return true;
}
