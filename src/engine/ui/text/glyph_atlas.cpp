/*
 * Packs glyph distance fields into square pages in two phases. glyph() measures a field, reserves
 * its rectangle on the last page and queues the outline in pending_; pages() later computes the
 * queued fields and copies them in. A new glyph's texels are therefore present only once pages()
 * has been called after it.
 */
#include "engine/ui/text/glyph_atlas.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace hw {
namespace {

constexpr int kGap = 1;        // empty texels between fields, so linear filtering never bleeds
constexpr int kSolidSize = 4;  // the solid block in page 0's top-left corner

}  // namespace

GlyphAtlas::GlyphAtlas(int page_size) : page_size_(std::max(page_size, 128)) {
    open_page();
    AtlasPage& first = pages_[0];
    for (int y = 0; y < kSolidSize; y++)
        for (int x = 0; x < kSolidSize; x++) first.pixels[y * first.width + x] = 255;
    solid_uv_ = glm::vec2(kSolidSize * 0.5f) / glm::vec2(first.width, first.height);
    // Reserves the solid block's rows. Padding alone makes a field at least 16 texels high, so
    // none joins this shelf and the first glyph starts at row 4 + 1 = 5.
    shelves_.push_back({0, kSolidSize, kSolidSize + kGap});
}

void GlyphAtlas::open_page() {
    AtlasPage page;
    page.width = page_size_;
    page.height = page_size_;
    page.pixels.assign(static_cast<size_t>(page_size_) * page_size_, 0);
    page.version = 1;
    pages_.push_back(std::move(page));
    shelves_.clear();
}

glm::ivec2 GlyphAtlas::place(int w, int h) {
    for (Shelf& shelf : shelves_) {
        // A shelf may be at most a third taller than the field: one of 40 texels accepts heights
        // 30 to 40, while 29 needs another shelf.
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.x + w <= page_size_) {
            const glm::ivec2 at{shelf.x, shelf.y};
            shelf.x += w + kGap;
            return at;
        }
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height + kGap;
    if (top + h > page_size_) {
        open_page();
        // Ends after one retry: the new page has no shelves, so top is 0, and glyph() has already
        // refused fields larger than a page.
        return place(w, h);
    }
    shelves_.push_back({top, h, w + kGap});
    return {0, top};
}

const AtlasGlyph& GlyphAtlas::glyph(const Font& font, int glyph_index) {
    auto& of_font = glyphs_[font.id()];
    if (auto it = of_font.find(glyph_index); it != of_font.end()) return it->second;
    // Stored before the checks, so a blank or oversized glyph stays cached with page -1 and is not
    // measured or warned about again.
    AtlasGlyph& entry = of_font[glyph_index];
    std::vector<OutlineSegment> outline = font.outline(glyph_index, px_per_em);
    const SdfBitmap field = field_frame(outline, padding);
    if (field.width == 0) return entry;
    if (field.width > page_size_ || field.height > page_size_) {
        log::warning("glyph atlas: glyph " + std::to_string(glyph_index) + " of " + font.name() +
                     " is larger than a page, not drawn");
        return entry;
    }
    const glm::ivec2 at = place(field.width, field.height);
    const AtlasPage& page = pages_.back();
    pending_.push_back({static_cast<int>(pages_.size()) - 1, at, std::move(outline)});
    const glm::vec2 page_size(page.width, page.height);
    entry.page = static_cast<int>(pages_.size()) - 1;
    entry.uv_min = glm::vec2(at) / page_size;
    entry.uv_max = glm::vec2(at + glm::ivec2(field.width, field.height)) / page_size;
    entry.offset = glm::vec2(field.offset) / px_per_em;
    entry.size = glm::vec2(field.width, field.height) / px_per_em;
    return entry;
}

const std::vector<AtlasPage>& GlyphAtlas::pages() const {
    for (const Pending& p : pending_) {
        // Same outline and padding as glyph() gave field_frame(), so the field exactly fills the
        // reserved rectangle.
        const SdfBitmap field = distance_field(p.outline, padding, on_edge, distance_scale);
        AtlasPage& page = pages_[static_cast<size_t>(p.page)];
        for (int y = 0; y < field.height; y++)
            std::copy_n(
                field.pixels.begin() + static_cast<ptrdiff_t>(y) * field.width, field.width,
                page.pixels.begin() + static_cast<ptrdiff_t>(p.at.y + y) * page.width + p.at.x);
        page.version++;
    }
    pending_.clear();
    return pages_;
}

}  // namespace hw
