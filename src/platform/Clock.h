#pragma once

#include <cstdint>
#include <functional>

// The one clock of the client. Game time follows the time scale (0 freezes it);
// real time is wall-clock time and never stretches. Both advance once per frame.
class Clock {
public:
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    double deltaTime() const { return deltaTime_; }          // game seconds of the last frame
    double realDeltaTime() const { return realDeltaTime_; }  // real seconds of the last frame
    uint64_t frame() const { return frame_; }

    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) {
        timeScale_ = scale < 0 ? 0 : scale;
        if (onTimeScale_) onTimeScale_();
    }
    void setOnTimeScale(std::function<void()> changed) { onTimeScale_ = std::move(changed); }

    void advance(double realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        realDeltaTime_ = realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        realTime_ += realDeltaTime_;
        gameTime_ += deltaTime_;
        ++frame_;
    }
    // Time that passed while no frame ran (the frame loop rested): both clocks move on, the
    // frame and the last frame's deltas stay.
    void skip(double realSeconds) {
        if (realSeconds <= 0) return;
        realTime_ += realSeconds;
        gameTime_ += realSeconds * timeScale_;
    }

private:
    double gameTime_ = 0;
    double realTime_ = 0;
    double deltaTime_ = 0;
    double realDeltaTime_ = 0;
    double timeScale_ = 1;
    uint64_t frame_ = 0;
    std::function<void()> onTimeScale_;
};
