#pragma once
#include <string>
#include <string_view>

// Unicode-aware upper-casing for the scripts the game's languages use: Basic Latin, Latin-1,
// Latin Extended-A/B, the IPA letters whose capitals are in Latin Extended-B, Latin Extended
// Additional (Vietnamese), modern Greek and Cyrillic. Other code points are kept as they are.
namespace hw {

// The one-to-one upper-case mapping of a code point.
char32_t to_upper(char32_t code_point);

// Upper-cases UTF-8 text: "épicerie" -> "ÉPICERIE", "tiếng việt" -> "TIẾNG VIỆT". Unlike the
// one-to-one mapping, 'ß' becomes "SS". Malformed bytes come out as U+FFFD.
std::string to_upper_utf8(std::string_view text);

}  // namespace hw
