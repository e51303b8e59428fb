#include "LoginUI.h"

#include <QLoggingCategory>
#include <QPointer>

#include "GS.h"
#include "GameLogin.h"
#include "MailLoginUI.h"
#include "PreLoader.h"
#include "Runtime.h"
#include "SplashUI.h"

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
    RegisterGameLogin(gs);
}

LoginUI::~LoginUI() {
    if (GS* gs = GS::Instance()) gs->seams.loginUser = nullptr;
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
    if (command != "guest" && command != "facebook" && command != "gmail") return;
    if (auto* loader = PreLoader::Instance())
        loader->EnablePreloader(Requests::kBusySeconds, "", false);
    const SettingsStore& store = *gs.services.settings;
    if (command == "guest") {
        GuestLogin();
    } else if (command == "facebook") {
        // The Facebook sign-in flow is not in this client yet: a Facebook identity stored
        // earlier logs in as it is.
        if (store.GetText("_fid", "").empty())
            ShowComingSoon();
        else
            FacebookLogin();
    } else {
        if (store.GetText("gid", "").empty())
            ShowComingSoon();
        else
            GmailLogin();
    }
}

void LoginUI::ShowComingSoon() {
    if (auto* loader = PreLoader::Instance()) loader->DisablePreloader();
    GS::Inst().ShowToastMsg("Coming soon", 2);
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

void LoginUI::GuestLogin() {
    SendLogin(GameSession::Guest, AskLogin());
}

void LoginUI::FacebookLogin() {
    SendLogin(GameSession::fb, AskLogin());
}

void LoginUI::GmailLogin() {
    SendLogin(GameSession::gmail, AskLogin());
}

void LoginUI::CustomLogin(std::optional<std::string> password) {
    const uint64_t ticket = AskLogin();
    if (password) {
        SendLogin(GameSession::custom, ticket, *password);
        return;
    }
    GS& gs = GS::Inst();
    SettingsStore& store = *gs.services.settings;
    CredentialStore* credentials = gs.services.credentials.get();
    // A password an older installation kept in the plain settings: used now, moved into the
    // credential store, and removed from the settings once it is safely there.
    if (store.HasKey(kPasswordKey)) {
        const std::string legacy = store.GetText(kPasswordKey, "");
        if (credentials)
            credentials->Write(kPasswordKey, legacy, [](const CredentialStore::Result& r) {
                GS* gs = GS::Instance();
                if (!gs) return;
                if (!r.ok()) {
                    qCWarning(lcLogin).noquote()
                        << "could not move the kept password into the credential store:"
                        << QString::fromStdString(r.error);
                    return;
                }
                gs->services.settings->Remove(kPasswordKey);
                gs->services.settings->Save();
            });
        SendLogin(GameSession::custom, ticket, legacy);
        return;
    }
    if (!credentials) {
        SendLogin(GameSession::custom, ticket);
        return;
    }
    credentials->Read(
        kPasswordKey, [self = QPointer<LoginUI>(this), ticket](const CredentialStore::Result& r) {
            if (!self) return;
            if (r.status == CredentialStore::Status::Failed)
                qCWarning(lcLogin).noquote()
                    << "could not read the kept password:" << QString::fromStdString(r.error);
            // Without a password the server refuses the login and the login screen opens.
            self->SendLogin(GameSession::custom, ticket, r.ok() ? r.secret : std::string());
        });
}

void LoginUI::SendLogin(GameSession kind, uint64_t ticket, const std::string& password) {
    // The sender of a login button has shown the busy indicator already; the automatic
    // login, the re-login and the e-mail form show none.
    StartRoutine(CallLogin(Requests::Login(kind, Requests::Busy::None, password), ticket));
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
    Requests::Send(request);
}
