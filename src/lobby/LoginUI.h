#pragma once

#include <optional>
#include <string>

#include "Requests.h"
#include "ScreenUI.h"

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
    void FacebookLogin();
    void GmailLogin();
    // The e-mail login. Without a password: the one of this run's last e-mail login, else the
    // one kept in the credential store; when the store cannot give one, nothing is sent and
    // the e-mail popup opens on the login screen with the kept address.
    void CustomLogin(std::optional<std::string> password = std::nullopt);
    // Sends the login once the splash has ended, with the push token of that moment.
    Routine CallLogin(Requests::Request request);

    // Keeps the e-mail account's password in the credential store. A store that cannot keep
    // it tells the player so (the next start asks for it); either way an older installation's
    // plain "pass" setting is removed.
    static void KeepPassword(const std::string& password);

    // The credential store's key of the e-mail account's password.
    static constexpr const char* kPasswordKey = "pass";

    Node* logo;
    Node* btnGuest;
    Node* btnFacebook;
    Node* btnGoogle;
    Node* btnMail;

private:
    void SendLogin(GameSession kind, const std::string& password = {});
    void ShowComingSoon();
    // An older installation's plain "pass" setting goes at every start; with an e-mail login
    // stored it moves into the credential store first (and is this run's password).
    void MoveKeptPassword();
    // The stored e-mail login without its password: the e-mail popup with the kept address on
    // the login screen, once the splash has ended.
    Routine AskForPassword();

    // The password of this run's last e-mail login: the re-login sends it again without the
    // credential store. Never written anywhere.
    std::optional<std::string> password_;

    static LoginUI* inst_;
};
