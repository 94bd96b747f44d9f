/*
 * Looks up a difficulty's code and title in one table indexed by the enum's integer, so the rows
 * must keep the enum's order.
 */
#include "game/level/difficulty.h"

namespace {

struct DifficultyNames {
    std::string_view code, title;
};

// translate-keys: maingame column 2
constexpr DifficultyNames kNames[] = {
    {"easy", "Easy"},
    {"normal", "Normal"},
    {"hard", "Hard"},
    {"very_hard", "Very Hard"},
    {"extremely_hard", "Extremely Hard"},
};

const DifficultyNames* NamesOf(difficulty d) {
    // A negative value becomes a huge size_t, so the single upper check below catches it too.
    const auto i = static_cast<size_t>(d);
    return i < std::size(kNames) ? &kNames[i] : nullptr;
}

}  // namespace

std::optional<std::string_view> DifficultyCode(difficulty d) {
    if (const DifficultyNames* n = NamesOf(d)) return n->code;
    return std::nullopt;
}

std::optional<std::string_view> DifficultyTitle(difficulty d) {
    if (const DifficultyNames* n = NamesOf(d)) return n->title;
    return std::nullopt;
}
