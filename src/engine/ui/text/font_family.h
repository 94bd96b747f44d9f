#pragma once
#include <array>
#include <string>

#include "engine/ui/text/font.h"

// The faces of one typeface by style, and the family that supplies the glyphs it lacks.
namespace hw {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

constexpr FontStyle font_style(bool bold, bool italic) {
    return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

// The face and glyph chosen for one code point.
struct ResolvedGlyph {
    const Font* font = nullptr;  // null only when no face at all could be loaded
    int glyph = 0;
    bool synthetic_bold = false;    // bold asked for, drawn from a regular face: thicken it
    bool synthetic_italic = false;  // italic asked for, drawn from an upright face: slant it
};

class FontFamily {
public:
    // faces are indexed by FontStyle; any may be null or unusable. The fallback family is searched
    // glyph by glyph for code points this family lacks. A capitals-only typeface draws small
    // letters as capitals, so the fallback is asked for the capital too ("ặ" beside Bebas letters
    // is "Ặ").
    FontFamily(std::string name, std::array<const Font*, 4> faces,
               const FontFamily* fallback = nullptr, bool capitals_only = false);

    const std::string& name() const { return name_; }
    const FontFamily* fallback() const { return fallback_; }
    bool has_face() const { return metrics_font() != nullptr; }
    // The face whose ascent, descent and line gap set the line height (regular if present).
    const Font* metrics_font() const;

    // This family's face for the style when it has the glyph, else the fallback's, else this
    // family's missing-glyph box. The fallback is asked for at least the weight and slant of the
    // face it stands in for, so a bold-only display face falls back to bold.
    ResolvedGlyph resolve(char32_t code_point, FontStyle style) const;

private:
    struct Face {
        ResolvedGlyph glyph;
        FontStyle style = FontStyle::Regular;  // of the face itself
    };
    Face own_face(FontStyle style) const;

    std::string name_;
    std::array<const Font*, 4> faces_;
    const FontFamily* fallback_;
    bool capitals_only_;
};

}  // namespace hw
