// Rich-text markup from translation tables and game texts: parse it, lay it out in a box with
// every alignment and auto-size, hit-test its links, and upper-case it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/ui/text/font_library.h"
#include "engine/ui/text/text_case.h"
#include "engine/ui/text/text_layout.h"
#include "engine/ui/text/utf8.h"

// Takes a markup string and two setting bytes through parsing, upper-casing and layout, then
// checks the glyphs and link boxes against the atlas pages, the parsed characters and the link
// list. The font library and atlas are static: the first call builds them and later calls reuse
// them, so the atlas may carry state between inputs. A broken check traps, which ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hw::log::set_quiet(true), true);
    static hw::FontLibrary library(HW_SOURCE_ASSETS "/Fonts");
    static hw::GlyphAtlas atlas;
    (void)quiet;
    // Both setting bytes must exist before they are read; a size of 2 leaves an empty markup,
    // which is still laid out.
    if (size < 2 || size > 4096) return 0;
    // The first two bytes choose the settings; the rest is the markup.
    const uint8_t a = data[0], b = data[1];
    const std::string_view markup(reinterpret_cast<const char*>(data + 2), size - 2);

    const hw::RichText text = hw::parse_rich_text(markup);
    const std::string plain = text.plain_text();
    if (hw::utf8_length(plain) > text.chars.size()) __builtin_trap();
    (void)hw::to_upper_utf8(markup);

    const auto& families = library.families();
    hw::TextSettings s;
    s.size = 4.0f + static_cast<float>(a & 63);
    // Widths run from 0 to 600 in steps of 40 and heights from 0 to 210 in steps of 30, so boxes
    // without any area occur too.
    s.box = {static_cast<float>((b & 15) * 40), static_cast<float>(((b >> 4) & 7) * 30)};
    s.wrap = (a & 64) != 0;
    s.auto_size = (b & 128) != 0;
    // The top two bits give 0 to 3, and the modulo folds 3 onto 0.
    s.horizontal = static_cast<hw::HorizontalAlignment>((a >> 6) % 3);
    s.vertical = static_cast<hw::VerticalAlignment>(b % 3);
    const hw::FontFamily& family = *families[(a ^ b) % families.size()];
    // Ratios run from 0.5 to 3.5: a five-letter name gives 1.5. A nameless sprite has none, which
    // exercises the missing-picture path.
    const hw::SpriteAspect aspect = [](const hw::RichSprite& sprite) -> std::optional<float> {
        if (sprite.name.empty()) return std::nullopt;
        return 0.5f + static_cast<float>(sprite.name.size() % 4);
    };
    const hw::TextLayout layout = hw::layout_text(text, family, s, atlas, aspect);
    for (const hw::GlyphQuad& q : layout.glyphs) {
        if (q.page < 0 || static_cast<size_t>(q.page) >= atlas.pages().size()) __builtin_trap();
        if (q.char_index < 0 || static_cast<size_t>(q.char_index) >= text.chars.size())
            __builtin_trap();
    }
    for (const hw::LinkBox& box : layout.link_boxes) {
        // The middle of a link's own box must hit some link, though not necessarily that one.
        const int hit = layout.link_at((box.min + box.max) * 0.5f);
        if (hit < 0 || static_cast<size_t>(hit) >= layout.links.size()) __builtin_trap();
    }
    return 0;
}
