/*
 * Checks the seeded generator against published first samples, then its rules on repeated seeds,
 * empty ranges, bad arguments and bounds.
 */
#include "game/level/level_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

TEST(LevelRandom, MatchesPublishedFirstSamples) {
    // First internal samples of the published generator, scaled back from NextDouble.
    struct Case {
        int seed;
        int32_t first;
    };
    for (Case c : {Case{0, 1559595546}, Case{1, 534011718}}) {
        LevelRandom r(c.seed);
        // Rounding absorbs the error of scaling the sample to a double and back.
        EXPECT_EQ(std::llround(r.NextDouble() * 2147483647.0), c.first) << "seed " << c.seed;
    }
}

TEST(LevelRandom, SameSeedSameSequenceAndSignIgnored) {
    LevelRandom a(42), b(42), c(-42);
    for (int i = 0; i < 200; i++) {
        int32_t va = a.Next(1000);
        EXPECT_EQ(va, b.Next(0, 1000));
        EXPECT_EQ(va, c.Next(1000));
    }
}

TEST(LevelRandom, EmptyRangesStillConsume) {
    LevelRandom a(7), b(7);
    EXPECT_EQ(a.Next(0, 0), 0);
    EXPECT_EQ(a.Next(0), 0);
    // The two empty ranges on the other generator used two samples, so two real draws here bring
    // both streams level again.
    b.Next(10);
    b.Next(10);
    EXPECT_EQ(a.Next(1 << 30), b.Next(1 << 30));
}

TEST(LevelRandom, ArgumentErrors) {
    LevelRandom r(3);
    EXPECT_THROW(r.Next(5, 3), std::invalid_argument);
    EXPECT_THROW(r.Next(-1), std::invalid_argument);
}

TEST(LevelRandom, RangesStayInBounds) {
    // The lowest int has no positive counterpart, which makes it the edge case for a seed whose
    // sign is ignored.
    LevelRandom r(INT32_MIN);
    for (int i = 0; i < 10000; i++) {
        int32_t v = r.Next(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LT(v, 5);
        double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}
