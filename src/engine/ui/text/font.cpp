/*
 * Turns a font file's bytes into a face that answers questions about glyphs, metrics, kerning and
 * outlines through stb_truetype. Loading from a path or from bytes sets the face up at once, while
 * open() holds the bytes and leaves set-up to the first call of usable(), which the glyph queries
 * make before they touch the font data. Both routes meet in init() under the same once flag, and
 * font units become ems there. Drawing goes from a glyph's curves through line segments to a
 * distance field.
 */
#include "engine/ui/text/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <iterator>

#include "engine/core/log.h"
#include "engine/platform/file_bytes.h"
#include "engine/ui/text/font_check.h"

namespace hw {
namespace {

// Fonts of the game are a few hundred kilobytes; a cap keeps a wrong file from filling memory.
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;
// Reach from the pen, on either axis and in em, beyond which outline() drops a glyph; at 48 pixels
// per em that is 384 pixels.
constexpr float kMaxGlyphEms = 8.0f;

// Ids start at 1, so the 0 a face is built with marks one that has none yet. The counter is
// atomic, so faces made on different threads still get different ids.
std::atomic<std::uint64_t>& next_font_id() {
    static std::atomic<std::uint64_t> next{1};
    return next;
}

}  // namespace

std::unique_ptr<Font> Font::load(const std::filesystem::path& path, std::string& problem) {
    FileBytes file = read_file_checked(path, kMaxFontBytes);
    if (!file.bytes) {
        problem = file.problem;
        return nullptr;
    }
    return from_bytes(std::vector<unsigned char>(file.bytes->begin(), file.bytes->end()),
                      path.filename().string(), problem);
}

std::unique_ptr<Font> Font::from_bytes(std::vector<unsigned char> bytes, std::string name,
                                       std::string& problem) {
    std::unique_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    bool usable = false;
    // Going through the once flag here spends it, so a later usable() returns the result without
    // trying to read an opened file.
    std::call_once(font->set_up_, [&] { usable = font->init(std::move(bytes), problem); });
    if (!usable) return nullptr;
    font->id_ = next_font_id()++;
    return font;
}

std::unique_ptr<Font> Font::open(std::filesystem::path path,
                                 std::function<void(const std::string& problem)> on_failure) {
    std::unique_ptr<Font> font(new Font());
    font->name_ = path.filename().string();
    // The id is given before set-up, so a face can be told apart while it is still unread, and it
    // keeps the id if set-up fails.
    font->id_ = next_font_id()++;
    // Read now, checked later: the face is the file as it was when the game started, even if
    // the file is replaced or removed while the game runs.
    font->opened_ = read_file_checked(path, kMaxFontBytes);
    font->on_failure_ = std::move(on_failure);
    return font;
}

// Runs inside the call_once of usable(), so on_failure_ must not ask this face about glyphs or
// metrics: that would wait on the very call it is part of.
void Font::read_opened_file() {
    std::string problem = opened_.problem;
    if (opened_.bytes)
        init(std::vector<unsigned char>(opened_.bytes->begin(), opened_.bytes->end()), problem);
    // init() works on its own copy, so the bytes held since open() can go whether or not it
    // succeeded.
    opened_ = {};
    if (!usable_ && on_failure_) on_failure_(problem);
}

bool Font::usable() const {
    // Reading the file is the one change a const face makes to itself, once.
    std::call_once(set_up_, [this] { const_cast<Font*>(this)->read_opened_file(); });
    return usable_;
}

bool Font::init(std::vector<unsigned char> bytes, std::string& problem) {
    problem = font_problem(bytes);
    if (!problem.empty()) return false;
    // info_ keeps a pointer into this buffer, so the bytes move to their final place before
    // stbtt_InitFont and must not change afterwards.
    bytes_ = std::move(bytes);
    info_ = std::make_unique<stbtt_fontinfo>();
    const unsigned char* data = bytes_.data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(info_.get(), data, offset) || info_->numGlyphs <= 0) {
        problem = "is not a font stb_truetype can read";
        info_.reset();
        return false;
    }
    // The factor is one over the units per em: with 1000 units, an advance of 500 becomes 0.5 em.
    em_scale_ = stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    ascent_ = ascent * em_scale_;
    // The file gives depth below the baseline as a negative number, so -200 of 1000 units becomes
    // 0.2.
    descent_ = -descent * em_scale_;
    line_gap_ = gap * em_scale_;
    if (const int pairs = stbtt_GetKerningTableLength(info_.get()); pairs > 0) {
        std::vector<stbtt_kerningentry> table(static_cast<size_t>(pairs));
        const int read = stbtt_GetKerningTable(info_.get(), table.data(), pairs);
        kern_pairs_.reserve(static_cast<size_t>(read));
        for (int i = 0; i < read; i++) {
            const stbtt_kerningentry& e = table[static_cast<size_t>(i)];
            // Left 3 and right 5 give 3 * 65536 + 5 = 196613, so sorting by key orders by left
            // glyph, then by right.
            const std::uint32_t key = (static_cast<std::uint32_t>(e.glyph1) << 16) |
                                      static_cast<std::uint32_t>(e.glyph2 & 0xFFFF);
            kern_pairs_.emplace_back(key, e.advance * em_scale_);
        }
        // A kern table lists its pairs in this order already; only a stray one needs sorting.
        if (!std::is_sorted(kern_pairs_.begin(), kern_pairs_.end()))
            std::sort(kern_pairs_.begin(), kern_pairs_.end());
    }
    // Lines of a face with no height above the baseline, or none overall, would fall on each
    // other, so all three metrics are replaced together.
    if (ascent_ <= 0 || ascent_ + descent_ <= 0) {
        log::warning("font: " + name_ + " has no usable line metrics, using 0.8/0.2 em");
        ascent_ = 0.8f;
        descent_ = 0.2f;
        line_gap_ = 0;
    }
    usable_ = true;
    return true;
}

Font::~Font() = default;

int Font::glyph_index(char32_t cp) const {
    if (!usable()) return 0;
    const int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp));
    // A damaged character map may name glyphs the font does not have.
    return glyph < info_->numGlyphs ? glyph : 0;
}

// The glyph must be an index the face has, such as one from glyph_index(): the metrics table was
// checked for that many glyphs and no more.
float Font::advance(int glyph) const {
    if (!usable()) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    return advance * em_scale_;
}

// A non-zero answer from stb_truetype wins. Zero can mean it found no pair, so the kern pairs are
// then searched by the key init() built; a pair missing there too gives 0.
float Font::kerning(int left_glyph, int right_glyph) const {
    if (!usable()) return 0.0f;
    if (const int k = stbtt_GetGlyphKernAdvance(info_.get(), left_glyph, right_glyph); k != 0)
        return k * em_scale_;
    const std::uint32_t key = (static_cast<std::uint32_t>(left_glyph) << 16) |
                              static_cast<std::uint32_t>(right_glyph & 0xFFFF);
    const auto it =
        std::lower_bound(kern_pairs_.begin(), kern_pairs_.end(), key,
                         [](const auto& pair, std::uint32_t k) { return pair.first < k; });
    return it != kern_pairs_.end() && it->first == key ? it->second : 0.0f;
}

std::optional<Font::Box> Font::ink_box(int glyph) const {
    if (!usable()) return std::nullopt;
    if (stbtt_IsGlyphEmpty(info_.get(), glyph)) return std::nullopt;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetGlyphBox(info_.get(), glyph, &x0, &y0, &x1, &y1)) return std::nullopt;
    // Flipping y swaps the edges: a box from -200 to 700 in 1000 units gets min y -0.7 and max y
    // 0.2.
    return Box{{x0 * em_scale_, -y1 * em_scale_}, {x1 * em_scale_, -y0 * em_scale_}};
}

SdfBitmap Font::render_sdf(int glyph, float px_per_em, int padding, std::uint8_t on_edge,
                           float distance_scale) const {
    return distance_field(outline(glyph, px_per_em), padding, on_edge, distance_scale);
}

std::vector<OutlineSegment> Font::outline(int glyph, float px_per_em) const {
    if (!usable()) return {};
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(info_.get(), glyph, &vertices);
    const float scale = em_scale_ * px_per_em;
    const auto at = [&](float x, float y) { return glm::vec2(x * scale, -y * scale); };
    // Curves become chords about a pixel long: the field is then within a small fraction of a
    // pixel of the true outline's.
    const auto steps = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        // The path through the control point is never shorter than the curve, so it bounds the
        // length from above: 6.3 pixels gives 7 chords.
        const float length = glm::length(b - a) + glm::length(c - b);
        return std::clamp(static_cast<int>(std::ceil(length)), 1, 32);
    };
    std::vector<OutlineSegment> outline;
    glm::vec2 pen{0}, start{0};
    // Adds the edge back to the contour's first point when the font leaves it out, so contours end
    // up closed. Before the first move both points are zero and nothing is added.
    const auto close = [&] {
        if (pen != start) outline.push_back({pen, start});
    };
    for (int i = 0; i < count; i++) {
        const stbtt_vertex& v = vertices[i];
        const glm::vec2 to = at(v.x, v.y);
        switch (v.type) {
            case STBTT_vmove:
                // The previous contour must be closed while start still holds its first point.
                close();
                start = to;
                break;
            case STBTT_vline:
                outline.push_back({pen, to});
                break;
            case STBTT_vcurve: {
                const glm::vec2 c = at(v.cx, v.cy);
                const int n = steps(pen, c, to);
                glm::vec2 prev = pen;
                for (int k = 1; k <= n; k++) {
                    const float t = static_cast<float>(k) / n, u = 1 - t;
                    // At k = n, t is 1 and u is 0, so the last chord ends on the curve's end point
                    // and the next segment joins without a gap.
                    const glm::vec2 p = pen * (u * u) + c * (2 * u * t) + to * (t * t);
                    outline.push_back({prev, p});
                    prev = p;
                }
                break;
            }
            case STBTT_vcubic: {
                const glm::vec2 c1 = at(v.cx, v.cy), c2 = at(v.cx1, v.cy1);
                // The second call has a zero-length first leg, so it measures just c2 to the end;
                // a cubic can get up to 64 chords.
                const int n = steps(pen, c1, c2) + steps(c2, c2, to);
                glm::vec2 prev = pen;
                for (int k = 1; k <= n; k++) {
                    const float t = static_cast<float>(k) / n, u = 1 - t;
                    const glm::vec2 p = pen * (u * u * u) + c1 * (3 * u * u * t) +
                                        c2 * (3 * u * t * t) + to * (t * t * t);
                    outline.push_back({prev, p});
                    prev = p;
                }
                break;
            }
            default:
                break;
        }
        pen = to;
    }
    close();
    stbtt_FreeShape(info_.get(), vertices);
    // A damaged font can declare a glyph thousands of pixels wide; real ones stay within a few
    // em, and the field's cost grows with its area.
    const float limit = kMaxGlyphEms * px_per_em;
    // Contours are closed, so an end point is also some segment's start and testing a is enough.
    // The negated form also drops a glyph with a NaN coordinate.
    for (const OutlineSegment& seg : outline)
        if (!(std::abs(seg.a.x) <= limit && std::abs(seg.a.y) <= limit)) return {};
    return outline;
}

}  // namespace hw
