#include "SocketIoClient.h"

#include "JsonText.h"
#include "Runtime.h"
#include "SocketIoPacket.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcSocketIo, "quillora.socketio")

namespace {

// The socket's error text, with a refused upgrade named as such. Qt reports the server's
// answer to the upgrade through its handshake parser; for a plain 400 (what a server that is
// refusing connections answers) it only says "Unknown error condition encountered".
std::string DescribeSocketError(const QString& text) {
    static const QString handshake = QStringLiteral("QWebSocketPrivate::processHandshake: ");
    if (!text.startsWith(handshake)) return text.toStdString();
    QString detail = text.mid(handshake.size());
    static const QString status = QStringLiteral("Unhandled http status code: ");
    if (detail.startsWith(QLatin1String("Unknown error condition")))
        detail = QStringLiteral("HTTP 400 Bad Request");
    else if (detail.startsWith(status))
        detail = QStringLiteral("HTTP ") + detail.mid(status.size()).remove('(').remove(')');
    if (detail.endsWith('.')) detail.chop(1);
    return "the server refused the WebSocket upgrade: " + detail.toStdString();
}

}  // namespace

namespace {

constexpr const char* kPingDeadline = "pingDeadline";
constexpr const char* kConnectDeadline = "connectDeadline";

std::string Dump(const nlohmann::ordered_json& value) {
    // Strings that are not valid UTF-8 are repaired rather than refused.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

SocketIoClient::SocketIoClient() : SocketIoClient(Options{}) {}

SocketIoClient::SocketIoClient(Options options)
    : options_(std::move(options)), drops_(&lcSocketIo) {
    if (!options_.tls) options_.tls = std::make_shared<const TlsPolicy>();
}

SocketIoClient::~SocketIoClient() {
    Detach(End::Abort);
}

void SocketIoClient::On(const std::string& event, EventHandler handler) {
    handlers_[event] = std::move(handler);
}

void SocketIoClient::Connect() {
    if (state_ != State::Idle) return;
    Detach(End::Abort);
    lastReason_.clear();
    socketError_.clear();
    certificateRefused_ = false;
    state_ = State::Opening;

    ws_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest);
    ws_->setMaxAllowedIncomingMessageSize(quint64(std::max<qint64>(options_.maxIncomingBytes, 1)));
    ws_->setMaxAllowedIncomingFrameSize(quint64(std::max<qint64>(options_.maxIncomingBytes, 1)));
    ws_->setSslConfiguration(options_.tls->configuration());

    QObject::connect(ws_, &QWebSocket::connected, this, [this] {
        if (state_ != State::Opening) return;
        // The checks the TLS stack leaves to the policy, before anything of ours is sent.
        const QUrl url = ws_->requestUrl();
        if (url.scheme() == QLatin1String("wss")) {
            const std::string refusal =
                options_.tls->CheckPeer(ws_->sslConfiguration().peerCertificateChain(), url.host());
            if (!refusal.empty()) {
                TlsPolicy::LogRefusal(url, refusal);
                Finish("transport error: certificate refused: " + refusal, End::Abort);
                return;
            }
        }
        state_ = State::Handshake;
    });
    QObject::connect(ws_, &QWebSocket::textMessageReceived, this, &SocketIoClient::OnTextMessage);
    QObject::connect(ws_, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& data) {
        Drop("binary message of " + std::to_string(data.size()) + " bytes");
    });
    QObject::connect(ws_, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        const std::string reason = TlsPolicy::Describe(errors);
        // The socket's own error that follows restates it, or says "Unknown error" for a
        // refusal the TLS stack has no name for: the reason stands alone.
        socketError_ = "certificate refused: " + reason;
        certificateRefused_ = true;
        if (ws_) TlsPolicy::LogRefusal(ws_->requestUrl(), reason);
    });
    QObject::connect(ws_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                     [this](QAbstractSocket::SocketError) {
                         if (ws_ && !certificateRefused_)
                             socketError_ += DescribeSocketError(ws_->errorString());
                         // An attempt that never reached the server may not report a disconnection.
                         if (state_ == State::Opening)
                             Finish("transport error: " + socketError_, End::Gone);
                     });
    QObject::connect(ws_, &QWebSocket::disconnected, this, [this] {
        std::string reason = "transport close";
        if (ws_ && ws_->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData) {
            reason = "message too big";
            Drop("a message over the limit of " + std::to_string(options_.maxIncomingBytes) +
                 " bytes; the connection closes");
        } else if (!socketError_.empty() && state_ != State::Connected)
            reason = "transport error: " + socketError_;
        Finish(reason, End::Gone);
    });

    Invoke(
        kConnectDeadline, options_.connectTimeoutSeconds,
        [this] {
            if (state_ != State::Idle && state_ != State::Connected)
                Finish("connect timeout", End::Abort);
        },
        true);
    qCDebug(lcSocketIo) << "connecting to" << url_.c_str();
    // http and https name the same server as ws and wss, as for the official clients.
    QUrl url(QString::fromStdString(url_));
    if (url.scheme() == "http") url.setScheme("ws");
    if (url.scheme() == "https") url.setScheme("wss");
    ws_->open(url);
}

bool SocketIoClient::Emit(const std::string& event, const Json& payload) {
    if (state_ != State::Connected) {
        qCDebug(lcSocketIo) << "not connected; dropped" << event.c_str();
        return false;
    }
    if (JsonText::DeeperThan(payload, JsonText::kMaxPrintDepth)) {
        qCWarning(lcSocketIo) << "refused to send" << event.c_str() << "nested deeper than"
                              << JsonText::kMaxPrintDepth << "levels";
        return false;
    }
    // An Engine.IO message (4) holding a Socket.IO event (2): 42["event",payload], printed
    // in place rather than copied into an array first.
    const std::string text = "42[" + Dump(Json(event)) + "," + Dump(payload) + "]";
    if (maxPayload_ > 0 && int64_t(text.size()) > maxPayload_) {
        qCWarning(lcSocketIo) << "refused to send" << event.c_str() << "of" << text.size()
                              << "bytes; the server takes at most" << maxPayload_;
        return false;
    }
    SendRaw(text);
    return true;
}

void SocketIoClient::Close() {
    if (state_ == State::Connected) SendRaw("41");
    lastReason_ = "io client disconnect";
    Detach(End::Close);  // raises nothing: the session was ended on purpose
}

void SocketIoClient::SendRaw(const std::string& text) {
    if (ws_) ws_->sendTextMessage(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void SocketIoClient::OnTextMessage(const QString& message) {
    OnEnginePacket(message.toStdString());
}

void SocketIoClient::Drop(const std::string& reason) {
    drops_.Report(reason, Runtime::Current().clock().realTime());
}

void SocketIoClient::OnEnginePacket(std::string_view text) {
    const auto packet = SocketIoPacket::DecodeEngine(text);
    if (!packet) return;
    switch (packet->type) {
        case '0':
            if (state_ == State::Handshake) OnHandshake(packet->data);
            return;
        case '1':
            Finish("transport close", End::Abort);
            return;
        case '2':  // ping: answer at once, with the same data
            if (state_ == State::Joining || state_ == State::Connected) {
                SendRaw("3" + std::string(packet->data));
                ArmPingDeadline();
            }
            return;
        case '4':
            if (state_ == State::Joining || state_ == State::Connected)
                OnSocketPacket(packet->data);
            return;
        default:  // pong (never asked for), upgrade, noop, unknown
            qCDebug(lcSocketIo) << "ignored engine packet of type" << packet->type;
            return;
    }
}

void SocketIoClient::OnHandshake(std::string_view json) {
    std::string error;
    const auto open = SocketIoPacket::DecodeHandshake(json, &error);
    if (!open) {
        Finish("bad handshake: " + error, End::Abort);
        return;
    }
    sid_ = open->sid;
    pingIntervalMs_ = open->pingIntervalMs;
    pingTimeoutMs_ = open->pingTimeoutMs;
    maxPayload_ = open->maxPayload;
    state_ = State::Joining;
    ArmPingDeadline();
    SendRaw("40");
}

void SocketIoClient::ArmPingDeadline() {
    CancelInvoke(kPingDeadline);
    Invoke(
        kPingDeadline, double(pingIntervalMs_ + pingTimeoutMs_) / 1000.0,
        [this] { Finish("ping timeout", End::Abort); }, true);
}

void SocketIoClient::OnSocketPacket(std::string_view data) {
    std::string error;
    const auto packet = SocketIoPacket::DecodePacket(data, &error);
    if (!packet) {
        Drop(error);
        return;
    }
    switch (packet->type) {
        case '0':
            if (state_ == State::Joining) {
                if (!SocketIoPacket::IsConnectAccepted(packet->json)) {
                    Drop("connect packet without a sid");
                    return;
                }
                state_ = State::Connected;
                CancelInvoke(kConnectDeadline);
                qCDebug(lcSocketIo) << "connected" << sid_.c_str();
                if (onOpen_) onOpen_("open");
            }
            return;
        case '1':
            Finish("io server disconnect", End::Close);
            return;
        case '2':
            if (state_ == State::Connected) OnEvent(packet->json);
            return;
        case '4':
            Finish("connect error: " + SocketIoPacket::ConnectErrorMessage(packet->json),
                   End::Close);
            return;
        default:
            qCDebug(lcSocketIo) << "ignored socket packet of type" << packet->type;
            return;
    }
}

void SocketIoClient::OnEvent(std::string_view json) {
    std::string error;
    auto event = SocketIoPacket::DecodeEvent(json, &error);
    if (!event) {
        Drop(error);
        return;
    }
    auto it = handlers_.find(event->name);
    if (it == handlers_.end() || !it->second) return;
    // The handler may replace itself or destroy the client: call a copy.
    EventHandler handler = it->second;
    handler(event->payload);
}

void SocketIoClient::Finish(const std::string& reason, End end) {
    if (state_ == State::Idle) return;
    const bool wasOpen = state_ == State::Connected;
    Detach(end);
    lastReason_ = reason;
    qCDebug(lcSocketIo) << (wasOpen ? "closed:" : "failed:") << reason.c_str();
    // The handler may connect again or destroy the client; nothing here runs after it.
    Notify handler = wasOpen ? onClose_ : onError_;
    if (handler) handler(reason);
}

// Forgets the WebSocket and the deadlines; the state goes back to idle. The socket is
// closed as asked and deleted later, since this may run inside one of its signals.
void SocketIoClient::Detach(End end) {
    CancelInvoke(kPingDeadline);
    CancelInvoke(kConnectDeadline);
    state_ = State::Idle;
    sid_.clear();
    if (!ws_) return;
    QWebSocket* ws = ws_;
    ws_ = nullptr;
    QObject::disconnect(ws, nullptr, this, nullptr);
    if (end == End::Close) {
        ws->close(QWebSocketProtocol::CloseCodeNormal);
        ws->flush();  // the last packet and the close frame leave before the socket goes
    } else if (end == End::Abort) {
        // Queued: this may run inside the socket's own message handling.
        QMetaObject::invokeMethod(ws, &QWebSocket::abort, Qt::QueuedConnection);
    }
    ws->deleteLater();
}
