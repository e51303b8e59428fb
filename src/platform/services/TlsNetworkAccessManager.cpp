/*
 * Puts the TLS policy's configuration on each outgoing request and keeps the verdict about its
 * server on the reply, as dynamic properties. A handshake either reports sslErrors or ends in
 * encrypted, where CheckPeer decides whether the request may go on. Both refusals store a reason
 * for Refusal to read back and set untrusted_, which nothing here sets back to false.
 */
#include "TlsNetworkAccessManager.h"

#include <QNetworkReply>

namespace {

constexpr const char* kRefusal = "quillora.tlsRefusal";
constexpr const char* kChecked = "quillora.tlsChecked";  // its connection was checked for it
constexpr const char* kSent = "quillora.sent";           // it left on a connection

}  // namespace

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
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [this, reply](const QList<QSslError>& errors) {
                         untrusted_ = true;
                         const std::string reason = TlsPolicy::Describe(errors);
                         reply->setProperty(kRefusal, QString::fromStdString(reason));
                         TlsPolicy::LogRefusal(reply->url(), reason);
                     });
    // Emitted before the request leaves: a refused server receives nothing of it.
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [this, reply, tls = tls_] {
        // tls is captured by value, so the policy outlives the manager's own pointer for as long
        // as this reply can still call back.
        const std::string reason =
            tls->CheckPeer(reply->sslConfiguration().peerCertificateChain(), reply->url().host());
        if (reason.empty()) {
            reply->setProperty(kChecked, true);
            return;
        }
        untrusted_ = true;
        reply->setProperty(kRefusal, QString::fromStdString(reason));
        TlsPolicy::LogRefusal(reply->url(), reason);
        // Comes after the reason is stored: abort() emits finished at once, and its handlers may
        // already ask for Refusal().
        reply->abort();
    });
    // Plain http has no handshake to check, so without this condition each of its failed requests
    // could mark the manager untrusted.
    if (request.url().scheme() == QLatin1String("https")) {
        QObject::connect(reply, &QNetworkReply::requestSent, reply,
                         [reply] { reply->setProperty(kSent, true); });
        // A request that ends before it left and unchecked (stopped, timed out, failed) may
        // leave a handshake under way that no request will check.
        QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] {
            // A request on a reused connection sees no handshake and stays without kChecked; kSent
            // alone tells it from one that ended early.
            if (!reply->property(kChecked).toBool() && !reply->property(kSent).toBool())
                untrusted_ = true;
        });
    }
    return reply;
}
