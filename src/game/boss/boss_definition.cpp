/*
 * Turns the text of a boss file into a map of string keys and values, and reads values back as
 * text or numbers. Parse must fill the map first; the getters then look keys up and return nothing
 * for a missing one. Numbers stay text until asked for, so a malformed one shows up as an empty
 * result at the lookup, not while parsing.
 */
#include "game/boss/boss_definition.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/log.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The whole value as a number (a leading '+' allowed), or nothing.
template <class T>
std::optional<T> Number(const BossData& data, std::string_view key) {
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    const std::string& s = it->second;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // std::from_chars rejects a leading plus, so it is skipped here: "+5" gives 5, while "5x" or
    // "1.5" read as an int gives nothing.
    if (first != last && *first == '+') first++;
    if (first == last) return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    // std::from_chars also accepts "inf" and "nan", which are refused here.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// The first colon splits a line, so later colons stay in the value. A repeated key keeps its last
// value, and this includes "boss_file_name", which is set before the lines are read.
void BossDefinition::Parse(std::string_view text, const std::string& boss_name, BossData& data) {
    data.clear();
    data["boss_file_name"] = boss_name;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(begin, end - begin));
        begin = end + 1;
        if (line.empty() || line.front() == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            hw::log::warning("Invalid line in boss file: " + std::string(line));
            continue;
        }
        data[std::string(Trim(line.substr(0, colon)))] = std::string(Trim(line.substr(colon + 1)));
    }
}

std::optional<std::string> BossDefinition::Get(const BossData& data, std::string_view key) {
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    return it->second;
}

std::optional<float> BossDefinition::GetFloat(const BossData& data, std::string_view key) {
    return Number<float>(data, key);
}

std::optional<int> BossDefinition::GetInt(const BossData& data, std::string_view key) {
    return Number<int>(data, key);
}

std::string BossDefinition::LanguageKey(std::string_view key, std::string_view lang) {
    if (lang.empty() || lang == "english") return std::string(key);
    return std::string(key) + " " + std::string(lang);
}
