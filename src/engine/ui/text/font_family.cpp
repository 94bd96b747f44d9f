#include "engine/ui/text/font_family.h"

namespace hw {

FontFamily::FontFamily(std::string name, std::array<const Font*, 4> faces,
                       const FontFamily* fallback)
    : name_(std::move(name)), faces_(faces), fallback_(fallback == this ? nullptr : fallback) {}

const Font* FontFamily::metrics_font() const {
    for (const Font* f : faces_)
        if (f) return f;
    return nullptr;
}

ResolvedGlyph FontFamily::own_face(FontStyle style) const {
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    // Nearest face first: drop italic before bold, since a slant is cheaper to fake convincingly;
    // then any face at all (a display typeface may come in bold only).
    const FontStyle order[] = {style,           font_style(bold, false), font_style(false, italic),
                               FontStyle::Regular, FontStyle::Bold,       FontStyle::Italic,
                               FontStyle::BoldItalic};
    for (FontStyle s : order) {
        if (const Font* f = faces_[static_cast<int>(s)]) {
            const bool has_bold = s == FontStyle::Bold || s == FontStyle::BoldItalic;
            const bool has_italic = s == FontStyle::Italic || s == FontStyle::BoldItalic;
            return {f, 0, bold && !has_bold, italic && !has_italic};
        }
    }
    return {};
}

ResolvedGlyph FontFamily::resolve(char32_t code_point, FontStyle style) const {
    ResolvedGlyph own = own_face(style);
    if (own.font) {
        own.glyph = own.font->glyph_index(code_point);
        if (own.glyph != 0) return own;
    }
    // Walk the fallback chain; a chain that loops back is cut after a few steps.
    const FontFamily* family = fallback_;
    for (int depth = 0; family && depth < 4; depth++, family = family->fallback_) {
        ResolvedGlyph other = family->own_face(style);
        if (!other.font) continue;
        other.glyph = other.font->glyph_index(code_point);
        if (other.glyph != 0) return other;
    }
    return own;
}

}  // namespace hw
