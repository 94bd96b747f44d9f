/*
 * Finds a layer's number by exact, case-sensitive name in a fixed table; an unlisted name gives no
 * value, which stays distinct from 0, the number of Default.
 */
#include "engine/render/layers.h"

namespace hw {

std::optional<uint32_t> layer_index(std::string_view name) {
    struct Named {
        std::string_view name;
        uint32_t index;
    };
    static constexpr Named kLayers[] = {
        {"Default", 0}, {"TransparentFX", 1},  {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},      {"ItemScreenshot", 8},
    };
    for (const Named& l : kLayers)
        if (l.name == name) return l.index;
    return std::nullopt;
}

}  // namespace hw
