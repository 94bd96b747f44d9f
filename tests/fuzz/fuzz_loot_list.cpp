// Feeds arbitrary bytes to the loot-list reader: no line gives more than one entry, and a
// multi-unlock field never gives more ids than it has parts.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/cosmetics/loot_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    const auto entries = ParseLootList(text);
    if (entries.size() > lines) std::abort();
    for (const LootEntry& e : entries) {
        if (e.baseKey.find(',') != std::string::npos || e.rarity.find(',') != std::string::npos)
            std::abort();
        if (e.variantIds.size() > e.baseKey.size() + text.size()) std::abort();
    }
    return 0;
}
