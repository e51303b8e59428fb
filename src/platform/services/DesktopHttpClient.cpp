#include "DesktopHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>

#include "ServiceLog.h"

namespace {
constexpr const char* kTooLarge = "quillora.tooLarge";
}

DesktopHttpClient::DesktopHttpClient(int transferTimeoutMs, std::shared_ptr<const TlsPolicy> tls)
    : tls_(tls ? std::move(tls) : std::make_shared<const TlsPolicy>()),
      manager_(std::make_unique<TlsNetworkAccessManager>(tls_)),
      transferTimeoutMs_(transferTimeoutMs) {}

DesktopHttpClient::~DesktopHttpClient() {
    // Silence the replies before they are aborted.
    for (const auto& [id, request] : running_) {
        delete request.handlers;
        if (request.reply) request.reply->abort();
    }
}

TlsNetworkAccessManager& DesktopHttpClient::Manager() {
    if (manager_->Untrusted()) {
        qCDebug(lcHttp) << "a connection may be unchecked: new requests take a new manager";
        replaced_.push_back(std::move(manager_));
        manager_ = std::make_unique<TlsNetworkAccessManager>(tls_);
        DropIdleReplaced();
    }
    return *manager_;
}

void DesktopHttpClient::Forget(RequestId id) {
    running_.erase(id);
    DropIdleReplaced();
}

void DesktopHttpClient::DropIdleReplaced() {
    for (auto it = replaced_.begin(); it != replaced_.end();) {
        const bool used = std::any_of(running_.begin(), running_.end(), [&](const auto& r) {
            return r.second.manager == it->get();
        });
        if (used) {
            ++it;
            continue;
        }
        // Perhaps inside a signal of one of its replies.
        it->release()->deleteLater();
        it = replaced_.erase(it);
    }
}

void DesktopHttpClient::Get(const std::string& url, Callback callback) {
    Fetch(url, {}, std::move(callback));
}

HttpClient::RequestId DesktopHttpClient::Fetch(const std::string& url, const FetchOptions& options,
                                               Callback callback) {
    const RequestId id = nextId_++;
    const QUrl address(QString::fromStdString(url));
    // Qt would also read file:, data: and qrc: addresses; an address from a server must
    // never reach the device's files. Refused after Get returns, like any failure.
    if (address.scheme() != "http" && address.scheme() != "https") {
        qCWarning(lcHttp) << "refused to fetch" << address.toString().left(200)
                          << ": only http and https addresses are fetched";
        TlsNetworkAccessManager& manager = Manager();
        running_.emplace(id, Running{nullptr, nullptr, &manager});
        QMetaObject::invokeMethod(
            &manager,
            [this, id, cb = std::move(callback)] {
                if (!running_.count(id)) return;
                Forget(id);
                cb(false, {}, "not an http(s) address");
            },
            Qt::QueuedConnection);
        return id;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(transferTimeoutMs_);
    TlsNetworkAccessManager& manager = Manager();
    QNetworkReply* reply = manager.get(request);
    // Our handlers hang on this object: deleting it silences them and leaves the reply's
    // own connections (the ones that carry an abort to the network) in place.
    auto* handlers = new QObject(reply);
    running_.emplace(id, Running{reply, handlers, &manager});
    if (const qint64 limit = options.maxBodyBytes; limit > 0) {
        auto stopIfOver = [reply, limit](qint64 size) {
            if (size <= limit || reply->property(kTooLarge).toBool()) return;
            reply->setProperty(kTooLarge, true);
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, handlers, [reply, stopIfOver] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid()) stopIfOver(length.toLongLong());
        });
        // What is buffered to read is the body after decompression.
        QObject::connect(reply, &QNetworkReply::readyRead, handlers,
                         [reply, stopIfOver] { stopIfOver(reply->bytesAvailable()); });
    }
    QObject::connect(
        reply, &QNetworkReply::finished, handlers, [this, id, reply, cb = std::move(callback)] {
            reply->deleteLater();
            if (!running_.count(id)) return;
            Forget(id);
            if (reply->property(kTooLarge).toBool()) {
                qCDebug(lcHttp) << "GET" << reply->url().toString() << "stopped: too large";
                cb(false, {}, "response too large");
                return;
            }
            const std::string body =
                reply->isOpen() ? reply->readAll().toStdString() : std::string();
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
            // Abort() silences a reply first, so a cancelled one here is a transfer time-out.
            const QString text = error == QNetworkReply::OperationCanceledError
                                     ? QStringLiteral("timed out")
                                     : reply->errorString();
            qCDebug(lcHttp) << "GET" << reply->url().toString() << "failed:" << text;
            cb(false, body, text.toStdString());
        });
    return id;
}

void DesktopHttpClient::Abort(RequestId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    const Running request = it->second;
    if (request.reply) {
        delete request.handlers;
        request.reply->abort();
        request.reply->deleteLater();
    }
    // A refusal's queued report then finds nothing to report.
    Forget(id);
}
