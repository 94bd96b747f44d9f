#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/headless/harness.h"
#include "engine/platform/resources.h"
#include "game/level/level_progression.h"
#include "game/level/lore_text.h"
#include "game/level/store_names.h"

namespace {
std::string Same(std::string_view s) {
    return std::string(s);
}
}  // namespace

// The shipped name list gives every level up to 150 its own name and motto; beyond the list the
// store is numbered.
TEST(ProgressionContent, StoreNamesForLevels1To150) {
    hw::Harness harness;
    const auto text = hw::Resources::Load(StoreNames::ResourceName(""));
    ASSERT_TRUE(text);
    std::set<std::string> names;
    for (int level = 1; level <= 150; level++) {
        const StoreNameAndMotto n = StoreNames::ForLevel(level, text, Same, Same);
        EXPECT_NE(n.store_name, "?") << level;
        ASSERT_GE(n.store_motto.size(), 3u) << level;
        EXPECT_EQ(n.store_motto.front(), '"');
        EXPECT_EQ(n.store_motto.back(), '"');
        EXPECT_TRUE(names.insert(n.store_name).second) << "named twice: " << n.store_name;
    }
    EXPECT_EQ(StoreNames::ForLevel(151, text, Same, Same).store_name, "Store #151");
}

// Every lore page the schedule shows has its English text.
TEST(ProgressionContent, EveryLorePageHasItsEnglishText) {
    hw::Harness harness;
    const TextResourceReader read = [](const std::string& name) {
        return hw::Resources::Load(name);
    };
    for (int id = 1; id <= LevelProgression::kLoreCount; id++) {
        const std::string text = LoreText::GetLore(id, "english", read);
        EXPECT_GT(text.size(), 60u) << id;
        // Another language falls back to the English text.
        EXPECT_EQ(LoreText::GetLore(id, "french", read), text) << id;
    }
    EXPECT_FALSE(harness.logs().contains("Could not find lore file"));
}
