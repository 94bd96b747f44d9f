/*
 * Maps a level number to its difficulty, style and poster address without keeping any state. Style
 * depends only on the number and the platform flag, so it can be asked for repeatedly, whereas
 * difficulty may take a draw from the caller's generator and so shifts the draws that follow. From
 * level 2 on, styles repeat in groups of three with a boss in the middle; character and lore slots
 * turn into plain levels once their supply runs out.
 */
#include "game/level/level_progression.h"

#include "engine/core/log.h"
#include "game/level/level_random.h"

namespace {
constexpr difficulty kFirstLevels[] = {difficulty::easy,   difficulty::easy, difficulty::normal,
                                       difficulty::normal, difficulty::hard, difficulty::normal,
                                       difficulty::normal};

// Ordered from mildest to hardest, because GetStoreDifficulty() picks from the first n entries: a
// later band adds a harder choice without losing the milder ones.
constexpr difficulty kCandidates[] = {difficulty::normal, difficulty::hard, difficulty::very_hard,
                                      difficulty::extremely_hard};

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

LevelStyle CharacterOrNone(int a) {
    LevelStyle style;
    int id = a + LevelProgression::kFirstDebutCharacter;
    // Ids 6 to 14 are valid, so groups 0 to 8 debut a character; group 9 would give 15 and stays a
    // plain level.
    if (id < LevelProgression::kLoadoutOrderingCount) {
        style.Type = LevelStyle::LevelStyleType::Character;
        style.CharacterId = id;
    }
    return style;
}

LevelStyle LoreOrNone(int a, int firstLore) {
    LevelStyle style;
    int id = a + firstLore;
    // Lore numbers count from 1, so the last one, 48, is included, unlike the character limit
    // above.
    if (id <= LevelProgression::kLoreCount) {
        style.Type = LevelStyle::LevelStyleType::Lore;
        style.LoreId = id;
    }
    return style;
}
}  // namespace

difficulty LevelProgression::GetStoreDifficulty(int level_number, LevelRandom& rand) {
    if (level_number < 1) return difficulty::easy;
    if (level_number <= 7) return kFirstLevels[level_number - 1];
    // Levels 8 to 30 choose between normal and hard, 31 to 60 also allow very_hard, and from 61 on
    // extremely_hard joins in.
    int n = level_number <= 30 ? 2 : (level_number <= 60 ? 3 : 4);
    return kCandidates[rand.Next(n)];
}

LevelStyle LevelProgression::GetLevelStyle(int level, bool influencer_mode) {
    if (level <= 1) return {};
    // a is the group and b the slot within it: level 2 is group 0 slot 0, level 3 its boss, level
    // 4 its last slot, and level 5 opens group 1.
    int a = (level - 2) / 3;
    int b = (level - 2) % 3;
    if (b == 1) {
        LevelStyle style;
        style.Type = LevelStyle::LevelStyleType::Boss;
        // Counts bosses from 0. Level 18 gives k = 5, which wraps to the first name with repeat
        // number 2.
        int k = (level - 3) / 3;
        style.BossName = std::string(kBossNames[k % kBossNames.size()]);
        style.BossRepeatNumber = k / static_cast<int>(kBossNames.size()) + 1;
        return style;
    }
    // Phones open each group with lore and end it with a character; computers the other way
    // round, with the lore numbers shifted so that both reach the last lore text.
    if (influencer_mode) return b == 0 ? CharacterOrNone(a) : LoreOrNone(a, 3);
    // On phones lore 1 comes at level 2 and lore 48 at level 143; on computers lore starts with 3
    // at level 4 and reaches 48 at level 139.
    return b == 0 ? LoreOrNone(a, 1) : CharacterOrNone(a);
}

std::string LevelProgression::ResourceLanguage(std::string_view lang) {
    if (lang.empty()) return "english";
    // Dots, slashes, spaces and non-ASCII bytes are refused, so "pt-br" passes while "../x"
    // becomes "english".
    for (char c : lang) {
        if (!IsWordCharacter(c)) {
            hw::log::warning("Ignoring language name that is not a plain word; using english.");
            return "english";
        }
    }
    return std::string(lang);
}

std::string LevelProgression::PosterAddress(int level_number, std::string_view lang) {
    std::string language = ResourceLanguage(lang);
    // English posters carry no suffix: level 12 gives store_12.png, and with "french"
    // store_12_french.png.
    std::string suffix = language == "english" ? "" : "_" + language;
    return "Assets/Images/store images/store_" + std::to_string(level_number) + suffix + ".png";
}
