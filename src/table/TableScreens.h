#pragma once

#include "AppUI.h"

// Fills in the builder of the online table's screen ("Play").
void AddTableScreens(ScreenMakers& makers);
