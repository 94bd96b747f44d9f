#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The preference file's text form. One entry a line, type-tagged and escaped so that any key and
// value round-trip byte for byte; a footer with the entry count and a checksum catches truncation
// and stray edits.
//
//   hoardwick-prefs 1
//   i curr_level 7
//   f volume 0.8
//   s name Zoë\nsecond line      (escapes: \\ \n \r \t \s for a space in keys, \xHH)
//   end 3 1f2e3d4c5b6a7980
namespace hw {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

std::string encode_prefs(const PrefMap& prefs);

struct PrefsParse {
    PrefMap prefs;      // every entry that could be read, even from a damaged file
    std::string error;  // empty when the whole file is sound
    // The text is a sound file cut short: every whole line read cleanly and only the end is
    // missing, so its entries are the newest the player had (a cut last line is not read).
    bool cut = false;
    bool ok() const { return error.empty(); }
};

// Never throws; a damaged text gives the readable entries and the first fault found. A file
// saved with CRLF line ends (edited on another system) reads as the same file with LF ends.
PrefsParse parse_prefs(std::string_view text);

}  // namespace hw
