/*
 * Turns markup into a flat list of styled code points, and reads colour values written as hex or
 * as names. The parser walks the text once: at a '<' it looks for the closing '>' and tries to
 * apply the tag, and if either step fails the '<' goes out as an ordinary character. Accepted tags
 * mostly change running state (counters, a colour stack, the current link), which is copied into
 * the characters emitted afterwards. Links and sprites go into side lists that characters refer to
 * by index, so those lists may only grow while parsing.
 */
#include "engine/ui/text/rich_text.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/text/utf8.h"

namespace hw {
namespace {

// Longest tag content in bytes, not counting the angle brackets. It bounds the look-ahead, so a
// text full of stray '<' costs at most this much scanning for each one.
constexpr size_t kMaxTagLength = 128;

// One key of a tag with its optional value. The first attribute is the tag itself: `sprite=3
// name="x"` gives {sprite, 3} and {name, x}. `quoted` is kept because `sprite=3` is an index while
// `sprite="3"` names a sheet.
struct Attribute {
    std::string key;  // lower case
    std::string value;
    bool has_value = false;
    bool quoted = false;
};

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string to_lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

// Splits `key=value key="value" key` into attributes; none when the content is malformed.
std::optional<std::vector<Attribute>> split_attributes(std::string_view content) {
    std::vector<Attribute> out;
    size_t pos = 0;
    const size_t n = content.size();
    while (pos < n) {
        while (pos < n && is_space(content[pos])) pos++;
        if (pos == n) break;
        const size_t key_start = pos;
        while (pos < n && content[pos] != '=' && !is_space(content[pos])) pos++;
        Attribute a;
        a.key = to_lower_ascii(content.substr(key_start, pos - key_start));
        // An empty key means a token starts with '=', as in `b =x`: "b" is read first, then "=x"
        // has nothing before the sign. The whole tag is refused, not just that attribute.
        if (a.key.empty()) return std::nullopt;
        if (pos < n && content[pos] == '=') {
            pos++;
            a.has_value = true;
            if (pos < n && (content[pos] == '"' || content[pos] == '\'')) {
                const char quote = content[pos++];
                const size_t end = content.find(quote, pos);
                // A quote that never closes makes the tag malformed. Inside quotes blanks are
                // kept, and the other kind of quote is an ordinary character.
                if (end == std::string_view::npos) return std::nullopt;
                a.value = std::string(content.substr(pos, end - pos));
                a.quoted = true;
                pos = end + 1;
            } else {
                const size_t start = pos;
                while (pos < n && !is_space(content[pos])) pos++;
                a.value = std::string(content.substr(start, pos - start));
            }
        }
        out.push_back(std::move(a));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Accepts a whole non-negative decimal number and nothing else. Empty text and overflow come back
// as an error code, "3x" stops before the end, and "-1" parses but fails the sign test.
std::optional<int> parse_index(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Single-use parser: run() moves the result out, so a second call on the same object would not
// start from a fresh state.
class Parser {
public:
    explicit Parser(std::string_view markup) : text_(markup) {}

    RichText run() {
        size_t pos = 0;
        while (pos < text_.size()) {
            if (noparse_) {
                // Inside noparse only this exact closing tag is recognised, in either case.
                // Without one, the rest of the text stays plain.
                if (starts_with_ci(pos, "</noparse>")) {
                    noparse_ = false;
                    // 10 is the length of "</noparse>"; the two must change together.
                    pos += 10;
                    continue;
                }
            } else if (text_[pos] == '<') {
                // apply_tag returns false only where it has left the state untouched, which is
                // what allows the '<' to be emitted as text below. Scanning then resumes right
                // after that '<', so in "<x<b>" the inner tag still works.
                if (const size_t end = tag_end(pos);
                    end != std::string_view::npos &&
                    apply_tag(text_.substr(pos + 1, end - pos - 1))) {
                    pos = end + 1;
                    continue;
                }
            }
            // next_code_point moves `pos` past what it has read, which is how the loop advances
            // over ordinary text.
            emit(next_code_point(text_, pos));
        }
        return std::move(out_);
    }

private:
    // Only the text is lowered, so `what` must be given in lower case. The length test comes first
    // and relies on `pos` not being past the end.
    bool starts_with_ci(size_t pos, std::string_view what) const {
        if (text_.size() - pos < what.size()) return false;
        for (size_t i = 0; i < what.size(); i++)
            if (lower(text_[pos + i]) != what[i]) return false;
        return true;
    }

    // Index of the '>' closing a tag opened at `pos`, or npos when this '<' is plain text.
    size_t tag_end(size_t pos) const {
        // The last index examined is pos + 129, so a '>' there still closes a tag with exactly 128
        // bytes of content.
        const size_t limit = std::min(text_.size(), pos + 1 + kMaxTagLength + 1);
        for (size_t i = pos + 1; i < limit; i++) {
            if (text_[i] == '>') return i;
            // A second '<' or a line break ends the search, so "a < b" followed by a real tag does
            // not swallow that tag. Quotes have no special meaning here.
            if (text_[i] == '<' || text_[i] == '\n') return std::string_view::npos;
        }
        return std::string_view::npos;
    }

    // Snapshot of the current style for one character. With no colour open, `color` stays empty
    // and the layout falls back to the text's own colour.
    RichChar styled(char32_t cp) const {
        RichChar c;
        c.code_point = cp;
        c.link = link_;
        if (!colors_.empty()) c.color = colors_.back();
        c.bold = bold_ > 0;
        c.italic = italic_ > 0;
        c.underline = underline_ > 0;
        c.strikethrough = strike_ > 0;
        return c;
    }

    void emit(char32_t cp) { out_.chars.push_back(styled(cp)); }

    bool apply_tag(std::string_view content) {
        // A blank straight after '<' means prose such as "1 < 2 > 0", not a tag.
        if (content.empty() || is_space(content[0])) return false;
        if (content[0] == '/') return apply_closing(to_lower_ascii(content.substr(1)));
        // Handles the short form `<#RRGGBB>`. It pushes on the same stack as `<color=...>`, so
        // `</color>` closes both.
        if (content[0] == '#') {
            const auto color = parse_rich_text_color(content);
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        const auto attributes = split_attributes(content);
        if (!attributes) return false;
        const Attribute& tag = attributes->front();
        if (tag.key == "b") return ++bold_, true;
        if (tag.key == "i") return ++italic_, true;
        if (tag.key == "u") return ++underline_, true;
        if (tag.key == "s") return ++strike_, true;
        if (tag.key == "br") return emit('\n'), true;
        if (tag.key == "noparse") return noparse_ = true, true;
        if (tag.key == "color") {
            const auto color = parse_rich_text_color(tag.value);
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (tag.key == "link") {
            // The index is taken before the push, so it points at the entry about to be added.
            // Links do not nest: a new one replaces the current one, and `</link>` goes back to
            // none.
            link_ = static_cast<int>(out_.links.size());
            out_.links.push_back({tag.value});
            return true;
        }
        if (tag.key == "sprite") return apply_sprite(*attributes);
        return false;
    }

    // Builds the sprite completely before touching the output, so each refusal leaves no trace and
    // the tag stays as text. Attributes other than name and index are ignored.
    bool apply_sprite(const std::vector<Attribute>& attributes) {
        RichSprite sprite;
        const Attribute& tag = attributes.front();
        if (tag.has_value) {
            // <sprite=3> picks by index from the default sheet; anything else names a sheet.
            if (const auto index = parse_index(tag.value); index && !tag.quoted) {
                sprite.index = *index;
            } else {
                sprite.sheet = tag.value;
            }
        }
        for (size_t i = 1; i < attributes.size(); i++) {
            const Attribute& a = attributes[i];
            if (a.key == "name") {
                sprite.name = a.value;
            } else if (a.key == "index") {
                const auto index = parse_index(a.value);
                if (!index) return false;
                sprite.index = *index;
            }
        }
        // A sheet alone does not pick a picture: `<sprite="icons">` is refused, while
        // `<sprite="icons" index=0>` is accepted.
        if (sprite.name.empty() && sprite.index < 0) return false;
        // The placeholder takes the current style, so a sprite inside a link is clickable and one
        // inside an underline is underlined.
        RichChar c = styled(object_replacement_character);
        c.sprite = static_cast<int>(out_.sprites.size());
        out_.sprites.push_back(std::move(sprite));
        out_.chars.push_back(c);
        return true;
    }

    // A known closing tag is consumed even when nothing is open. Counters stop at zero, so a stray
    // `</b>` cannot cancel a later `<b>`.
    bool apply_closing(const std::string& name) {
        const auto drop = [](int& count) { count = std::max(count - 1, 0); };
        if (name == "b") return drop(bold_), true;
        if (name == "i") return drop(italic_), true;
        if (name == "u") return drop(underline_), true;
        if (name == "s") return drop(strike_), true;
        if (name == "link") return link_ = -1, true;
        if (name == "color") {
            if (!colors_.empty()) colors_.pop_back();
            return true;
        }
        return false;
    }

    // Only a view: the caller's text must stay alive until run() returns. The result holds its own
    // copies of link ids and sprite names.
    std::string_view text_;
    RichText out_;
    // Open colours, innermost last. Closing one brings back the colour around it.
    std::vector<glm::vec4> colors_;
    // Depth of open tags: after `<b><b>x</b>` the count is 1, so the text is still bold.
    int bold_ = 0;
    int italic_ = 0;
    int underline_ = 0;
    int strike_ = 0;
    int link_ = -1;
    bool noparse_ = false;
};

}  // namespace

std::optional<glm::vec4> parse_rich_text_color(std::string_view value) {
    if (value.empty()) return std::nullopt;
    if (value[0] != '#') {
        struct Named {
            std::string_view name;
            glm::vec4 color;
        };
        static constexpr Named kNames[] = {
            {"black", {0, 0, 0, 1}},
            {"blue", {0, 0, 1, 1}},
            {"green", {0, 1, 0, 1}},
            {"orange", {1, 128 / 255.0f, 0, 1}},
            {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
            {"red", {1, 0, 0, 1}},
            {"white", {1, 1, 1, 1}},
            {"yellow", {1, 1, 0, 1}},
        };
        const std::string name = to_lower_ascii(value);
        for (const Named& n : kNames)
            if (n.name == name) return n.color;
        return std::nullopt;
    }
    const std::string_view hex = value.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    const bool short_form = hex.size() <= 4;
    const size_t channels = short_form ? hex.size() : hex.size() / 2;
    // Alpha starts at 1 and is overwritten only by the forms with four channels.
    glm::vec4 color{1, 1, 1, 1};
    for (size_t c = 0; c < channels; c++) {
        int v = 0;
        if (short_form) {
            const int d = hex_digit(hex[c]);
            if (d < 0) return std::nullopt;
            // Repeats the digit, as 17 is 0x11: 'a' gives 10 * 17 = 170 = 0xAA, and 'f' gives 255.
            v = d * 17;
        } else {
            const int hi = hex_digit(hex[2 * c]), lo = hex_digit(hex[2 * c + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v = hi * 16 + lo;
        }
        color[static_cast<int>(c)] = v / 255.0f;
    }
    return color;
}

// A `<br>` was emitted as '\n', so it survives here as a line break. Sprites are left out,
// placeholder included.
std::string RichText::plain_text() const {
    std::string out;
    for (const RichChar& c : chars)
        if (c.sprite < 0) append_utf8(out, c.code_point);
    return out;
}

RichText parse_rich_text(std::string_view markup) {
    return Parser(markup).run();
}

std::string strip_rich_text_tags(std::string_view markup) {
    return parse_rich_text(markup).plain_text();
}

}  // namespace hw
