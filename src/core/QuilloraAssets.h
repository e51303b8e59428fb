#pragma once

#include <string>
#include <vector>

// Resource paths of the generated sounds and pictures compiled into quillora_assets.
namespace assets {

constexpr int kEffectCount = 12;
constexpr int kAvatarCount = 12;

// ":/Sounds/sfx0.wav" ... ":/Sounds/sfx11.wav", indexed by clip id.
std::vector<std::string> EffectPaths();
// Chips landing on a stack (bet counters, flying chips, the pot).
inline std::string ChipSoundPath() {
    return ":/Sounds/chip.wav";
}
inline std::string MusicPath() {
    return ":/Sounds/music.wav";
}
inline std::string IconPath() {
    return ":/Art/icon.png";
}
// ":/Art/<name>.png": the lobby and table pictures, referenced from QML as "qrc:/Art/<name>.png".
inline std::string ArtPath(const std::string& name) {
    return ":/Art/" + name + ".png";
}
// ":/Avatars/<number>.png": the built-in avatars are named "0" ... "11" (kAvatarCount - 1);
// "1" is the picture of an account that has not chosen one.
std::string AvatarPath(int number);

}  // namespace assets
