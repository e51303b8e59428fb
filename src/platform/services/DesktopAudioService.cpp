/*
 * Plays clips through one QSoundEffect each and music through a single QMediaPlayer. Paths and the
 * wish for music are stored at once, while the Qt objects wait until PlayEffect or PlayMusic first
 * probes for an output. The probe runs once and its answer is kept.
 */
#include "DesktopAudioService.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include "ServiceLog.h"

namespace {
// Resource paths (":/x") become "qrc:/x" URLs; anything else is taken as a local file.
QUrl ToUrl(const QString& path) {
    // The path already starts with the colon, so ":/Sounds/a.wav" gives "qrc:/Sounds/a.wav".
    if (path.startsWith(QLatin1String(":/"))) return QUrl(QLatin1String("qrc") + path);
    return QUrl::fromLocalFile(path);
}
}  // namespace

DesktopAudioService::DesktopAudioService() = default;

// Defined here because the unique_ptr members need the complete Qt types, which the header only
// forward-declares.
DesktopAudioService::~DesktopAudioService() = default;

bool DesktopAudioService::HasAudioOutput() {
    if (!probed_) {
        probed_ = true;
        hasOutput_ = !QMediaDevices::audioOutputs().isEmpty();
        if (!hasOutput_) qCInfo(lcAudio) << "no audio output device; sound and music are silent";
        // Clips loaded before the probe are only paths so far and get their effects now.
        CreateEffects();
    }
    return hasOutput_;
}

void DesktopAudioService::CreateEffects() {
    // LoadClips also comes here before the probe, when nothing may be created yet.
    if (!probed_ || !hasOutput_) return;
    for (const QString& path : clipPaths_) {
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(ToUrl(path));
        effects_.push_back(std::move(effect));
    }
}

void DesktopAudioService::LoadClips(const std::vector<std::string>& resourcePaths) {
    // Reset first, as it points at one of the effects about to be destroyed.
    current_ = nullptr;
    effects_.clear();
    clipPaths_.clear();
    for (const std::string& path : resourcePaths)
        clipPaths_.push_back(QString::fromStdString(path));
    CreateEffects();
}

void DesktopAudioService::PlayEffect(int clipId) {
    if (clipId < 0 || clipId >= ClipCount()) {
        qCWarning(lcAudio) << "no sound clip" << clipId;
        return;
    }
    if (!HasAudioOutput()) return;
    // Once an output is found, effects_ holds one entry per clip path, so the checked id fits it
    // too.
    QSoundEffect* effect = effects_[clipId].get();
    if (current_ && current_ != effect) current_->stop();
    current_ = effect;
    effect->play();
}

void DesktopAudioService::SetMusic(const std::string& resourcePath) {
    musicPath_ = QString::fromStdString(resourcePath);
    if (musicPlayer_) musicPlayer_->setSource(ToUrl(musicPath_));
    // A new source leaves the player stopped, so wanted music is started again; this also starts
    // music requested before a path was set.
    if (musicPlaying_) PlayMusic();
}

void DesktopAudioService::PlayMusic() {
    // Set before the checks, so IsMusicPlaying reports the request even without an output or a
    // path.
    musicPlaying_ = true;
    if (!HasAudioOutput() || musicPath_.isEmpty()) return;
    EnsureMusicPlayer();
    musicPlayer_->play();
}

void DesktopAudioService::StopMusic() {
    musicPlaying_ = false;
    if (musicPlayer_) musicPlayer_->stop();
}

void DesktopAudioService::EnsureMusicPlayer() {
    if (musicPlayer_) return;
    musicOutput_ = std::make_unique<QAudioOutput>();
    musicPlayer_ = std::make_unique<QMediaPlayer>();
    musicPlayer_->setAudioOutput(musicOutput_.get());
    musicPlayer_->setLoops(QMediaPlayer::Infinite);
    musicPlayer_->setSource(ToUrl(musicPath_));
    QObject::connect(musicPlayer_.get(), &QMediaPlayer::errorOccurred, musicPlayer_.get(),
                     [](QMediaPlayer::Error, const QString& text) {
                         qCWarning(lcAudio) << "music player:" << text;
                     });
}
