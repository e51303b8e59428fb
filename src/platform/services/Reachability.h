#pragma once

// Whether the device reports any network connection at all. Says nothing about whether
// a server can be reached.
class Reachability {
public:
    virtual ~Reachability() = default;

    virtual bool HasNetwork() const = 0;
};
