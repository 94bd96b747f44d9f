/*
 * Parses the loot list text into entries. ParseLootList walks the lines, remembers the latest
 * section header as the category for those that follow, and passes each second field to
 * ParseLootVariantIds.
 */
#include "game/cosmetics/loot_entry.h"

#include "game/cosmetics/cosmetics_text.h"

using cosmetics_text::Trim;

std::vector<int32_t> ParseLootVariantIds(std::string_view raw) {
    const std::string field = cosmetics_text::ToLowerAscii(Trim(raw));
    constexpr std::string_view kMulti = "multi-unlock:";
    if (field.rfind(kMulti, 0) == 0) {
        std::vector<int32_t> ids;
        for (std::string_view part :
             cosmetics_text::Split(std::string_view(field).substr(kMulti.size()), '/')) {
            // Parts that are no number are dropped rather than read as 0, so "multi-unlock:1/x/4"
            // gives 1 and 4, and the list can end up empty.
            if (auto id = cosmetics_text::ParseInt32(Trim(part))) ids.push_back(*id);
        }
        return ids;
    }
    std::string number = field;
    if (field.rfind("variant", 0) == 0) {
        number.clear();
        // Copies the field without any occurrence of the word: "Variant 3", already lowercased,
        // becomes " 3", and trimming leaves 3.
        for (size_t at = 0; at < field.size();) {
            if (field.compare(at, 7, "variant") == 0) {
                at += 7;
            } else {
                number += field[at++];
            }
        }
    }
    return {cosmetics_text::ParseInt32(Trim(number)).value_or(0)};
}

std::vector<LootEntry> ParseLootList(std::string_view text) {
    std::vector<LootEntry> entries;
    std::string category;
    for (std::string_view raw : cosmetics_text::Lines(text)) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            category = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::vector<std::string_view> fields = cosmetics_text::Split(line, ',');
        // Fields after the third are ignored.
        if (fields.size() < 3) continue;
        entries.emplace_back(category, std::string(Trim(fields[0])), ParseLootVariantIds(fields[1]),
                             std::string(Trim(fields[2])));
    }
    return entries;
}
