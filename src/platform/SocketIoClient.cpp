#include "SocketIoClient.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>
#include <charconv>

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

SocketIoClient::SocketIoClient(Options options) : options_(std::move(options)) {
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
    QObject::connect(ws_, &QWebSocket::binaryMessageReceived, this, [](const QByteArray& data) {
        qCDebug(lcSocketIo) << "dropped a binary message of" << data.size() << "bytes";
    });
    QObject::connect(ws_, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        const std::string reason = TlsPolicy::Describe(errors);
        socketError_ += "certificate refused: " + reason + "; ";
        if (ws_) TlsPolicy::LogRefusal(ws_->requestUrl(), reason);
    });
    QObject::connect(ws_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                     [this](QAbstractSocket::SocketError) {
                         if (ws_) socketError_ += DescribeSocketError(ws_->errorString());
                         // An attempt that never reached the server may not report a disconnection.
                         if (state_ == State::Opening)
                             Finish("transport error: " + socketError_, End::Gone);
                     });
    QObject::connect(ws_, &QWebSocket::disconnected, this, [this] {
        std::string reason = "transport close";
        if (ws_ && ws_->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            reason = "message too big";
        else if (!socketError_.empty() && state_ != State::Connected)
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
    ws_->open(QUrl(QString::fromStdString(url_)));
}

bool SocketIoClient::Emit(const std::string& event, const Json& payload) {
    if (state_ != State::Connected) {
        qCDebug(lcSocketIo) << "not connected; dropped" << event.c_str();
        return false;
    }
    // An Engine.IO message (4) holding a Socket.IO event (2).
    const std::string text = "42" + Dump(Json::array({event, payload}));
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

void SocketIoClient::OnEnginePacket(const std::string& packet) {
    if (packet.empty()) return;
    const char type = packet[0];
    const std::string data = packet.substr(1);
    switch (type) {
        case '0':
            if (state_ == State::Handshake) OnHandshake(data);
            return;
        case '1':
            Finish("transport close", End::Abort);
            return;
        case '2':  // ping: answer at once, with the same data
            if (state_ == State::Joining || state_ == State::Connected) {
                SendRaw("3" + data);
                ArmPingDeadline();
            }
            return;
        case '4':
            if (state_ == State::Joining || state_ == State::Connected) OnSocketPacket(data);
            return;
        default:  // pong (never asked for), upgrade, noop, unknown
            qCDebug(lcSocketIo) << "ignored engine packet of type" << type;
            return;
    }
}

void SocketIoClient::OnHandshake(const std::string& json) {
    Json open = Json::parse(json, nullptr, false);
    auto number = [&open](const char* key) -> int64_t {
        auto it = open.find(key);
        return it != open.end() && it->is_number_integer() ? it->get<int64_t>() : -1;
    };
    if (!open.is_object() || !open.contains("sid") || !open["sid"].is_string() ||
        number("pingInterval") <= 0 || number("pingTimeout") <= 0) {
        Finish("bad handshake", End::Abort);
        return;
    }
    sid_ = open["sid"].get<std::string>();
    pingIntervalMs_ = number("pingInterval");
    pingTimeoutMs_ = number("pingTimeout");
    maxPayload_ = std::max<int64_t>(number("maxPayload"), 0);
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

// A Socket.IO packet: type, optional "N-" attachments, optional "/nsp," namespace,
// optional ack id, optional JSON.
void SocketIoClient::OnSocketPacket(const std::string& packet) {
    if (packet.empty()) return;
    const char type = packet[0];
    size_t pos = 1;
    if (type == '5' || type == '6') {
        qCDebug(lcSocketIo) << "dropped a binary packet";
        return;
    }
    if (pos < packet.size() && packet[pos] == '/') {
        size_t comma = packet.find(',', pos);
        std::string nsp = packet.substr(pos, comma == std::string::npos ? comma : comma - pos);
        if (nsp != "/") {
            qCDebug(lcSocketIo) << "dropped a packet for namespace" << nsp.c_str();
            return;
        }
        pos = comma == std::string::npos ? packet.size() : comma + 1;
    }
    size_t digits = pos;
    while (digits < packet.size() && packet[digits] >= '0' && packet[digits] <= '9') ++digits;
    // An ack id is not used: nothing is asked to be acknowledged.
    const std::string json = packet.substr(digits);
    if (!json.empty() && json[0] != '{' && json[0] != '[') {
        qCDebug(lcSocketIo) << "dropped a malformed packet";
        return;
    }

    switch (type) {
        case '0':
            if (state_ == State::Joining) {
                Json body = Json::parse(json, nullptr, false);
                if (!body.is_object() || !body.contains("sid")) {
                    qCDebug(lcSocketIo) << "dropped a malformed connect packet";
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
            if (state_ == State::Connected) OnEvent(json);
            return;
        case '4': {
            Json body = Json::parse(json, nullptr, false);
            std::string message =
                body.is_object() && body.contains("message") && body["message"].is_string()
                    ? body["message"].get<std::string>()
                    : std::string("refused");
            Finish("connect error: " + message, End::Close);
            return;
        }
        default:
            qCDebug(lcSocketIo) << "ignored socket packet of type" << type;
            return;
    }
}

void SocketIoClient::OnEvent(const std::string& json) {
    Json args = Json::parse(json, nullptr, false);
    if (!args.is_array() || args.empty() || !args[0].is_string()) {
        qCDebug(lcSocketIo) << "dropped a malformed event";
        return;
    }
    auto it = handlers_.find(args[0].get_ref<const std::string&>());
    if (it == handlers_.end() || !it->second) return;
    static const Json none;
    // The handler may replace itself or destroy the client: call a copy.
    EventHandler handler = it->second;
    handler(args.size() > 1 ? args[1] : none);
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
