// Feeds arbitrary bytes to the translation table reader. Its table must match a plain reading of
// the pairing rules (lines at "\n", trimmed, blank ones dropped, first of a key kept), and writing
// the table out as pairs and reading it again must give the same table.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "game/frontend/translation_control.h"

namespace {

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trimmed(std::string_view s) {
    size_t begin = 0, end = s.size();
    while (begin < end && Space(s[begin])) begin++;
    while (end > begin && Space(s[end - 1])) end--;
    return std::string(s.substr(begin, end - begin));
}

TranslationControl::Table PlainReading(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line = Trimmed(text.substr(start, end - start));
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    TranslationControl::Table table;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) table.emplace(lines[i], lines[i + 1]);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hw::log::set_quiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TranslationControl::Table table = TranslationControl::ParseTable(text, "fuzz");
    if (table != PlainReading(text)) std::abort();
    std::string written;
    for (const auto& [key, shown] : table) {
        if (key.empty() || shown.empty() || Trimmed(key) != key || Trimmed(shown) != shown)
            std::abort();
        written += key + "\n" + shown + "\r\n\n";
    }
    if (TranslationControl::ParseTable(written, "fuzz") != table) std::abort();
    return 0;
}
