// libFuzzer target: any bytes given to the game's font loader are refused or give a font whose
// glyphs can be measured and drawn, never one of stb_truetype's assertions or a wild read.
// Seed it with the game's fonts: a copy of assets/Fonts as the corpus folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/text/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    const auto font =
        hw::Font::from_bytes(std::vector<unsigned char>(data, data + size), "fuzz", problem);
    if (!font) {
        if (problem.empty()) std::abort();
        return 0;
    }
    for (char32_t cp : {U'A', U'g', U'é', U'ệ', U'0', U' ', U'\uFFFF', U'\U0001F600'}) {
        const int g = font->glyph_index(cp);
        font->advance(g);
        font->kerning(g, font->glyph_index(U'V'));
        font->ink_box(g);
        font->render_sdf(g, 16.0f, 2, 128, 8.0f);
    }
    return 0;
}
