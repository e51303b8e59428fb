#pragma once

#include <QNetworkAccessManager>
#include <memory>
#include <string>

#include "TlsPolicy.h"

// A network access manager whose every request is trusted as the TLS policy says, whatever
// made it (GET, POST, upload): the policy's configuration is set on the request, the checks
// after the handshake run before the request leaves, and a refusal is logged and kept on
// the reply (Refusal). The HTTP clients and anything else that talks HTTP use one.
class TlsNetworkAccessManager : public QNetworkAccessManager {
public:
    explicit TlsNetworkAccessManager(std::shared_ptr<const TlsPolicy> tls,
                                     QObject* parent = nullptr);

    const std::shared_ptr<const TlsPolicy>& tls() const { return tls_; }

    // Why the server of this reply was refused; empty when it was not.
    static std::string Refusal(const QNetworkReply* reply);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    std::shared_ptr<const TlsPolicy> tls_;
};
