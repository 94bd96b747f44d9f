/*
 * Pins down what a level number decides: the store's difficulty, the level's style and the address
 * of its poster. The difficulty tests run two generators from one seed side by side, hand one to
 * the code and keep the other as a reference, then compare what both give next. That catches a
 * wrong number of draws as well as a wrong result. The style and poster tests are tables of inputs
 * and expected answers with no random part.
 */
#include "game/level/level_progression.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "game/level/level_random.h"

namespace {
// Compares the next 60 outputs in place of the internal state, which would show a stream that is
// off by one draw. It uses those samples up, so call it only after the last draw that matters.
bool SameState(LevelRandom& a, LevelRandom& b) {
    for (int i = 0; i < 60; i++) {
        if (a.NextDouble() != b.NextDouble()) return false;
    }
    return true;
}

using T = LevelStyle::LevelStyleType;
}  // namespace

// The table is indexed by level - 1, so level 5 expects hard and level 6 is back to normal.
TEST(LevelProgression, FirstSevenLevelsAreFixedAndDrawNothing) {
    const difficulty expected[] = {difficulty::easy,   difficulty::easy, difficulty::normal,
                                   difficulty::normal, difficulty::hard, difficulty::normal,
                                   difficulty::normal};
    for (int level = 1; level <= 7; level++) {
        LevelRandom rand(level), untouched(level);
        EXPECT_EQ(LevelProgression::GetStoreDifficulty(level, rand), expected[level - 1]) << level;
        EXPECT_TRUE(SameState(rand, untouched)) << level;
    }
    // Numbers below 1 count as easy and draw nothing either. The seed 3 has no link to the level
    // here.
    for (int level : {0, -5}) {
        LevelRandom rand(3), untouched(3);
        EXPECT_EQ(LevelProgression::GetStoreDifficulty(level, rand), difficulty::easy);
        EXPECT_TRUE(SameState(rand, untouched));
    }
}

TEST(LevelProgression, LaterLevelsDrawOnceFromTheirBand) {
    struct Band {
        int first, last;
        std::set<difficulty> allowed;
    };
    const Band bands[] = {
        {8, 30, {difficulty::normal, difficulty::hard}},
        {31, 60, {difficulty::normal, difficulty::hard, difficulty::very_hard}},
        {61,
         400,
         {difficulty::normal, difficulty::hard, difficulty::very_hard, difficulty::extremely_hard}},
    };
    for (const Band& band : bands) {
        std::set<difficulty> seen;
        for (int level = band.first; level <= band.last; level++) {
            LevelRandom rand(level), expected(level);
            difficulty d = LevelProgression::GetStoreDifficulty(level, rand);
            int n = static_cast<int>(band.allowed.size());
            // Enum values are tied to the draw: in the band of three, draws 0, 1 and 2 become
            // normal, hard and very_hard. Reordering the enum would break this. The reference
            // makes the same single draw, so the state check after it proves that exactly one
            // sample was used.
            EXPECT_EQ(static_cast<int>(d), 1 + expected.Next(n)) << level;
            EXPECT_TRUE(SameState(rand, expected)) << level;
            seen.insert(d);
        }
        // Each allowed difficulty has to turn up somewhere in the band. The seeds are the level
        // numbers, so the outcome is the same on every run.
        EXPECT_EQ(seen, band.allowed) << band.first;
    }
}

// The level styles on a phone and on a computer.
TEST(LevelProgression, Schedule) {
    // The id is compared only for Lore and Character rows. Boss name and repeat number are
    // compared for each row, so a level without a boss must give an empty name and 0.
    struct Row {
        bool pc;
        int level;
        T type;
        int id;
        const char* boss;
        int repeat;
    };
    // On a phone the character rows follow 6 + (level - 4) / 3, so level 16 gives 10 and level 28
    // gives 14, while 31 has none. Phone lore follows (level + 1) / 3, so level 143 gives 48. On a
    // computer, lore follows (level + 5) / 3, so 48 is reached at level 139.
    const Row rows[] = {
        {false, 1, T::None, 0, "", 0},
        {false, 2, T::Lore, 1, "", 0},
        {false, 3, T::Boss, 0, "Turd-nado", 1},
        {false, 4, T::Character, 6, "", 0},
        {false, 5, T::Lore, 2, "", 0},
        {false, 6, T::Boss, 0, "Senior's Day", 1},
        {false, 9, T::Boss, 0, "Mega Karen", 1},
        {false, 12, T::Boss, 0, "Un-supervised Children", 1},
        {false, 15, T::Boss, 0, "Fart King", 1},
        {false, 16, T::Character, 10, "", 0},
        {false, 18, T::Boss, 0, "Turd-nado", 2},
        {false, 28, T::Character, 14, "", 0},
        {false, 31, T::None, 0, "", 0},
        {false, 33, T::Boss, 0, "Turd-nado", 3},
        {false, 143, T::Lore, 48, "", 0},
        {false, 146, T::None, 0, "", 0},
        {false, 0, T::None, 0, "", 0},
        {false, -4, T::None, 0, "", 0},
        {true, 1, T::None, 0, "", 0},
        {true, 2, T::Character, 6, "", 0},
        {true, 3, T::Boss, 0, "Turd-nado", 1},
        {true, 4, T::Lore, 3, "", 0},
        {true, 26, T::Character, 14, "", 0},
        {true, 29, T::None, 0, "", 0},
        {true, 139, T::Lore, 48, "", 0},
        {true, 142, T::None, 0, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.pc ? "computer " : "phone ") << r.level);
        LevelStyle s = LevelProgression::GetLevelStyle(r.level, r.pc);
        EXPECT_EQ(s.Type, r.type);
        if (r.type == T::Lore) {
            EXPECT_EQ(s.LoreId, r.id);
        }
        if (r.type == T::Character) {
            EXPECT_EQ(s.CharacterId, r.id);
        }
        EXPECT_EQ(s.BossName, r.boss);
        EXPECT_EQ(s.BossRepeatNumber, r.repeat);
    }
}

TEST(LevelProgression, EveryThirdLevelIsABossForever) {
    for (int level = 3; level < 3000; level += 3) {
        LevelStyle s = LevelProgression::GetLevelStyle(level, false);
        ASSERT_EQ(s.Type, T::Boss) << level;
        // Counts bosses from 0. Level 18 gives k = 5: name index 0 again, with repeat number 2.
        int k = (level - 3) / 3;
        EXPECT_EQ(s.BossName, LevelProgression::kBossNames[k % 5]);
        EXPECT_EQ(s.BossRepeatNumber, k / 5 + 1);
    }
}

TEST(LevelProgression, PosterAddress) {
    struct Case {
        int level;
        const char* lang;
        const char* address;
    };
    const Case cases[] = {
        {7, "", "Assets/Images/store images/store_7.png"},
        {7, "english", "Assets/Images/store images/store_7.png"},
        {12, "french", "Assets/Images/store images/store_12_french.png"},
        {3, "../../etc", "Assets/Images/store images/store_3.png"},
        {3, "fr\\ench", "Assets/Images/store images/store_3.png"},
        {3, "/french", "Assets/Images/store images/store_3.png"},
    };
    // Has to exist before the calls below, since it gathers the log lines they write.
    hw::log::Capture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(LevelProgression::PosterAddress(c.level, c.lang), c.address) << c.lang;
    }
    // Only the three languages containing a slash or backslash are reported, and they get the
    // address without a suffix. The empty language and "english" get it too, but silently.
    EXPECT_EQ(capture.count("not a plain word"), 3u);
}
