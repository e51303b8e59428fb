#include "MyFacebookInit.h"

#include "GS.h"
#include "PreLoader.h"

MyFacebookInit& MyFacebookInit::Inst() {
    static MyFacebookInit inst;
    return inst;
}

void MyFacebookInit::FacebookLoginCall() {
    if (auto* loader = PreLoader::Instance()) loader->DisablePreloader();
    GS::Inst().ShowToastMsg("Coming soon", 2);
}

void MyFacebookInit::FacebookLogOut() {}

void MyFacebookInit::Share() {
    GS::Inst().ShowToastMsg("Coming soon", 2);
}

void MyFacebookInit::GetUserFriend() {}
