#include "engine/ui/text/font_family.h"

#include "engine/ui/text/text_case.h"

namespace hw {
namespace {

bool is_bold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldItalic;
}
bool is_italic(FontStyle s) {
    return s == FontStyle::Italic || s == FontStyle::BoldItalic;
}

}  // namespace

FontFamily::FontFamily(std::string name, std::array<const Font*, 4> faces,
                       const FontFamily* fallback, bool capitals_only)
    : name_(std::move(name)),
      faces_(faces),
      fallback_(fallback == this ? nullptr : fallback),
      capitals_only_(capitals_only) {}

const Font* FontFamily::metrics_font() const {
    for (const Font* f : faces_)
        if (f && f->usable()) return f;
    return nullptr;
}

FontFamily::Face FontFamily::own_face(FontStyle style) const {
    const bool bold = is_bold(style);
    const bool italic = is_italic(style);
    // Nearest face first: drop italic before bold, since a slant is cheaper to fake convincingly;
    // then any face at all (a display typeface may come in bold only).
    const FontStyle order[] = {
        style,           font_style(bold, false), font_style(false, italic), FontStyle::Regular,
        FontStyle::Bold, FontStyle::Italic,       FontStyle::BoldItalic};
    for (FontStyle s : order) {
        if (const Font* f = faces_[static_cast<int>(s)]; f && f->usable())
            return {{f, 0, bold && !is_bold(s), italic && !is_italic(s)}, s};
    }
    return {};
}

ResolvedGlyph FontFamily::resolve(char32_t code_point, FontStyle style) const {
    const Face face = own_face(style);
    ResolvedGlyph own = face.glyph;
    if (own.font) {
        own.glyph = own.font->glyph_index(code_point);
        if (own.glyph != 0) return own;
    }
    const FontStyle wanted = own.font ? font_style(is_bold(style) || is_bold(face.style),
                                                   is_italic(style) || is_italic(face.style))
                                      : style;
    const char32_t asked = capitals_only_ ? to_upper(code_point) : code_point;
    // Walk the fallback chain; a chain that loops back is cut after a few steps.
    const FontFamily* family = fallback_;
    for (int depth = 0; family && depth < 4; depth++, family = family->fallback_) {
        ResolvedGlyph other = family->own_face(wanted).glyph;
        if (!other.font) continue;
        other.glyph = other.font->glyph_index(asked);
        if (other.glyph != 0) return other;
    }
    return own;
}

}  // namespace hw
