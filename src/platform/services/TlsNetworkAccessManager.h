#pragma once

#include <QNetworkAccessManager>
#include <memory>
#include <string>

#include "TlsPolicy.h"

// A network access manager whose every request is trusted as the TLS policy says, whatever
// made it (GET, POST, upload): the policy's configuration is set on the request, the checks
// after the handshake run before the request leaves, and a refusal is logged and kept on
// the reply (Refusal). The HTTP clients and anything else that talks HTTP use one.
//
// Qt checks a connection once, when its handshake ends, and keeps it for later requests to
// the same server. A connection whose handshake was refused, or ended when no request was
// waiting for it (its request stopped or refused meanwhile), is kept unchecked: a later
// request would go over it without any check. Such a manager is Untrusted() from then on,
// and takes no new requests (the HTTP clients take a new one).
class TlsNetworkAccessManager : public QNetworkAccessManager {
public:
    explicit TlsNetworkAccessManager(std::shared_ptr<const TlsPolicy> tls,
                                     QObject* parent = nullptr);

    const std::shared_ptr<const TlsPolicy>& tls() const { return tls_; }

    // A connection of this manager may be one that was never checked, or refused: send no
    // new request through it.
    bool Untrusted() const { return untrusted_; }

    // Why the server of this reply was refused; empty when it was not.
    static std::string Refusal(const QNetworkReply* reply);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    std::shared_ptr<const TlsPolicy> tls_;
    bool untrusted_ = false;
};
