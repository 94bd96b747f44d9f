#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

#include "engine/ui/text/font.h"
#include "engine/ui/text/glyph_sdf.h"

// Glyphs rasterised on demand into single-channel pages as signed distance fields. One field per
// glyph serves every text size (the quad scales), and the shader gets outlines, shadows and
// synthetic bold by moving its edge threshold instead of rasterising again.
//
// Reading a texel v (0..1) of a quad drawn at `s` pixels per em (GlyphQuad::px_per_em): the
// distance to the outline in screen pixels is
//     (v - edge_value(0)) / value_per_pixel(s)
// positive inside. The edge of a glyph grown by `t` em lies at edge_value(t): draw the fill above
// edge_value(quad.grow_em) and an outline of `w` pixels above edge_value(quad.grow_em + w / s),
// each smoothed over +-0.5 * value_per_pixel(s). Fields reach max_grow_em() beyond the outline
// (a sixth of an em); anything further reads 0.
namespace hw {

struct AtlasGlyph {
    int page = -1;        // -1: nothing to draw (a space, a glyph without outline)
    glm::vec2 uv_min{0};  // texel corners of the glyph's field, 0..1 of the page
    glm::vec2 uv_max{0};
    glm::vec2 offset{0};  // the field's top-left relative to the pen on the baseline, em, y down
    glm::vec2 size{0};    // the field's size, em
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row-major, top row first, one byte per texel
    // Bumped on every change: upload again when it differs from the uploaded one.
    std::uint64_t version = 0;
};

class GlyphAtlas {
public:
    static constexpr float px_per_em = 48;  // field resolution
    static constexpr int padding = 8;       // field pixels around the outline
    static constexpr std::uint8_t on_edge = 128;
    static constexpr float distance_scale = 128.0f / padding;  // value change per field pixel

    explicit GlyphAtlas(int page_size = 1024);

    // The glyph's place in the atlas, given on first use. A full page opens a new one. Its
    // field is worked out when the pages are next read: laying text out (measuring, headless
    // runs) needs only the places.
    const AtlasGlyph& glyph(const Font& font, int glyph_index);

    const std::vector<AtlasPage>& pages() const;
    // Centre of a block of fully inside texels on page 0, for solid rectangles (underlines).
    glm::vec2 solid_uv() const { return solid_uv_; }

    static float edge_value(float grow_em) {
        return (on_edge - grow_em * px_per_em * distance_scale) / 255.0f;
    }
    static float max_grow_em() { return padding / px_per_em; }
    // How much a texel's value changes per screen pixel of distance, for text of `text_px_per_em`.
    static float value_per_pixel(float text_px_per_em) {
        return distance_scale * px_per_em / (255.0f * text_px_per_em);
    }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    // A placed glyph whose field is still to be worked out.
    struct Pending {
        int page;
        glm::ivec2 at;  // the page texel of its field's top-left
        std::vector<OutlineSegment> outline;
    };
    glm::ivec2 place(int w, int h);
    void open_page();

    int page_size_;
    mutable std::vector<AtlasPage> pages_;
    mutable std::vector<Pending> pending_;
    std::vector<Shelf> shelves_;  // of the last page
    glm::vec2 solid_uv_{0};
    std::unordered_map<std::uint64_t, std::unordered_map<int, AtlasGlyph>> glyphs_;  // font id
};

}  // namespace hw
