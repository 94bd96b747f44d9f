#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/level/difficulty.h"
#include "game/level/level_style.h"

class LevelRandom;

// What a level number decides: difficulty, style and the addresses of its poster.
class LevelProgression {
public:
    // The bosses in the order they take their turns.
    static constexpr std::array<std::string_view, 5> kBossNames = {
        "Turd-nado", "Senior's Day", "Mega Karen", "Un-supervised Children", "Fart King"};
    // The loadout ordering: starting characters first, then the ones that debut on levels.
    static constexpr int kLoadoutOrderingCount = 15;
    static constexpr int kFirstDebutCharacter = 6;
    static constexpr int kLoreCount = 48;
    // The highest level played: far past any real run, and low enough that the level
    // arithmetic (next level, start direction, gold counts) never leaves an int.
    static constexpr int kMaxLevel = 1000000;

    // Levels 1 to 7 come from a fixed table and draw nothing; from level 8 on one integer draw
    // picks from the candidates of the level's band. Below level 1: easy.
    static difficulty GetStoreDifficulty(int level_number, LevelRandom& rand);

    // influencer_mode: the game runs on a computer, which swaps the lore and character slots.
    static LevelStyle GetLevelStyle(int level, bool influencer_mode);

    // The language as used in resource names and addresses: "english" for "" and for a value
    // that is not a plain word (logged), so that stored text never shapes a path.
    static std::string ResourceLanguage(std::string_view lang);

    static std::string PosterAddress(int level_number, std::string_view lang);
};
