#pragma once
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/text/font_family.h"
#include "engine/ui/text/glyph_atlas.h"
#include "engine/ui/text/rich_text.h"

// Lays rich text out in a box: glyph quads into the atlas, underline and strike-through bars,
// inline sprite places and link areas. Positions are pixels from the box's top-left corner, x to
// the right and y downwards; a renderer maps that frame onto the widget's rectangle.
namespace hw {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextSettings {
    float size = 36;              // pixels per em
    glm::vec4 color{1, 1, 1, 1};  // of text without a colour tag; its alpha scales tag colours
    glm::vec2 box{0, 0};          // the text's rectangle; 0 along an axis: as large as the text
    bool wrap = true;             // break lines at spaces and after hyphens to fit box.x
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    float line_spacing = 1;  // times the font's line height
    bool auto_size = false;  // shrink from `size` towards `min_size` until the text fits
    float min_size = 8;
};

// A textured quad: sample the atlas page's distance field between uv_min (at the top-left corner)
// and uv_max (bottom-right); see glyph_atlas.h for turning texels into edges and outlines.
struct GlyphQuad {
    std::array<glm::vec2, 4> corners{};  // top-left, top-right, bottom-right, bottom-left
    glm::vec2 uv_min{0};
    glm::vec2 uv_max{0};
    int page = 0;
    glm::vec4 color{1};
    float px_per_em = 0;  // the glyph's size: an outline of w pixels is w / px_per_em em
    float grow_em = 0;    // thicken the glyph by this much (bold drawn from a regular face)
    int char_index = 0;   // into RichText::chars, for typing effects
};

// A solid bar (underline, strike-through); draw it with GlyphAtlas::solid_uv() or untextured.
struct TextRect {
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec4 color{1};
};

struct SpritePlacement {
    int sprite = 0;  // into TextLayout::sprite_refs (RichText::sprites)
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec4 color{1};  // white with the text's alpha
    int char_index = 0;
};

struct LinkBox {
    int link = 0;  // into TextLayout::links
    glm::vec2 min{0};
    glm::vec2 max{0};
};

struct TextLine {
    float baseline = 0;
    float left = 0;   // pen start
    float width = 0;  // advance width without trailing spaces
    int first_char = 0;
    int end_char = 0;  // one past the last, line break excluded
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextRect> underlines;
    std::vector<TextRect> strikethroughs;
    std::vector<SpritePlacement> sprites;
    std::vector<LinkBox> link_boxes;  // one per link per line it covers
    std::vector<TextLine> lines;
    std::vector<RichLink> links;
    std::vector<RichSprite> sprite_refs;  // which sheet and sprite each placement shows

    // The size the text asks for: its widest line, and its lines' height (wrapped at box.x).
    glm::vec2 preferred_size{0};
    // Ink bounds of everything drawn; both corners 0 when nothing is drawn.
    glm::vec2 rendered_min{0};
    glm::vec2 rendered_max{0};
    float size = 0;  // the size used, after auto-size

    glm::vec2 rendered_size() const { return rendered_max - rendered_min; }
    // Index into `links` of the link under a point in the layout's frame, or -1.
    int link_at(glm::vec2 point) const;
};

// Width over height of an inline sprite; none when its sheet has no such sprite (not drawn).
using SpriteAspect = std::function<std::optional<float>(const RichSprite&)>;

// Without a SpriteAspect every sprite is square. Sprites are one em high on the baseline.
TextLayout layout_text(const RichText& text, const FontFamily& family, const TextSettings& settings,
                       GlyphAtlas& atlas, const SpriteAspect& sprite_aspect = {});
TextLayout layout_text(std::string_view markup, const FontFamily& family,
                       const TextSettings& settings, GlyphAtlas& atlas,
                       const SpriteAspect& sprite_aspect = {});

}  // namespace hw
