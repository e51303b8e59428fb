#include "LobbyScreens.h"

void AddLobbyScreens(ScreenMakers& makers) {
    (void)makers;
}
