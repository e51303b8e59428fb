/*
 * Runs a Google sign-in through the browser service and turns its grant into a game login.
 * OnSignIn starts the flow and Finish receives the outcome, using ReadIdToken to get an identity
 * out of the token. On success the profile values are stored first and the token then goes to
 * LoginUI; otherwise a status line is the only result. Sign-out and disconnect share Forget.
 */
#include "SigninSampleScript.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QUrl>

#include "BrowserWait.h"
#include "GS.h"
#include "LoginUI.h"
#include "Node.h"
#include "PreLoader.h"

Q_LOGGING_CATEGORY(lcGoogle, "quillora.google")

SigninSampleScript* SigninSampleScript::inst_ = nullptr;

SigninSampleScript::SigninSampleScript() {
    inst_ = this;
    const ProviderSettings& google = GS::Inst().settings.signIn.google;
    configuration = {google.authorizeUrl, google.tokenUrl, google.clientId, google.scope};
}

SigninSampleScript::~SigninSampleScript() {
    *alive_ = false;
    // Cleared only while it still points here, so that destroying an older instance leaves a newer
    // one registered.
    if (inst_ == this) inst_ = nullptr;
}

SigninSampleScript& SigninSampleScript::Inst() {
    if (!inst_) qFatal("SigninSampleScript used before the login screen made it");
    return *inst_;
}

void SigninSampleScript::AddStatusText(const std::string& line) {
    messages_.push_back(line);
    while (messages_.size() > kMaxMessages) messages_.pop_front();
    qCInfo(lcGoogle).noquote() << QString::fromStdString(line);
    // The line is already queued and logged, so lines added before the element is set appear with
    // the first call after it.
    if (!statusText) return;
    QString text;
    for (const std::string& m : messages_) {
        if (!text.isEmpty()) text += '\n';
        text += QString::fromStdString(m);
    }
    statusText->setText(text);
}

std::optional<SigninSampleScript::Identity> SigninSampleScript::ReadIdToken(
    const std::string& idToken) {
    const size_t first = idToken.find('.');
    // A missing first dot carries npos on, so the one test below covers both dots. In
    // "aaa.bbb.ccc" they are at 3 and 7, and the payload is the 3 characters from 4.
    const size_t second = first == std::string::npos ? first : idToken.find('.', first + 1);
    if (second == std::string::npos) return std::nullopt;
    // Without the abort flag Qt skips invalid characters, and a damaged payload could decode to
    // other bytes instead of being refused.
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(idToken.substr(first + 1, second - first - 1)),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    // The last argument turns off exceptions: malformed JSON gives a discarded value, which is no
    // object and so fails the next test.
    const Json claims = Json::parse(decoded.decoded.toStdString(), nullptr, false);
    if (!claims.is_object()) return std::nullopt;
    Identity who{JsonAccess::STRING_ParseAndGetValue(claims, "sub", ""),
                 JsonAccess::STRING_ParseAndGetValue(claims, "name", ""),
                 JsonAccess::STRING_ParseAndGetValue(claims, "email", ""),
                 JsonAccess::STRING_ParseAndGetValue(claims, "picture", "")};
    if (who.id.empty()) return std::nullopt;
    return who;
}

void SigninSampleScript::OnSignIn() {
    GS& gs = GS::Inst();
    BrowserSignIn* service = gs.services.browserSignIn.get();
    // A flow still under way ends first, with its own indicator.
    if (service) service->Cancel();
    BrowserWait::Show(true);
    AddStatusText("Calling SignIn");
    if (!service) {
        // A missing service takes the same way out as a failed grant, so the clean-up stays in one
        // place.
        Finish({BrowserSignIn::Status::Failed, {}, {}, {}, "no browser sign-in on this device"});
        return;
    }
    // The previous watcher stops before its handle is replaced, so that an old one does not go on
    // to cancel the new flow.
    backKey_.Stop();
    backKey_ = StartRoutine(BrowserWait::CancelOnBack(*service));
    // The callback holds only a weak_ptr to alive_. Once this object is destroyed the pointer has
    // expired, and `this` is not touched.
    service->SignIn(configuration,
                    [this, alive = std::weak_ptr<bool>(alive_)](const BrowserSignIn::Grant& grant) {
                        if (!alive.expired()) Finish(grant);
                    });
}

void SigninSampleScript::Finish(const BrowserSignIn::Grant& grant) {
    backKey_.Stop();
    PreLoader* loader = PreLoader::Instance();
    using Status = BrowserSignIn::Status;
    // A grant succeeds only if its token also yields an identity; `who` is empty for every other
    // outcome, and the branch below tells them apart by status.
    const std::optional<Identity> who =
        grant.status == Status::Granted ? ReadIdToken(grant.idToken) : std::nullopt;
    if (!who) {
        // Nothing stored, nothing sent: the status line says why.
        if (loader) loader->DisablePreloader();
        if (grant.status == Status::Cancelled)
            AddStatusText("Canceled");
        else if (grant.status == Status::Granted)
            AddStatusText("Got Unexpected Exception?!? The sign-in sent no identity.");
        else if (!grant.error.empty())
            AddStatusText("Got Error: " + grant.error + " " + grant.description);
        else
            AddStatusText("Got Unexpected Exception?!? " + grant.description);
        return;
    }
    AddStatusText("Welcome: " + who->name + "!");
    SettingsStore& store = *GS::Inst().services.settings;
    // The picture in absolute form: a relative address is the provider's own.
    const QUrl picture = QUrl(QString::fromStdString(configuration.authorizeUrl))
                             .resolved(QUrl(QString::fromStdString(who->picture)));
    store.SetText("gun", who->name);
    store.SetText("gemail", who->email);
    // An empty picture is stored as empty, because resolving an empty address would give the
    // authorize address itself.
    store.SetText("gpp", who->picture.empty() ? std::string() : picture.toString().toStdString());
    store.SetText("gid", who->id);
    store.Save();
    // The indicator stays until the login's reply; the login's own limit from here.
    if (loader) loader->EnablePreloader(Requests::kBusySeconds, "", true);
    // The token is handed on whole, since the game server checks it itself and the claims read
    // here are only for the stored profile.
    LoginUI::Inst().GmailLogin(grant.idToken);
}

// The browser sign-out needs the service, but the stored login token is dropped with or without
// it.
void SigninSampleScript::Forget() {
    backKey_.Stop();
    if (BrowserSignIn* service = GS::Inst().services.browserSignIn.get()) service->SignOut();
    LoginUI::ForgetLoginToken();
}

void SigninSampleScript::OnSignOut() {
    AddStatusText("Calling SignOut");
    Forget();
}

void SigninSampleScript::OnDisconnect() {
    AddStatusText("Calling Disconnect");
    Forget();
}
