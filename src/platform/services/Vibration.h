#pragma once

// A short vibration of the device.
class Vibration {
public:
    virtual ~Vibration() = default;

    virtual void Vibrate() = 0;
};
