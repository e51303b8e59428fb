/*
 * Shows an e-mail login form and a registration form in one popup, checks what was typed and hands
 * it on. Button commands arrive through onUIClick, which swaps the panels or calls OnLogin or
 * OnSubmit. A refused form leaves the popup open with an alert or a toast; an accepted one is
 * passed to LoginUI and the popup closes without waiting for the server. The close button, the
 * back key and both forms all end in Close, where closing_ lets the first call through.
 */
#include "MailLoginUI.h"

#include "AlertUI.h"
#include "GS.h"
#include "LoginUI.h"
#include "PopupTweens.h"
#include "Requests.h"
#include "Runtime.h"
#include "ToastHelper.h"
#include "Tween.h"

namespace {

// Taken exactly as typed, so spaces at either end of a password or a name count.
std::string ValueOf(const Node* field) {
    return field->value().toString().toStdString();
}

// An address as typed, without the spaces a keyboard leaves around it.
std::string AddressOf(const Node* field) {
    return field->value().toString().trimmed().toStdString();
}

}  // namespace

MailLoginUI::MailLoginUI() : Controller("MailLoginUI") {
    popupObj = AddNode("popupObj");
    Title = AddNode("Title", popupObj);
    Title->setText("E-mail Login");
    closeBtn = AddNode("closeBtn", popupObj);
    loginObj = AddNode("loginObj", popupObj);
    lMail = AddNode("lMail", loginObj);
    lPass = AddNode("lPass", loginObj);
    btnLogin = AddNode("btnLogin", loginObj);
    btnLogin->setText("Login");
    btnReg = AddNode("btnReg", loginObj);
    btnReg->setText("Create an account");
    btnReg->setKind("secondary");
    registerObj = AddNode("registerObj", popupObj);
    fName = AddNode("fName", registerObj);
    lName = AddNode("lName", registerObj);
    email = AddNode("email", registerObj);
    moNumber = AddNode("moNumber", registerObj);
    password = AddNode("password", registerObj);
    cPassword = AddNode("cPassword", registerObj);
    btnRegister = AddNode("btnRegister", registerObj);
    btnRegister->setText("Register");
    // Both panels sit in popupObj, so one has to be off; the "reg" command swaps them.
    registerObj->setActive(false);

    // PopupTweens::In animates from the present scale to 1, so the panel has to be at zero before
    // it.
    popupObj->setScale(0);
    PopupTweens::In(popupObj);
    StartRoutine(WatchBackKey());
}

bool MailLoginUI::IsMailAddress(const std::string& text) {
    // "a@b" fails for want of a full stop, "@a.b" fails because at is 0, and "a.b@c" passes with
    // at 3, the full stop being before the sign.
    const size_t at = text.find('@');
    return at != std::string::npos && at > 0 && text.find('.') != std::string::npos;
}

void MailLoginUI::onUIClick(const std::string& command) {
    GS::Inst().PlaySFX(0);
    if (command == "login") {
        OnLogin();
    } else if (command == "reg") {
        loginObj->setActive(false);
        registerObj->setActive(true);
        Title->setText("Create an account");
    } else if (command == "register") {
        OnSubmit();
    } else if (command == "close") {
        Close();
    }
}

void MailLoginUI::MandatoryAlert(const std::string& title) {
    auto* alert = Instantiate<AlertUI>(this);
    alert->ShowButton(0);
    alert->Init(title, "All fields are mandatory. Please check and re-submit.");
}

void MailLoginUI::OnLogin() {
    const std::string address = AddressOf(lMail);
    const std::string secret = ValueOf(lPass);
    // The address is already trimmed, so one made of spaces alone counts as empty and brings the
    // alert, not the toast.
    if (address.empty() || secret.empty()) {
        MandatoryAlert("Login Alert");
        return;
    }
    if (!IsMailAddress(address)) {
        GS::Inst().ShowToastMsg(ToastHelper::kMailNotValid, ToastHelper::kDurationCode);
        return;
    }
    // Kept once the server's reply says they are right.
    if (auto* login = LoginUI::Instance()) login->CustomLogin(address, secret);
    Close();
}

void MailLoginUI::OnSubmit() {
    // Filled by position: the password goes before the mobile number, unlike the order of the
    // fields in the popup.
    Requests::Registration form{ValueOf(fName), ValueOf(lName), AddressOf(email), ValueOf(password),
                                ValueOf(moNumber)};
    const std::string confirmation = ValueOf(cPassword);
    const bool accepted = !form.firstName.empty() && !form.lastName.empty() &&
                          !form.email.empty() && !form.mobileNo.empty() && !form.password.empty() &&
                          form.password == confirmation;
    if (!accepted) {
        // A mismatch is reported ahead of other empty fields: password "abc" confirmed as "abd"
        // brings the toast even with no first name. An empty password brings the alert, whatever
        // the confirmation holds.
        if (!form.password.empty() && form.password != confirmation)
            GS::Inst().ShowToastMsg(ToastHelper::kPasswordInvalid, ToastHelper::kDurationCode);
        else
            MandatoryAlert("Alert");
        return;
    }
    if (!IsMailAddress(form.email)) {
        GS::Inst().ShowToastMsg(ToastHelper::kMailNotValid, ToastHelper::kDurationCode);
        return;
    }
    // The server logs the new account in at once; kept once that reply succeeds.
    if (auto* login = LoginUI::Instance()) login->AwaitRegistration(form.email, form.password);
    // Sent after AwaitRegistration, so the login screen already knows the account when the reply
    // arrives.
    Requests::Send(Requests::Register(form));
    Close();
}

void MailLoginUI::Close() {
    // A button and the back key can both ask for this while the panel is shrinking; a second tween
    // would kill the first.
    if (closing_) return;
    closing_ = true;
    PopupTweens::Out(popupObj, nullptr, [this] { Destroy(); });
}

Routine MailLoginUI::WatchBackKey() {
    co_await WaitForBackKey();
    Close();
}
