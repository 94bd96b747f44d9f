#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line of the loot list: the item variants a loot box gives together, with their rarity.
struct LootEntry {
    std::string category;  // the section the line stood in, "" before any section
    std::string baseKey;
    std::vector<int32_t> variantIds;
    std::string rarity;

    LootEntry(std::string category_, std::string baseKey_, std::vector<int32_t> variantIds_,
              std::string rarity_)
        : category(std::move(category_)),
          baseKey(std::move(baseKey_)),
          variantIds(std::move(variantIds_)),
          rarity(std::move(rarity_)) {}
    bool operator==(const LootEntry&) const = default;
};

// Reads the "lootlist" text: "[Category]" headers, then lines "item key, variants, rarity".
// Comments ("//"), empty lines and lines with fewer than three fields are skipped.
std::vector<LootEntry> ParseLootList(std::string_view text);

// The variant ids of one variants field ("variant 3", "2", "multi-unlock:1/2/4"), as the loot list
// reads them; a field that is no number gives id 0.
std::vector<int32_t> ParseLootVariantIds(std::string_view field);
