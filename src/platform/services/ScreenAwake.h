#pragma once

// Keeps the screen from dimming or sleeping while on.
class ScreenAwake {
public:
    virtual ~ScreenAwake() = default;

    virtual void KeepAwake(bool on) = 0;
};
