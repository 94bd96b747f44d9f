/*
 * Checks how many samples the difficulty and colour steps take from the one generator they share,
 * since whatever draws next depends on that position. A reference generator with the same seed is
 * moved on by the expected count, and then the next 60 samples of both must agree.
 */
#include <gtest/gtest.h>

#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/visuals/color_scheme_loader.h"

// The level start draws the difficulty (from level 8 on), then the generated colours; the map
// generation continues from there.
TEST(LevelStartDraws, DifficultyThenColoursInOrder) {
    // A default answer means no stored scheme, so the colours are generated from the level's
    // generator.
    auto missing = [](const std::string&) { return StoredColorSchemeAnswer{}; };
    auto stored = [](const std::string&) {
        return StoredColorSchemeAnswer{StoredColorSchemeStatus::loaded, ColorSchemeHolder{}};
    };
    struct Case {
        int level;
        bool has_stored_scheme;
        int draws;
    };
    // Generated colours take 162 samples, and from level 8 on the difficulty adds one, making 163.
    // A stored scheme takes none, which leaves 0 draws at level 5 and 1 at level 8.
    const Case cases[] = {
        {5, false, 162}, {8, false, 163}, {40, false, 163}, {5, true, 0}, {8, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelRandom level_rand(c.level), expected(c.level);
        LevelProgression::GetStoreDifficulty(c.level, level_rand);
        ColorSchemeLoader::LoadColorScheme(c.level, level_rand,
                                           c.has_stored_scheme ? StoredColorSchemeLookup(stored)
                                                               : StoredColorSchemeLookup(missing));
        for (int i = 0; i < c.draws; i++) expected.NextDouble();
        for (int i = 0; i < 60; i++) ASSERT_EQ(level_rand.NextDouble(), expected.NextDouble());
    }
}

TEST(LevelStartDraws, ColoursDependOnTheDifficultyDraw) {
    // From level 8 on the colours start one draw later than the level's first sample.
    LevelRandom withDifficulty(8), withoutDifficulty(8);
    LevelProgression::GetStoreDifficulty(8, withDifficulty);
    auto missing = [](const std::string&) { return StoredColorSchemeAnswer{}; };
    // Each call advances its own generator, so the order in which the two arguments are evaluated
    // does not matter.
    EXPECT_NE(ColorSchemeLoader::LoadColorScheme(8, withDifficulty, missing),
              ColorSchemeLoader::LoadColorScheme(8, withoutDifficulty, missing));
}
