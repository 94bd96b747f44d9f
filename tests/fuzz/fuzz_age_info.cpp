// Feeds arbitrary bytes to the "age_info" reader. Every age it keeps is in the plausible range,
// and the strictest age is never below a place's own.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "game/consent/age_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hw::log::set_quiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AgeInfo::Table table = AgeInfo::Parse(text);
    const int strictest = AgeInfo::MaximumAge(table);
    if (strictest < AgeInfo::kDefaultAge) std::abort();
    for (const auto& [key, age] : table) {
        if (age < AgeInfo::kLowestAge || age > AgeInfo::kHighestAge || age > strictest)
            std::abort();
        const size_t dash = key.find('-');
        if (dash != std::string::npos &&
            AgeInfo::CountrySpecificAge(table, key.substr(0, dash), key.substr(dash + 1)) >
                strictest)
            std::abort();
    }
    return 0;
}
