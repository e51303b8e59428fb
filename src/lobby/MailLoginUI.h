#pragma once

#include <string>

#include "Controller.h"

// The e-mail popup: a login panel (shown first) and a registration panel. Login keeps the
// address (settings "cEmail") and the password (the credential store, never the plain
// settings) for later automatic logins and hands over to the login screen's e-mail login;
// registration sends "REGISTER". Opened over the login screen, or over the dashboard.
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
    // Keeps the address and the password for the automatic login.
    static void KeepCredentials(const std::string& email, const std::string& password);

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
