#include "LobbyScreens.h"

#include "LoginUI.h"
#include "SplashUI.h"

void AddLobbyScreens(ScreenMakers& makers) {
    makers.splash = [](Node* screens) { return Instantiate<SplashUI>(screens); };
    makers.login = [](Node* screens) { return Instantiate<LoginUI>(screens); };
}
