#pragma once

#include <QObject>
#include <map>
#include <memory>

#include "BrowserSignIn.h"
#include "Deadlines.h"
#include "TlsPolicy.h"

class QNetworkReply;
class QOAuthHttpServerReplyHandler;
class TlsNetworkAccessManager;

// The browser sign-in of the desktop, on Qt Network Authorization: QOAuth2AuthorizationCodeFlow
// with PKCE (S256) and its state check, the redirect taken by a QOAuthHttpServerReplyHandler
// on 127.0.0.1 only (a port of the system's choosing, listening only while a flow waits), the
// browser opened by QDesktopServices::openUrl. The wait runs on the app's clock (Deadlines).
// The browser is a window of its own here: nothing of the game pauses while it is up.
class DesktopBrowserSignIn : public QObject, public BrowserSignIn {
public:
    DesktopBrowserSignIn(std::shared_ptr<Deadlines> deadlines, std::shared_ptr<const TlsPolicy> tls,
                         double waitSeconds);
    ~DesktopBrowserSignIn() override;

    void SignIn(const Provider& provider, GrantCallback done) override;
    void OpenDialog(const std::string& address, const std::string& redirectKey,
                    RedirectCallback done) override;
    void Cancel() override;
    bool Waiting() const override { return bool(flow_); }
    bool SignedIn() const override { return signedIn_; }
    void SignOut() override;
    void AuthorizedGet(const std::string& url, const std::string& accessToken,
                       HttpClient::Callback done) override;

    // The PKCE pair: a random verifier (43 characters of base64url) and its S256 challenge.
    static std::string MakeVerifier();
    static std::string ChallengeOf(const std::string& verifier);

private:
    struct Flow;
    // Ends the flow under way (its listener closes, its objects go) and calls it back.
    void EndSignIn(const Grant& grant);
    void EndDialog(const Redirect& redirect);
    std::unique_ptr<Flow> TakeFlow();

    std::shared_ptr<Deadlines> deadlines_;
    std::shared_ptr<const TlsPolicy> tls_;
    double waitSeconds_;
    std::unique_ptr<Flow> flow_;
    uint64_t flows_ = 0;  // flows started, each flow's number
    bool signedIn_ = false;
    std::unique_ptr<TlsNetworkAccessManager> manager_;  // the authorized GETs
    std::map<QNetworkReply*, Deadlines::Id> gets_;
    // Listeners whose flow has ended, until the page they answered has left.
    std::map<QOAuthHttpServerReplyHandler*, Deadlines::Id> retired_;
};
