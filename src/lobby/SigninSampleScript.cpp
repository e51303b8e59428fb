#include "SigninSampleScript.h"

#include "GS.h"
#include "PreLoader.h"

SigninSampleScript& SigninSampleScript::Inst() {
    static SigninSampleScript inst;
    return inst;
}

void SigninSampleScript::OnSignIn() {
    if (auto* loader = PreLoader::Instance()) loader->DisablePreloader();
    GS::Inst().ShowToastMsg("Coming soon", 2);
}

void SigninSampleScript::OnSignOut() {}

void SigninSampleScript::OnDisconnect() {}
