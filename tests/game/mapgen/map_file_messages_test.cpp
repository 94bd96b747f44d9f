/*
 * Builds a temporary assets folder that links to the real one except for a damaged Level1.txt,
 * then loads level 1 from it and reads the log.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/level_scene.h"

// Level 1 comes from a map file. Damaged in the ways a hand edit damages it, the level still
// loads, and the log says what was left out.
TEST(MapFileInTheLevel, UnknownObjectsAndAnOriginOutsideTheStoreAreLogged) {
    hw::QuickSoundAssets sounds;
    const std::filesystem::path real = hw::assets_root();
    hw::TempDir root;
    // Resources is made as a real folder, because a linked one would send the damaged map into the
    // real assets. Level1.txt is left out of the inner links for the same reason.
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "Resources")
            std::filesystem::create_directory_symlink(entry.path(),
                                                      root.path() / entry.path().filename());
    std::filesystem::create_directory(root.path() / "Resources");
    for (const auto& entry : std::filesystem::directory_iterator(real / "Resources"))
        if (entry.path().filename() != "Level1.txt")
            std::filesystem::create_symlink(entry.path(),
                                            root.path() / "Resources" / entry.path().filename());
    std::string map = hw::TempDir::read(real / "Resources" / "Level1.txt");
    // 16 is the length of the text being replaced. If the map no longer contains it, replace
    // throws, so the test can't go on with an undamaged origin.
    map.replace(map.find("PlayerOrigin=9 2"), 16, "PlayerOrigin=99 2");
    // The three indices lie below zero, above the known objects and at the largest int, which
    // gives the count of 3 in the warning.
    map += "[Cells]\n20 20 -3 0\n21 20 40 0\n22 20 2147483647 0\n";
    hw::TempDir::write(root.path() / "Resources" / "Level1.txt", map);
    hw::set_assets_root(root.path());

    // Capturing starts before the level is built, since the messages are written while it loads.
    hw::log::Capture log;
    level_test::LevelScene s(1, false, true);
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(s.UntilIntro());
    EXPECT_TRUE(
        log.contains(hw::log::Level::Warning, "LoadMap: PlayerOrigin (99,2) is outside the store"));
    EXPECT_TRUE(log.contains(hw::log::Level::Warning,
                             "Store map: 3 cell(s) name an object index no object has (first "));
    hw::set_assets_root({});
}
