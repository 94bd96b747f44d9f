/*
 * Counts, cuts and cleans UTF-8 text by code point. It all rests on one check that measures the
 * sequence at a byte: counting and cutting step one byte over a malformed spot, while cleaning
 * drops that byte.
 */
#include "engine/ui/utf8_edit.h"

namespace hw::utf8_edit {
namespace {

// Length of the well-formed sequence at s[i], or 0 when it is malformed.
size_t sequence_length(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 starts with 110, so 2; a stray continuation
    // byte such as 0x80 gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; k++)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    if (n == 2 && b < 0xC2) return 0;  // overlong
    if (n == 3) {
        auto b1 = static_cast<unsigned char>(s[i + 1]);
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0)) return 0;  // overlong, surrogate
    }
    if (n == 4) {
        auto b1 = static_cast<unsigned char>(s[i + 1]);
        // Keeps four-byte forms within U+10000 to U+10FFFF.
        if ((b == 0xF0 && b1 < 0x90) || b > 0xF4 || (b == 0xF4 && b1 >= 0x90)) return 0;
    }
    return n;
}

// At least 1, so the loops built on it always end.
size_t step(std::string_view s, size_t i) {
    size_t n = sequence_length(s, i);
    return n ? n : 1;
}

}  // namespace

int length(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += step(s, i)) n++;
    return n;
}

size_t offset_of(std::string_view s, int index) {
    size_t i = 0;
    for (int k = 0; k < index && i < s.size(); k++) i += step(s, i);
    return std::min(i, s.size());
}

std::string sanitize_typed(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t n = sequence_length(s, i);
        if (n == 0) {
            i++;
            continue;
        }
        auto b = static_cast<unsigned char>(s[i]);
        // Tab and newline are below 0x20 and are dropped too.
        bool control = n == 1 && (b < 0x20 || b == 0x7F);
        if (!control) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string_view prefix(std::string_view s, int n) {
    return s.substr(0, offset_of(s, n));
}

}  // namespace hw::utf8_edit
