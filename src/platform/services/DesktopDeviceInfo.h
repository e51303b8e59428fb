#pragma once

#include <QByteArray>
#include <string>

#include "DeviceInfo.h"

class SettingsStore;

// The machine's unique id as hex text. A machine without one gets a random id that is
// kept in the settings store under kDeviceIdKey.
class DesktopDeviceInfo : public DeviceInfo {
public:
    static constexpr const char* kDeviceIdKey = "deviceId";

    DesktopDeviceInfo(SettingsStore& settings, std::string appVersion);
    // For tests: machineId stands in for the machine's own id (empty: the machine has none).
    DesktopDeviceInfo(SettingsStore& settings, std::string appVersion, const QByteArray& machineId);

    std::string DeviceId() const override { return deviceId_; }
    std::string AppVersion() const override { return appVersion_; }
    std::string ProductName() const override { return "quillora"; }

private:
    std::string deviceId_;
    std::string appVersion_;
};
