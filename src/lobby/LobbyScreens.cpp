/*
 * Supplies the functions that create the splash, login and dashboard screens, each under the node
 * passed to it.
 */
#include "LobbyScreens.h"

#include "DashboardUI.h"
#include "LoginUI.h"
#include "SplashUI.h"

void AddLobbyScreens(ScreenMakers& makers) {
    makers.splash = [](Node* screens) { return Instantiate<SplashUI>(screens); };
    makers.login = [](Node* screens) { return Instantiate<LoginUI>(screens); };
    makers.dashboard = [](Node* screens) { return Instantiate<DashboardUI>(screens); };
}
