/*
 * Finds a level's store name and motto in a text list where the line number is the level number.
 * ForLevel splits the text, trims the level's line and has ParseLine take it apart; levels past
 * the end of the list get a numbered name instead. A missing list, a level below 1 or a malformed
 * line leaves both results at "?".
 */
#include "game/level/store_names.h"

#include <vector>

#include "engine/core/log.h"
#include "game/level/level_progression.h"

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The search resumes behind the inserted text. For level 1999 the new digits contain "999" again
// and would otherwise be replaced without end. An empty `from` must not be passed.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Lines split at line feeds; the empty rest after a final line feed is not a line of its own.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // IsSpace does not cover these bytes, so Trim would leave them in front of the first store's
    // name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Empty lines in the middle are kept, since dropping one would shift the names of all
        // later levels.
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
}  // namespace

std::string StoreNames::ResourceName(std::string_view lang) {
    return "grocery store names-" + LevelProgression::ResourceLanguage(lang);
}

bool StoreNames::ParseLine(std::string_view line, std::string& name, std::string& motto) {
    // name, optional spaces, colon, optional spaces, "motto" with no quote inside, at the end.
    if (line.size() < 2 || line.back() != '"') return false;
    // Starting one before the closing quote finds the nearest earlier one. In `Shop: "Hi"` that is
    // position 6, the colon is at 4, the name is "Shop" and the motto the 2 characters from
    // position 7.
    size_t open = line.rfind('"', line.size() - 2);
    if (open == std::string_view::npos) return false;
    size_t colon = open;
    while (colon > 0 && IsSpace(line[colon - 1])) colon--;
    // Only the last colon before the motto separates, so a name may contain colons itself.
    if (colon == 0 || line[colon - 1] != ':') return false;
    std::string_view head = line.substr(0, colon - 1);
    while (!head.empty() && IsSpace(head.back())) head.remove_suffix(1);
    // The name is a single line of text.
    if (head.find_first_of("\r\n") != std::string_view::npos) return false;
    name = std::string(head);
    motto = std::string(line.substr(open + 1, line.size() - open - 2));
    return true;
}

StoreNameAndMotto StoreNames::ForLevel(int level_number,
                                       const std::optional<std::string>& names_text,
                                       const TextTransform& translate,
                                       const TextTransform& to_upper) {
    StoreNameAndMotto result;
    if (!names_text) {
        hw::log::warning("Could not load 'grocery store names.txt' from Resources.");
        return result;
    }
    if (level_number < 1) return result;

    std::vector<std::string_view> lines = SplitLines(*names_text);
    std::string motto;
    if (static_cast<size_t>(level_number) <= lines.size()) {
        std::string name;
        // Trimming also drops the carriage return of a Windows line ending, which would hide the
        // closing quote from ParseLine.
        if (!ParseLine(Trim(lines[level_number - 1]), name, motto)) {
            hw::log::warning("'grocery store names.txt' line " + std::to_string(level_number) +
                             " is not 'Name: \"motto\"': " +
                             hw::log::outside(lines[level_number - 1]) + "; the store has no name");
            return result;
        }
        result.store_name = to_upper(name);
    } else {
        // translate-keys: maingame
        result.store_name =
            to_upper(ReplaceAll(translate("Store #999"), "999", std::to_string(level_number)));
        // translate-keys: maingame
        motto = translate("We ran out of names!");
    }
    // ParseLine strips the quotes and the fallback motto has none, so both get them here.
    result.store_motto = "\"" + motto + "\"";
    return result;
}
