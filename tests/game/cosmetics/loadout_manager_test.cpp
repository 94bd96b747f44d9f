/*
 * Checks how character text becomes loadouts, how the roster is loaded and looked up by id, and
 * which characters a level reveals. Parsing tests hand text straight to ParseCharacterFile; roster
 * tests go through NumLoadouts and GetLoadoutById, which load the characters on first use and keep
 * them. Language and resource reader therefore have to be in place before that first call, or
 * ClearLoadouts must follow the change. The fixture resets the static state before and after a
 * test.
 */
#include "game/cosmetics/loadout_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/temp_dir.h"
#include "game/frontend/launch_options.h"

namespace {

class Roster : public ::testing::Test {
protected:
    void SetUp() override {
        hw::set_data_dir(dir_.path());
        hw::PlayerPrefs::ResetInstance();
        LoadoutManager::ResetStatics();
        LaunchOptions::Reset();
    }
    // Undoes what a test may have set: a resource reader, the touch flag, preferences and the
    // random seed. The folder behind dir_ still exists here, because members are destroyed after
    // TearDown returns.
    void TearDown() override {
        LoadoutManager::ResetStatics();
        LaunchOptions::Reset();
        hw::PlayerPrefs::ResetInstance();
        hw::set_data_dir({});
        hw::Random::Reset();
    }
    hw::TempDir dir_;
};

// The awkward cases are the quotes, the second colon in Description, the line without a colon and
// the unknown key. Shoe Size has to stay last, since the language test cuts the text at that key.
constexpr const char* kFile =
    "Full Name: Sandra \"Coupon\" Wells\n"
    "Full Name french: Sandra la Coupon\n"
    "Description: Knows every price: and every manager.\n"
    "Description french: Connaît tous les prix.\n"
    "Age: 47\n"
    "IQ: 95\n"
    "Gender: female\n"
    "Eyes: eyes-karen\nEyes Variant: 1\n"
    "Mouth: mouth-karen\nMouth Variant: 0\n"
    "Hair: hair-karen\nHair Variant: 2\n"
    "Body: body-karen\nBody Variant: 3\n"
    "Intro Animation: emote-intro-karen\nIntro Animation Variant: 0\n"
    "no colon here\n"
    "Shoe Size: 9\n";

TEST_F(Roster, ReadsACharacterFile) {
    hw::log::Capture logs;
    const CharacterLoadout l = LoadoutManager::ParseCharacterFile(kFile, "Characters/0_Karen", "");
    EXPECT_EQ(l.Name, "Sandra \"Coupon\" Wells");
    EXPECT_EQ(l.Description, "Knows every price: and every manager.");
    EXPECT_EQ(l.Age, 47);
    EXPECT_EQ(l.IQ, "95");
    EXPECT_EQ(l.Gender, "female");
    EXPECT_EQ(l.Eyes, "eyes-karen");
    EXPECT_EQ(l.EyesVariant, 1);
    EXPECT_EQ(l.HairVariant, 2);
    EXPECT_EQ(l.BodyVariant, 3);
    EXPECT_EQ(l.IntroAnimation, "emote-intro-karen");
    // Other languages' lines are expected in every file; only truly unknown keys are reported.
    EXPECT_FALSE(logs.contains("Full Name french"));
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning,
                              "Unrecognized key 'Shoe Size' in file 'Characters/0_Karen'."));
}

TEST_F(Roster, OtherLanguagesReadTheirOwnLinesOnly) {
    // The English lines are reported only when the language has no line of its own.
    struct Case {
        const char* lang;
        const char* name;
        const char* description;
        size_t warnings;
    };
    for (const Case& c : {Case{"french", "Sandra la Coupon", "Connaît tous les prix.", 0},
                          Case{"spanish", "", "", 2}}) {
        SCOPED_TRACE(c.lang);
        hw::log::Capture logs;
        // With Shoe Size cut off, the plain Full Name and Description keys are what can still be
        // reported, hence 0 or 2 warnings. The line without a colon remains, so the 0 for French
        // also shows that it is skipped silently.
        const CharacterLoadout l = LoadoutManager::ParseCharacterFile(
            std::string(kFile).substr(0, std::string_view(kFile).find("Shoe Size")), "c", c.lang);
        EXPECT_EQ(l.Name, c.name);
        EXPECT_EQ(l.Description, c.description);
        EXPECT_EQ(l.Age, 47);
        EXPECT_EQ(logs.lines().size(), c.warnings);
        EXPECT_EQ(logs.contains("Unrecognized key 'Full Name' in file 'c'."), c.warnings > 0);
        EXPECT_EQ(logs.contains("Unrecognized key 'Description' in file 'c'."), c.warnings > 0);
    }
}

TEST_F(Roster, TheGameRosterLoadsQuietlyInEveryLanguage) {
    for (const char* lang : {"", "english", "french", "indonesian", "italian", "portuguese",
                             "spanish", "vietnamese"}) {
        SCOPED_TRACE(lang);
        hw::PlayerPrefs::Instance().SetString("lang", lang);
        // The preference is read when the roster loads, so the loadouts of the previous pass have
        // to go first.
        LoadoutManager::ClearLoadouts();
        hw::log::Capture logs;
        EXPECT_FALSE(LoadoutManager::GetLoadoutById(0).Name.empty());
        EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
    }
}

TEST_F(Roster, BadNumbers) {
    hw::log::Capture logs;
    // An unreadable number becomes 0 in both fields, but a bad variant is reported and a bad age
    // is not.
    const CharacterLoadout l = LoadoutManager::ParseCharacterFile(
        "Age: old\nEyes Variant: two\nHair Variant: 4\n", "c", "");
    EXPECT_EQ(l.Age, 0);
    EXPECT_EQ(l.EyesVariant, 0);
    EXPECT_EQ(l.HairVariant, 4);
    EXPECT_FALSE(logs.contains("Age"));
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning, "Eyes Variant"));
}

TEST_F(Roster, TheGameRosterHasFifteenNamedCharactersInOrder) {
    ASSERT_EQ(LoadoutManager::NumLoadouts(), 15);
    for (int id = 0; id < 15; id++) {
        SCOPED_TRACE(id);
        const CharacterLoadout l = LoadoutManager::GetLoadoutById(id);
        EXPECT_FALSE(l.Name.empty());
        EXPECT_FALSE(l.Body.empty());
        EXPECT_TRUE(l.Gender == "male" || l.Gender == "female");
    }
    hw::log::Capture logs;
    // An id outside 0 to 14 gives a default loadout and an error in the log.
    EXPECT_EQ(LoadoutManager::GetLoadoutById(15), CharacterLoadout{});
    EXPECT_EQ(LoadoutManager::GetLoadoutById(-1), CharacterLoadout{});
    EXPECT_TRUE(logs.contains(hw::log::Level::Error, "Loadout ID out of range: 15"));
    EXPECT_TRUE(logs.contains(hw::log::Level::Error, "Loadout ID out of range: -1"));
}

TEST_F(Roster, AMissingFileKeepsItsPlace) {
    // Echoes the resource name as the character's name, so a lookup by id tells which file filled
    // that place. The missing third file leaves an empty loadout at id 2, and Steve stays at 3
    // instead of moving up.
    LoadoutManager::SetResourceReader([](std::string_view name) -> std::optional<std::string> {
        if (name == "Characters/0_Granny") return std::nullopt;
        return "Full Name: " + std::string(name) + "\n";
    });
    hw::log::Capture logs;
    ASSERT_EQ(LoadoutManager::NumLoadouts(), 15);
    EXPECT_TRUE(logs.contains(hw::log::Level::Error, "'Characters/0_Granny' is missing"));
    EXPECT_EQ(LoadoutManager::GetLoadoutById(1).Name, "Characters/0_Dylan");
    EXPECT_EQ(LoadoutManager::GetLoadoutById(2).Name, "");
    EXPECT_EQ(LoadoutManager::GetLoadoutById(3).Name, "Characters/0_Steve");
    EXPECT_EQ(LoadoutManager::GetLoadoutById(14).Name, "Characters/Tie-dye");
}

TEST_F(Roster, RevealSchedule) {
    struct Case {
        bool pc;
        int level, highest;
    };
    // The phone rows fit 5 + (level - 1) / 3 in whole numbers and the PC rows 5 + (level + 1) / 3,
    // both capped at 14. Level 26 on a PC gives 5 + 9 = 14, which a phone reaches at level 28.
    const Case cases[] = {{false, 1, 5},  {false, 3, 5},   {false, 4, 6},   {false, 6, 6},
                          {false, 7, 7},  {false, 27, 13}, {false, 28, 14}, {false, 500, 14},
                          {true, 1, 5},   {true, 2, 6},    {true, 4, 6},    {true, 5, 7},
                          {true, 26, 14}, {true, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.pc ? " pc" : " phone"));
        LaunchOptions::Current().touch = !c.pc;
        EXPECT_EQ(LoadoutManager::GetHighestCharacterReveal(c.level), c.highest);
    }
    LaunchOptions::Current().touch = true;
    // On touch, level 2 reveals up to id 5, so ids 6 to 14 must not be drawn. The fixed seed makes
    // the 200 draws repeatable.
    hw::Random::Seed(3);
    for (int i = 0; i < 200; i++) {
        const std::string name = LoadoutManager::GetRandomStartingLoadout(2).Name;
        for (int id = 6; id < 15; id++) EXPECT_NE(name, LoadoutManager::GetLoadoutById(id).Name);
    }
}

TEST_F(Roster, ClearingReadsTheLanguageAgain) {
    const std::string english = LoadoutManager::GetLoadoutById(2).Name;
    hw::PlayerPrefs::Instance().SetString("lang", "french");
    EXPECT_EQ(LoadoutManager::GetLoadoutById(2).Name, english);
    LoadoutManager::ClearLoadouts();
    const std::string french = LoadoutManager::GetLoadoutById(2).Name;
    EXPECT_FALSE(french.empty());
    EXPECT_NE(french, english);
}

}  // namespace
