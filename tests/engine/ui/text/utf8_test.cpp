/*
 * Checks the UTF-8 decoder, length counter and encoder against fixed strings. One test decodes and
 * counts the same table of inputs; the other encodes code points and feeds the bytes back through
 * the decoder. In the table, each byte of a malformed sequence yields its own U+FFFD.
 */
#include "engine/ui/text/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string code_points;
    };
    const Case cases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"\xC3\xA9picerie", U"\u00E9picerie"},
        {"Vi\xE1\xBB\x87t", U"Vi\u1EC7t"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80z", U"\uFFFDz"},                              // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"ab\xE1\xBB", U"ab\uFFFD\uFFFD"},                  // cut short at the end
        {"\xE1(x", U"\uFFFD(x"},                            // lead byte without continuation
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hw::decode_utf8(c.bytes), c.code_points) << c.bytes;
        EXPECT_EQ(hw::utf8_length(c.bytes), c.code_points.size()) << c.bytes;
    }
}

TEST(Utf8, EncodesEveryRangeAndRoundTrips) {
    // U+0800 and U+FFFF bound the three-byte range, U+10000 and U+10FFFF the four-byte one.
    const std::u32string all = U"a\u00E9\u0800\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(hw::encode_utf8(all),
              "a\xC3\xA9\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(hw::decode_utf8(hw::encode_utf8(all)), all);
    std::string out;
    // Raw encodings of these two would decode to three and four replacements, so exactly two shows
    // each was written as U+FFFD.
    hw::append_utf8(out, 0xD800);
    hw::append_utf8(out, 0x110000);
    EXPECT_EQ(hw::decode_utf8(out), U"\uFFFD\uFFFD");
}

}  // namespace
