#pragma once

#include <QString>
#include <vector>

// Mono sample buffers in [-1, 1] and their WAV encoding.
struct Sound {
    int sampleRate = 44100;
    std::vector<double> samples;
};

// The twelve effects, indexed by clip id.
std::vector<Sound> MakeEffects();
// Chips landing on a stack: a few quick clay clicks.
Sound MakeChipSound();
// A pad loop whose last sample leads seamlessly into its first.
Sound MakeMusicLoop();

// 16-bit PCM mono; false if the file cannot be written.
bool WriteWav(const QString& path, const Sound& sound);
