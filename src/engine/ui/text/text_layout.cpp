/*
 * Lays out styled characters as positioned glyph quads, sprites, bars and link boxes. Each
 * character is first shaped into an item measured in em, so the same items can be broken into
 * lines again for any size without asking the fonts. Line breaking runs on those items,
 * auto-sizing repeats it while searching for a size, and the emitter then walks the chosen lines
 * and scales everything to pixels. Items and characters share their indices throughout. The y axis
 * points down, so what lies above a baseline has a smaller y.
 */
#include "engine/ui/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace hw {
namespace {

constexpr float kSyntheticBoldEm = 0.03f;    // how much a faked bold thickens each side
constexpr float kSyntheticSlant = 0.2126f;   // tan 12 degrees
constexpr float kSpriteTopEm = 0.85f;        // sprite: one em high, mostly above the baseline
constexpr float kUnderlineOffsetEm = 0.09f;  // below the baseline
constexpr float kBarThicknessEm = 0.06f;
constexpr float kFit = 0.01f;  // pixels of slack when checking a fit

// One laid-out character at size 1 em; everything is scaled by the size when emitted.
struct Item {
    ResolvedGlyph glyph;
    float advance = 0;
    float kern = 0;  // towards the previous item, applied only within a line
    bool space = false;
    bool newline = false;
    bool hyphen = false;
    bool visible = true;
    std::optional<float> sprite_aspect;
};

// Vertical measures in em. The defaults serve when neither the family nor its fallbacks have a
// metrics font.
struct Metrics {
    float ascent = 0.8f;
    float descent = 0.2f;
    float line_gap = 0;
    float strike_em = 0.25f;  // strike-through height above the baseline
};

Metrics metrics_of(const FontFamily& family) {
    const Font* font = family.metrics_font();
    for (const FontFamily* f = family.fallback(); !font && f; f = f->fallback())
        font = f->metrics_font();
    Metrics m;
    if (!font) return m;
    m.ascent = font->ascent();
    m.descent = font->descent();
    m.line_gap = font->line_gap();
    // Half the height of the letter x. The top of its ink is negative because y points down: -0.5
    // gives a strike at 0.25 em above the baseline.
    if (const auto box = font->ink_box(font->glyph_index('x'))) m.strike_em = -box->min.y * 0.5f;
    return m;
}

// Characters that take no room and draw nothing. The tab counts as one here, so shape() makes an
// exception for it. A '\r' counts too, so "\r\n" breaks the line once.
bool invisible_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x200B || cp == 0x200C ||
           cp == 0x200D || cp == 0xFEFF || cp == 0x00AD;
}

// Makes exactly one item for each character, invisible ones included, because line ranges and the
// emitter use the same index for both lists.
std::vector<Item> shape(const RichText& text, const FontFamily& family,
                        const SpriteAspect& sprite_aspect) {
    // Sized once up front: `previous` points into this vector, and growing it would leave that
    // pointer dangling.
    std::vector<Item> items(text.chars.size());
    const Item* previous = nullptr;
    for (size_t i = 0; i < text.chars.size(); i++) {
        const RichChar& c = text.chars[i];
        Item& it = items[i];
        if (c.sprite >= 0) {
            const RichSprite& ref = text.sprites[static_cast<size_t>(c.sprite)];
            // Without a callback each sprite is taken as square. A callback that returns nothing
            // gives an invisible item of zero width.
            it.sprite_aspect = sprite_aspect ? sprite_aspect(ref) : std::optional<float>(1.0f);
            // Written as a negated range test so that NaN is refused along with zero, negative and
            // huge values.
            if (it.sprite_aspect && !(*it.sprite_aspect > 0 && *it.sprite_aspect < 100))
                it.sprite_aspect.reset();
            it.advance = it.sprite_aspect.value_or(0);
            it.visible = it.sprite_aspect.has_value();
            // Sprites, newlines and missing glyphs cut the kerning chain, so the next glyph is not
            // kerned against one that is not its neighbour.
            previous = nullptr;
            continue;
        }
        const char32_t cp = c.code_point;
        if (cp == '\n') {
            it.newline = true;
            it.visible = false;
            previous = nullptr;
            continue;
        }
        // A zero-width space is a break opportunity like a space.
        it.space = cp == ' ' || cp == '\t' || cp == 0x200B;
        if (invisible_control(cp) && cp != '\t') {
            // `previous` is kept on purpose here: the character has no width, so the glyphs on
            // both sides still touch and are kerned as a pair.
            it.visible = false;
            continue;
        }
        const char32_t drawn = cp == '\t' ? U' ' : cp;
        it.hyphen = cp == '-';
        it.glyph = family.resolve(drawn, font_style(c.bold, c.italic));
        if (!it.glyph.font) {
            // No font has the glyph: half an em is left blank so the gap can be seen.
            it.advance = 0.5f;
            it.visible = false;
            previous = nullptr;
            continue;
        }
        it.advance = it.glyph.font->advance(it.glyph.glyph);
        // Faked bold adds thickness on both sides, hence twice. The emitter shifts the glyph right
        // by one share to centre it in the wider advance.
        if (it.glyph.synthetic_bold) it.advance += 2 * kSyntheticBoldEm;
        // Glyph numbers mean something only within one font, so a pair from two fonts is not
        // kerned.
        if (previous && previous->glyph.font == it.glyph.font)
            it.kern = it.glyph.font->kerning(previous->glyph.glyph, it.glyph.glyph);
        previous = &it;
    }
    return items;
}

struct Measured {
    std::vector<TextLine> lines;  // baseline and left still to place
    float width = 0;              // widest line, em
};

// Greedy line breaking at size 1 em with the box width in em (0: no wrapping).
Measured break_lines(const std::vector<Item>& items, float width) {
    Measured out;
    // The first item on a line ignores its kerning, as its neighbour is on the line above. The
    // emitter follows the same rule; if they differed, drawn lines would not match their measured
    // width.
    const auto step = [&](size_t i, size_t start) {
        return (i == start ? 0 : items[i].kern) + items[i].advance;
    };
    // Closes the line [first, end). Trailing spaces stay in the range but do not count towards the
    // width, so they do not push centred or right-aligned text aside.
    const auto push = [&](size_t first, size_t end) {
        TextLine line;
        line.first_char = static_cast<int>(first);
        line.end_char = static_cast<int>(end);
        size_t trimmed = end;
        while (trimmed > first && items[trimmed - 1].space) trimmed--;
        for (size_t k = first; k < trimmed; k++) line.width += step(k, first);
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
    };
    const size_t n = items.size();
    if (n == 0) return out;
    size_t start = 0;
    float x = 0;
    bool wrapped = false;
    // The last break opportunity: where the line would end and the next begin (end 0: none).
    size_t break_end = 0, break_next = 0;
    for (size_t i = 0; i < n;) {
        const Item& it = items[i];
        if (it.newline) {
            // The newline item itself belongs to no line. Two in a row give an empty line between
            // them.
            push(start, i);
            start = i + 1, x = 0, wrapped = false, break_end = 0;
            i++;
            continue;
        }
        if (wrapped && i == start && it.space) {  // a wrapped line starts at its first word
            start = ++i;
            continue;
        }
        const float s = step(i, start);
        // A space never forces a break; it hangs past the edge instead. Requiring i > start puts
        // at least one item on each line, so a box narrower than a letter cannot stall the loop.
        if (width > 0 && !it.space && i > start && x + s > width) {
            // Fails both when there is no break point (0) and when the only one is a space at the
            // very start, which would produce an empty line.
            if (break_end > start) {
                push(start, break_end);
                start = break_next;
            } else {
                push(start, i);
                start = i;
            }
            wrapped = true;
            break_end = 0;
            x = 0;
            // Adds up again what moved to the new line, because its first item has now lost its
            // kerning. Item i is then tried again on that line.
            for (size_t k = start; k < i; k++) x += step(k, start);
            continue;
        }
        x += s;
        if (it.space) {
            // A space is dropped between the two lines, while a hyphen below stays at the end of
            // the first.
            break_end = i, break_next = i + 1;
        } else if (it.hyphen) {
            break_end = i + 1, break_next = i + 1;
        }
        i++;
    }
    // Text ending in a newline still gets a last, empty line: "a\n" gives the ranges [0, 1) and
    // [2, 2).
    if (start < n || !wrapped) push(start, n);
    return out;
}

// Height in em. Gap and spacing apply only between lines: three lines with ascent 0.8, descent
// 0.2, no gap and spacing 1.5 give 1 + 2 * 1.5 = 4.
float content_height(const Measured& m, const Metrics& metrics, float line_spacing) {
    if (m.lines.empty()) return 0;
    const float line = (metrics.ascent + metrics.descent + metrics.line_gap) * line_spacing;
    return metrics.ascent + metrics.descent + line * static_cast<float>(m.lines.size() - 1);
}

// Turns NaN and infinity into 0, which means "no limit" for a box side and "nothing to lay out"
// for a size.
float finite_or_zero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// Compares in pixels, turning em into pixels with `size`. A box side of 0 sets no limit. The slack
// absorbs rounding when the text fills the box exactly.
bool fits(const Measured& m, const Metrics& metrics, const TextSettings& s, float size) {
    const bool width_ok = s.box.x <= 0 || m.width * size <= s.box.x + kFit;
    const bool height_ok =
        s.box.y <= 0 || content_height(m, metrics, s.line_spacing) * size <= s.box.y + kFit;
    return width_ok && height_ok;
}

// Writes the drawable parts of each line into `out`. It keeps references to its arguments, so they
// must outlive it, and one instance serves the whole text so that the rendered bounds build up
// over all lines.
class Emitter {
public:
    Emitter(TextLayout& out, const RichText& text, const std::vector<Item>& items,
            const TextSettings& settings, GlyphAtlas& atlas, float size)
        : out_(out), text_(text), items_(items), settings_(settings), atlas_(atlas), s_(size) {}

    // Needs `left` and `baseline` already placed in pixels. The pen moves on for invisible items
    // too, so a missing glyph keeps its gap.
    void line(TextLine& line, const Metrics& m) {
        float pen = line.left;
        const float top = line.baseline - m.ascent * s_;
        const float bottom = line.baseline + m.descent * s_;
        // The same trimming as when the line was measured, which also keeps bars and link boxes
        // from running under trailing spaces.
        size_t trimmed = static_cast<size_t>(line.end_char);
        while (trimmed > static_cast<size_t>(line.first_char) && items_[trimmed - 1].space)
            trimmed--;
        for (size_t i = static_cast<size_t>(line.first_char); i < trimmed; i++) {
            const Item& it = items_[i];
            const RichChar& c = text_.chars[i];
            if (i != static_cast<size_t>(line.first_char)) pen += it.kern * s_;
            const float end = pen + it.advance * s_;
            const glm::vec4 color = color_of(c);
            if (it.visible) {
                if (it.sprite_aspect) {
                    sprite(c, static_cast<int>(i), pen, end, line.baseline, color.w);
                } else if (!it.space) {
                    glyph(it, static_cast<int>(i), pen, line.baseline, color);
                }
            }
            bar(underline_, out_.underlines, c.underline, pen, end, color,
                line.baseline + kUnderlineOffsetEm * s_);
            bar(strike_, out_.strikethroughs, c.strikethrough, pen, end, color,
                line.baseline - m.strike_em * s_);
            link(c.link, pen, end, top, bottom);
            pen = end;
        }
        // Bars and links are closed at each line end, so one that spans several lines gives a
        // separate rectangle on each.
        close(underline_, out_.underlines);
        close(strike_, out_.strikethroughs);
        link(-1, pen, pen, top, bottom);
    }

private:
    struct OpenBar {
        bool open = false;
        TextRect rect;
    };

    glm::vec4 color_of(const RichChar& c) const {
        if (!c.color) return settings_.color;
        // A colour from the markup replaces the text's colour but is still multiplied by its
        // alpha, so fading the whole text fades coloured parts as well.
        return {c.color->x, c.color->y, c.color->z, c.color->w * settings_.color.w};
    }

    void include(glm::vec2 lo, glm::vec2 hi) {
        // The first box is taken as it is; merging it with the initial bounds could stretch them
        // to a point where nothing is drawn.
        if (!any_) {
            out_.rendered_min = lo, out_.rendered_max = hi, any_ = true;
            return;
        }
        out_.rendered_min = glm::min(out_.rendered_min, lo);
        out_.rendered_max = glm::max(out_.rendered_max, hi);
    }

    void glyph(const Item& it, int index, float pen, float baseline, const glm::vec4& color) {
        const Font& font = *it.glyph.font;
        const AtlasGlyph& g = atlas_.glyph(font, it.glyph.glyph);
        // A negative page means there is no picture to draw. The caller moves the pen regardless,
        // so spacing does not change.
        if (g.page < 0) return;
        const float grow = it.glyph.synthetic_bold ? kSyntheticBoldEm : 0.0f;
        const float bold_shift = grow * s_;  // the thickened glyph stays inside its advance
        const float slant = it.glyph.synthetic_italic ? kSyntheticSlant : 0.0f;
        const auto at = [&](glm::vec2 p) {  // p in pixels, slanted about the baseline
            // Shifts a point sideways by its height above the baseline: 10 pixels up moves 2.126
            // to the right, and points below move left. The baseline itself stays put.
            return glm::vec2(p.x + (baseline - p.y) * slant, p.y);
        };
        const glm::vec2 lo{pen + bold_shift + g.offset.x * s_, baseline + g.offset.y * s_};
        const glm::vec2 hi = lo + g.size * s_;
        GlyphQuad q;
        q.corners = {at(lo), at({hi.x, lo.y}), at(hi), at({lo.x, hi.y})};
        q.uv_min = g.uv_min;
        q.uv_max = g.uv_max;
        q.page = g.page;
        q.color = color;
        q.px_per_em = s_;
        q.grow_em = grow;
        q.char_index = index;
        out_.glyphs.push_back(q);
        // The bounds come from the glyph's ink, widened by the faked bold, and not from the atlas
        // quad.
        if (const auto ink = font.ink_box(it.glyph.glyph)) {
            const glm::vec2 a{pen + bold_shift + (ink->min.x - grow) * s_,
                              baseline + (ink->min.y - grow) * s_};
            const glm::vec2 b{pen + bold_shift + (ink->max.x + grow) * s_,
                              baseline + (ink->max.y + grow) * s_};
            const glm::vec2 ta = at(a), tb = at(b);  // slant moves the top right, the bottom left
            include({std::min(ta.x, at({a.x, b.y}).x), a.y},
                    {std::max(tb.x, at({b.x, a.y}).x), b.y});
        }
    }

    void sprite(const RichChar& c, int index, float pen, float end, float baseline, float alpha) {
        SpritePlacement p;
        p.sprite = c.sprite;
        p.min = {pen, baseline - kSpriteTopEm * s_};
        // One em high in total: 0.85 above the baseline and 0.15 below. The width is the advance,
        // which is the sprite's aspect in em.
        p.max = {end, baseline + (1 - kSpriteTopEm) * s_};
        // Sprites keep their own colours; only the alpha of the text applies.
        p.color = {1, 1, 1, alpha};
        p.char_index = index;
        out_.sprites.push_back(p);
        include(p.min, p.max);
    }

    // Stretches one rectangle over neighbouring characters. It is closed when the style ends or
    // the colour changes, so each rectangle has a single colour.
    void bar(OpenBar& bar, std::vector<TextRect>& into, bool on, float pen, float end,
             const glm::vec4& color, float y) {
        if (bar.open && (!on || bar.rect.color != color)) close(bar, into);
        if (!on) return;
        if (!bar.open) {
            // At least one pixel thick, so bars remain visible in small text: at size 10 the 0.6
            // becomes 1, while size 50 gives 3.
            const float thickness = std::max(kBarThicknessEm * s_, 1.0f);
            bar.open = true;
            bar.rect = {{pen, y - thickness * 0.5f}, {end, y + thickness * 0.5f}, color};
        }
        bar.rect.max.x = end;
    }

    void close(OpenBar& bar, std::vector<TextRect>& into) {
        if (!bar.open) return;
        bar.open = false;
        // Drops bars without width, such as those over zero-width characters only.
        if (bar.rect.max.x <= bar.rect.min.x) return;
        into.push_back(bar.rect);
        include(bar.rect.min, bar.rect.max);
    }

    // Works like bar(), with the link index deciding when to close. A negative id just closes the
    // open box. Boxes reach from ascent to descent, so the whole height of the line reacts and not
    // only the ink.
    void link(int id, float pen, float end, float top, float bottom) {
        if (link_open_ && (id != link_.link)) {
            if (link_.max.x > link_.min.x) out_.link_boxes.push_back(link_);
            link_open_ = false;
        }
        if (id < 0) return;
        if (!link_open_) {
            link_open_ = true;
            link_ = {id, {pen, top}, {end, bottom}};
        }
        link_.max.x = end;
    }

    TextLayout& out_;
    const RichText& text_;
    const std::vector<Item>& items_;
    const TextSettings& settings_;
    GlyphAtlas& atlas_;
    float s_;
    OpenBar underline_;
    OpenBar strike_;
    bool link_open_ = false;
    LinkBox link_;
    bool any_ = false;
};

}  // namespace

// Edges count as inside. Where two boxes share an edge, the one emitted first wins.
int TextLayout::link_at(glm::vec2 p) const {
    for (const LinkBox& box : link_boxes)
        if (p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y)
            return box.link;
    return -1;
}

TextLayout layout_text(const RichText& text, const FontFamily& family, const TextSettings& given,
                       GlyphAtlas& atlas, const SpriteAspect& sprite_aspect) {
    // Works on a cleaned copy: sides that are negative or not finite become 0, which the rest of
    // the code reads as no limit.
    TextSettings settings = given;
    settings.box = {std::max(finite_or_zero(given.box.x), 0.0f),
                    std::max(finite_or_zero(given.box.y), 0.0f)};
    settings.line_spacing = finite_or_zero(given.line_spacing);
    TextLayout out;
    out.links = text.links;
    out.sprite_refs = text.sprites;
    float size = finite_or_zero(given.size);
    // Returns early with only the link and sprite lists filled. It also protects the division by
    // the size below.
    if (size <= 0) return out;

    const Metrics metrics = metrics_of(family);
    const std::vector<Item> items = shape(text, family, sprite_aspect);
    const auto measure = [&](float at) {
        // The box width is divided by the size to get em, matching the items. A larger size
        // therefore means a narrower line.
        return break_lines(items, settings.wrap ? settings.box.x / at : 0.0f);
    };
    Measured measured = measure(size);
    const float min_size = std::clamp(finite_or_zero(given.min_size), 1.0f, size);
    if (settings.auto_size && !fits(measured, metrics, settings, size)) {
        // Largest size that fits, to half a pixel; the smallest allowed when none does.
        float lo = min_size, hi = size;
        // `best` always belongs to `lo`, so the lines kept at the end were broken for the size
        // that is used. At the minimum they may still overflow the box.
        Measured best = measure(lo);
        while (hi - lo > 0.5f) {
            const float mid = (lo + hi) * 0.5f;
            Measured m = measure(mid);
            if (fits(m, metrics, settings, mid)) {
                lo = mid;
                best = std::move(m);
            } else {
                hi = mid;
            }
        }
        size = lo;
        measured = std::move(best);
    }
    out.size = size;

    const float content_h = content_height(measured, metrics, settings.line_spacing) * size;
    out.preferred_size = {measured.width * size, content_h};
    // An open side takes the size of the content, so alignment has no spare room to share out
    // there.
    const float box_w = settings.box.x > 0 ? settings.box.x : out.preferred_size.x;
    const float box_h = settings.box.y > 0 ? settings.box.y : out.preferred_size.y;
    float top = 0;
    // The offset turns negative when the content is taller than the box, letting it stick out
    // equally at top and bottom. Bottom alignment overflows at the top only.
    if (settings.vertical == VerticalAlignment::Middle) top = (box_h - content_h) * 0.5f;
    if (settings.vertical == VerticalAlignment::Bottom) top = box_h - content_h;
    const float line_height =
        (metrics.ascent + metrics.descent + metrics.line_gap) * settings.line_spacing * size;

    Emitter emit(out, text, items, settings, atlas, size);
    for (size_t k = 0; k < measured.lines.size(); k++) {
        TextLine& line = measured.lines[k];
        // Converts the width from em to pixels in place. This has to come before the alignment
        // below, which compares it with the box in pixels.
        line.width *= size;
        line.baseline = top + metrics.ascent * size + line_height * static_cast<float>(k);
        if (settings.horizontal == HorizontalAlignment::Center)
            line.left = (box_w - line.width) * 0.5f;
        if (settings.horizontal == HorizontalAlignment::Right) line.left = box_w - line.width;
        emit.line(line, metrics);
    }
    // Moved only after the loop, because the emitter was reading these lines.
    out.lines = std::move(measured.lines);
    return out;
}

TextLayout layout_text(std::string_view markup, const FontFamily& family,
                       const TextSettings& settings, GlyphAtlas& atlas,
                       const SpriteAspect& sprite_aspect) {
    return layout_text(parse_rich_text(markup), family, settings, atlas, sprite_aspect);
}

}  // namespace hw
