#pragma once

#include "Watched.h"

// The flags the socket session keeps about the connection, and the internet check's result.
struct ConnectionFlags {
    Watched<bool> isSocketDisconnect{false};
    Watched<bool> onceTry{false};
    Watched<bool> isReloginCalled{false};
    // Result of the last internet check.
    Watched<bool> isReachable{false};
    // Whether the socket session's connection is up: set by the session when the connection
    // opens, fails, closes or is closed from this side.
    Watched<bool> isSocketOpen{false};

    // A successful login reply clears the three session flags together.
    void Clear() {
        isSocketDisconnect = false;
        onceTry = false;
        isReloginCalled = false;
    }
};
