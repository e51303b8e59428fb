/*
 * Applies one TLS policy to each request the manager creates. The policy's configuration governs
 * the handshake, and two handlers on the reply catch refusals: errors from the handshake, and the
 * policy's own checks once the connection is encrypted. Both leave the reason on the reply, where
 * Refusal finds it.
 */
#include "TlsNetworkAccessManager.h"

#include <QNetworkReply>

namespace {

constexpr const char* kRefusal = "quillora.tlsRefusal";

}  // namespace

// A null policy becomes a default one, so tls_ is never null.
TlsNetworkAccessManager::TlsNetworkAccessManager(std::shared_ptr<const TlsPolicy> tls,
                                                 QObject* parent)
    : QNetworkAccessManager(parent),
      tls_(tls ? std::move(tls) : std::make_shared<const TlsPolicy>()) {}

std::string TlsNetworkAccessManager::Refusal(const QNetworkReply* reply) {
    return reply ? reply->property(kRefusal).toString().toStdString() : std::string();
}

QNetworkReply* TlsNetworkAccessManager::createRequest(Operation op, const QNetworkRequest& original,
                                                      QIODevice* outgoingData) {
    QNetworkRequest request(original);
    request.setSslConfiguration(tls_->configuration());
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    // Only notes the reason: as nothing tells Qt to ignore the errors, Qt itself fails the
    // request.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply](const QList<QSslError>& errors) {
                         const std::string reason = TlsPolicy::Describe(errors);
                         reply->setProperty(kRefusal, QString::fromStdString(reason));
                         TlsPolicy::LogRefusal(reply->url(), reason);
                     });
    // Emitted before the request leaves: a refused server receives nothing of it.
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [reply, tls = tls_] {
        const std::string reason =
            tls->CheckPeer(reply->sslConfiguration().peerCertificateChain(), reply->url().host());
        if (reason.empty()) return;
        // Stored before abort, which finishes the reply: a handler of that signal may already ask
        // for the refusal.
        reply->setProperty(kRefusal, QString::fromStdString(reason));
        TlsPolicy::LogRefusal(reply->url(), reason);
        reply->abort();
    });
    return reply;
}
