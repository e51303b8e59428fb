#include "DesktopHttpClient.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>

#include "ServiceLog.h"

namespace {
constexpr const char* kTooLarge = "quillora.tooLarge";
constexpr const char* kTimedOut = "quillora.timedOut";  // which limit stopped it

std::string Seconds(double seconds) {
    return QString::number(seconds).toStdString() + " s";
}
}  // namespace

DesktopHttpClient::DesktopHttpClient(std::shared_ptr<Deadlines> deadlines,
                                     std::shared_ptr<const TlsPolicy> tls, double stallSeconds)
    : deadlines_(std::move(deadlines)),
      tls_(tls ? std::move(tls) : std::make_shared<const TlsPolicy>()),
      manager_(std::make_unique<TlsNetworkAccessManager>(tls_)),
      stallSeconds_(stallSeconds) {
    if (!deadlines_) qFatal("DesktopHttpClient needs the app's clock for its time-outs");
}

DesktopHttpClient::~DesktopHttpClient() {
    // Silence the replies before they are aborted.
    for (const auto& [id, request] : running_) {
        deadlines_->Cancel(request.stall);
        deadlines_->Cancel(request.total);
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
    auto it = running_.find(id);
    if (it == running_.end()) return;
    deadlines_->Cancel(it->second.stall);
    deadlines_->Cancel(it->second.total);
    running_.erase(it);
    DropIdleReplaced();
}

void DesktopHttpClient::DropIdleReplaced() {
    for (auto it = replaced_.begin(); it != replaced_.end();) {
        const bool used = std::any_of(running_.begin(), running_.end(),
                                      [&](const auto& r) { return r.second.manager == it->get(); });
        if (used) {
            ++it;
            continue;
        }
        // Perhaps inside a signal of one of its replies.
        it->release()->deleteLater();
        it = replaced_.erase(it);
    }
}

void DesktopHttpClient::WatchStall(RequestId id, double seconds) {
    running_.at(id).stall = deadlines_->After(seconds, [this, id] { CheckStall(id); });
}

// Looked at when the stall time has passed since the last look: a time-out if nothing
// arrived since, else looked at again a stall time after the last arrival.
void DesktopHttpClient::CheckStall(RequestId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    Running& r = it->second;
    r.stall = 0;  // this call
    const double quiet = deadlines_->Now() - r.lastProgress;
    if (quiet >= r.stallSeconds - 1e-6) {
        TimeOut(id, "nothing arrived for " + Seconds(r.stallSeconds));
        return;
    }
    WatchStall(id, r.stallSeconds - quiet);
}

void DesktopHttpClient::TimeOut(RequestId id, const std::string& why) {
    auto it = running_.find(id);
    if (it == running_.end() || !it->second.reply) return;
    QNetworkReply* reply = it->second.reply;
    qCDebug(lcHttp) << reply->url().toString() << "timed out:" << why.c_str();
    reply->setProperty(kTimedOut, QString::fromStdString(why));
    reply->abort();  // finishes it, with our handlers in place
}

void DesktopHttpClient::Get(const std::string& url, Callback callback) {
    Fetch(url, {}, std::move(callback));
}

HttpClient::RequestId DesktopHttpClient::Fetch(const std::string& url, const FetchOptions& options,
                                               Callback callback) {
    const RequestId id = nextId_++;
    const QUrl address(QString::fromStdString(url));
    if (!Fetchable(address)) {
        Refuse(id, address, std::move(callback));
        return id;
    }
    TlsNetworkAccessManager& manager = Manager();
    Track(id, manager.get(QNetworkRequest(address)), manager, options, std::move(callback));
    return id;
}

HttpClient::RequestId DesktopHttpClient::PostMultipart(const std::string& url,
                                                       const std::vector<FormPart>& parts,
                                                       const Headers& headers,
                                                       const FetchOptions& options,
                                                       Callback callback) {
    const RequestId id = nextId_++;
    const QUrl address(QString::fromStdString(url));
    if (!Fetchable(address)) {
        Refuse(id, address, std::move(callback));
        return id;
    }
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart& part : parts) {
        QHttpPart field;
        QString disposition =
            QStringLiteral("form-data; name=\"%1\"").arg(QString::fromStdString(part.name));
        if (!part.fileName.empty())
            disposition +=
                QStringLiteral("; filename=\"%1\"").arg(QString::fromStdString(part.fileName));
        field.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        if (!part.contentType.empty())
            field.setHeader(QNetworkRequest::ContentTypeHeader,
                            QString::fromStdString(part.contentType));
        field.setBody(QByteArray::fromStdString(part.value));
        form->append(field);
    }
    QNetworkRequest request(address);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    TlsNetworkAccessManager& manager = Manager();
    QNetworkReply* reply = manager.post(request, form);
    form->setParent(reply);  // the form lives until the reply is deleted
    Track(id, reply, manager, options, std::move(callback));
    return id;
}

// Qt would also read file:, data: and qrc: addresses; an address from a server must never
// reach the device's files.
bool DesktopHttpClient::Fetchable(const QUrl& address) {
    return address.scheme() == "http" || address.scheme() == "https";
}

// Refused after the call returns, like any failure.
void DesktopHttpClient::Refuse(RequestId id, const QUrl& address, Callback callback) {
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
}

void DesktopHttpClient::Track(RequestId id, QNetworkReply* reply, TlsNetworkAccessManager& manager,
                              const FetchOptions& options, Callback callback) {
    // Our handlers hang on this object: deleting it silences them and leaves the reply's
    // own connections (the ones that carry an abort to the network) in place.
    auto* handlers = new QObject(reply);
    Running& running = running_.emplace(id, Running{reply, handlers, &manager}).first->second;
    running.stallSeconds = options.stallSeconds > 0 ? options.stallSeconds : stallSeconds_;
    running.lastProgress = deadlines_->Now();
    WatchStall(id, running.stallSeconds);
    if (options.totalSeconds > 0)
        running.total =
            deadlines_->After(options.totalSeconds, [this, id, s = options.totalSeconds] {
                auto it = running_.find(id);
                if (it == running_.end()) return;
                it->second.total = 0;  // this call
                TimeOut(id, "not done within " + Seconds(s));
            });
    auto progressed = [this, id] {
        auto it = running_.find(id);
        if (it != running_.end()) it->second.lastProgress = deadlines_->Now();
    };
    // The head, every piece of the body (readyRead: downloadProgress comes at most every
    // 100 ms of wall time), and every piece of a posted body that left.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, handlers, progressed);
    QObject::connect(reply, &QNetworkReply::readyRead, handlers, progressed);
    QObject::connect(reply, &QNetworkReply::uploadProgress, handlers, progressed);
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
    QObject::connect(reply, &QNetworkReply::finished, handlers,
                     [this, id, reply, cb = std::move(callback)] {
                         reply->deleteLater();
                         if (!running_.count(id)) return;
                         Forget(id);
                         if (reply->property(kTooLarge).toBool()) {
                             qCDebug(lcHttp) << reply->url().toString() << "stopped: too large";
                             cb(false, {}, "response too large");
                             return;
                         }
                         if (const QVariant why = reply->property(kTimedOut); why.isValid()) {
                             cb(false, {}, "timed out: " + why.toString().toStdString());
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
                         const QString text = reply->errorString();
                         qCDebug(lcHttp) << reply->url().toString() << "failed:" << text;
                         cb(false, body, text.toStdString());
                     });
}

void DesktopHttpClient::Abort(RequestId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    const Running request = it->second;
    // A refusal's queued report then finds nothing to report.
    Forget(id);
    if (!request.reply) return;
    delete request.handlers;
    request.reply->abort();
    request.reply->deleteLater();
}
