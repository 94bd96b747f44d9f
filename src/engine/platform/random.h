#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace hw {

// A seedable source of moment-to-moment randomness. The mappings from raw draws are our own, so
// a seed gives the same sequence with every compiler and standard library.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }
    // min inclusive, max exclusive; min when max <= min.
    int Range(int min, int max);
    // Anywhere between the two, both ends included (in either order).
    float Range(float min, float max);
    // In [0, 1], both ends included.
    float Value();
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();
    // Length 1 (to float precision).
    glm::vec3 OnUnitSphere();

private:
    std::mt19937_64 engine_;
};

// The process-wide source, unseeded (from the system's entropy) until Seed() is called; tests and
// replays seed it.
class Random {
public:
    static RandomSource& source();
    static void Seed(uint64_t seed) { source().Seed(seed); }
    // Back to a fresh unseeded source, as at start-up.
    static void Reset();

    static int Range(int min, int max) { return source().Range(min, max); }
    static float Range(float min, float max) { return source().Range(min, max); }
    static float Value() { return source().Value(); }
    static glm::vec2 InsideUnitCircle() { return source().InsideUnitCircle(); }
    static glm::vec3 InsideUnitSphere() { return source().InsideUnitSphere(); }
    static glm::vec3 OnUnitSphere() { return source().OnUnitSphere(); }
};

}  // namespace hw
