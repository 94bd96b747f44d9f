/*
 * Lays text out without a font: a character is half the font size wide, and a line is the font
 * size times the line spacing high. lay_out first turns the text into glyphs, taking out the tags
 * it knows, and then breaks them into lines. measure, link_at and link_id each run it afresh and
 * read a different part of the result, so nothing is kept between calls. The number link_at
 * returns for a link is the index link_id takes.
 */
#include <string>
#include <vector>

#include "engine/ui/text_layout_provider.h"
#include "engine/ui/utf8_edit.h"

namespace hw {
namespace {

struct Glyph {
    bool newline = false;
    bool space = false;
    float advance = 0;
    int link = -1;
};

struct Layout {
    std::vector<Glyph> glyphs;
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::vector<std::string> link_ids;
    float line_height = 0;
};

bool starts_with(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// A tag's body without the angle brackets; true when it is markup this layout knows.
bool is_markup(std::string_view body) {
    if (!body.empty() && body.front() == '/') body.remove_prefix(1);
    for (std::string_view name : {"color", "b", "i", "u", "link", "sprite", "size"}) {
        if (!starts_with(body, name)) continue;
        std::string_view rest = body.substr(name.size());
        // The name has to end here, so "bold" does not pass as "b". A tag that is not known is
        // laid out as ordinary characters.
        if (rest.empty() || rest.front() == '=' || rest.front() == ' ') return true;
    }
    return false;
}

std::string link_id_of(std::string_view body) {
    // Skips the four letters of "link": both link="shop" and link=shop give shop.
    std::string_view v = body.substr(4);
    if (!v.empty() && v.front() == '=') v.remove_prefix(1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

Layout lay_out(std::string_view text, const UiTextStyle& style, float box_width) {
    Layout out;
    float adv = style.font_size * 0.5f;
    out.line_height = style.font_size * style.line_spacing;
    int link = -1;
    size_t i = 0;
    while (i < text.size()) {
        if (style.rich_text && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                if (is_markup(body)) {
                    if (starts_with(body, "link")) {
                        out.link_ids.push_back(link_id_of(body));
                        link = static_cast<int>(out.link_ids.size()) - 1;
                    } else if (starts_with(body, "/link")) {
                        // Links do not nest: a closing tag leaves the following glyphs without a
                        // link, even inside an outer one.
                        link = -1;
                    } else if (starts_with(body, "sprite")) {
                        // A sprite is one glyph as wide as the font size, twice a character, and
                        // belongs to the current link.
                        out.glyphs.push_back({false, false, style.font_size, link});
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Steps over a whole UTF-8 character, so one of several bytes still makes a single glyph.
        size_t next = i + utf8_edit::offset_of(text.substr(i), 1);
        Glyph g;
        g.newline = text[i] == '\n';
        g.space = text[i] == ' ';
        g.advance = g.newline ? 0.0f : adv;
        g.link = link;
        out.glyphs.push_back(g);
        i = next;
    }

    // Trailing spaces do not count towards the width, so they do not shift a centred or
    // right-aligned line.
    auto width_of = [&](size_t b, size_t e) {
        while (e > b && out.glyphs[e - 1].space) e--;
        float w = 0;
        for (size_t k = b; k < e; k++) w += out.glyphs[k].advance;
        return w;
    };
    size_t begin = 0;
    float x = 0;
    for (size_t k = 0; k < out.glyphs.size(); k++) {
        const Glyph& g = out.glyphs[k];
        if (g.newline) {
            out.lines.push_back({begin, k, width_of(begin, k)});
            begin = k + 1;
            x = 0;
            continue;
        }
        x += g.advance;
        // A space may overhang the box without causing a break, and k > begin leaves at least one
        // glyph on a line however narrow the box is.
        if (style.wrap && !g.space && x > box_width && k > begin) {
            size_t cut = k;
            size_t resume = k;
            // Looks back for the last space; without one the word is cut at k. With advance 10 and
            // box width 50, "ab cdef" overflows at "e": the first line is "ab", the space is
            // dropped, and x restarts at 30 for "cde".
            for (size_t s = k; s > begin; s--)
                if (out.glyphs[s - 1].space) {
                    cut = s - 1;
                    resume = s;
                    break;
                }
            out.lines.push_back({begin, cut, width_of(begin, cut)});
            begin = resume;
            x = 0;
            for (size_t s = begin; s <= k; s++) x += out.glyphs[s].advance;
        }
    }
    // The last line is added even when it is empty, so "a" followed by a newline has two lines.
    out.lines.push_back({begin, out.glyphs.size(), width_of(begin, out.glyphs.size())});
    return out;
}

}  // namespace

TextMeasure FallbackTextLayout::measure(std::string_view text, const UiTextStyle& style,
                                        float box_width) {
    TextMeasure m;
    // Without this, empty text would be measured as one line high.
    if (text.empty()) return m;
    Layout l = lay_out(text, style, box_width);
    for (auto& line : l.lines) m.width = std::max(m.width, line.width);
    m.line_count = static_cast<int>(l.lines.size());
    m.height = l.line_height * static_cast<float>(m.line_count);
    return m;
}

int FallbackTextLayout::link_at(std::string_view text, const UiTextStyle& style, glm::vec2 box_size,
                                glm::vec2 point) {
    Layout l = lay_out(text, style, box_size.x);
    float total = l.line_height * static_cast<float>(l.lines.size());
    // The free height is shared out by the alignment: a box 100 high with two lines of 20 and a
    // fraction of 0.5 starts at 30. Text taller than the box can start above it.
    float top = (box_size.y - total) * vertical_fraction(style.alignment);
    for (size_t li = 0; li < l.lines.size(); li++) {
        float y0 = top + l.line_height * static_cast<float>(li);
        if (point.y < y0 || point.y > y0 + l.line_height) continue;
        auto& line = l.lines[li];
        float x = (box_size.x - line.width) * horizontal_fraction(style.alignment);
        for (size_t k = line.begin; k < line.end; k++) {
            const Glyph& g = l.glyphs[k];
            // A glyph outside a link returns -1, the same as a point beside the text. On an edge
            // shared by two glyphs the earlier one wins.
            if (point.x >= x && point.x <= x + g.advance) return g.link;
            x += g.advance;
        }
    }
    return -1;
}

std::string FallbackTextLayout::link_id(std::string_view text, int index) {
    UiTextStyle style;
    // Link ids do not depend on line breaks, so wrapping is off and the width of 0 passed below
    // has no effect.
    style.wrap = false;
    Layout l = lay_out(text, style, 0.0f);
    if (index < 0 || index >= static_cast<int>(l.link_ids.size())) return {};
    return l.link_ids[static_cast<size_t>(index)];
}

}  // namespace hw
