#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <string_view>

#include "DropLog.h"
#include "Scheduler.h"
#include "SocketIo.h"
#include "TlsPolicy.h"

class QWebSocket;

// Engine.IO 4 / Socket.IO 5 over a QWebSocket, WebSocket transport only.
//
// The server pings, the client answers at once; when no ping arrives within the server's
// ping interval plus ping timeout the connection is declared dead ("close", reason
// "ping timeout"). The deadlines run on the runtime's real-time clock, so a Runtime must
// exist and be driven while the client is used.
//
// wss:// is trusted as the TLS policy says (the client's one policy for every connection);
// certificate errors are never ignored, and a refused server gets nothing but the
// WebSocket upgrade request.
class SocketIoClient : public QObject, public SocketIo, public Owner {
    Q_OBJECT
public:
    struct Options {
        // Largest incoming WebSocket message accepted; a bigger one closes the
        // connection (close code 1009).
        qint64 maxIncomingBytes = 1000000;
        // An attempt that is not connected to the namespace by then fails.
        double connectTimeoutSeconds = 10;
        // None: the system's trust store only.
        std::shared_ptr<const TlsPolicy> tls;
    };

    SocketIoClient();
    explicit SocketIoClient(Options options);
    ~SocketIoClient() override;

    void SetUrl(const std::string& url) override { url_ = url; }
    const std::string& url() const override { return url_; }
    void Connect() override;
    bool Emit(const std::string& event, const Json& payload) override;
    void On(const std::string& event, EventHandler handler) override;
    void OnOpen(Notify handler) override { onOpen_ = std::move(handler); }
    void OnError(Notify handler) override { onError_ = std::move(handler); }
    void OnClose(Notify handler) override { onClose_ = std::move(handler); }
    bool IsConnected() const override { return state_ == State::Connected; }
    void Close() override;

    // The Engine.IO session id and the handshake values of the current connection.
    const std::string& sid() const { return sid_; }
    int64_t pingIntervalMs() const { return pingIntervalMs_; }
    int64_t pingTimeoutMs() const { return pingTimeoutMs_; }
    int64_t maxPayload() const { return maxPayload_; }
    // Why the last connection or attempt ended ("io server disconnect", "ping timeout",
    // "transport close", "connect error: ...", ...).
    const std::string& lastReason() const { return lastReason_; }

protected:
    // The receive step of one WebSocket text message, as the socket delivers it: Engine.IO
    // packet, Socket.IO packet, event, handler. Protected so that a benchmark can feed it
    // messages on a connected client without the network in between.
    void OnTextMessage(const QString& message);

private:
    enum class State { Idle, Opening, Handshake, Joining, Connected };
    // How the WebSocket is let go: closed with a close frame, aborted, or already gone.
    enum class End { Close, Abort, Gone };

    void OnEnginePacket(std::string_view text);
    void OnSocketPacket(std::string_view data);
    void OnHandshake(std::string_view json);
    void OnEvent(std::string_view json);
    void Drop(const std::string& reason);
    void SendRaw(const std::string& text);
    void ArmPingDeadline();
    // Ends the connection or attempt: drops the WebSocket, then raises "close" (when
    // it was open) or "error" (when it was an attempt).
    void Finish(const std::string& reason, End end);
    void Detach(End end);

    Options options_;
    std::string url_;
    State state_ = State::Idle;
    QWebSocket* ws_ = nullptr;
    std::string sid_;
    int64_t pingIntervalMs_ = 0, pingTimeoutMs_ = 0, maxPayload_ = 0;
    std::string lastReason_;
    std::string socketError_;
    bool certificateRefused_ = false;  // socketError_ is the TLS policy's refusal
    std::map<std::string, EventHandler> handlers_;
    Notify onOpen_, onError_, onClose_;
    DropLog drops_;
};
