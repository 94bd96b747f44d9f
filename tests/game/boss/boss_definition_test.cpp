/*
 * Checks how the text of a boss file becomes a map of keys and values, and how numbers and
 * language variants are read from it. The first tests feed short texts to Parse and look the
 * results up through Get, GetFloat and GetInt. The last one loads the game's own files and checks
 * the keys each boss style relies on. Parse both empties the map it is given and stores the boss's
 * name in it, which the expected results depend on.
 */
#include "game/boss/boss_definition.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "game/level/level_progression.h"

namespace {

struct ParseCase {
    const char* what;
    const char* text;
    const char* key;
    const char* value;  // nullptr: the key is absent
};

TEST(BossDefinition, LinesBecomeKeysAndValues) {
    const ParseCase cases[] = {
        {"value keeps inner colons", "Intro Text: Rule 1: no refunds: ever", "Intro Text",
         "Rule 1: no refunds: ever"},
        {"key and value trimmed", "  \tMove Speed \t:   0.05  ", "Move Speed", "0.05"},
        {"comment with a colon ignored", "# Boss Style: Many Minions", "# Boss Style", nullptr},
        {"indented comment ignored", "   # Intro Cam: nowhere", "Intro Cam", nullptr},
        {"last of a repeated key wins", "Intro Cam: A\nIntro Cam: Focus Whole Map", "Intro Cam",
         "Focus Whole Map"},
        {"carriage returns split lines", "Boss Style: Big Boss\r\nGrab Range: 2\r", "Grab Range",
         "2"},
        {"lone carriage returns split lines", "A: 1\rB: 2", "B", "2"},
        {"empty value kept", "Intro Sfx:", "Intro Sfx", ""},
        {"language key", "Full Name spanish: El Rey", "Full Name spanish", "El Rey"},
        {"the file may replace the boss name", "boss_file_name: Other", "boss_file_name", "Other"},
        {"the boss name is stored", "Boss Style: Big Boss", "boss_file_name", "Fart King"},
    };
    for (const ParseCase& c : cases) {
        // A key from before the call, which must be gone afterwards: Parse replaces the map's
        // content instead of adding to it.
        BossData data{{"stale", "left over"}};
        BossDefinition::Parse(c.text, "Fart King", data);
        const auto got = BossDefinition::Get(data, c.key);
        if (c.value) {
            ASSERT_TRUE(got) << c.what;
            EXPECT_EQ(*got, c.value) << c.what;
        } else {
            EXPECT_FALSE(got) << c.what;
        }
        EXPECT_FALSE(BossDefinition::Get(data, "stale")) << c.what;
    }
}

TEST(BossDefinition, LineWithoutColonIsLoggedAndSkipped) {
    hw::log::Capture logs;
    BossData data;
    // Only the line with words and no colon earns a warning. The empty line and the one of three
    // spaces are passed over in silence, hence the count of 1 below.
    BossDefinition::Parse("Boss Style: Big Boss\n   just some words  \n\n   \nGrab Range: 2", "X",
                          data);
    EXPECT_TRUE(
        logs.contains(hw::log::Level::Warning, "Invalid line in boss file: just some words"));
    EXPECT_EQ(logs.count("Invalid line"), 1u);
    EXPECT_EQ(data.size(), 3u);  // boss_file_name, Boss Style, Grab Range
}

TEST(BossDefinition, NumbersReadWithAPointWhateverTheLocale) {
    // A comma locale, where it exists, must not change how the numbers read.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the pointer leads
    // to.
    const std::string saved = old ? old : "C";
    // Where this locale is not installed the call returns null and changes nothing, so the checks
    // then run in the current one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    BossData data;
    // A number has to fill the whole value and be finite: 2.5x, the empty value, nan and inf are
    // refused, and so is 0,45 with its comma. GetInt refuses 0.45 rather than cutting it to 0.
    BossDefinition::Parse("a: 0.45\nb: 0,45\nc: 12\nd: +3\ne: 2.5x\nf:\ng: -1\nh: nan\ni: inf", "X",
                          data);
    EXPECT_FLOAT_EQ(*BossDefinition::GetFloat(data, "a"), 0.45f);
    EXPECT_FALSE(BossDefinition::GetFloat(data, "b"));
    EXPECT_EQ(*BossDefinition::GetInt(data, "c"), 12);
    EXPECT_EQ(*BossDefinition::GetInt(data, "d"), 3);
    EXPECT_FALSE(BossDefinition::GetFloat(data, "e"));
    EXPECT_FALSE(BossDefinition::GetFloat(data, "f"));
    EXPECT_FALSE(BossDefinition::GetInt(data, "a"));
    EXPECT_EQ(*BossDefinition::GetInt(data, "g"), -1);
    EXPECT_FALSE(BossDefinition::GetFloat(data, "missing"));
    EXPECT_FALSE(BossDefinition::GetFloat(data, "h"));
    EXPECT_FALSE(BossDefinition::GetFloat(data, "i"));
    // The locale belongs to the whole process, so it must be put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(BossDefinition, LanguageKeys) {
    // No language and English both use the bare key; another language is appended after a space.
    EXPECT_EQ(BossDefinition::LanguageKey("Full Name", ""), "Full Name");
    EXPECT_EQ(BossDefinition::LanguageKey("Full Name", "english"), "Full Name");
    EXPECT_EQ(BossDefinition::LanguageKey("Intro Text", "spanish"), "Intro Text spanish");
}

// Every boss file of the game carries every key its style needs, in every language.
TEST(BossDefinition, TheFiveBossFilesAreComplete) {
    const char* const languages[] = {"french",  "spanish",    "portuguese",
                                     "italian", "indonesian", "vietnamese"};
    for (std::string_view name : LevelProgression::kBossNames) {
        SCOPED_TRACE(std::string(name));
        const auto text = hw::Resources::Load("Bosses/" + std::string(name));
        ASSERT_TRUE(text);
        hw::log::Capture logs;
        BossData data;
        BossDefinition::Parse(*text, std::string(name), data);
        EXPECT_FALSE(logs.contains("Invalid line"));
        // Indexing with [] adds an empty string for a missing key, so the empty() checks below
        // catch absent and blank values alike.
        const std::string style = data["Boss Style"];
        ASSERT_TRUE(style == "Big Boss" || style == "Many Minions");
        EXPECT_TRUE(BossDefinition::GetFloat(data, "Move Speed"));
        if (style == "Big Boss") {
            EXPECT_TRUE(BossDefinition::GetFloat(data, "Grab Range"));
            for (const char* k :
                 {"Boss Walk Anm", "Boss Idle Anm", "Boss Grab Anm", "Boss Devour Anm",
                  "Boss Stomp Sfx", "Boss Grab Sfx", "Boss Devour Sfx"})
                EXPECT_FALSE(data[k].empty()) << k;
        } else {
            EXPECT_TRUE(BossDefinition::GetInt(data, "Minion Count"));
            EXPECT_TRUE(data["Minion Prefab"] == "senior" || data["Minion Prefab"] == "child");
            EXPECT_FALSE(data["Minion Yell Sfx"].empty());
        }
        EXPECT_FALSE(data["Intro Sfx"].empty());
        for (const char* k : {"Full Name", "Intro Text"}) {
            EXPECT_FALSE(data[k].empty()) << k;
            for (const char* lang : languages)
                EXPECT_FALSE(data[BossDefinition::LanguageKey(k, lang)].empty())
                    << k << " " << lang;
        }
        EXPECT_TRUE(data["Intro Cam"] == "Focus Big Boss" ||
                    data["Intro Cam"] == "Focus Whole Map");
        EXPECT_TRUE(data["Intro Rumble"] == "Intense Rumble" ||
                    data["Intro Rumble"] == "Mild Rumble" || data["Intro Rumble"] == "Stomp");
    }
}

}  // namespace
