/*
 * Obtains a token by posting the device id, then holds an event stream open and passes its JSON
 * messages to the subscriber. Subscribe starts the work through Begin, which registers when token_
 * is empty and opens the stream otherwise. A failure at either stage goes to Lost, which drops the
 * connections and schedules Begin again after a growing wait, while Stop drops them with no retry.
 * Handlers are copied before they are called, because a handler may call Subscribe and replace the
 * stored function while it is still running.
 */
#include "DesktopPushService.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>

#include "JsonText.h"

Q_LOGGING_CATEGORY(lcPush, "quillora.push")

using JsonText::Json;

namespace {

bool IsHttpAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

std::shared_ptr<const TlsPolicy> PolicyOrDefault(std::shared_ptr<const TlsPolicy> tls) {
    return tls ? std::move(tls) : std::make_shared<const TlsPolicy>();
}

}  // namespace

DesktopPushService::DesktopPushService(Options options)
    : options_(std::move(options)), manager_(PolicyOrDefault(options_.tls)) {}

DesktopPushService::~DesktopPushService() {
    Stop();
}

void DesktopPushService::CheckAvailability(StatusCallback done) {
    const bool ok = IsHttpAddress(options_.address);
    const std::string status = ok ? std::string("available")
                                  : "no push server: \"" + options_.address.substr(0, 200) +
                                        "\" is not an http or https address";
    // Queued so that done runs after this call has returned, and is dropped if the service is
    // destroyed first. Only the form of the address was tested; no connection is made.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), ok, status] { done(ok, status); }, Qt::QueuedConnection);
}

void DesktopPushService::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
    onToken_ = std::move(onToken);
    onMessage_ = std::move(onMessage);
    if (!onToken_ && !onMessage_) {
        Stop();
        return;
    }
    // A new subscriber hears the token too, after this call has returned.
    deliveredToken_.clear();
    if (!token_.empty())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again when the queued call runs, since the handler may be gone by then or
                // Register may have delivered the token already.
                if (onToken_ && !token_.empty() && token_ != deliveredToken_) {
                    deliveredToken_ = token_;
                    TokenHandler handler = onToken_;
                    handler(token_);
                }
            },
            Qt::QueuedConnection);
    // With a request, a stream or a retry under way the new handlers simply take over, and no
    // second connection is started here.
    if (!register_ && !stream_ && !IsInvoking("retry")) Begin();
}

void DesktopPushService::Begin() {
    if (!IsHttpAddress(options_.address)) return;
    if (token_.empty())
        Register();
    else
        OpenStream();
}

void DesktopPushService::Stop() {
    CancelInvoke("retry");
    CancelInvoke("idle");
    Abort(register_);
    Abort(stream_);
    streaming_ = false;
    buffer_.clear();
}

void DesktopPushService::Abort(QPointer<QNetworkReply>& reply) {
    if (!reply) return;
    // Disconnected first, because abort() emits finished, and the slots connected to it would then
    // call Lost in the middle of the teardown.
    QObject::disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
    reply = nullptr;
}

void DesktopPushService::Register() {
    // The name is appended as it is, so the address must end in a slash for "register" to become a
    // path segment of its own.
    QNetworkRequest request(QUrl(QString::fromStdString(options_.address + "register")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    Json body = Json::object();
    body["device"] = options_.deviceId;
    register_ = manager_.post(request, QByteArray::fromStdString(body.dump()));
    QNetworkReply* reply = register_;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Cleared first so that Lost does not abort the reply being read here; deleteLater keeps
        // it alive until control is back in the event loop.
        register_ = nullptr;
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            const std::string refusal = TlsNetworkAccessManager::Refusal(reply);
            Lost("registration failed: " + (refusal.empty() ? reply->errorString().toStdString()
                                                            : "certificate refused: " + refusal));
            return;
        }
        std::string error;
        const auto answer = JsonText::Parse(reply->readAll().toStdString(), &error);
        const Json* given = answer && answer->is_object() && answer->contains("token")
                                ? &(*answer)["token"]
                                : nullptr;
        if (!given || !given->is_string() || given->get_ref<const std::string&>().empty()) {
            Lost("the registration answer has no token");
            return;
        }
        token_ = given->get<std::string>();
        // A new registration that returns the token last delivered does not call the handler
        // again.
        if (onToken_ && token_ != deliveredToken_) {
            deliveredToken_ = token_;
            TokenHandler handler = onToken_;
            handler(token_);
        }
        // The handler above may have unsubscribed, so both are tested again.
        if (onToken_ || onMessage_) OpenStream();
    });
}

void DesktopPushService::OpenStream() {
    QUrl url(QString::fromStdString(options_.address + "stream"));
    // Encoded so that a token such as "a&b+c" stays one value: it is sent as a%26b%2Bc.
    url.setQuery(QStringLiteral("token=") +
                 QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(token_))));
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/event-stream");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    buffer_.clear();
    stream_ = manager_.get(request);
    QNetworkReply* reply = stream_;
    connect(reply, &QNetworkReply::readyRead, this, [this] { OnStreamData(); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString error = reply->errorString();
        const bool failed = reply->error() != QNetworkReply::NoError;
        if (status == 404) {
            // With token_ empty, the Begin that Lost schedules registers; after other endings it
            // reopens the stream with the same token.
            token_.clear();  // the server forgot it: register again
            Lost("the push server does not know the token");
        } else {
            Lost(failed ? "the stream failed: " + error.toStdString()
                        : std::string("the stream ended"));
        }
    });
    // Connecting counts as activity: a server that accepts and never answers is dropped too.
    ArmIdle();
}

void DesktopPushService::ArmIdle() {
    Invoke(
        "idle", options_.idleSeconds,
        [this] { Lost("no data for " + std::to_string(int(options_.idleSeconds)) + " s"); }, true);
}

void DesktopPushService::OnStreamData() {
    QNetworkReply* reply = stream_;
    if (!reply) return;
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        reply->readAll();  // an error body; finished reports it
        return;
    }
    // The wait goes back to the start only once a 200 answer brings data, so a server that accepts
    // and then fails still faces growing waits.
    if (!streaming_) {
        streaming_ = true;
        retrySeconds_ = 0;
        if (failing_) qCInfo(lcPush) << "push stream open again";
        failing_ = false;
    }
    ArmIdle();
    const QByteArray chunk = reply->readAll();
    for (char c : chunk)
        if (c != '\r') buffer_.push_back(c);  // lines end in LF, CR LF or (rarely) CR alone
    size_t end;
    // A blank line ends an event. A part without one stays in buffer_ for the next chunk: "data:
    // {}\n" waits until another "\n" arrives.
    while ((end = buffer_.find("\n\n")) != std::string::npos) {
        const std::string event = buffer_.substr(0, end);
        // Removed before Dispatch, whose handler may stop the service and clear buffer_.
        buffer_.erase(0, end + 2);
        Dispatch(event);
        if (stream_ != reply) return;  // a handler stopped the service
    }
    // Complete events have left the buffer, so this bounds the unfinished one.
    if (qint64(buffer_.size()) > options_.maxEventBytes)
        Lost("an event over " + std::to_string(options_.maxEventBytes) + " bytes");
}

void DesktopPushService::Dispatch(const std::string& event) {
    std::string data, type;
    bool hasData = false;
    size_t start = 0;
    while (start <= event.size()) {
        size_t nl = event.find('\n', start);
        if (nl == std::string::npos) nl = event.size();
        const std::string line = event.substr(start, nl - start);
        start = nl + 1;
        if (line.empty() || line[0] == ':') continue;  // a comment: keep-alive
        const size_t colon = line.find(':');
        const std::string field = line.substr(0, colon);
        std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        // One space after the colon belongs to the format and further ones to the value: "data:
        // x" gives " x".
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        if (field == "data") {
            // Data lines are joined by a newline. hasData decides, not data.empty(), so an empty
            // first line still counts.
            if (hasData) data += '\n';
            data += value;
            hasData = true;
        } else if (field == "event") {
            type = value;
        }
    }
    if (!hasData || (!type.empty() && type != "message")) return;
    std::string error;
    const auto message = JsonText::Parse(data, &error);
    if (!message || !message->is_object()) {
        qCWarning(lcPush).noquote()
            << "dropped a push message:" << (message ? "not a JSON object" : error.c_str());
        return;
    }
    Data out;
    // Strings are passed without quotes and other values as JSON text, so the handler gets texts
    // throughout.
    for (auto it = message->begin(); it != message->end(); ++it)
        out[it.key()] = it->is_string() ? it->get<std::string>() : JsonText::Print(*it);
    if (onMessage_) {
        MessageHandler handler = onMessage_;
        handler(out);
    }
}

void DesktopPushService::Lost(const std::string& reason) {
    CancelInvoke("idle");
    Abort(register_);
    Abort(stream_);
    streaming_ = false;
    buffer_.clear();
    if (!onToken_ && !onMessage_) return;
    // With a first wait of 2 and a maximum of 60 the waits run 2, 4, 8, 16, 32, 60, 60.
    retrySeconds_ = retrySeconds_ == 0 ? options_.firstRetrySeconds
                                       : std::min(retrySeconds_ * 2, options_.maxRetrySeconds);
    // One warning per outage: failing_ stays set until OnStreamData sees data of a 200 answer
    // again.
    if (!failing_)
        qCWarning(lcPush).noquote()
            << QString::fromStdString(reason) << "- trying again, waits"
            << "from" << options_.firstRetrySeconds << "s up to" << options_.maxRetrySeconds << "s";
    failing_ = true;
    Invoke(
        "retry", retrySeconds_, [this] { Begin(); }, true);
}
