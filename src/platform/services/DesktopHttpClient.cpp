#include "DesktopHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "ServiceLog.h"

DesktopHttpClient::DesktopHttpClient(int transferTimeoutMs, std::shared_ptr<const TlsPolicy> tls)
    : transferTimeoutMs_(transferTimeoutMs),
      tls_(tls ? std::move(tls) : std::make_shared<const TlsPolicy>()) {}

DesktopHttpClient::~DesktopHttpClient() {
    // Replies are children of the manager; silence them before they are aborted.
    for (QNetworkReply* reply : manager_.findChildren<QNetworkReply*>()) {
        reply->disconnect();
        reply->abort();
    }
}

void DesktopHttpClient::Get(const std::string& url, Callback callback) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setTransferTimeout(transferTimeoutMs_);
    request.setSslConfiguration(tls_->configuration());
    QNetworkReply* reply = manager_.get(request);
    // Why the server's certificate was refused, if it was.
    auto refusal = std::make_shared<std::string>();
    QObject::connect(
        reply, &QNetworkReply::sslErrors, reply,
        [refusal](const QList<QSslError>& errors) { *refusal = TlsPolicy::Describe(errors); });
    // Emitted before the request leaves: a refused server receives nothing.
    QObject::connect(reply, &QNetworkReply::encrypted, reply, [reply, refusal, tls = tls_] {
        *refusal =
            tls->CheckPeer(reply->sslConfiguration().peerCertificateChain(), reply->url().host());
        if (!refusal->empty()) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, refusal, cb = std::move(callback)] {
                         reply->deleteLater();
                         const std::string body =
                             reply->isOpen() ? reply->readAll().toStdString() : std::string();
                         const QNetworkReply::NetworkError error = reply->error();
                         if (error == QNetworkReply::NoError) {
                             cb(true, body, {});
                             return;
                         }
                         if (!refusal->empty()) {
                             TlsPolicy::LogRefusal(reply->url(), *refusal);
                             cb(false, body, "certificate refused: " + *refusal);
                             return;
                         }
                         // Nothing else here aborts a request, so a cancelled one is a transfer
                         // time-out.
                         const QString text = error == QNetworkReply::OperationCanceledError
                                                  ? QStringLiteral("timed out")
                                                  : reply->errorString();
                         qCDebug(lcHttp) << "GET" << reply->url().toString() << "failed:" << text;
                         cb(false, body, text.toStdString());
                     });
}
