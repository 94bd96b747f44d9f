/*
 * Connects widget text styles to the layout code. The engine translates a style into layout
 * settings, picks the font family and hands over either parsed markup or plain characters. The
 * provider answers measuring and link queries by running a fresh layout through the shared engine
 * at scale 1, and keeps no results between calls.
 */
#include "engine/ui/text/text_engine.h"

#include "engine/platform/resources.h"
#include "engine/ui/text/rich_text.h"
#include "engine/ui/text/utf8.h"

namespace hw {
namespace {

HorizontalAlignment horizontal(TextAlignment a) {
    float f = horizontal_fraction(a);
    return f < 0.25f   ? HorizontalAlignment::Left
           : f > 0.75f ? HorizontalAlignment::Right
                       : HorizontalAlignment::Center;
}

VerticalAlignment vertical(TextAlignment a) {
    float f = vertical_fraction(a);
    return f < 0.25f   ? VerticalAlignment::Top
           : f > 0.75f ? VerticalAlignment::Bottom
                       : VerticalAlignment::Middle;
}

// Wraps each code point in an unstyled RichChar, so a '<' is shown as typed and the colour comes
// from the settings.
RichText plain(std::string_view text) {
    RichText r;
    for (char32_t c : decode_utf8(text)) {
        RichChar ch;
        ch.code_point = c;
        r.chars.push_back(ch);
    }
    return r;
}

}  // namespace

// Built on the first call; C++ guarantees that a local static is initialised once.
TextEngine& TextEngine::get() {
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() : fonts_(std::make_unique<FontLibrary>(assets_root() / "Fonts")) {}

const FontFamily& TextEngine::family(std::string_view name) const {
    return name.empty() ? fonts_->default_family() : fonts_->family(name);
}

TextLayout TextEngine::layout(std::string_view text, const UiTextStyle& style, glm::vec2 box,
                              float scale) {
    TextSettings s;
    // Size and box are scaled together, so lines break at about the same places at each scale.
    // Line spacing is a factor of the line height and stays unscaled.
    s.size = style.font_size * scale;
    s.color = style.color;
    s.box = box * scale;
    s.wrap = style.wrap;
    s.horizontal = horizontal(style.alignment);
    s.vertical = vertical(style.alignment);
    s.line_spacing = style.line_spacing;
    const FontFamily& fam = family(style.font);
    if (style.rich_text) return layout_text(parse_rich_text(text), fam, s, atlas_, sprite_aspect_);
    return layout_text(plain(text), fam, s, atlas_, sprite_aspect_);
}

TextMeasure RichTextLayoutProvider::measure(std::string_view text, const UiTextStyle& style,
                                            float box_width) {
    // A box side of 0 means no limit, so text that does not wrap is measured at its natural width.
    // Height is left open in both cases.
    TextLayout l =
        TextEngine::get().layout(text, style, {style.wrap ? box_width : 0.0f, 0.0f}, 1.0f);
    return {l.preferred_size.x, l.preferred_size.y, static_cast<int>(l.lines.size())};
}

int RichTextLayoutProvider::link_at(std::string_view text, const UiTextStyle& style,
                                    glm::vec2 box_size, glm::vec2 point) {
    // `point` must be in the same unscaled units as `box_size`, measured from the box's top left
    // corner.
    return TextEngine::get().layout(text, style, box_size, 1.0f).link_at(point);
}

// Parsing alone is enough here, as link indices follow the order of the `<link>` tags and do not
// depend on layout. An index out of range, including the -1 for no link, gives an empty id.
std::string RichTextLayoutProvider::link_id(std::string_view text, int index) {
    RichText r = parse_rich_text(text);
    if (index < 0 || index >= static_cast<int>(r.links.size())) return {};
    return r.links[static_cast<size_t>(index)].id;
}

}  // namespace hw
