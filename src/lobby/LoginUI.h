#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Requests.h"
#include "ScreenUI.h"

class MyFacebookInit;
class SigninSampleScript;

// The login screen with its four ways in (guest, Facebook, Google, e-mail), and the one place
// where every login request is built and sent: the buttons, the e-mail form, the splash's
// automatic login and the socket session's re-login all end here.
class LoginUI : public ScreenUI {
    Q_OBJECT
public:
    LoginUI();
    ~LoginUI() override;
    static LoginUI& Inst();
    static LoginUI* Instance() { return inst_; }

    void OnUIClick(const std::string& command) override { OnUIBtnCLick(command); }
    void OnUIBtnCLick(const std::string& command);

    // Logs in with the stored login kind (GS.session): Facebook, Google, e-mail, else guest.
    void LoginUser();
    void GuestLogin();
    // The Facebook and Google logins. With the provider's token of a browser sign-in just
    // made (held in memory only); without, the game server's login token of this run or the
    // one kept in the credential store. With neither, nothing is sent: the login screen opens
    // once the splash has ended, for the player to sign in again.
    void FacebookLogin(std::optional<std::string> providerToken = std::nullopt);
    void GmailLogin(std::optional<std::string> providerToken = std::nullopt);
    // The stored e-mail login: the kept address ("cEmail") with the password of this run's
    // last e-mail login, else the one kept in the credential store; when the store cannot give
    // one, nothing is sent and the e-mail popup opens on the login screen with the kept address.
    void CustomLogin();
    // An e-mail login typed in the popup. The address and password are kept (the settings, the
    // credential store) only when the server's login reply for that account succeeds: a
    // refused or mistyped one leaves the kept login as it was.
    void CustomLogin(const std::string& email, const std::string& password);
    // A registration about to leave: the server logs its new account in at once, and its
    // address and password are kept only when that login reply succeeds.
    void AwaitRegistration(const std::string& email, const std::string& password);
    // A successful login reply of an e-mail account ("ue", its address as the server has it):
    // the typed login or registration waiting for it is kept now.
    void MailLoginSucceeded(const std::string& email);
    // Logging out of any kind ends here: the stored login kind is reset and saved, and the
    // login screen opens. Out of an e-mail login, its kept password is deleted.
    static void LogOut();
    // Sends the login once the splash has ended, with the push token of that moment; unless
    // a newer login was asked for meanwhile (`ticket` is not the latest), which goes instead.
    Routine CallLogin(Requests::Request request, uint64_t ticket);

    // Keeps the e-mail account's password in the credential store. A store that cannot keep
    // it tells the player so (the next start asks for it), and the password it held before is
    // deleted: it belongs to the account logged in before, or to nobody.
    static void KeepPassword(const std::string& password);
    // The game server's login token of a Facebook or Google login: kept in the credential
    // store (and in memory for the run's re-logins), never in the settings or a log.
    static void KeepLoginToken(const std::string& token);
    // The login token goes from memory and from the credential store (a sign-out, a refusal).
    static void ForgetLoginToken();

    // The credential store's key of the e-mail account's password.
    static constexpr const char* kPasswordKey = "pass";
    // The credential store's key of the game server's login token.
    static constexpr const char* kLoginTokenKey = "loginToken";

    Node* logo;
    Node* btnGuest;
    Node* btnFacebook;
    Node* btnGoogle;
    Node* btnMail;
    // The Google sign-in's status log, its latest lines.
    Node* statusTxt;

private:
    // The number of a login now asked for: any login still on its way is superseded, and so
    // is a typed e-mail login or a registration waiting for its reply.
    uint64_t AskLogin() {
        awaited_.reset();
        return ++loginsAsked_;
    }
    // `secret`: the e-mail password, or the Facebook or Google token.
    void SendLogin(GameSession kind, uint64_t ticket, const std::string& secret = {});
    void ProviderLogin(GameSession kind, std::optional<std::string> providerToken);
    // A refused login: a Facebook or Google one loses its login token and ends on this screen.
    void OnLoginRefused();
    // The stored provider login without its token: this screen once the splash has ended.
    Routine AskForSignIn();
    // An older installation's plain "pass" setting goes at every start, as soon as it is read;
    // with an e-mail login stored it is this run's password and moves into the credential store.
    void MoveKeptPassword();
    // Out of an e-mail login: this run's password and the kept one are forgotten.
    static void ForgetPassword();
    // The stored e-mail login without its password: the e-mail popup with the kept address on
    // the login screen, once the splash has ended.
    Routine AskForPassword();

    // The password of this run's last e-mail login: the re-login sends it again without the
    // credential store. Never written anywhere.
    std::optional<std::string> password_;
    // The e-mail login typed, or the registration sent, whose login reply is still to come;
    // in memory only until that reply succeeds.
    struct MailCredentials {
        std::string email, password;
    };
    std::optional<MailCredentials> awaited_;
    // The game server's login token of this run's last Facebook or Google login.
    std::optional<std::string> loginToken_;
    // The kind of the login last sent, for its refusal.
    GameSession sentKind_ = GameSession::None;

    std::unique_ptr<MyFacebookInit> facebook_;
    std::unique_ptr<SigninSampleScript> google_;

    static LoginUI* inst_;
    // Logins asked for this run. Only the latest one leaves: the splash's automatic login
    // held back until the splash ends and the re-login of a reconnection meanwhile would
    // otherwise both go out on the new connection.
    uint64_t loginsAsked_ = 0;
};
