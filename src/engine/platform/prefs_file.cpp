/*
 * Turns the preference map into text and back, keeping no state between calls. encode_prefs writes
 * the header, one escaped line per entry in the map's key order, then a footer with the entry
 * count and a checksum of what precedes it. parse_prefs hands the lines between header and footer
 * to parse_entry, remembers the first fault, and goes on past a bad entry so that the readable
 * ones can still be salvaged.
 */
#include "engine/platform/prefs_file.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "engine/core/line_reader.h"
#include "engine/platform/content_hash.h"

namespace hw {
namespace {

// Compared as a whole line, so changing it makes every file already saved fail with "unknown
// header", which also rules out treating it as merely cut.
constexpr std::string_view kHeader = "hoardwick-prefs 1";
constexpr char kHex[] = "0123456789abcdef";

// Keys may not hold a raw space because the space ends the key.
void escape_into(std::string& out, std::string_view text, bool is_key) {
    // Unsigned, because a signed char would make the bytes of UTF-8 text negative: they would pass
    // the control test below and index kHex out of range.
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case ' ':
                if (is_key) {
                    out += "\\s";
                } else {
                    out += ' ';
                }
                break;
            default:
                // Two hex digits a byte, high half first: 0x1b gives 1 and 11, written as \x1b.
                // Bytes from 0x80 up go out raw.
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of escape_into. A lone backslash at the end, an unknown escape or a bad hex digit
// refuses the whole text instead of guessing at it.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 's':
                out += ' ';
                break;
            case 'x': {
                // Here i stands on the 'x', so both digits must lie inside the text: "\x1" has
                // size 3 and i + 2 is 3, which is refused.
                if (i + 2 >= text.size()) return std::nullopt;
                int hi = hex_digit(text[i + 1]);
                int lo = hex_digit(text[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// The number must fill the whole text: "12a", " 7" and an int out of range all give nothing.
template <typename T>
std::optional<T> parse_number(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Without a precision, to_chars writes the shortest text that reads back as the same value, so
// 0.8f is stored as 0.8 and loses nothing.
template <typename T>
void append_number(std::string& out, T value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, ec == std::errc() ? ptr : buf);
}

// Reads one entry line; returns an error text or the empty string.
std::string parse_entry(std::string_view line, PrefMap& prefs) {
    // The shortest entry is three characters: the tag, a space, and the space that ends an empty
    // key, as in an empty string stored under an empty key.
    if (line.size() < 3 || line[1] != ' ') return "not an entry";
    char tag = line[0];
    std::string_view rest = line.substr(2);
    // The first space ends the key, and later ones belong to the value: "s my\sname a b" gives the
    // key "my name" and the value "a b".
    size_t space = rest.find(' ');
    if (space == std::string_view::npos) return "no value";
    std::optional<std::string> key = unescape(rest.substr(0, space));
    if (!key) return "bad escape in key";
    std::string_view raw = rest.substr(space + 1);
    switch (tag) {
        case 'i': {
            auto v = parse_number<int>(raw);
            if (!v) return "bad int";
            // When a key appears twice, the later line wins.
            prefs.insert_or_assign(std::move(*key), *v);
            return {};
        }
        case 'f': {
            auto v = parse_number<float>(raw);
            if (!v) return "bad float";
            prefs.insert_or_assign(std::move(*key), *v);
            return {};
        }
        case 's': {
            auto v = unescape(raw);
            if (!v) return "bad escape in value";
            prefs.insert_or_assign(std::move(*key), std::move(*v));
            return {};
        }
        default:
            return "unknown type tag";
    }
}

}  // namespace

std::string encode_prefs(const PrefMap& prefs) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : prefs) {
        // The tag is picked by the variant's index, so "ifs" must keep the order of the types in
        // PrefValue.
        out += "ifs"[value.index()];
        out += ' ';
        escape_into(out, key, true);
        out += ' ';
        if (auto* i = std::get_if<int>(&value)) {
            append_number(out, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            append_number(out, *f);
        } else {
            escape_into(out, std::get<std::string>(value), false);
        }
        out += '\n';
    }
    // Taken before the footer is begun: it covers the header and the entries with their line ends,
    // the same span parse_prefs has to hash.
    uint64_t sum = fnv1a(out);
    out += "end ";
    append_number(out, prefs.size());
    out += ' ';
    out += hash_hex(sum);
    out += '\n';
    return out;
}

PrefsParse parse_prefs(std::string_view raw) {
    // A sound file holds no raw CR (values escape it), so CR LF can only be line ends.
    std::string lf;
    if (raw.find('\r') != std::string_view::npos) {
        lf.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); i++)
            if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) lf += raw[i];
        // The view now points into lf, which therefore has to outlive the loop below.
        raw = lf;
    }
    const std::string_view text = raw;
    PrefsParse result;
    // Cleared by a bad header or entry; a file with either is damaged, not just cut short.
    bool whole_lines_sound = true;
    auto fail = [&](std::string message) {
        if (result.error.empty()) result.error = std::move(message);
    };

    LineReader lines(text);
    size_t entries = 0;
    bool footer_seen = false;
    while (auto next = lines.next()) {
        const std::string_view line = *next;
        const int line_no = lines.number();
        if (!lines.ended()) {
            // Half an entry may read as a different value ("12" cut to "1"): never read it.
            fail("the last line is cut short");
            break;
        }
        if (footer_seen) {
            fail("text after the end line");
            break;
        }
        if (line_no == 1) {
            if (line != kHeader) {
                fail("unknown header");
                whole_lines_sound = false;
            }
            continue;
        }
        // An entry has a space as its second character, so no entry can be mistaken for the
        // footer.
        if (line.substr(0, 4) == "end ") {
            footer_seen = true;
            std::string_view rest = line.substr(4);
            size_t space = rest.find(' ');
            auto count = parse_number<size_t>(rest.substr(0, space));
            if (space == std::string_view::npos || !count) {
                fail("bad end line");
            } else if (*count != entries) {
                fail("entry count mismatch");
            } else if (rest.substr(space + 1) != hash_hex(fnv1a(text.substr(0, lines.offset())))) {
                fail("checksum mismatch");
            }
            continue;
        }
        // Counted before parsing, so the footer's count is held against lines, not against the
        // entries that could be read.
        ++entries;
        std::string error = parse_entry(line, result.prefs);
        if (!error.empty()) {
            fail("line " + std::to_string(line_no) + ": " + error);
            whole_lines_sound = false;
        }
    }
    if (lines.number() == 0) fail("empty file");
    if (!footer_seen) {
        fail("no end line (file cut short?)");
        // A file that stops inside its footer counts as cut with all its entries read; an empty
        // one does not.
        result.cut = whole_lines_sound && lines.number() > 0;
    }
    return result;
}

}  // namespace hw
