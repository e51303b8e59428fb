#include "DesktopDeviceInfo.h"

#include <QMessageAuthenticationCode>
#include <QSysInfo>
#include <QUuid>

#include "ServiceLog.h"
#include "SettingsStore.h"

DesktopDeviceInfo::DesktopDeviceInfo(SettingsStore& settings, std::string appVersion)
    : DesktopDeviceInfo(settings, std::move(appVersion), QSysInfo::machineUniqueId()) {}

DesktopDeviceInfo::DesktopDeviceInfo(SettingsStore& settings, std::string appVersion,
                                     const QByteArray& machineId)
    : appVersion_(std::move(appVersion)) {
    if (!machineId.isEmpty()) {
        deviceId_ =
            QMessageAuthenticationCode::hash(kAppLabel, machineId, QCryptographicHash::Sha256)
                .toHex()
                .toStdString();
        return;
    }
    deviceId_ = settings.GetText(kDeviceIdKey, {});
    if (!deviceId_.empty()) return;
    deviceId_ = QUuid::createUuid().toByteArray(QUuid::Id128).toStdString();
    settings.SetText(kDeviceIdKey, deviceId_);
    settings.Save();
    qCInfo(lcDevice) << "no machine id; created device id" << deviceId_.c_str();
}
