#pragma once
#include <array>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kColorSlots = 5;

// One colour variant of an item, from a "[Variant N]" section of its metadata file.
struct VariantMeta {
    std::string Id;  // the section name as written
    std::optional<std::string> Name;
    std::optional<std::string> Rarity;
    // Transparent black marks a slot the variant leaves as the model has it.
    std::array<glm::vec4, kColorSlots> Colors{};
    std::array<bool, kColorSlots> IsGold{};
    std::array<bool, kColorSlots> IsDiamond{};
    std::array<bool, kColorSlots> IsChaos{};
    std::array<bool, kColorSlots> IsChaosLite{};

    bool HasFinish(int slot) const {
        return IsGold[slot] || IsDiamond[slot] || IsChaos[slot] || IsChaosLite[slot];
    }
};

// What an item's metadata file says: its display name in one language, its rarity and its
// variants in section-number order (the variant id is the position in this list).
struct SkinMeta {
    std::string FullName;
    std::string Rarity;
    std::vector<VariantMeta> Variants;
};

// Reads one metadata file; `lang` is the preference "lang" ("" and "english" read the plain
// "fullname" and "name" keys, any other code the keys with "_" + code). Never fails: lines it
// does not understand are skipped.
SkinMeta ParseSkinMetadata(std::string_view contents, std::string_view lang);

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (either case); nothing for anything else.
std::optional<glm::vec4> ParseHtmlColor(std::string_view text);
