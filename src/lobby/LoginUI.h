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
    // The e-mail login. Without a password, the one kept in the credential store (an older
    // installation's plain "pass" setting is moved there first).
    void CustomLogin(std::optional<std::string> password = std::nullopt);
    // Sends the login once the splash has ended, with the push token of that moment.
    Routine CallLogin(Requests::Request request);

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

    static LoginUI* inst_;
};
