/*
 * Checks the draws of RandomSource (bounds, evenness, unit shapes, repeatability) and then Random,
 * the source shared by the whole process. The tests seed with fixed numbers, so the statistical
 * limits give the same verdict on each run instead of failing now and then. The shared source
 * keeps its state between calls, so its test seeds it before each sequence and ends on Reset.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace hw {
namespace {

// max is left out of the draw; a max at or below min is allowed and yields min.
struct IntCase {
    int min, max;
};

TEST(Random, IntegerRangesIncludeMinAndExcludeMax) {
    RandomSource rng(1);
    const std::vector<IntCase> cases = {{0, 1},
                                        {0, 2},
                                        {-3, 3},
                                        {5, 5},
                                        {5, 3},
                                        {INT_MIN, INT_MAX},
                                        {INT_MAX - 1, INT_MAX},
                                        {-1, 0},
                                        {INT_MIN, INT_MIN + 2}};
    for (const IntCase& c : cases) {
        // The highest value that may appear: {-3, 3} gives 2, {5, 5} and {5, 3} give 5. The
        // subtraction happens only when max is above min, so it cannot overflow.
        const int hi = c.max <= c.min ? c.min : c.max - 1;
        bool saw_min = false, saw_top = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = rng.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ", " << c.max;
            ASSERT_LE(v, hi) << c.min << ", " << c.max;
            saw_min |= v == c.min;
            saw_top |= v == hi;
        }
        // Widened first, since INT_MAX - INT_MIN overflows an int. Only narrow ranges must show
        // both ends: 2000 draws over at most six values will practically hit each, over the full
        // int range they will not.
        if (static_cast<long long>(c.max) - c.min <= 6) {
            EXPECT_TRUE(saw_min && saw_top) << c.min << ", " << c.max;
        }
    }
}

TEST(Random, SmallIntegerRangesAreEven) {
    RandomSource rng(5);
    std::vector<int> counts(6);
    for (int i = 0; i < 60000; ++i) ++counts[static_cast<size_t>(rng.Range(0, 6))];
    // 60000 draws over six values average 10000 each with a standard deviation of about 91, so 500
    // leaves more than five deviations.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

struct FloatCase {
    float min, max;
};

TEST(Random, RealRangesStayInTheClosedInterval) {
    RandomSource rng(2);
    // Includes a zero width, bounds in reverse order, and two neighbouring floats with nothing
    // between them, where rounding past an end would show.
    const std::vector<FloatCase> cases = {{0.0f, 1.0f},    {0.8f, 1.2f},
                                          {-2.0f, -2.0f},  {3.0f, 1.0f},
                                          {-1e30f, 1e30f}, {1.0f, std::nextafter(1.0f, 2.0f)}};
    for (const FloatCase& c : cases) {
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const float v = rng.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The mean may be off by 5% of the width: for 0.8 to 1.2 that is 0.02 around 1.0. The 1e-6
        // leaves room when the width is zero.
        EXPECT_NEAR(sum / 5000, (static_cast<double>(lo) + hi) / 2,
                    (static_cast<double>(hi) - lo) * 0.05 + 1e-6);
    }
    for (int i = 0; i < 5000; ++i) {
        const float v = rng.Value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    }
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    RandomSource rng(3);
    glm::vec3 mean(0.0f);
    for (int i = 0; i < 4000; ++i) {
        const glm::vec2 c = rng.InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        const glm::vec3 in = rng.InsideUnitSphere();
        ASSERT_LE(in.x * in.x + in.y * in.y + in.z * in.z, 1.0f);
        const glm::vec3 on = rng.OnUnitSphere();
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-6f);
        mean += on;
    }
    mean /= 4000.0f;
    // Evenly spread directions cancel out; the mean of 4000 has a length of about 0.016, while a
    // lopsided spread would go past 0.05.
    EXPECT_LT(std::sqrt(mean.x * mean.x + mean.y * mean.y + mean.z * mean.z), 0.05f);
}

// Mixes the kinds of draw, so a kind that used up the engine differently between two runs would
// shift all that follow.
std::vector<float> draws(RandomSource& rng) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(rng.Range(-100, 100)));
        out.push_back(rng.Range(-5.0f, 5.0f));
        out.push_back(rng.Value());
        out.push_back(rng.InsideUnitCircle().x);
        out.push_back(rng.OnUnitSphere().z);
    }
    return out;
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    RandomSource a(77), b(77), c(78);
    const std::vector<float> first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    // The source is 100 values into its sequence by now; Seed must leave nothing of that behind.
    a.Seed(77);
    EXPECT_EQ(first, draws(a));
}

TEST(Random, DrawsAreTheSameOnEveryPlatform) {
    // Replays depend on these staying put: the engine and the mappings are both our own.
    RandomSource rng(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(rng.Range(0, 1000));
    // Changing the engine, the mapping or how much of the engine a draw uses changes these
    // numbers.
    EXPECT_EQ(ints, (std::vector<int>{406, 824, 450, 662, 381, 428}));
    // Starts over, so the float draws do not depend on the six ints before them.
    rng.Seed(42);
    EXPECT_FLOAT_EQ(rng.Range(-5.0f, 5.0f), 2.55155563f);
    EXPECT_FLOAT_EQ(rng.Range(-5.0f, 5.0f), 1.3903141f);
}

TEST(Random, TheProcessWideSourceIsSeedable) {
    Random::Seed(9);
    std::vector<int> first;
    // With 2^30 possible values, ten draws matching by chance is out of the question, which the
    // last check relies on.
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1 << 30));
    Random::Seed(9);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Random::Range(0, 1 << 30), first[static_cast<size_t>(i)]);
    Random::Reset();
    std::vector<int> after;
    for (int i = 0; i < 10; ++i) after.push_back(Random::Range(0, 1 << 30));
    EXPECT_NE(after, first);
}

}  // namespace
}  // namespace hw
