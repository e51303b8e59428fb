#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "AudioService.h"

class QAudioOutput;
class QMediaPlayer;
class QSoundEffect;

// Qt Multimedia audio. The output device is looked for when a sound or the music first
// plays (not at start: the look-up connects to the sound server). On a machine without any
// audio output every call is a silent no-op (logged once) and no multimedia object is ever
// created.
class DesktopAudioService : public AudioService {
public:
    DesktopAudioService();
    ~DesktopAudioService() override;

    // Looks for the output device the first time it is asked.
    bool HasAudioOutput();

    void LoadClips(const std::vector<std::string>& resourcePaths) override;
    int ClipCount() const override { return static_cast<int>(clipPaths_.size()); }
    void PlayEffect(int clipId) override;

    void SetMusic(const std::string& resourcePath) override;
    void PlayMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return musicPlaying_; }

private:
    void EnsureMusicPlayer();
    void CreateEffects();

    bool probed_ = false;
    bool hasOutput_ = false;
    std::vector<QString> clipPaths_;
    std::vector<std::unique_ptr<QSoundEffect>> effects_;
    QSoundEffect* current_ = nullptr;
    QString musicPath_;
    std::unique_ptr<QAudioOutput> musicOutput_;
    std::unique_ptr<QMediaPlayer> musicPlayer_;
    bool musicPlaying_ = false;
};
