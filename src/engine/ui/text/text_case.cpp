/*
 * Upper-cases single code points through a sorted range table, and UTF-8 strings by decoding,
 * mapping and re-encoding one code point at a time. ASCII takes a short cut; for the rest a binary
 * search finds the one range that could hold the code point, and the range's rule gives the
 * capital. A code point in no range is returned unchanged. The string version handles 'ß' itself,
 * since its capital is two letters and does not fit a one-to-one mapping.
 */
#include "engine/ui/text/text_case.h"

#include <algorithm>
#include <array>

#include "engine/ui/text/utf8.h"

namespace hw {
namespace {

// How the lower-case letters of a range map to their capitals.
enum class Rule : unsigned char {
    Offset,   // every code point in the range moves by `delta`
    EvenOdd,  // alternating capital (even) / small (odd) pairs
    OddEven,  // alternating capital (odd) / small (even) pairs
};

// A run of code points sharing one rule, both ends included. `delta` is signed and counts only for
// Rule::Offset. Alternating ranges also contain the capitals, which map to themselves. Where three
// forms sit together they need one entry each: 0x01C5 moves by -1 and 0x01C6 by -2, both landing
// on 0x01C4.
struct Range {
    char32_t first;
    char32_t last;
    Rule rule;
    int delta;
};

// Sorted by first code point; ranges never overlap.
constexpr std::array kRanges{
    Range{0x0061, 0x007A, Rule::Offset, -32},
    Range{0x00B5, 0x00B5, Rule::Offset, 0x039C - 0x00B5},
    Range{0x00E0, 0x00F6, Rule::Offset, -32},
    Range{0x00F8, 0x00FE, Rule::Offset, -32},
    Range{0x00FF, 0x00FF, Rule::Offset, 0x0178 - 0x00FF},
    Range{0x0100, 0x012F, Rule::EvenOdd, 0},
    Range{0x0131, 0x0131, Rule::Offset, 0x0049 - 0x0131},
    Range{0x0132, 0x0137, Rule::EvenOdd, 0},
    Range{0x0139, 0x0148, Rule::OddEven, 0},
    Range{0x014A, 0x0177, Rule::EvenOdd, 0},
    Range{0x0179, 0x017E, Rule::OddEven, 0},
    Range{0x017F, 0x017F, Rule::Offset, 0x0053 - 0x017F},
    Range{0x0180, 0x0180, Rule::Offset, 0x0243 - 0x0180},
    Range{0x0182, 0x0185, Rule::EvenOdd, 0},
    Range{0x0188, 0x0188, Rule::Offset, -1},
    Range{0x018C, 0x018C, Rule::Offset, -1},
    Range{0x0192, 0x0192, Rule::Offset, -1},
    Range{0x0195, 0x0195, Rule::Offset, 0x01F6 - 0x0195},
    Range{0x0199, 0x0199, Rule::Offset, -1},
    Range{0x019A, 0x019A, Rule::Offset, 0x023D - 0x019A},
    Range{0x019E, 0x019E, Rule::Offset, 0x0220 - 0x019E},
    Range{0x01A0, 0x01A5, Rule::EvenOdd, 0},
    Range{0x01A8, 0x01A8, Rule::Offset, -1},
    Range{0x01AD, 0x01AD, Rule::Offset, -1},
    Range{0x01B0, 0x01B0, Rule::Offset, -1},
    Range{0x01B3, 0x01B6, Rule::OddEven, 0},
    Range{0x01B9, 0x01B9, Rule::Offset, -1},
    Range{0x01BD, 0x01BD, Rule::Offset, -1},
    Range{0x01BF, 0x01BF, Rule::Offset, 0x01F7 - 0x01BF},
    Range{0x01C5, 0x01C5, Rule::Offset, -1},
    Range{0x01C6, 0x01C6, Rule::Offset, -2},
    Range{0x01C8, 0x01C8, Rule::Offset, -1},
    Range{0x01C9, 0x01C9, Rule::Offset, -2},
    Range{0x01CB, 0x01CB, Rule::Offset, -1},
    Range{0x01CC, 0x01CC, Rule::Offset, -2},
    Range{0x01CD, 0x01DC, Rule::OddEven, 0},
    Range{0x01DD, 0x01DD, Rule::Offset, 0x018E - 0x01DD},
    Range{0x01DE, 0x01EF, Rule::EvenOdd, 0},
    Range{0x01F2, 0x01F2, Rule::Offset, -1},
    Range{0x01F3, 0x01F3, Rule::Offset, -2},
    Range{0x01F4, 0x01F5, Rule::EvenOdd, 0},
    Range{0x01F8, 0x021F, Rule::EvenOdd, 0},
    Range{0x0222, 0x0233, Rule::EvenOdd, 0},
    Range{0x023B, 0x023C, Rule::OddEven, 0},
    Range{0x0241, 0x0242, Rule::OddEven, 0},
    Range{0x0246, 0x024F, Rule::EvenOdd, 0},
    Range{0x0253, 0x0253, Rule::Offset, 0x0181 - 0x0253},
    Range{0x0254, 0x0254, Rule::Offset, 0x0186 - 0x0254},
    Range{0x0256, 0x0257, Rule::Offset, 0x0189 - 0x0256},
    Range{0x0259, 0x0259, Rule::Offset, 0x018F - 0x0259},
    Range{0x025B, 0x025B, Rule::Offset, 0x0190 - 0x025B},
    Range{0x0260, 0x0260, Rule::Offset, 0x0193 - 0x0260},
    Range{0x0263, 0x0263, Rule::Offset, 0x0194 - 0x0263},
    Range{0x0268, 0x0268, Rule::Offset, 0x0197 - 0x0268},
    Range{0x0269, 0x0269, Rule::Offset, 0x0196 - 0x0269},
    Range{0x026F, 0x026F, Rule::Offset, 0x019C - 0x026F},
    Range{0x0272, 0x0272, Rule::Offset, 0x019D - 0x0272},
    Range{0x0275, 0x0275, Rule::Offset, 0x019F - 0x0275},
    Range{0x0280, 0x0280, Rule::Offset, 0x01A6 - 0x0280},
    Range{0x0283, 0x0283, Rule::Offset, 0x01A9 - 0x0283},
    Range{0x0288, 0x0288, Rule::Offset, 0x01AE - 0x0288},
    Range{0x0289, 0x0289, Rule::Offset, 0x0244 - 0x0289},
    Range{0x028A, 0x028B, Rule::Offset, 0x01B1 - 0x028A},
    Range{0x028C, 0x028C, Rule::Offset, 0x0245 - 0x028C},
    Range{0x0292, 0x0292, Rule::Offset, 0x01B7 - 0x0292},
    Range{0x03AC, 0x03AC, Rule::Offset, 0x0386 - 0x03AC},
    Range{0x03AD, 0x03AF, Rule::Offset, 0x0388 - 0x03AD},
    Range{0x03B1, 0x03C1, Rule::Offset, -32},
    Range{0x03C2, 0x03C2, Rule::Offset, 0x03A3 - 0x03C2},
    Range{0x03C3, 0x03CB, Rule::Offset, -32},
    Range{0x03CC, 0x03CC, Rule::Offset, 0x038C - 0x03CC},
    Range{0x03CD, 0x03CE, Rule::Offset, 0x038E - 0x03CD},
    Range{0x0430, 0x044F, Rule::Offset, -32},
    Range{0x0450, 0x045F, Rule::Offset, -80},
    Range{0x0460, 0x0481, Rule::EvenOdd, 0},
    Range{0x048A, 0x04BF, Rule::EvenOdd, 0},
    Range{0x04C1, 0x04CE, Rule::OddEven, 0},
    Range{0x04CF, 0x04CF, Rule::Offset, 0x04C0 - 0x04CF},
    Range{0x04D0, 0x052F, Rule::EvenOdd, 0},
    Range{0x1E00, 0x1E95, Rule::EvenOdd, 0},
    Range{0x1E9B, 0x1E9B, Rule::Offset, 0x1E60 - 0x1E9B},
    Range{0x1EA0, 0x1EFF, Rule::EvenOdd, 0},
};

}  // namespace

// Safe to apply twice for the alternating rules, since a capital in such a range maps to itself.
// For example 0x00E9 lies in 0x00E0 to 0x00F6 and moves by -32 to 0x00C9.
char32_t to_upper(char32_t cp) {
    // Answers ASCII without a search; the first table entry covers the same letters.
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    // Finds the first range starting after `cp`, so the range just before it is the only one that
    // can contain `cp`. This depends on the table staying sorted and free of overlaps; an entry
    // out of order would make some lookups miss.
    const auto it = std::upper_bound(kRanges.begin(), kRanges.end(), cp,
                                     [](char32_t c, const Range& r) { return c < r.first; });
    // Guards the step back below. With the table starting at 0x0061 and ASCII already answered, it
    // matters only if the table's start is raised.
    if (it == kRanges.begin()) return cp;
    const Range& r = *(it - 1);
    // The code point falls in a gap between ranges. 0x00F7, the division sign, finds 0x00E0 to
    // 0x00F6 but lies past its end, so it is kept.
    if (cp > r.last) return cp;
    switch (r.rule) {
        case Rule::Offset:
            // The sum is done in signed arithmetic because most deltas are negative. Some go up:
            // 0x00FF + 121 = 0x0178.
            return static_cast<char32_t>(static_cast<int>(cp) + r.delta);
        case Rule::EvenOdd:
            // An odd value is the small letter and its capital is just below: 0x0101 gives 0x0100,
            // and 0x0100 stays.
            return (cp & 1) ? cp - 1 : cp;
        case Rule::OddEven:
            // The mirror case, where the even value is the small letter: 0x013A gives 0x0139, and
            // 0x0139 stays.
            return (cp & 1) ? cp : cp - 1;
    }
    return cp;
}

std::string to_upper_utf8(std::string_view text) {
    std::string out;
    // Only a first guess, as the byte count can change: 0x0131 takes two bytes and its capital 'I'
    // takes one.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = next_code_point(text, pos);
        // Must be tested before to_upper, which has no entry for 0x00DF and would return it
        // unchanged.
        if (cp == 0x00DF) {
            out += "SS";
        } else {
            append_utf8(out, to_upper(cp));
        }
    }
    return out;
}

}  // namespace hw
