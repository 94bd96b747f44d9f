#pragma once
#include <span>
#include <string>

namespace hw {

// stb_truetype trusts what it reads: it asserts (ending the game) on a malformed CFF table and
// reads past the end of short tables. This walks the same structures with bounds before stb
// sees the file. Returns why the file cannot be used ("has a damaged table directory"), or
// empty when stb can read it safely:
// the table directory, the metrics and glyph location tables, and for CFF outlines the header,
// indexes, dictionaries, subroutines and, run the way stb runs them, every glyph's charstring.
std::string font_problem(std::span<const unsigned char> bytes);

}  // namespace hw
