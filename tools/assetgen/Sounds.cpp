#include "Sounds.h"

#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

// Fills a buffer of the given length from f(t) with t in seconds.
Sound Render(double seconds, const std::function<double(double)>& f, int rate = kRate) {
    Sound s;
    s.sampleRate = rate;
    const int n = static_cast<int>(seconds * rate);
    s.samples.resize(n);
    for (int i = 0; i < n; ++i) s.samples[i] = f(static_cast<double>(i) / rate);
    return s;
}

// Short raised-cosine fades at both ends, then scaling to the given peak.
void Finish(Sound& s, double peak, double fadeIn = 0.002, double fadeOut = 0.012) {
    const int n = static_cast<int>(s.samples.size());
    const int in = std::max(1, static_cast<int>(fadeIn * s.sampleRate));
    const int out = std::max(1, static_cast<int>(fadeOut * s.sampleRate));
    for (int i = 0; i < n; ++i) {
        double g = 1;
        if (i < in) g *= 0.5 - 0.5 * std::cos(kPi * i / in);
        if (i >= n - out) g *= 0.5 - 0.5 * std::cos(kPi * (n - 1 - i) / out);
        s.samples[i] *= g;
    }
    double max = 0;
    for (double v : s.samples) max = std::max(max, std::abs(v));
    if (max > 0)
        for (double& v : s.samples) v *= peak / max;
}

double Sine(double freq, double t) {
    return std::sin(2 * kPi * freq * t);
}
double Decay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}

// A struck note with a few soft partials, starting at `start`.
double Bell(double freq, double t, double start, double tau) {
    const double u = t - start;
    if (u < 0) return 0;
    const double attack = std::min(1.0, u / 0.004);
    return attack * Decay(u, tau) *
           (Sine(freq, u) + 0.3 * Sine(2 * freq, u) * Decay(u, tau / 2) +
            0.08 * Sine(3 * freq, u) * Decay(u, tau / 3));
}

// Noise through a resonant band-pass whose centre follows centre(t).
Sound FilteredNoise(double seconds, unsigned seed, const std::function<double(double)>& centre,
                    const std::function<double(double)>& envelope, double q) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> white(-1, 1);
    double low = 0, band = 0;
    return Render(seconds, [&](double t) {
        // Chamberlin state-variable filter.
        const double f = 2 * std::sin(kPi * std::min(centre(t), kRate / 6.0) / kRate);
        const double high = white(rng) - low - band / q;
        band += f * high;
        low += f * band;
        return band * envelope(t);
    });
}

Sound Click() {
    Sound s = Render(0.035, [](double t) {
        return Sine(1700, t) * Decay(t, 0.006) + 0.4 * Sine(3400, t) * Decay(t, 0.003);
    });
    Finish(s, 0.35, 0.0008, 0.008);
    return s;
}

Sound Swish() {
    Sound s = FilteredNoise(
        0.2, 11, [](double t) { return 1200 + 4000 * t / 0.2; },
        [](double t) { return std::sin(kPi * std::pow(t / 0.2, 0.6)); }, 1.2);
    Finish(s, 0.4, 0.004, 0.03);
    return s;
}

Sound Chime() {
    Sound s = Render(
        0.55, [](double t) { return Bell(1046.5, t, 0, 0.14) + Bell(1568.0, t, 0.11, 0.16); });
    Finish(s, 0.45, 0.002, 0.06);
    return s;
}

Sound Blip(double freq) {
    Sound s = Render(0.08, [freq](double t) { return Sine(freq, t) * std::sin(kPi * t / 0.08); });
    Finish(s, 0.2);
    return s;
}

// Cards pushed away: a short papery swoosh that falls in pitch, over a soft low-mid knock
// that a phone's small speaker still plays.
Sound FoldSwoosh() {
    Sound noise = FilteredNoise(
        0.24, 53, [](double t) { return 3400 - 2600 * std::min(1.0, t / 0.2); },
        [](double t) { return std::sin(kPi * std::min(1.0, std::pow(t / 0.24, 0.5))); }, 1.4);
    Sound s = Render(0.24, [&](double t) {
        const int i = std::min(static_cast<int>(t * kRate), int(noise.samples.size()) - 1);
        const double knock = 2 * kPi * (210 * t + 160 * 0.03 * (1 - std::exp(-t / 0.03)));
        return noise.samples[i] +
               0.35 * std::sin(knock) * Decay(t - 0.012, 0.035) * (t > 0.012 ? 1 : 0);
    });
    Finish(s, 0.45, 0.004, 0.04);
    return s;
}

Sound Pop() {
    Sound s = Render(0.1, [](double t) {
        const double phase = 2 * kPi * (900 * t - 500 * 0.015 * (1 - std::exp(-t / 0.015)));
        return std::sin(phase) * Decay(t, 0.025);
    });
    Finish(s, 0.4, 0.002, 0.02);
    return s;
}

Sound Tick() {
    Sound noise = FilteredNoise(
        0.045, 23, [](double) { return 3000; }, [](double t) { return Decay(t, 0.003); }, 4);
    Sound s = Render(0.045, [&](double t) {
        const int i = std::min(static_cast<int>(t * kRate), int(noise.samples.size()) - 1);
        return 0.6 * Sine(2400, t) * Decay(t, 0.005) + 0.3 * Sine(3900, t) * Decay(t, 0.003) +
               noise.samples[i];
    });
    Finish(s, 0.35, 0.0005, 0.01);
    return s;
}

Sound TurnAlert() {
    auto tone = [](double freq, double t, double start) {
        const double u = t - start;
        if (u < 0 || u > 0.16) return 0.0;
        const double env = std::sin(kPi * u / 0.16);
        return env * (Sine(freq, u) + 0.2 * Sine(2 * freq, u));
    };
    Sound s = Render(0.36, [&](double t) { return tone(784, t, 0) + tone(1175, t, 0.18); });
    Finish(s, 0.45);
    return s;
}

Sound Flick() {
    Sound noise = FilteredNoise(
        0.07, 37, [](double t) { return 5000 - 20000 * t; },
        [](double t) { return Decay(t, 0.01); }, 1.5);
    Sound s = Render(0.07, [&](double t) {
        const int i = std::min(static_cast<int>(t * kRate), int(noise.samples.size()) - 1);
        return noise.samples[i] + 0.15 * Sine(2900, t) * Decay(t, 0.004);
    });
    Finish(s, 0.4, 0.0008, 0.015);
    return s;
}

// The win: two quick pick-up notes into a bright major chord with a brassy edge, and a
// shimmer of little bells over it.
Sound Fanfare() {
    auto brass = [](double freq, double t, double start, double length) {
        const double u = t - start;
        if (u < 0) return 0.0;
        const double attack = std::min(1.0, u / 0.012);
        const double release = u > length ? Decay(u - length, 0.05) : 1.0;
        const double body = Decay(u, 0.5);
        // A gentle vibrato once the note has settled.
        const double vib = 1 + 0.004 * std::sin(2 * kPi * 5.5 * u) * std::min(1.0, u / 0.15);
        double v = 0;
        for (int n = 1; n <= 6; ++n)
            v += Sine(freq * n * vib, u) / (n * (n > 2 ? 1.6 : 1.0)) * Decay(u, 0.6 / n);
        return attack * release * body * v;
    };
    Sound s = Render(0.58, [&](double t) {
        double v = 0.6 * brass(783.99, t, 0, 0.06) + 0.6 * brass(1046.5, t, 0.085, 0.06);
        for (const double f : {523.25, 659.25, 783.99, 1046.5}) v += 0.45 * brass(f, t, 0.17, 0.34);
        for (int i = 0; i < 3; ++i)
            v += 0.18 * Bell(2093.0 * (1 + 0.25 * i), t, 0.2 + 0.07 * i, 0.08);
        return v;
    });
    Finish(s, 0.45, 0.002, 0.07);
    return s;
}

Sound ChipClack() {
    // Each landing chip is a burst of bright noise and two short clay resonances; the later
    // ones settle softer and a touch lower.
    Sound noise = FilteredNoise(
        0.2, 41, [](double) { return 4300; }, [](double) { return 1.0; }, 5);
    const struct {
        double at, gain, pitch;
    } hits[] = {{0.0, 1.0, 1.0}, {0.042, 0.72, 0.97}, {0.071, 0.5, 1.02}, {0.094, 0.28, 0.95}};
    Sound s = Render(0.2, [&](double t) {
        const int i = std::min(static_cast<int>(t * kRate), int(noise.samples.size()) - 1);
        double v = 0;
        for (const auto& h : hits) {
            const double u = t - h.at;
            if (u < 0) continue;
            v += h.gain * (0.9 * noise.samples[i] * Decay(u, 0.0035) +
                           0.5 * Sine(3150 * h.pitch, u) * Decay(u, 0.009) +
                           0.3 * Sine(5480 * h.pitch, u) * Decay(u, 0.005));
        }
        return v;
    });
    Finish(s, 0.4, 0.0005, 0.03);
    return s;
}

}  // namespace

std::vector<Sound> MakeEffects() {
    return {Click(),      Swish(), Chime(), Blip(660),   Blip(740), Blip(880),
            FoldSwoosh(), Pop(),   Tick(),  TurnAlert(), Flick(),   Fanfare()};
}

Sound MakeChipSound() {
    return ChipClack();
}

Sound MakeMusicLoop() {
    constexpr int rate = 22050;
    constexpr double length = 16;      // seconds; four chords of four seconds
    constexpr double crossfade = 1.2;  // seconds between chords
    // Every partial is rounded to whole cycles per loop so that the loop is exactly
    // periodic and its end joins its start without a click.
    auto cyc = [](double freq) { return std::round(freq * length) / length; };
    const std::vector<std::vector<double>> chords = {
        {130.81, 261.63, 329.63, 392.00, 493.88},  // Cmaj7
        {110.00, 220.00, 261.63, 329.63, 392.00},  // Am7
        {87.31, 174.61, 261.63, 349.23, 440.00},   // Fmaj7
        {98.00, 196.00, 246.94, 293.66, 329.63},   // G6
    };
    // Chord i sounds around 4i + 2 s; neighbouring windows are complementary raised
    // cosines, measured periodically so the last chord fades into the first.
    auto weight = [&](int i, double t) {
        double d = t - (4.0 * i + 2);
        d = std::abs(d - length * std::floor(d / length + 0.5));
        const double inner = 2 - crossfade / 2;
        if (d <= inner) return 1.0;
        if (d >= inner + crossfade) return 0.0;
        return 0.5 + 0.5 * std::cos(kPi * (d - inner) / crossfade);
    };
    Sound s = Render(
        length,
        [&](double t) {
            double v = 0;
            for (int c = 0; c < 4; ++c) {
                const double w = weight(c, t);
                if (w <= 0) continue;
                double chord = 0;
                for (size_t n = 0; n < chords[c].size(); ++n) {
                    const double f = chords[c][n];
                    const double gain = n == 0 ? 0.8 : 0.5;
                    // Two slightly detuned voices and a soft octave give a gentle pad.
                    chord += gain * (Sine(cyc(f * 0.998), t) + Sine(cyc(f * 1.002), t) +
                                     0.15 * Sine(cyc(2 * f), t));
                }
                v += w * chord;
            }
            // Slow swell, two breaths per loop.
            return v * (0.85 + 0.15 * std::sin(2 * kPi * t * 2 / length));
        },
        rate);
    double max = 0;
    for (double v : s.samples) max = std::max(max, std::abs(v));
    for (double& v : s.samples) v *= 0.3 / max;
    return s;
}

bool WriteWav(const QString& path, const Sound& sound) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = static_cast<quint32>(sound.samples.size() * 2);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(sound.sampleRate)
        << quint32(sound.sampleRate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (double v : sound.samples) out << qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    return out.status() == QDataStream::Ok;
}
