/*
 * Runs one list of raw difficulty values through both the code and the title lookup, so the two
 * must agree on which values exist.
 */
#include "game/level/difficulty.h"

#include <gtest/gtest.h>

TEST(Difficulty, CodesAndTitlesFromOneTable) {
    struct Case {
        int value;
        std::optional<std::string_view> code, title;
    };
    const Case cases[] = {
        {0, "easy", "Easy"},
        {1, "normal", "Normal"},
        {2, "hard", "Hard"},
        {3, "very_hard", "Very Hard"},
        {4, "extremely_hard", "Extremely Hard"},
        {5, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
    };
    // 5 and -1 lie just past either end, so both lookups must return nullopt.
    for (const Case& c : cases) {
        EXPECT_EQ(DifficultyCode(static_cast<difficulty>(c.value)), c.code) << c.value;
        EXPECT_EQ(DifficultyTitle(static_cast<difficulty>(c.value)), c.title) << c.value;
    }
}
