#pragma once

#include "ScreenAwake.h"
#include "Vibration.h"

// Desktops have no vibrator and leave screen sleep to the user: both only log.
class DesktopVibration : public Vibration {
public:
    void Vibrate() override;
};

class DesktopScreenAwake : public ScreenAwake {
public:
    void KeepAwake(bool on) override;
};
