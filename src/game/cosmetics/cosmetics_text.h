#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the cosmetics file readers. Numbers are read the same whatever the
// locale: an optional sign, then decimal digits filling the whole text.
namespace cosmetics_text {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

template <class Int>
std::optional<Int> ParseInt(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    Int value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

inline std::optional<int32_t> ParseInt32(std::string_view s) {
    return ParseInt<int32_t>(s);
}
inline std::optional<int64_t> ParseInt64(std::string_view s) {
    return ParseInt<int64_t>(s);
}

// Splits at every separator; n separators give n + 1 fields.
inline std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t begin = 0;
    while (true) {
        const size_t at = s.find(sep, begin);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(begin));
            return out;
        }
        out.push_back(s.substr(begin, at - begin));
        begin = at + 1;
    }
}

// The lines of a text split at line feeds.
inline std::vector<std::string_view> Lines(std::string_view s) {
    return Split(s, '\n');
}

}  // namespace cosmetics_text
