/*
 * Answers vibration and keep-awake requests with a debug log line only.
 */
#include "DesktopDeviceControls.h"

#include "ServiceLog.h"

void DesktopVibration::Vibrate() {
    qCDebug(lcDevice) << "vibrate";
}

void DesktopScreenAwake::KeepAwake(bool on) {
    qCDebug(lcDevice) << "keep screen awake:" << on;
}
