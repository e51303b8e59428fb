#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "PushService.h"
#include "Scheduler.h"
#include "TlsNetworkAccessManager.h"

class QNetworkReply;

// Push notifications from the game server's push service, over HTTP:
//
//   POST <address>register {"device": id}  ->  {"token": T}
//   GET  <address>stream?token=T            ->  Server-Sent Events, one "data: {...}" event
//                                               per data message (an object of texts)
//
// After Subscribe it registers, hands the token on and keeps the stream open. A stream that
// ends, fails or stays silent for `idleSeconds` (the server sends a keep-alive comment every
// 15 s) is opened again after a wait that doubles from `firstRetrySeconds` up to
// `maxRetrySeconds` and starts again from the first once a stream is open. A stream refused
// with 404 means the server no longer knows the token: the device registers again and the new
// token is handed on. The waits run on the runtime's real-time clock, so a Runtime must exist
// and be driven.
class DesktopPushService : public QObject, public PushService, public Owner {
public:
    struct Options {
        std::string address;  // the push service's base address, ending in "/"
        std::string deviceId;
        double idleSeconds = 45;
        double firstRetrySeconds = 1;
        double maxRetrySeconds = 30;
        // Largest event taken from the stream; a longer one ends the stream.
        qint64 maxEventBytes = 256 * 1024;
        std::shared_ptr<const TlsPolicy> tls;  // none: the system's trust store only
    };

    explicit DesktopPushService(Options options);
    ~DesktopPushService() override;

    // Available when the address is an http or https address with a host.
    void CheckAvailability(StatusCallback done) override;
    void Subscribe(TokenHandler onToken, MessageHandler onMessage) override;

    const std::string& token() const { return token_; }
    // A stream is open and has answered.
    bool Streaming() const { return streaming_; }
    // The wait before the next attempt, while one is scheduled (seconds).
    double NextRetrySeconds() const { return retrySeconds_; }

private:
    void Begin();
    void Stop();
    void Register();
    void OpenStream();
    void OnStreamData();
    void Dispatch(const std::string& event);
    void ArmIdle();
    // Ends the current attempt and schedules the next one.
    void Lost(const std::string& reason);
    void Abort(QPointer<QNetworkReply>& reply);

    Options options_;
    TlsNetworkAccessManager manager_;
    TokenHandler onToken_;
    MessageHandler onMessage_;
    std::string token_, deliveredToken_;
    QPointer<QNetworkReply> register_, stream_;
    std::string buffer_;  // stream text not yet ended by a blank line
    bool streaming_ = false;
    bool failing_ = false;  // the last attempt failed (only a change is logged)
    double retrySeconds_ = 0;
};
