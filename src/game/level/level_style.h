#pragma once
#include <string>

// What kind of level a level number is; made afresh for every question.
struct LevelStyle {
    enum class LevelStyleType : int { None = 0, Character = 1, Lore = 2, Boss = 3 };

    LevelStyleType Type = LevelStyleType::None;
    int CharacterId = 0;       // Character: index into the loadout ordering
    int LoreId = 0;            // Lore: number of the lore text
    std::string BossName;      // Boss: one of the five bosses
    int BossRepeatNumber = 0;  // Boss: 1 at its first level, 2 when it first returns, ...
};
