#pragma once

#include <cstdint>
#include <random>

// The random source of the client. One instance is shared by every shuffle and draw;
// tests construct it with a fixed seed, the application seeds it from the device.
class Random {
public:
    // Seeded from std::random_device.
    Random();
    explicit Random(std::uint64_t seed);

    // A fraction in [0, 1); never returns 1.
    double fraction();

    // A uniform integer in [low, high]; requires low <= high.
    int range(int low, int high);

    std::mt19937_64& engine() { return _engine; }

private:
    std::mt19937_64 _engine;
};
