#pragma once

#include "AppUI.h"

// Fills in the builder of the practice table's screen ("OfflinePlay").
void AddPracticeScreens(ScreenMakers& makers);
