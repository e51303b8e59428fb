#pragma once

#include "Reachability.h"

// Asks the system's network information backend when one loads; otherwise, or while
// the backend does not know, any interface that is up and running and not loopback
// counts as a network.
class DesktopReachability : public Reachability {
public:
    bool HasNetwork() const override;

    static bool AnyInterfaceUp();

private:
    void LoadBackend() const;
    mutable bool backendTried_ = false;
    mutable bool backendLoaded_ = false;
};
