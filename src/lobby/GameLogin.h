#pragma once

#include "JsonAccess.h"

class GS;

// The login reply ("GAME_LOGIN"): clears the connection flags, announces a daily bonus, fills
// the player's profile and flags, stores the login kind (and the Facebook or Google identity),
// refreshes the dashboard, and then rejoins the table the reply names or returns to the
// dashboard. A reply without the player's "_id" stops after the bonus.
void OnGameLogin(const Json& eventFrame);
// Registers OnGameLogin with the dispatcher.
void RegisterGameLogin(GS& gs);
