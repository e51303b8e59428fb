#pragma once

#include <functional>
#include <map>
#include <string>

#include "HttpClient.h"

// Signing in with an identity provider (Google, Facebook) in the system browser: the
// authorization code flow with PKCE, its redirect caught on a listener of this machine's
// loopback, and the provider's other dialogs that send the browser back the same way (the
// share dialog). One flow at a time; every flow calls back exactly once, on the main thread,
// and ends as a cancellation when the browser does not come back within the service's wait.
//
// The tokens a grant hands over are the caller's to hold in memory: the service never
// stores them or writes them to a log.
class BrowserSignIn {
public:
    struct Provider {
        std::string authorizeUrl;  // the consent page
        std::string tokenUrl;      // the code's exchange
        std::string clientId;
        std::string scope;
    };

    enum class Status { Granted, Cancelled, Failed };

    struct Grant {
        Status status = Status::Failed;
        std::string accessToken;  // Granted
        std::string idToken;      // Granted, when the provider sent one (OpenID Connect)
        // Failed: the provider's error code and its description (error empty: the fault was
        // elsewhere, the description says what: the token exchange, the network, ...).
        std::string error;
        std::string description;
    };
    using GrantCallback = std::function<void(const Grant&)>;

    struct Redirect {
        Status status = Status::Failed;            // Granted: the browser came back
        std::map<std::string, std::string> query;  // the redirect's query (Granted)
        std::string description;                   // Failed: why
    };
    using RedirectCallback = std::function<void(const Redirect&)>;

    virtual ~BrowserSignIn() = default;

    // Opens the provider's consent in the browser and exchanges the code it sends back for the
    // tokens. A flow still under way ends first, as a cancellation.
    virtual void SignIn(const Provider& provider, GrantCallback done) = 0;
    // Opens `address` with `redirectKey`=<the loopback listener's address> added to its query,
    // and reports the query the browser comes back with. A flow under way ends first.
    virtual void OpenDialog(const std::string& address, const std::string& redirectKey,
                            RedirectCallback done) = 0;
    // Ends the flow under way as a cancellation (nothing when none is).
    virtual void Cancel() = 0;
    virtual bool Waiting() const = 0;
    // Whether a sign-in was granted since the last SignOut: the provider's user, as far as
    // this app knows it.
    virtual bool SignedIn() const = 0;
    // Ends the flow under way and forgets the user.
    virtual void SignOut() = 0;

    // A GET carrying `accessToken` as its bearer (the provider's user details, its friends),
    // so that the token is in no address.
    virtual void AuthorizedGet(const std::string& url, const std::string& accessToken,
                               HttpClient::Callback done) = 0;

    // What the browser tab says once it has come back (inside the page's body).
    static constexpr const char* kBackText =
        "<p style=\"font-family:sans-serif;text-align:center;margin-top:20%\">Done. You can "
        "close this tab and return to Quillora.</p>";
};
