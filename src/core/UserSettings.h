#pragma once

#include "Watched.h"

class SettingsStore;

// The user's settings: sound, vibration, music; kept in the settings store as 0/1.
struct UserSettings {
    Watched<bool> isSound{true};
    Watched<bool> isVibrate{true};
    Watched<bool> isMusic{true};

    // Reads "sound", "vibrate", "music" (1, the default, means on).
    void Load(const SettingsStore& store);
    // Writes them and saves the store.
    void Save(SettingsStore& store) const;
};
