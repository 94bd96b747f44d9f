#pragma once
#include <array>
#include <cstdint>

// The seeded subtractive generator that shapes a level: the same seed gives the same store,
// draw for draw. Every call consumes exactly one internal sample.
class LevelRandom {
public:
    explicit LevelRandom(int32_t seed);

    int32_t Next(int32_t maxValue);
    int32_t Next(int32_t minValue, int32_t maxValue);
    double NextDouble();

private:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    int32_t InternalSample();
    double Sample() { return InternalSample() * (1.0 / MBIG); }

    std::array<int32_t, 56> _seedArray{};
    int _inext = 0;
    int _inextp = 21;
};
