/*
 * Runs one browser flow at a time, held in flow_: a sign-in, which trades the returned code for
 * tokens through Qt's OAuth classes, or a dialog, which only reports the query that comes back.
 * Both first end the flow under way, then listen on loopback, set a deadline and open the browser.
 * The answer, an error or the deadline ends the flow through EndSignIn or EndDialog, where
 * TakeFlow empties flow_ before the callback runs, so later signals find nothing to end.
 * Authorized GETs run beside the flow, each with its own deadline in gets_.
 */
#include "DesktopBrowserSignIn.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

#include "ServiceLog.h"
#include "TlsNetworkAccessManager.h"

namespace {

// Qt's own categories of the flow ("qt.networkauth", "qt.networkauth.replyhandler") would
// write what the provider sent back; they stay quiet whatever the logging rules say.
QLoggingCategory::CategoryFilter previousFilter = nullptr;
void QuietNetworkAuth(QLoggingCategory* category) {
    // The earlier filter goes first, because it may switch the category on again.
    if (previousFilter) previousFilter(category);
    // The 14 characters are the whole of "qt.networkauth", so "qt.networkauth.replyhandler"
    // matches too.
    if (qstrncmp(category->categoryName(), "qt.networkauth", 14) == 0)
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, false);
}

QByteArray Base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The address without its query and fragment, to know a reply's request by.
QUrl Bare(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// What a refused exchange says: the provider's error description or code, else the HTTP
// status or the network's error.
std::string RefusalText(QNetworkReply* reply) {
    // Peeked, so the body stays in the reply for its real reader. A body that is no JSON object
    // gives an empty one, and the loop below finds nothing.
    const QJsonObject body = QJsonDocument::fromJson(reply->peek(reply->bytesAvailable())).object();
    // The order sets the preference: with both "error":"invalid_grant" and
    // "error_description":"Code expired" the answer is "Code expired".
    for (const char* key : {"error_description", "message", "error"}) {
        const QJsonValue v = body.value(key);
        if (v.isString() && !v.toString().isEmpty()) return v.toString().left(300).toStdString();
        // Some providers nest the text: "error":{"message":"Expired"} gives "Expired".
        if (v.isObject() && v.toObject().value("message").isString())
            return v.toObject().value("message").toString().left(300).toStdString();
    }
    // Without an HTTP answer, as when the connection is refused, the attribute is missing and
    // reads as 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status) return "HTTP " + std::to_string(status);
    return reply->errorString().toStdString();
}

}  // namespace

// What one flow owns from start to end. SignIn fills grantDone and OpenDialog redirectDone; the
// callback that is set tells the two kinds apart.
struct DesktopBrowserSignIn::Flow {
    std::unique_ptr<QOAuthHttpServerReplyHandler> listener;
    std::unique_ptr<QOAuth2AuthorizationCodeFlow> oauth;  // a sign-in; none for a dialog
    std::unique_ptr<TlsNetworkAccessManager> manager;
    GrantCallback grantDone;
    RedirectCallback redirectDone;
    // Still 0 when the flow ends before its deadline is set (no loopback port); no real id is 0,
    // so cancelling it does nothing.
    Deadlines::Id wait = 0;
    uint64_t id = 0;

    // Qt's objects may be inside one of their own signals: they go once it has returned.
    // (The listener has been retired already, see TakeFlow.)
    ~Flow() {
        // Released first, or the unique_ptr would delete the object at once as well.
        if (listener) listener.release()->deleteLater();
        if (oauth) oauth.release()->deleteLater();
        if (manager) manager.release()->deleteLater();
    }
};

// Without a TLS policy a default one is made; manager_ and the manager of each sign-in share it.
DesktopBrowserSignIn::DesktopBrowserSignIn(std::shared_ptr<Deadlines> deadlines,
                                           std::shared_ptr<const TlsPolicy> tls, double waitSeconds)
    : deadlines_(std::move(deadlines)),
      tls_(tls ? std::move(tls) : std::make_shared<const TlsPolicy>()),
      waitSeconds_(waitSeconds),
      manager_(std::make_unique<TlsNetworkAccessManager>(tls_)) {
    if (!deadlines_) qFatal("DesktopBrowserSignIn needs the app's clock for its wait");
    // Once per process, however many services are made: a second installation would return
    // QuietNetworkAuth as its own predecessor, and it would call itself without end.
    static const bool quiet = [] {
        previousFilter = QLoggingCategory::installFilter(QuietNetworkAuth);
        return true;
    }();
    (void)quiet;
}

// The deadlines captured `this`, so all of them are cancelled here. A flow or GET still open is
// dropped without its callback.
DesktopBrowserSignIn::~DesktopBrowserSignIn() {
    if (flow_) deadlines_->Cancel(flow_->wait);
    // Not through TakeFlow, which would retire the listener under a new deadline.
    flow_.reset();
    for (auto& [listener, deadline] : retired_) {
        deadlines_->Cancel(deadline);
        delete listener;
    }
    for (const auto& [reply, deadline] : gets_) {
        deadlines_->Cancel(deadline);
        // Must come before abort(), which emits finished: its lambda would erase from gets_ during
        // this loop.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Eight random 32-bit words make 32 bytes, and these 43 characters: base64 gives 44, less one
// padding sign. PKCE accepts no verifier shorter than 43.
std::string DesktopBrowserSignIn::MakeVerifier() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    return Base64Url(bytes).toStdString();
}

// The hash is taken over the verifier's text, not the 32 bytes behind it, because the provider
// hashes the text it receives with the exchange.
std::string DesktopBrowserSignIn::ChallengeOf(const std::string& verifier) {
    return Base64Url(QCryptographicHash::hash(QByteArray::fromStdString(verifier),
                                              QCryptographicHash::Sha256))
        .toStdString();
}

// Empties flow_ and hands its owner the flow, or null when none is under way. Since flow_ is free
// before anyone is called back, a callback may start the next flow, and a second attempt to end
// this one does nothing.
std::unique_ptr<DesktopBrowserSignIn::Flow> DesktopBrowserSignIn::TakeFlow() {
    std::unique_ptr<Flow> flow = std::move(flow_);
    if (!flow) return flow;
    deadlines_->Cancel(flow->wait);
    // The listener stops listening now; the page it is answering still has to reach the
    // browser, so it goes a little later.
    if (flow->listener) {
        flow->listener->close();
        QOAuthHttpServerReplyHandler* listener = flow->listener.get();
        constexpr double kAnswerSeconds = 5;
        // The entry is erased before the listener is deleted, so the destructor deletes only those
        // still waiting here.
        retired_[listener] = deadlines_->After(kAnswerSeconds, [this, listener] {
            auto it = retired_.find(listener);
            if (it == retired_.end()) return;
            retired_.erase(it);
            listener->deleteLater();
        });
        // retired_ has the listener now; left in the flow, it would be deleted by ~Flow without
        // the delay.
        flow->listener.release();
    }
    return flow;
}

// The callback comes last, while the local `flow` still keeps Qt's objects; they are let go on
// return.
void DesktopBrowserSignIn::EndSignIn(const Grant& grant) {
    std::unique_ptr<Flow> flow = TakeFlow();
    if (!flow) return;
    // A cancellation is not logged. For a failure only the two error texts are written, not the
    // token fields.
    if (grant.status == Status::Failed)
        qCWarning(lcSignIn).noquote()
            << "browser sign-in failed:"
            << QString::fromStdString(grant.error + " " + grant.description);
    if (flow->grantDone)
        flow->grantDone(grant);
    else if (flow->redirectDone)
        flow->redirectDone({grant.status, {}, grant.description});
}

void DesktopBrowserSignIn::EndDialog(const Redirect& redirect) {
    std::unique_ptr<Flow> flow = TakeFlow();
    if (!flow) return;
    if (flow->redirectDone)
        flow->redirectDone(redirect);
    else if (flow->grantDone)
        flow->grantDone({redirect.status, {}, {}, {}, redirect.description});
}

// A sign-in started with an empty callback takes the second branch, and EndDialog still clears it
// away.
void DesktopBrowserSignIn::Cancel() {
    if (flow_ && flow_->grantDone)
        EndSignIn({Status::Cancelled, {}, {}, {}, "given up"});
    else if (flow_)
        EndDialog({Status::Cancelled, {}, "given up"});
}

// Only this app's flag is cleared; the provider is not told.
void DesktopBrowserSignIn::SignOut() {
    Cancel();
    signedIn_ = false;
}

void DesktopBrowserSignIn::SignIn(const Provider& provider, GrantCallback done) {
    Cancel();
    auto flow = std::make_unique<Flow>();
    // Stays valid after the move into flow_, which moves the pointer and not the Flow, but only
    // until the flow ends.
    Flow* f = flow.get();
    f->id = ++flows_;
    f->grantDone = std::move(done);
    // Port 0 lets the system choose a free one, so the redirect's port can differ from flow to
    // flow.
    f->listener = std::make_unique<QOAuthHttpServerReplyHandler>(QHostAddress::LocalHost, 0);
    f->listener->setCallbackText(QString::fromUtf8(kBackText));
    // A manager of its own, so that its finished signal below tells of this sign-in's requests and
    // not of the authorized GETs.
    f->manager = std::make_unique<TlsNetworkAccessManager>(tls_);
    f->oauth = std::make_unique<QOAuth2AuthorizationCodeFlow>(f->manager.get());
    QOAuth2AuthorizationCodeFlow& oauth = *f->oauth;
    oauth.setAuthorizationUrl(QUrl(QString::fromStdString(provider.authorizeUrl)));
    oauth.setAccessTokenUrl(QUrl(QString::fromStdString(provider.tokenUrl)));
    oauth.setClientIdentifier(QString::fromStdString(provider.clientId));
    oauth.setScope(QString::fromStdString(provider.scope));
    oauth.setReplyHandler(f->listener.get());
    // PKCE by hand (Qt 6.4 has none): the challenge goes with the consent, the verifier
    // with the exchange.
    const QString verifier = QString::fromStdString(MakeVerifier());
    const QString challenge = QString::fromStdString(ChallengeOf(verifier.toStdString()));
    // Both stages must use the same pair, so the strings are captured by value: a provider that
    // was given the challenge refuses the code without the matching verifier.
    oauth.setModifyParametersFunction(
        [verifier, challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* params) {
            if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
                params->insert("code_challenge", challenge);
                params->insert("code_challenge_method", "S256");
            } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
                params->insert("code_verifier", verifier);
            }
        });
    // Stored before the first check, because EndSignIn reports through flow_. After that call `f`
    // is gone, hence the return.
    flow_ = std::move(flow);
    if (!f->listener->isListening()) {
        EndSignIn({Status::Failed, {}, {}, {}, "no loopback port to come back to"});
        return;
    }

    // By its number: a later flow may take the same address.
    const auto current = [this, id = f->id] { return flow_ && flow_->id == id; };
    connect(&oauth, &QAbstractOAuth::authorizeWithBrowser, this, [this, current](const QUrl& url) {
        if (current() && !QDesktopServices::openUrl(url))
            EndSignIn({Status::Failed, {}, {}, {}, "no browser could open the sign-in page"});
    });
    connect(&oauth, &QAbstractOAuth::granted, this, [this, current, f] {
        if (!current()) return;
        // The tokens are copied out while the flow still exists; a missing id_token becomes an
        // empty string.
        Grant grant{Status::Granted,
                    f->oauth->token().toStdString(),
                    f->oauth->extraTokens().value("id_token").toString().toStdString(),
                    {},
                    {}};
        if (grant.accessToken.empty()) {
            EndSignIn({Status::Failed, {}, {}, {}, "the provider sent no access token"});
            return;
        }
        // Set before the callback runs, so SignedIn() is already true inside it.
        signedIn_ = true;
        EndSignIn(grant);
    });
    connect(&oauth, &QAbstractOAuth2::error, this,
            [this, current](const QString& error, const QString& description, const QUrl&) {
                if (!current()) return;
                // OAuth's code for a user who declined, so it counts as a cancellation and not as
                // a failure.
                if (error == "access_denied")
                    EndSignIn({Status::Cancelled, {}, {}, {}, "access denied"});
                else
                    EndSignIn({Status::Failed,
                               {},
                               {},
                               error.left(100).toStdString(),
                               description.left(300).toStdString()});
            });
    // A refused or failed exchange, or an answer without the token, is only logged by Qt 6.4:
    // it is seen here instead (the answer is peeked at, left for the flow to read).
    const QUrl tokenUrl = Bare(QUrl(QString::fromStdString(provider.tokenUrl)));
    connect(
        f->manager.get(), &QNetworkAccessManager::finished, this,
        [this, current, tokenUrl](QNetworkReply* reply) {
            // Compared without query and fragment, so parameters on either address do not hide the
            // match.
            if (!current() || Bare(reply->url()) != tokenUrl) return;
            Grant failed{Status::Failed, {}, {}, {}, {}};
            if (reply->error() != QNetworkReply::NoError) {
                failed.description = "the sign-in could not be completed: " + RefusalText(reply);
                EndSignIn(failed);
                return;
            }
            const QJsonDocument answer =
                QJsonDocument::fromJson(reply->peek(reply->bytesAvailable()));
            // A token present is left to the granted signal, and an answer that is no JSON object
            // is not judged here. An object such as {"token_type":"bearer"} ends the sign-in as
            // failed.
            if (!answer.isObject() || !answer.object().value("access_token").toString().isEmpty())
                return;
            failed.description = "the provider sent no access token";
            EndSignIn(failed);
        });
    // One wait covers the consent and the exchange, since only the flow's end cancels it.
    f->wait = deadlines_->After(waitSeconds_, [this, current] {
        if (current()) EndSignIn({Status::Cancelled, {}, {}, {}, "the browser did not come back"});
    });
    // Comes last: it emits authorizeWithBrowser, and if no browser opens, the flow ends inside
    // this call. The deadline must be set by then for TakeFlow to cancel it.
    oauth.grant();
}

void DesktopBrowserSignIn::OpenDialog(const std::string& address, const std::string& redirectKey,
                                      RedirectCallback done) {
    Cancel();
    auto flow = std::make_unique<Flow>();
    Flow* f = flow.get();
    f->id = ++flows_;
    f->redirectDone = std::move(done);
    f->listener = std::make_unique<QOAuthHttpServerReplyHandler>(QHostAddress::LocalHost, 0);
    f->listener->setCallbackText(QString::fromUtf8(kBackText));
    flow_ = std::move(flow);
    if (!f->listener->isListening()) {
        EndDialog({Status::Failed, {}, "no loopback port to come back to"});
        return;
    }
    // By its number: a later flow may take the same address.
    const auto current = [this, id = f->id] { return flow_ && flow_->id == id; };
    connect(f->listener.get(), &QAbstractOAuthReplyHandler::callbackReceived, this,
            [this, current](const QVariantMap& values) {
                if (!current()) return;
                Redirect redirect{Status::Granted, {}, {}};
                // Percent-decoded here, so the caller gets plain text: a%20b becomes "a b".
                for (auto it = values.begin(); it != values.end(); ++it)
                    redirect.query[it.key().toStdString()] =
                        QUrl::fromPercentEncoding(it.value().toByteArray()).toStdString();
                EndDialog(redirect);
            });
    f->wait = deadlines_->After(waitSeconds_, [this, current] {
        if (current()) EndDialog({Status::Cancelled, {}, "the browser did not come back"});
    });
    QUrl url(QString::fromStdString(address));
    QUrlQuery query(url);
    // The query was built from the address, so its own items stay. The listener's address is a
    // value inside another address and is encoded first: its ":" and "/" become %3A and %2F.
    query.addQueryItem(QString::fromStdString(redirectKey),
                       QString::fromUtf8(QUrl::toPercentEncoding(f->listener->callback())));
    url.setQuery(query);
    // The deadline is already set, so a failure here cancels it like any other end.
    if (!QDesktopServices::openUrl(url))
        EndDialog({Status::Failed, {}, "no browser could open the page"});
}

void DesktopBrowserSignIn::AuthorizedGet(const std::string& url, const std::string& accessToken,
                                         HttpClient::Callback done) {
    if (manager_->Untrusted()) manager_.reset(new TlsNetworkAccessManager(tls_));
    QNetworkRequest request{QUrl(QString::fromStdString(url))};
    request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(accessToken));
    // Zero turns off Qt's own transfer time-out; the deadline below, on the app's clock, is the
    // limit.
    request.setTransferTimeout(0);
    QNetworkReply* reply = manager_->get(request);
    constexpr double kGetSeconds = 15;
    // Fifteen seconds for the whole request, not for a pause between two pieces of data.
    gets_[reply] = deadlines_->After(kGetSeconds, [this, reply] {
        if (gets_.count(reply)) reply->abort();  // finished follows, with the error
    });
    // Answers, errors and the deadline's abort all arrive here. The entry in gets_ marks the GET
    // as unanswered, and erasing it before the callback keeps that to one call.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        auto it = gets_.find(reply);
        if (it == gets_.end()) return;
        deadlines_->Cancel(it->second);
        gets_.erase(it);
        // Deferred, as the reply is still inside its own signal and is read below.
        reply->deleteLater();
        const std::string body = reply->readAll().toStdString();
        if (reply->error() == QNetworkReply::NoError)
            done(true, body, {});
        else
            done(false, body, RefusalText(reply));
    });
}
