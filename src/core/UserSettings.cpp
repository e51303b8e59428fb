/*
 * Copies three switches between memory and the settings store; only a stored 1 reads as on, so 2
 * counts as off.
 */
#include "UserSettings.h"

#include "SettingsStore.h"

void UserSettings::Load(const SettingsStore& store) {
    isSound = store.GetInt("sound", 1) == 1;
    isVibrate = store.GetInt("vibrate", 1) == 1;
    isMusic = store.GetInt("music", 1) == 1;
}

void UserSettings::Save(SettingsStore& store) const {
    store.SetInt("sound", isSound ? 1 : 0);
    store.SetInt("vibrate", isVibrate ? 1 : 0);
    store.SetInt("music", isMusic ? 1 : 0);
    store.Save();
}
