/*
 * Loads key=value settings from a text resource on the first look-up and answers later ones from
 * the parsed table. Get copies a value out of the table and GetInt converts what Get returns, so a
 * missing key is warned about in one place. Reset drops the table, which ends any reference into
 * it.
 */
#include "engine/platform/settings.h"

#include <charconv>

#include "engine/core/line_reader.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace hw {
namespace {

std::optional<Settings::Table>& cache() {
    static std::optional<Settings::Table> table;
    return table;
}

std::string_view trim(std::string_view s) {
    const char* blanks = " \t\r";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

const Settings::Table& table() {
    auto& t = cache();
    if (!t) {
        std::optional<std::string> text = Resources::Load("settings");
        if (!text) log::warning("The settings resource is missing; every setting is unset");
        // A missing resource is cached as an empty table, so it is neither looked for nor warned
        // about again until Reset.
        t = Settings::Parse(text.value_or(std::string()));
    }
    return *t;
}

}  // namespace

Settings::Table Settings::Parse(std::string_view text) {
    Table result;
    LineReader lines(text);
    while (auto next = lines.next()) {
        const std::string_view line = trim(*next);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' splits the line, so a value may hold more of them: "a = b=c" gives "a" and
        // "b=c". A line without one gets an empty key and is skipped just like "=b".
        size_t eq = line.find('=');
        std::string_view key =
            eq == std::string_view::npos ? std::string_view() : trim(line.substr(0, eq));
        if (key.empty()) {
            // The line itself stays out of the log: it may hold a secret.
            log::warning("settings line " + std::to_string(lines.number()) +
                         " ignored: no key=value");
            continue;
        }
        // "key=" stores an empty text, which Get returns as a value; GetInt refuses it.
        result.insert_or_assign(std::string(key), std::string(trim(line.substr(eq + 1))));
    }
    return result;
}

std::optional<std::string> Settings::Get(std::string_view key) {
    const Table& t = table();
    auto it = t.find(key);
    if (it == t.end()) {
        log::warning("Setting \"" + std::string(key) + "\" is missing");
        return std::nullopt;
    }
    return it->second;
}

std::optional<int> Settings::GetInt(std::string_view key) {
    std::optional<std::string> text = Get(key);
    if (!text) return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character that does not fit, so "12px" yields 12 with ptr
    // short of the end. A number too large for int sets ec instead.
    if (ec != std::errc() || ptr != end || text->empty()) {
        log::warning("Setting \"" + std::string(key) + "\" is not a whole number");
        return std::nullopt;
    }
    return value;
}

void Settings::Reset() {
    cache().reset();
}

}  // namespace hw
