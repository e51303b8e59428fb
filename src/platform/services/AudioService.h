#pragma once

#include <string>
#include <vector>

// Sound effects on one effect player and looping background music.
class AudioService {
public:
    virtual ~AudioService() = default;

    // Replaces the clip list; a clip's id is its index. Paths are resource paths such as
    // ":/Sounds/sfx0.wav".
    virtual void LoadClips(const std::vector<std::string>& resourcePaths) = 0;
    virtual int ClipCount() const = 0;
    // Plays clip id on the effect player, replacing a clip still playing there. Ids
    // outside the list are ignored.
    virtual void PlayEffect(int clipId) = 0;

    virtual void SetMusic(const std::string& resourcePath) = 0;
    // Loops the music until StopMusic.
    virtual void PlayMusic() = 0;
    virtual void StopMusic() = 0;
    // Whether music was started and not stopped since.
    virtual bool IsMusicPlaying() const = 0;
};
