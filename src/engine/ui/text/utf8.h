#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as Unicode code points. Malformed bytes (stray continuation bytes, overlong forms,
// surrogates, values above U+10FFFF, cut sequences) decode as U+FFFD, one per bad byte.
namespace hw {

inline constexpr char32_t replacement_character = 0xFFFD;

// Decodes the code point starting at byte `pos` and moves `pos` past it.
char32_t next_code_point(std::string_view text, size_t& pos);

std::u32string decode_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t code_point);
std::string encode_utf8(std::u32string_view code_points);

// Number of code points, counted the way decode_utf8 splits the text.
size_t utf8_length(std::string_view text);

}  // namespace hw
