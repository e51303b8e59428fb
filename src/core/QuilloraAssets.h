#pragma once

#include <string>
#include <vector>

// Resource paths of the generated sounds and pictures compiled into quillora_assets.
namespace assets {

constexpr int kEffectCount = 12;
constexpr int kAvatarCount = 12;

// ":/Sounds/sfx0.wav" ... ":/Sounds/sfx11.wav", indexed by clip id.
std::vector<std::string> EffectPaths();
inline std::string MusicPath() {
    return ":/Sounds/music.wav";
}
inline std::string IconPath() {
    return ":/Art/icon.png";
}
// ":/Avatars/<number>.png" for number 1..kAvatarCount.
std::string AvatarPath(int number);

}  // namespace assets
