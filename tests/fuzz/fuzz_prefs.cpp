// Feeds arbitrary bytes to the preference file reader. Whatever it accepts must survive a write
// and a second read unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/prefs_file.h"

namespace {

bool same(const hw::PrefValue& a, const hw::PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) || *f == g;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const hw::PrefsParse first = hw::parse_prefs(text);
    const hw::PrefsParse second = hw::parse_prefs(hw::encode_prefs(first.prefs));
    if (!second.ok() || second.prefs.size() != first.prefs.size()) std::abort();
    auto a = first.prefs.begin();
    for (auto b = second.prefs.begin(); b != second.prefs.end(); ++a, ++b) {
        if (a->first != b->first || !same(a->second, b->second)) std::abort();
    }
    return 0;
}
