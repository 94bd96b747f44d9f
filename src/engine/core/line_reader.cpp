/*
 * Walks a position through a borrowed text and returns views into it, so the text must outlive the
 * reader and its lines.
 */
#include "engine/core/line_reader.h"

namespace hw {

LineReader::LineReader(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
}

std::optional<std::string_view> LineReader::next() {
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t nl = text_.find('\n', pos_);
    ended_ = nl != std::string_view::npos;
    const size_t end = ended_ ? nl : text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    if (line.ends_with('\r')) line.remove_suffix(1);
    offset_ = pos_;
    // Steps over the newline. Without one it passes the end: "ab" gives 3, and the next call
    // returns nothing.
    pos_ = end + 1;
    number_++;
    return line;
}

}  // namespace hw
