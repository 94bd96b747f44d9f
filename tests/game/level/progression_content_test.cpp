#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

// Every lore page the schedule shows has its English text, and every language that writes lore
// writes all of it: a page left out would quietly show English in the middle of the story.
TEST(ProgressionContent, EveryLorePageHasItsTextInEveryLanguageThatHasLore) {
    hw::Harness harness;
    const TextResourceReader read = [](const std::string& name) {
        return hw::Resources::Load(name);
    };
    const std::optional<std::string> first = read("Lore/Lore1");
    ASSERT_TRUE(first);
    std::vector<std::string> languages;
    const std::regex tag(R"(\[(\w+)\])");
    for (std::sregex_iterator m(first->begin(), first->end(), tag), end; m != end; ++m)
        if ((*m)[1] != "english") languages.push_back((*m)[1]);
    EXPECT_GE(languages.size(), 2u);
    for (int id = 1; id <= LevelProgression::kLoreCount; id++) {
        const std::string text = LoreText::GetLore(id, "english", read);
        EXPECT_GT(text.size(), 60u) << id;
        for (const std::string& language : languages) {
            const std::string shown = LoreText::GetLore(id, language, read);
            EXPECT_GT(shown.size(), 60u) << language << " " << id;
            EXPECT_NE(shown, text) << language << " " << id;
        }
        // A language without lore falls back to the English text.
        EXPECT_EQ(LoreText::GetLore(id, "german", read), text) << id;
    }
    EXPECT_FALSE(harness.logs().contains("Could not find lore file"));
    for (const std::string& language : languages)
        EXPECT_FALSE(harness.logs().contains("No '" + language + "' section")) << language;
}
