#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A boss definition file: lines of "key: value" read into a dictionary. The values stay text;
// the readers below turn the numeric ones into numbers whatever the device's locale.
using BossData = std::map<std::string, std::string, std::less<>>;

class BossDefinition {
public:
    // Clears data, stores boss_name under "boss_file_name", then reads every line of text.
    // Blank lines and lines starting with '#' are skipped; a line without ':' is logged and
    // skipped; the value keeps any colons after the first.
    static void Parse(std::string_view text, const std::string& boss_name, BossData& data);

    // The value of key, or nothing.
    static std::optional<std::string> Get(const BossData& data, std::string_view key);
    // Decimal numbers with a point; nothing when absent or not a whole number text.
    static std::optional<float> GetFloat(const BossData& data, std::string_view key);
    static std::optional<int> GetInt(const BossData& data, std::string_view key);
    // The key for a language: the plain key for English (or no language), else key + " " + lang.
    static std::string LanguageKey(std::string_view key, std::string_view lang);
};
