#pragma once

#include <string>

#include "Controller.h"

// The e-mail popup: a login panel (shown first) and a registration panel. Login hands the
// address and password to the login screen's e-mail login, registration sends "REGISTER";
// either way they are kept for later automatic logins (the address in the settings "cEmail",
// the password in the credential store, never the plain settings) only once the server's login
// reply for that account has succeeded. Opened over the login screen, or over the dashboard.
class MailLoginUI : public Controller {
    Q_OBJECT
public:
    MailLoginUI();

    void OnUIClick(const std::string& command) override { onUIClick(command); }
    void onUIClick(const std::string& command);
    void OnLogin();
    void OnSubmit();
    void Close();

    // Accepted when the first at sign is not the first character and there is a full stop
    // anywhere; nothing else is checked.
    static bool IsMailAddress(const std::string& text);

    Node* popupObj;
    Node* Title;
    Node* closeBtn;
    Node* loginObj;
    Node* lMail;
    Node* lPass;
    Node* btnLogin;
    Node* btnReg;
    Node* registerObj;
    Node* fName;
    Node* lName;
    Node* email;
    Node* moNumber;
    Node* password;
    Node* cPassword;
    Node* btnRegister;

private:
    Routine WatchBackKey();
    void MandatoryAlert(const std::string& title);
    bool closing_ = false;
};
