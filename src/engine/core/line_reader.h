#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace hw {

// The lines of a text file, one at a time, for every text format the game reads: a leading UTF-8
// byte order mark is skipped, a line ends at "\n" and loses one "\r" before it (files saved on
// Windows), and each line knows its number from 1. A final "\n" ends the last line rather than
// starting an empty one.
class LineReader {
public:
    explicit LineReader(std::string_view text);

    // The next line, or nothing after the last.
    std::optional<std::string_view> next();
    // The number of the line next() gave last (0 before the first).
    int number() const { return number_; }
    // Where in the text that line starts (the byte order mark counts).
    size_t offset() const { return offset_; }
    // Whether that line ended with "\n"; the last line of a file cut short does not.
    bool ended() const { return ended_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t offset_ = 0;
    int number_ = 0;
    bool ended_ = false;
};

}  // namespace hw
