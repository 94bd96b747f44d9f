#pragma once
#include <map>
#include <string>
#include <string_view>

// The minimum ages of the text resource "age_info": one "COUNTRY-REGION = age" or
// "COUNTRY-ALL = age" a line, lines split at carriage returns and line feeds, '#' in the first
// column starts a comment, a later key wins; lines without exactly one '=' or with a value that
// is not a plausible age are ignored.
class AgeInfo {
public:
    using Table = std::map<std::string, int, std::less<>>;

    // The age used where the table is missing or names no such place.
    static constexpr int kDefaultAge = 13;
    // Values outside this range are taken for typing slips and ignored.
    static constexpr int kLowestAge = 1, kHighestAge = 99;

    static Table Parse(std::string_view text);
    // country + "-" + region, else country + "-ALL", else kDefaultAge.
    static int CountrySpecificAge(const Table& table, std::string_view country,
                                  std::string_view region);
    // The strictest age of the table, but at least kDefaultAge.
    static int MaximumAge(const Table& table);
};
