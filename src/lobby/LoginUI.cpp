#include "LoginUI.h"

#include <QLoggingCategory>
#include <QPointer>

#include "GS.h"
#include "GameLogin.h"
#include "MailLoginUI.h"
#include "MyFacebookInit.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "SigninSampleScript.h"
#include "SplashUI.h"
#include "ToastHelper.h"

Q_LOGGING_CATEGORY(lcLogin, "quillora.login")

LoginUI* LoginUI::inst_ = nullptr;

LoginUI::LoginUI() : ScreenUI("LoginUI", "Login", UIState::Login) {
    inst_ = this;
    titleTxt->setText("Choose how to play");
    logo = AddNode("logo");
    logo->setSprite("qrc:/Art/splash_logo.png");
    btnGuest = AddNode("btnGuest");
    btnGuest->setText("Guest");
    btnGuest->setSprite("qrc:/Art/btn_guest.png");
    btnFacebook = AddNode("btnFacebook");
    btnFacebook->setText("Facebook");
    btnFacebook->setSprite("qrc:/Art/btn_facebook.png");
    btnGoogle = AddNode("btnGoogle");
    btnGoogle->setText("Google");
    btnGoogle->setSprite("qrc:/Art/btn_google.png");
    btnMail = AddNode("btnMail");
    btnMail->setText("E-mail");
    btnMail->setSprite("qrc:/Art/btn_mail.png");
    statusTxt = AddNode("statusTxt");
    facebook_ = std::make_unique<MyFacebookInit>();
    google_ = std::make_unique<SigninSampleScript>();
    google_->statusText = statusTxt;

    GS& gs = GS::Inst();
    // The session's re-login. With no login kind stored nobody has logged in yet (the splash
    // is still up, or its gate is about to open this screen): nothing is sent, and the session
    // goes on as it does on this screen.
    gs.seams.loginUser = [this] {
        GS& g = GS::Inst();
        if (g.session == 0) {
            g.connection.Clear();
            return;
        }
        LoginUser();
    };
    gs.seams.loginRefused = [this] { OnLoginRefused(); };
    RegisterGameLogin(gs);
    MoveKeptPassword();
}

LoginUI::~LoginUI() {
    google_->statusText = nullptr;
    if (GS* gs = GS::Instance()) {
        gs->seams.loginUser = nullptr;
        gs->seams.loginRefused = nullptr;
    }
    if (inst_ == this) inst_ = nullptr;
}

LoginUI& LoginUI::Inst() {
    if (!inst_) qFatal("LoginUI used before it was created");
    return *inst_;
}

void LoginUI::OnUIBtnCLick(const std::string& command) {
    GS& gs = GS::Inst();
    gs.PlaySFX(0);
    if (command == "insta") {
        Instantiate<MailLoginUI>(this);
        return;
    }
    // The browser sign-ins show their own indicator, up while the browser is.
    if (command == "facebook") {
        facebook_->FacebookLoginCall();
        return;
    }
    if (command == "gmail") {
        google_->OnSignIn();
        return;
    }
    if (command != "guest") return;
    if (auto* loader = PreLoader::Instance())
        loader->EnablePreloader(Requests::kBusySeconds, "", false);
    GuestLogin();
}

void LoginUI::LoginUser() {
    switch (Requests::StoredLoginKind(GS::Inst().session)) {
        case GameSession::fb:
            FacebookLogin();
            break;
        case GameSession::gmail:
            GmailLogin();
            break;
        case GameSession::custom:
            CustomLogin();
            break;
        default:
            GuestLogin();
            break;
    }
}

void LoginUI::LogOut() {
    GS& gs = GS::Inst();
    const bool mail = Requests::StoredLoginKind(gs.session) == GameSession::custom;
    gs.services.settings->SetInt("session", 0);
    gs.services.settings->Save();
    gs.session = 0;
    if (mail) ForgetPassword();
    GS::OpenScreenUI("Login");
}

void LoginUI::ForgetPassword() {
    if (inst_) {
        inst_->password_.reset();
        inst_->awaited_.reset();
    }
    CredentialStore* credentials = GS::Inst().services.credentials.get();
    if (!credentials) return;
    credentials->Delete(kPasswordKey, [](const CredentialStore::Result& r) {
        GS* gs = GS::Instance();
        if (r.ok() || !gs) return;
        qCWarning(lcLogin).noquote()
            << "could not delete the kept password:" << QString::fromStdString(r.error);
        gs->ShowToastMsg(ToastHelper::kPasswordNotForgotten, ToastHelper::kDurationCode);
    });
}

void LoginUI::GuestLogin() {
    SendLogin(GameSession::Guest, AskLogin());
}

void LoginUI::FacebookLogin(std::optional<std::string> providerToken) {
    ProviderLogin(GameSession::fb, std::move(providerToken));
}

void LoginUI::GmailLogin(std::optional<std::string> providerToken) {
    ProviderLogin(GameSession::gmail, std::move(providerToken));
}

void LoginUI::ProviderLogin(GameSession kind, std::optional<std::string> providerToken) {
    const uint64_t ticket = AskLogin();
    if (providerToken) {
        SendLogin(kind, ticket, *providerToken);
        return;
    }
    if (loginToken_) {
        SendLogin(kind, ticket, *loginToken_);
        return;
    }
    CredentialStore* credentials = GS::Inst().services.credentials.get();
    if (!credentials) {
        StartRoutine(AskForSignIn());
        return;
    }
    credentials->Read(kLoginTokenKey, [self = QPointer<LoginUI>(this), kind,
                                       ticket](const CredentialStore::Result& r) {
        if (!self) return;
        if (r.ok() && !r.secret.empty()) {
            self->loginToken_ = r.secret;
            self->SendLogin(kind, ticket, r.secret);
            return;
        }
        if (r.status == CredentialStore::Status::Failed)
            qCWarning(lcLogin).noquote()
                << "could not read the login token:" << QString::fromStdString(r.error);
        // Without its token the server would only refuse it: the player signs in again.
        if (ticket == self->loginsAsked_) self->StartRoutine(self->AskForSignIn());
    });
}

Routine LoginUI::AskForSignIn() {
    for (;;) {
        const SplashUI* splash = SplashUI::Instance();
        if (!splash || splash->isSplashLoaded) break;
        co_await WaitForSecondsRealtime(0.1);
    }
    GS& gs = GS::Inst();
    // No login is on its way: the session goes on as it does on this screen.
    gs.connection.Clear();
    if (auto* loader = PreLoader::Instance()) loader->DisablePreloader();
    if (gs.currentState != UIState::Login) GS::OpenScreenUI("Login");
}

void LoginUI::KeepLoginToken(const std::string& token) {
    // A login with the token kept answers it again: nothing to write.
    if (inst_ && inst_->loginToken_ == token) return;
    if (inst_) inst_->loginToken_ = token;
    GS& gs = GS::Inst();
    CredentialStore* credentials = gs.services.credentials.get();
    if (!credentials) return;
    credentials->Write(kLoginTokenKey, token, [](const CredentialStore::Result& r) {
        if (!r.ok())
            qCWarning(lcLogin).noquote()
                << "could not keep the login token (the next start signs in again):"
                << QString::fromStdString(r.error);
    });
}

void LoginUI::ForgetLoginToken() {
    if (inst_) inst_->loginToken_.reset();
    GS& gs = GS::Inst();
    if (CredentialStore* credentials = gs.services.credentials.get())
        credentials->Delete(kLoginTokenKey, [](const CredentialStore::Result& r) {
            if (!r.ok())
                qCWarning(lcLogin).noquote()
                    << "could not delete the login token:" << QString::fromStdString(r.error);
        });
}

void LoginUI::OnLoginRefused() {
    if (sentKind_ != GameSession::fb && sentKind_ != GameSession::gmail) return;
    // The token did not do: it goes, and so does the stored kind, wherever the player was.
    ForgetLoginToken();
    GS& gs = GS::Inst();
    gs.services.settings->SetInt("session", 0);
    gs.services.settings->Save();
    gs.session = 0;
    if (gs.currentState != UIState::Login) GS::OpenScreenUI("Login");
}

void LoginUI::CustomLogin(const std::string& email, const std::string& password) {
    const uint64_t ticket = AskLogin();
    awaited_ = MailCredentials{email, password};
    Requests::Request request =
        Requests::Login(GameSession::custom, Requests::Busy::None, password);
    request.payload["ue"] = email;  // the typed address, not the kept one
    StartRoutine(CallLogin(std::move(request), ticket));
}

void LoginUI::AwaitRegistration(const std::string& email, const std::string& password) {
    awaited_ = MailCredentials{email, password};
}

void LoginUI::MailLoginSucceeded(const std::string& email) {
    if (!awaited_) return;
    // A reply without the address is the awaited one's: only the latest login leaves.
    if (!email.empty() && QString::fromStdString(email).compare(
                              QString::fromStdString(awaited_->email), Qt::CaseInsensitive) != 0)
        return;
    const MailCredentials kept = std::move(*awaited_);
    awaited_.reset();
    SettingsStore& store = *GS::Inst().services.settings;
    store.SetText("cEmail", kept.email);
    store.Save();
    password_ = kept.password;
    KeepPassword(kept.password);
}

void LoginUI::CustomLogin() {
    const uint64_t ticket = AskLogin();
    if (password_) {
        SendLogin(GameSession::custom, ticket, *password_);
        return;
    }
    CredentialStore* credentials = GS::Inst().services.credentials.get();
    if (!credentials) {
        StartRoutine(AskForPassword());
        return;
    }
    credentials->Read(
        kPasswordKey, [self = QPointer<LoginUI>(this), ticket](const CredentialStore::Result& r) {
            if (!self) return;
            if (r.ok() && !r.secret.empty()) {
                self->password_ = r.secret;
                self->SendLogin(GameSession::custom, ticket, r.secret);
                return;
            }
            if (r.status == CredentialStore::Status::Failed)
                qCWarning(lcLogin).noquote()
                    << "could not read the kept password:" << QString::fromStdString(r.error);
            // An empty password would only be refused: the player gives it again, unless a
            // newer login was asked for meanwhile.
            if (ticket == self->loginsAsked_) self->StartRoutine(self->AskForPassword());
        });
}

void LoginUI::KeepPassword(const std::string& password) {
    CredentialStore* credentials = GS::Inst().services.credentials.get();
    auto done = [credentials](const CredentialStore::Result& r) {
        GS* gs = GS::Instance();
        if (r.ok() || !gs) return;
        qCWarning(lcLogin).noquote()
            << "could not keep the password:" << QString::fromStdString(r.error);
        gs->ShowToastMsg(ToastHelper::kPasswordNotKept, ToastHelper::kDurationCode);
        // Whatever the store held belongs to another account now, or to nobody.
        if (credentials) credentials->Delete(kPasswordKey, [](const CredentialStore::Result&) {});
    };
    if (credentials)
        credentials->Write(kPasswordKey, password, done);
    else
        done({CredentialStore::Status::Failed, {}, "no credential store"});
}

void LoginUI::MoveKeptPassword() {
    GS& gs = GS::Inst();
    SettingsStore& store = *gs.services.settings;
    if (!store.HasKey(kPasswordKey)) return;
    // Out of the plain settings before anything else, whether the store takes it or not.
    const std::string legacy = store.GetText(kPasswordKey, "");
    store.Remove(kPasswordKey);
    store.Save();
    if (Requests::StoredLoginKind(gs.session) == GameSession::custom && !legacy.empty()) {
        password_ = legacy;  // this run's, even when the store refuses it
        KeepPassword(legacy);
    }
}

Routine LoginUI::AskForPassword() {
    for (;;) {
        const SplashUI* splash = SplashUI::Instance();
        if (!splash || splash->isSplashLoaded) break;
        co_await WaitForSecondsRealtime(0.1);
    }
    GS& gs = GS::Inst();
    // No login is on its way: the session goes on as it does on this screen.
    gs.connection.Clear();
    if (gs.currentState != UIState::Login) GS::OpenScreenUI("Login");
    for (Node* child : dynamicChildren())
        if (qobject_cast<MailLoginUI*>(child)) co_return;  // already asking
    auto* popup = Instantiate<MailLoginUI>(this);
    popup->lMail->setValue(QString::fromStdString(gs.services.settings->GetText("cEmail", "")));
}

void LoginUI::SendLogin(GameSession kind, uint64_t ticket, const std::string& secret) {
    // The sender of a login button has shown the busy indicator already; the automatic
    // login, the re-login and the e-mail form show none.
    StartRoutine(CallLogin(Requests::Login(kind, Requests::Busy::None, secret), ticket));
}

Routine LoginUI::CallLogin(Requests::Request request, uint64_t ticket) {
    GS& gs = GS::Inst();
    gs.isFromSplash = true;
    // Held back until the splash has ended; never dropped.
    for (;;) {
        const SplashUI* splash = SplashUI::Instance();
        if (!splash || splash->isSplashLoaded) break;
        co_await WaitForSecondsRealtime(0.1);
    }
    // One login per connection: a newer login (a reconnection's, after a cut while this one
    // waited) goes instead of this one.
    if (ticket != loginsAsked_) {
        qCInfo(lcLogin) << "a login superseded by a newer one is not sent";
        co_return;
    }
    request.payload["firebaseTokenId"] = gs.firebaseTokenId.get();
    const std::string ult = JsonAccess::STRING_ParseAndGetValue(request.payload, "ult", "");
    sentKind_ = ult == "fb"       ? GameSession::fb
                : ult == "gmail"  ? GameSession::gmail
                : ult == "custom" ? GameSession::custom
                                  : GameSession::Guest;
    Requests::Send(request);
}
