#include "game/frontend/save_notice.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/ui/text.h"
#include "support/level_scene.h"

// Saving failing for good (the data folder cannot be written) during a level: one warning in the
// log, the banner once on screen, and nothing more however often the game saves.
TEST(SaveNotice, AnUnwritableDataFolderIsToldOnceInTheLogAndOnScreen) {
    level_test::LevelScene s(1);
    ASSERT_TRUE(s.loaded);
    s.harness->frames(2);
    hw::GameObject* banner = s.harness->scene().find_anywhere("save_notice");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->active_in_hierarchy());

    hw::log::Capture log;
    hw::set_atomic_rename_fails_for_tests(true);
    for (int save = 0; save < 11; save++) {
        hw::PlayerPrefs::Instance().SetInt("coins", save);
        EXPECT_FALSE(hw::PlayerPrefs::Instance().Save());
        s.harness->frames(1);
    }
    EXPECT_EQ(log.count("Could not save"), 1u);
    EXPECT_TRUE(banner->active_in_hierarchy());
    EXPECT_EQ(banner->get_component_in_children<hw::Text>()->text, SaveNotice::kText);

    s.harness->seconds(SaveNotice::kShownSeconds + 1.0);
    EXPECT_FALSE(banner->active_in_hierarchy());
    EXPECT_FALSE(hw::PlayerPrefs::Instance().Save());
    s.harness->frames(2);
    EXPECT_FALSE(banner->active_in_hierarchy());
    EXPECT_EQ(log.count("Could not save"), 1u);
    hw::set_atomic_rename_fails_for_tests(false);
}

// The level-end line says whether the progress reached the disk.
TEST(SaveNotice, ALevelPassedWhileSavesFailSaysItsProgressIsNotSaved) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        level_test::LevelScene s(1, /*autopilot=*/true);
        ASSERT_TRUE(s.loaded);
        hw::log::Capture log;
        hw::set_atomic_rename_fails_for_tests(fails);
        while (!hw::engine().quit_requested() && hw::engine().time() < 100.0) s.harness->frames(1);
        hw::set_atomic_rename_fails_for_tests(false);
        EXPECT_EQ(log.contains("Level 1 passed; progress saved"), !fails);
        EXPECT_EQ(log.contains("Level 1 passed; progress kept for this run only"), fails);
    }
}
