#pragma once

#include "AppUI.h"

// Fills in the builders of the lobby's screens (splash, login, dashboard).
void AddLobbyScreens(ScreenMakers& makers);
