#include "DesktopHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "ServiceLog.h"

DesktopHttpClient::DesktopHttpClient(int transferTimeoutMs, std::shared_ptr<const TlsPolicy> tls)
    : manager_(std::move(tls)), transferTimeoutMs_(transferTimeoutMs) {}

DesktopHttpClient::~DesktopHttpClient() {
    // Replies are children of the manager; silence them before they are aborted.
    for (QNetworkReply* reply : manager_.findChildren<QNetworkReply*>()) {
        reply->disconnect();
        reply->abort();
    }
}

void DesktopHttpClient::Get(const std::string& url, Callback callback) {
    const QUrl address(QString::fromStdString(url));
    // Qt would also read file:, data: and qrc: addresses; an address from a server must
    // never reach the device's files. Refused after Get returns, like any failure.
    if (address.scheme() != "http" && address.scheme() != "https") {
        qCWarning(lcHttp) << "refused to fetch" << address.toString().left(200)
                          << ": only http and https addresses are fetched";
        QMetaObject::invokeMethod(
            &manager_, [cb = std::move(callback)] { cb(false, {}, "not an http(s) address"); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(transferTimeoutMs_);
    QNetworkReply* reply = manager_.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, cb = std::move(callback)] {
        reply->deleteLater();
        const std::string body = reply->isOpen() ? reply->readAll().toStdString() : std::string();
        const QNetworkReply::NetworkError error = reply->error();
        if (error == QNetworkReply::NoError) {
            cb(true, body, {});
            return;
        }
        const std::string refusal = TlsNetworkAccessManager::Refusal(reply);
        if (!refusal.empty()) {
            cb(false, body, "certificate refused: " + refusal);
            return;
        }
        // Nothing else here aborts a request, so a cancelled one is a transfer time-out.
        const QString text = error == QNetworkReply::OperationCanceledError
                                 ? QStringLiteral("timed out")
                                 : reply->errorString();
        qCDebug(lcHttp) << "GET" << reply->url().toString() << "failed:" << text;
        cb(false, body, text.toStdString());
    });
}
