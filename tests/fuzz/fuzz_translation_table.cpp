// Feeds arbitrary bytes to the translation table reader. Its table must match a plain reading of
// the table rules (a byte-order mark skipped; text that is not UTF-8, or holds control bytes
// other than tab and line ends, read as no table; lines at "\n", trimmed, blank ones dropped;
// pairs with an overlong line left out but still paired; the first of a key kept), and writing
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

// Well-formed UTF-8 without control characters but tab, line feed and carriage return.
bool IsText(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') return false;
            i++;
            continue;
        }
        size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (lead > 0xF4 || length == 0 || i + length > s.size()) return false;
        char32_t cp = lead & (0x7F >> length);
        for (size_t k = 1; k < length; k++) {
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const char32_t min = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

TranslationControl::Table PlainReading(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    TranslationControl::Table table;
    if (!IsText(text)) return table;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line = Trimmed(text.substr(start, end - start));
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    constexpr size_t kMax = TranslationControl::kMaxLineBytes;
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i].size() <= kMax && lines[i + 1].size() <= kMax)
            table.emplace(lines[i], lines[i + 1]);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hw::log::set_quiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TranslationControl::Table table = TranslationControl::ParseTable(text, "fuzz");
    if (table != PlainReading(text)) std::abort();
    // A blank first line keeps a key that starts with U+FEFF from reading as a byte-order mark.
    std::string written = "\n";
    for (const auto& [key, shown] : table) {
        if (key.empty() || shown.empty() || Trimmed(key) != key || Trimmed(shown) != shown)
            std::abort();
        written += key + "\n" + shown + "\r\n\n";
    }
    if (TranslationControl::ParseTable(written, "fuzz") != table) std::abort();
    return 0;
}
