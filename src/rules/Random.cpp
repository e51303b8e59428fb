#include "Random.h"

namespace {

std::uint64_t deviceSeed() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace

Random::Random() : _engine(deviceSeed()) {}

Random::Random(std::uint64_t seed) : _engine(seed) {}

double Random::fraction() {
    // The top 53 bits as a multiple of 2^-53: strictly below 1.
    return static_cast<double>(_engine() >> 11) * 0x1.0p-53;
}

int Random::range(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(_engine);
}
