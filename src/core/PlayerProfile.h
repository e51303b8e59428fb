#pragma once

#include <string>

#include "GameEnums.h"
#include "Records.h"
#include "Watched.h"

// Who the player is and what is being played.
struct PlayerProfile {
    Watched<PlayerDetail> myProfile;
    Watched<PlayMode> playMode{PlayMode::Offline};
    Watched<TableMode> playType{TableMode::Chips};
    // The login kind of the last successful login (GameSession as an integer).
    Watched<int32_t> session{0};
    Watched<bool> isFromSplash{false};
    Watched<std::string> refercode;
    Watched<bool> isNew{false};
    Watched<bool> isKYC{false};
    Watched<bool> isFillkyc{false};
    Watched<std::string> firebaseTokenId;
};
