#pragma once
#include <string>
#include <string_view>

namespace hw::utf8_edit {

// Code points in valid UTF-8; a malformed byte counts as one.
int length(std::string_view s);
// Byte offset of the code point with this index (clamped to the end).
size_t offset_of(std::string_view s, int index);
// The well-formed part of outside text: malformed sequences and control characters dropped.
std::string sanitize_typed(std::string_view s);
// The first n code points.
std::string_view prefix(std::string_view s, int n);

}  // namespace hw::utf8_edit
