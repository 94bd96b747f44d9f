/*
 * Reads the age table from text and answers two questions about it: the age for one place, and the
 * highest age anywhere. Parsing never fails as a whole; a bad line is counted, reported in one
 * warning and left out, so even an empty table is usable and both lookups then give kDefaultAge.
 */
#include "game/consent/age_info.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"

namespace {

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\v\f";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// from_chars takes a minus but no plus, so one '+' is removed by hand and a second sign is
// refused. "+16" gives 16, while "++16", "16x" and "" fail.
bool ParseAge(std::string_view text, int& age) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), age);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

AgeInfo::Table AgeInfo::Parse(std::string_view text) {
    Table table;
    size_t line_no = 0, ignored = 0;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A CR LF pair leaves an empty piece between its two characters. It is skipped before
        // counting, whereas comment lines do count towards the total in the warning.
        if (line.empty()) continue;
        ++line_no;
        if (line.front() == '#') continue;
        const size_t eq = line.find('=');
        int age = 0;
        if (eq == std::string_view::npos || line.find('=', eq + 1) != std::string_view::npos ||
            !ParseAge(Trim(line.substr(eq + 1)), age) || age < kLowestAge || age > kHighestAge) {
            ++ignored;
            continue;
        }
        table.insert_or_assign(std::string(Trim(line.substr(0, eq))), age);
    }
    if (ignored > 0)
        hw::log::warning("age_info: " + std::to_string(ignored) + " of " + std::to_string(line_no) +
                         " lines ignored (no key=age)");
    return table;
}

int AgeInfo::CountrySpecificAge(const Table& table, std::string_view country,
                                std::string_view region) {
    const std::string prefix = std::string(country) + "-";
    // For "US" and "CA" this tries "US-CA" first and "US-ALL" second, so a region's own entry
    // beats the country's.
    for (const std::string& key : {prefix + std::string(region), prefix + "ALL"}) {
        const auto it = table.find(key);
        if (it != table.end()) return it->second;
    }
    return kDefaultAge;
}

int AgeInfo::MaximumAge(const Table& table) {
    int strictest = kDefaultAge;
    for (const auto& [key, age] : table) strictest = std::max(strictest, age);
    return strictest;
}
