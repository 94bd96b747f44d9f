#pragma once
#include <optional>
#include <string_view>

// How hard a store is; the values are the stored integers.
enum class difficulty : int {
    easy = 0,
    normal = 1,
    hard = 2,
    very_hard = 3,
    extremely_hard = 4,
};

// The names of a difficulty, from one table: the code in store dumps and reports ("very_hard")
// and the English name the player sees ("Very Hard"). Nothing for a value outside the enum.
std::optional<std::string_view> DifficultyCode(difficulty d);
std::optional<std::string_view> DifficultyTitle(difficulty d);
