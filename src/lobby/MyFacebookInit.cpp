/*
 * Signs the player in to Facebook through the system browser and runs the queries that need that
 * sign-in. A login goes from Login to OnLoggedIn, which asks for the user's details, and on to
 * OnUserDetails, which stores them and hands the token to LoginUI; failures on the way end in
 * GiveUp or, once, in a new login. Logging out runs as a routine because it waits for the browser
 * service. Callbacks given to that service hold a weak pointer to alive_ and do nothing once this
 * object is gone. The token kept from the last login is what the friends query uses.
 */
#include "MyFacebookInit.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QUrlQuery>

#include "BrowserWait.h"
#include "GS.h"
#include "LoginUI.h"
#include "PreLoader.h"
#include "Requests.h"
#include "Runtime.h"
#include "ToastHelper.h"

Q_LOGGING_CATEGORY(lcFacebook, "quillora.facebook")

MyFacebookInit* MyFacebookInit::inst_ = nullptr;

MyFacebookInit::MyFacebookInit() {
    inst_ = this;
    // The desktop has nothing to initialise but the browser sign-in itself.
    if (!GS::Inst().services.browserSignIn)
        qCWarning(lcFacebook) << "Failed to Initialize the Facebook SDK";
}

// Destroying alive_ makes the weak pointers in pending callbacks expire, so a late answer returns
// before it touches the object. inst_ is cleared only if it still names this object, since a newer
// one may have taken its place.
MyFacebookInit::~MyFacebookInit() {
    *alive_ = false;
    if (inst_ == this) inst_ = nullptr;
}

MyFacebookInit& MyFacebookInit::Inst() {
    // Ends the program when there is no instance; code that may run before the login screen has to
    // ask Instance() and check for null.
    if (!inst_) qFatal("MyFacebookInit used before the login screen made it");
    return *inst_;
}

std::string MyFacebookInit::GraphUrl(const std::string& path) const {
    // The path is appended as it is, and callers pass it without a leading slash, so the setting
    // has to bring the separator.
    return GS::Inst().settings.signIn.facebookGraphUrl + path;
}

void MyFacebookInit::FacebookLoginCall() {
    Login(1);
}

void MyFacebookInit::Login(int attempt) {
    GS& gs = GS::Inst();
    BrowserSignIn* service = gs.services.browserSignIn.get();
    // A flow still under way ends first, with its own indicator.
    if (service) service->Cancel();
    // Shown after the cancel, so that the hiding that belongs to the ended flow cannot take this
    // flow's indicator away. It also precedes the service check, as GiveUp hides it again.
    BrowserWait::Show(false);
    if (!service) {
        GiveUp(ToastHelper::kFacebookCancelled);
        return;
    }
    const ProviderSettings& facebook = gs.settings.signIn.facebook;
    std::string scope;
    // The comma goes before each entry but the first, giving "public_profile,email".
    for (const std::string& p : perms) scope += (scope.empty() ? "" : ",") + p;
    // The watcher of an earlier attempt is stopped first, so that one back key press is not
    // handled for two flows.
    backKey_.Stop();
    backKey_ = StartRoutine(BrowserWait::CancelOnBack(*service));
    service->SignIn(
        {facebook.authorizeUrl, facebook.tokenUrl, facebook.clientId, scope},
        [this, attempt, alive = std::weak_ptr<bool>(alive_)](const BrowserSignIn::Grant& grant) {
            if (!alive.expired()) OnLoggedIn(grant, attempt);
        });
}

// The common end of a login that failed: no browser service, no grant, or no user details after
// the last try. It stops the back key watcher and takes the indicator down, which nothing else on
// those paths does.
void MyFacebookInit::GiveUp(const char* toast) {
    backKey_.Stop();
    GS& gs = GS::Inst();
    gs.ShowToastMsg(toast, ToastHelper::kDurationCode);
    if (auto* loader = PreLoader::Instance()) loader->DisablePreloader();
}

void MyFacebookInit::OnLoggedIn(const BrowserSignIn::Grant& grant, int attempt) {
    // The browser part is over, so the back key must no longer cancel it.
    backKey_.Stop();
    // A grant without a token is treated like a cancelled login. The player sees the same toast
    // for each case; the log tells a failure apart.
    if (grant.status != BrowserSignIn::Status::Granted || grant.accessToken.empty()) {
        if (grant.status == BrowserSignIn::Status::Failed)
            qCWarning(lcFacebook).noquote()
                << "login failed:" << QString::fromStdString(grant.description);
        GiveUp(ToastHelper::kFacebookCancelled);
        return;
    }
    // Kept for GetUserFriend. The details callback below carries its own copy, because grant is a
    // reference that need not outlive this call and a later login may replace the member.
    accessToken_ = grant.accessToken;
    GS::Inst().services.browserSignIn->AuthorizedGet(
        GraphUrl("me?fields=id,name,email"), grant.accessToken,
        [this, attempt, token = grant.accessToken, alive = std::weak_ptr<bool>(alive_)](
            bool ok, const std::string& body, const std::string& error) {
            if (alive.expired()) return;
            if (!ok)
                qCWarning(lcFacebook).noquote()
                    << "no user details:" << QString::fromStdString(error).left(200);
            OnUserDetails(ok, body, token, attempt);
        });
}

namespace {
std::string Unquoted(std::string text) {
    // Strips one pair of quotes, so "abc" in quotes becomes abc. The length check keeps a lone
    // quote mark, which is both front and back, from being taken for a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}
}  // namespace

void MyFacebookInit::OnUserDetails(bool ok, const std::string& body, const std::string& accessToken,
                                   int attempt) {
    // Parsing with exceptions off turns bad JSON into a value that is not an object. A failed
    // request, an unreadable body and a missing id therefore all arrive below as an empty id.
    const Json details = ok ? Json::parse(body, nullptr, false) : Json();
    const std::string id =
        details.is_object() ? JsonAccess::STRING_ParseAndGetValue(details, "id", "") : "";
    // With kLoginTries at 2, attempt 1 starts Login(2), which opens the browser sign-in again, and
    // attempt 2 gives up.
    if (id.empty()) {
        // No details: the login once more, then the player is told.
        if (attempt < kLoginTries)
            Login(attempt + 1);
        else
            GiveUp(ToastHelper::kFacebookNoDetails);
        return;
    }
    GS& gs = GS::Inst();
    gs.myProfile.Modify([&](PlayerDetail& me) {
        me.fb_id = id;
        me.username = Unquoted(JsonAccess::STRING_ParseAndGetValue(details, "name", ""));
        // Without an e-mail of this user, none: the previous user's is never sent for them.
        me.useremail = JsonAccess::STRING_ParseAndGetValue(details, "email", "");
    });
    // Read back from the profile just changed, so the settings and the profile hold the same user;
    // one Save writes all three.
    SettingsStore& store = *gs.services.settings;
    store.SetText("_un", gs.myProfile->username);
    store.SetText("_email", gs.myProfile->useremail);
    store.SetText("_fid", gs.myProfile->fb_id);
    store.Save();
    // The indicator stays until the login's reply; the login's own limit from here.
    if (auto* loader = PreLoader::Instance())
        loader->EnablePreloader(Requests::kBusySeconds, "", false);
    // Comes last: the profile and the settings already describe the new user when the game login
    // starts.
    LoginUI::Inst().FacebookLogin(accessToken);
}

void MyFacebookInit::FacebookLogOut() {
    if (auto* loader = PreLoader::Instance())
        loader->EnablePreloader(kLogOutSeconds + 5, "", false);
    // The indicator's limit above is 5 + 5 = 10 s, longer than the routine's wait of at most about
    // 5 s, so the routine takes it down before it runs out.
    StartRoutine(LogOut());
}

Routine MyFacebookInit::LogOut() {
    // The watcher, the token and the stored login go before any waiting, so a friends query made
    // during the wait already finds no token.
    backKey_.Stop();
    accessToken_.clear();
    LoginUI::ForgetLoginToken();
    BrowserSignIn* service = GS::Inst().services.browserSignIn.get();
    if (service && service->SignedIn()) {
        service->SignOut();
        const double until = Runtime::Current().clock().realTime() + kLogOutSeconds;
        // Looks every 0.1 s until the service reports no user or the time is up. Real time is
        // used, so the limit does not depend on game time.
        while (service->SignedIn() && Runtime::Current().clock().realTime() < until)
            co_await WaitForSecondsRealtime(0.1);
        if (service->SignedIn()) qCWarning(lcFacebook) << "the logout did not finish; logged out";
    }
    if (auto* loader = PreLoader::Instance()) loader->DisablePreloader();
    // Reached even if the service still reports a user: the game's own logout does not depend on
    // the browser's.
    LoginUI::LogOut();
}

void MyFacebookInit::Share() {
    GS& gs = GS::Inst();
    BrowserSignIn* service = gs.services.browserSignIn.get();
    if (!service) return;
    QUrl url(QString::fromStdString(gs.settings.signIn.facebookShareUrl));
    // Starts from the query the configured address already has, so its own parameters are kept.
    QUrlQuery query(url);
    const auto add = [&query](const char* key, const std::string& value) {
        // Encoded beforehand so that a delimiter inside a value, such as an ampersand in the share
        // link, becomes %26 and does not begin a new parameter.
        query.addQueryItem(
            key, QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(value))));
    };
    add("app_id", gs.settings.signIn.facebook.clientId);
    add("href", gs.settings.shareLink);
    add("title", gs.services.device ? gs.services.device->ProductName() : "Quillora");
    add("description", kShareDescription);
    url.setQuery(query);
    service->OpenDialog(
        url.toString(QUrl::FullyEncoded).toStdString(), "redirect_uri",
        [alive = std::weak_ptr<bool>(alive_)](const BrowserSignIn::Redirect& redirect) {
            if (alive.expired()) return;
            const auto value = [&](const char* key) {
                // A parameter missing from the redirect reads as empty, the same as one sent
                // without a value.
                auto it = redirect.query.find(key);
                return it == redirect.query.end() ? std::string() : it->second;
            };
            // A granted status alone is not enough: a dialog closed without posting may still
            // redirect, so a post id must be there and neither error parameter may be set.
            const bool shared = redirect.status == BrowserSignIn::Status::Granted &&
                                !value("post_id").empty() && value("error_code").empty() &&
                                value("error").empty();
            if (!shared) {
                qCInfo(lcFacebook) << "the share earned nothing (cancelled or failed)";
                return;
            }
            // Sent once the session is ready: connected, no reconnection or re-login under way.
            Requests::Send(Requests::ShareBonus());
        });
}

void MyFacebookInit::GetUserFriend() {
    BrowserSignIn* service = GS::Inst().services.browserSignIn.get();
    // The token lives in memory only, so a login of this run is needed, not one remembered from
    // earlier.
    if (!service || accessToken_.empty()) {
        qCInfo(lcFacebook) << "no friends query without a login";
        return;
    }
    service->AuthorizedGet(
        GraphUrl("me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100"),
        accessToken_,
        [this, alive = std::weak_ptr<bool>(alive_)](bool ok, const std::string& body,
                                                    const std::string&) {
            if (alive.expired() || !ok) return;
            const Json result = Json::parse(body, nullptr, false);
            // The order matters: reading a key of a const object requires it to exist, so contains
            // is asked before the array check.
            if (!result.is_object() || !result.contains("data") || !result["data"].is_array())
                return;
            // Appended without looking for duplicates: the same 40 friends fetched twice make 80
            // entries. One reply brings at most the 100 asked for, and no further page is
            // requested.
            for (const Json& friendEntry : result["data"]) Friends.push_back(friendEntry);
            // The count only: the names are the friends' own.
            qCInfo(lcFacebook) << "friends:" << result["data"].size() << "(" << Friends.size()
                               << "in all)";
        });
}
