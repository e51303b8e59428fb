#include "LobbyScreens.h"

#include "DashboardUI.h"
#include "LoginUI.h"
#include "MyFacebookInit.h"
#include "SplashUI.h"

void AddLobbyScreens(ScreenMakers& makers) {
    makers.splash = [](Node* screens) { return Instantiate<SplashUI>(screens); };
    makers.login = [](Node* screens) { return Instantiate<LoginUI>(screens); };
    makers.dashboard = [](Node* screens) {
        auto* dashboard = Instantiate<DashboardUI>(screens);
        // The share bonus: the Facebook share dialog, and "CFSB" once it was shared.
        dashboard->SetPopupOpener("freechips", [](DashboardUI&, const Json&) {
            if (MyFacebookInit* facebook = MyFacebookInit::Instance()) facebook->Share();
        });
        return dashboard;
    };
}
