#pragma once

#include <QByteArray>
#include <string>

#include "DeviceInfo.h"

class SettingsStore;

// An id of this app on this machine: the HMAC-SHA256 of kAppLabel keyed by the machine's unique
// id (/etc/machine-id), as 64 hex digits, so the machine's own id (confidential) never leaves
// it and stays the same for the machine. A machine without one gets a random id (32 hex
// digits) that is kept in the settings store under kDeviceIdKey.
class DesktopDeviceInfo : public DeviceInfo {
public:
    static constexpr const char* kDeviceIdKey = "deviceId";
    static constexpr const char* kAppLabel = "quillora device id";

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
