#pragma once
#include <cstdint>
#include <string>

// One tile of a shop list: an item and its variant, or -1 for a group tile of all variants.
struct equipment_key {
    std::string base_prefab;
    int32_t variant = 0;
    bool operator==(const equipment_key&) const = default;
};
