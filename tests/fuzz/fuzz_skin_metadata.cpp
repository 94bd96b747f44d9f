// Feeds arbitrary bytes to the item metadata reader in two languages. Every variant it keeps
// came from its own section header, and every colour it reads is a valid colour.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/cosmetics/skin_meta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t headers = 0;
    for (char c : text) headers += c == '[';
    for (std::string_view lang : {"", "vietnamese"}) {
        const SkinMeta m = ParseSkinMetadata(text, lang);
        if (m.Variants.size() > headers) std::abort();
        for (const VariantMeta& v : m.Variants)
            for (const glm::vec4& c : v.Colors)
                for (int k = 0; k < 4; k++)
                    if (!(c[k] >= 0.0f && c[k] <= 1.0f)) std::abort();
    }
    return 0;
}
