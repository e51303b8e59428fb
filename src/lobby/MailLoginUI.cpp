#include "MailLoginUI.h"

#include "AlertUI.h"
#include "GS.h"
#include "LoginUI.h"
#include "PopupTweens.h"
#include "Requests.h"
#include "Runtime.h"
#include "Tween.h"

namespace {

std::string ValueOf(const Node* field) {
    return field->value().toString().toStdString();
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
    registerObj->setActive(false);

    popupObj->setScale(0);
    PopupTweens::In(popupObj);
    StartRoutine(WatchBackKey());
}

bool MailLoginUI::IsMailAddress(const std::string& text) {
    const size_t at = text.find('@');
    return at != std::string::npos && at > 0 && text.find('.') != std::string::npos;
}

void MailLoginUI::KeepCredentials(const std::string& address, const std::string& secret) {
    SettingsStore& store = *GS::Inst().services.settings;
    store.SetText("cEmail", address);
    store.Save();
    LoginUI::KeepPassword(secret);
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
    const std::string address = ValueOf(lMail);
    const std::string secret = ValueOf(lPass);
    if (address.empty() || secret.empty()) {
        MandatoryAlert("Login Alert");
        return;
    }
    if (!IsMailAddress(address)) {
        GS::Inst().ShowToastMsg("Mail address not valid!", 2);
        return;
    }
    KeepCredentials(address, secret);
    if (auto* login = LoginUI::Instance()) login->CustomLogin(secret);
    Close();
}

void MailLoginUI::OnSubmit() {
    Requests::Registration form{ValueOf(fName), ValueOf(lName), ValueOf(email), ValueOf(password),
                                ValueOf(moNumber)};
    const std::string confirmation = ValueOf(cPassword);
    const bool accepted = !form.firstName.empty() && !form.lastName.empty() &&
                          !form.email.empty() && !form.mobileNo.empty() && !form.password.empty() &&
                          form.password == confirmation;
    if (!accepted) {
        if (!form.password.empty() && form.password != confirmation)
            GS::Inst().ShowToastMsg("Password invalid!", 2);
        else
            MandatoryAlert("Alert");
        return;
    }
    if (!IsMailAddress(form.email)) {
        GS::Inst().ShowToastMsg("Mail address not valid!", 2);
        return;
    }
    KeepCredentials(form.email, form.password);
    Requests::Send(Requests::Register(form));
    Close();
}

void MailLoginUI::Close() {
    if (closing_) return;
    closing_ = true;
    PopupTweens::Out(popupObj, nullptr, [this] { Destroy(); });
}

Routine MailLoginUI::WatchBackKey() {
    co_await WaitForBackKey();
    Close();
}
