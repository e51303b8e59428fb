#include <gtest/gtest.h>

#include "DesktopAudioService.h"
#include "QuilloraAssets.h"
#include "WaitFor.h"

namespace {

// On a machine without an audio device (as on build servers) every call must be
// harmless; with one, the same calls play real sound.
TEST(DesktopAudioServiceTest, PlaysEffectsAndMusicWithOrWithoutAnAudioDevice) {
    DesktopAudioService audio;
    RecordProperty("audio_output", audio.HasAudioOutput() ? "present" : "none");

    audio.LoadClips(assets::EffectPaths());
    EXPECT_EQ(audio.ClipCount(), assets::kEffectCount);
    for (int id : {0, 1, 1, 11, -1, assets::kEffectCount}) audio.PlayEffect(id);

    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.SetMusic(assets::MusicPath());
    audio.PlayMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    DrainEvents();
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());

    // Reloading drops the old effect players, including one that may still play.
    audio.PlayEffect(2);
    audio.LoadClips({assets::EffectPaths()[0]});
    EXPECT_EQ(audio.ClipCount(), 1);
    audio.PlayEffect(0);
    DrainEvents();
}

}  // namespace
