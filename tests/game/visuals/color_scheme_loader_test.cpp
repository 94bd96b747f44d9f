/*
 * Checks where a level's colours come from: a stored scheme found through a lookup callback, or
 * one generated from the level's random source. The lookup is a lambda that answers loaded,
 * missing or failed to load, and the tests then look at the returned holder, the log and the state
 * of the source. That state matters because a stored scheme must leave the source untouched, while
 * a generated one uses 162 draws.
 */
#include "game/visuals/color_scheme_loader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/level/level_random.h"
#include "game/visuals/color_scheme_generator.h"

namespace {
// Two fields set to distinctive colours are enough to tell this holder from a default or a
// generated one.
ColorSchemeHolder StoredScheme() {
    ColorSchemeHolder h;
    h.wall_col = {0.1f, 0.2f, 0.3f, 1.0f};
    h.style2_decorativeAccent = {0.9f, 0.8f, 0.7f, 1.0f};
    return h;
}

// Both sources are moved on by the comparison, so it has to be the last use of them in a test.
bool SameState(LevelRandom& a, LevelRandom& b) {
    for (int i = 0; i < 60; i++) {
        if (a.NextDouble() != b.NextDouble()) return false;
    }
    return true;
}
}  // namespace

TEST(ColorSchemeLoader, StoredSchemeAddress) {
    EXPECT_EQ(ColorSchemeLoader::StoredSchemeAddress(1),
              "Assets/Prefabs/ColorSchemes/store_1.prefab");
    EXPECT_EQ(ColorSchemeLoader::StoredSchemeAddress(120),
              "Assets/Prefabs/ColorSchemes/store_120.prefab");
}

TEST(ColorSchemeLoader, StoredSchemeWinsAndDrawsNothing) {
    std::vector<std::string> asked;
    auto lookup = [&](const std::string& address) {
        asked.push_back(address);
        return StoredColorSchemeAnswer{StoredColorSchemeStatus::loaded, StoredScheme()};
    };
    // The seed changes while the level stays 4, so the address must follow from the level alone.
    // The two recorded addresses also show one lookup per load.
    for (int seed : {4, 999}) {
        LevelRandom rand(seed), untouched(seed);
        EXPECT_EQ(ColorSchemeLoader::LoadColorScheme(4, rand, lookup), StoredScheme());
        EXPECT_TRUE(SameState(rand, untouched));
    }
    EXPECT_EQ(asked, std::vector<std::string>(2, "Assets/Prefabs/ColorSchemes/store_4.prefab"));
}

TEST(ColorSchemeLoader, MissingSchemeIsGeneratedFromTheLevelSource) {
    auto missing = [](const std::string&) { return StoredColorSchemeAnswer{}; };
    hw::log::Capture capture;
    LevelRandom a(12), b(12), c(13), advanced(12);
    ColorSchemeHolder first = ColorSchemeLoader::LoadColorScheme(12, a, missing);
    // A null lookup counts as finding nothing, so with an equal source it must give the same
    // scheme as a lookup that answers missing.
    EXPECT_EQ(first, ColorSchemeLoader::LoadColorScheme(12, b, nullptr));
    EXPECT_NE(first, ColorSchemeLoader::LoadColorScheme(13, c, missing));
    for (int i = 0; i < 162; i++) advanced.NextDouble();
    EXPECT_TRUE(SameState(a, advanced));
    EXPECT_TRUE(capture.lines().empty());  // a missing scheme is the normal case
}

// Two sources with one seed give the same nine colours, so exact comparison shows that each output
// reached its own field.
TEST(ColorSchemeLoader, GeneratedColoursGoToTheirFields) {
    LevelRandom a(3), b(3);
    glm::vec4 c[9];
    ColorSchemeGenerator::GenerateColorScheme(b, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                                              c[8]);
    ColorSchemeHolder h = ColorSchemeLoader::GenerateColorScheme(a);
    EXPECT_EQ(h.wall_col, c[0]);
    EXPECT_EQ(h.wall_baseboard_col, c[1]);
    EXPECT_EQ(h.camera_bg_col, c[2]);
    EXPECT_EQ(h.style1_floor, c[3]);
    EXPECT_EQ(h.style1_grout, c[4]);
    EXPECT_EQ(h.style1_decorativeMain, c[5]);
    EXPECT_EQ(h.style1_decorativeAccent, c[6]);
    EXPECT_EQ(h.style2_decorativeMain, c[7]);
    EXPECT_EQ(h.style2_decorativeAccent, c[8]);
}

TEST(ColorSchemeLoader, SchemeThatFailsToLoadIsLoggedAndGenerated) {
    // The answer carries a filled scheme along with the failure status, to show that the status
    // decides and the colours that came with it are ignored.
    auto failing = [](const std::string&) {
        return StoredColorSchemeAnswer{StoredColorSchemeStatus::failed_to_load, StoredScheme()};
    };
    // The capture has to exist before the load, or the error would be logged unseen.
    hw::log::Capture capture;
    LevelRandom a(6), b(6);
    ColorSchemeHolder h = ColorSchemeLoader::LoadColorScheme(6, a, failing);
    EXPECT_TRUE(capture.contains(hw::log::Level::Error,
                                 "Failed to load color scheme prefab at address: "
                                 "Assets/Prefabs/ColorSchemes/store_6.prefab"));
    EXPECT_EQ(h, ColorSchemeLoader::GenerateColorScheme(b));
}
