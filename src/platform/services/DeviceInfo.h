#pragma once

#include <string>

// Identity of the installation and the app.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    // Stable across runs; never empty.
    virtual std::string DeviceId() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual std::string ProductName() const = 0;
};
