// libFuzzer target: the size an SVG declares is read without overrun and is either nothing or
// positive and finite, so that the picture loader can cap it before the rasteriser allocates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/svg_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto natural =
        hw::svg_natural_size(std::string_view(reinterpret_cast<const char*>(data), size));
    if (natural && !(std::isfinite(natural->x) && std::isfinite(natural->y) && natural->x > 0 &&
                     natural->y > 0))
        std::abort();
    return 0;
}
