/*
 * Picks one language's passage out of a lore text in which sections follow bracketed language
 * tags. GetLore() obtains the text through the caller's reader, has ParseSection() cut out the
 * wanted part, and falls back to English when that language is missing or blank. Failures are
 * logged and end in an empty string, so the caller needs no error handling.
 */
#include "game/level/lore_text.h"

#include "engine/core/log.h"

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

size_t FindIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) return std::string_view::npos;
    for (size_t i = 0; i + needle.size() <= text.size(); i++) {
        if (EqualsIgnoringCase(text.substr(i, needle.size()), needle)) return i;
    }
    return std::string_view::npos;
}

// Whether a tag "[" word characters "]" starts at position i.
bool TagAt(std::string_view text, size_t i) {
    if (text[i] != '[') return false;
    size_t j = i + 1;
    while (j < text.size() && IsWord(text[j])) j++;
    // "[]" and a bracket that is never closed are not tags, and neither is one with a space
    // inside, such as "[see below]"; they remain part of the passage.
    return j > i + 1 && j < text.size() && text[j] == ']';
}

bool IsBlank(std::string_view s) {
    for (char c : s) {
        if (!IsSpace(c)) return false;
    }
    return true;
}

std::string SectionNotFound(std::string_view language) {
    return "Section '[" + std::string(language) + "]' not found in lore text.";
}
}  // namespace

std::optional<std::string> LoreText::ParseSection(std::string_view fullText,
                                                  std::string_view language) {
    std::string tag = std::string("[").append(language).append("]");
    // The first match wins, and case is ignored, so "english" finds "[English]".
    size_t at = FindIgnoringCase(fullText, tag);
    if (at == std::string_view::npos) return std::nullopt;
    size_t start = at + tag.size();
    while (start < fullText.size() && IsSpace(fullText[start])) start++;
    // The passage runs to the next tag of whatever name, or to the end of the text. "[English] Hi
    // [French] Salut" gives "Hi" for English, with the surrounding whitespace trimmed.
    size_t end = start;
    while (end < fullText.size() && !TagAt(fullText, end)) end++;
    while (end > start && IsSpace(fullText[end - 1])) end--;
    // A tag with nothing after it gives an empty string, not nullopt; GetLore() treats the two
    // differently for English.
    return std::string(fullText.substr(start, end - start));
}

std::string LoreText::GetLore(int loreId, std::string_view language,
                              const TextResourceReader& read) {
    std::string lang = IsBlank(language) ? "english" : std::string(language);
    std::string name = "Lore/Lore" + std::to_string(loreId);
    // An empty reader is handled like a file that could not be found.
    std::optional<std::string> text = read ? read(name) : std::nullopt;
    if (!text) {
        hw::log::error("Could not find lore file at Resources/" + name + ".txt");
        return "";
    }

    std::optional<std::string> section = ParseSection(*text, lang);
    bool english = EqualsIgnoringCase(lang, "english");
    // An empty section in another language counts as untranslated and goes on to the fallback,
    // while an empty English one is returned as it is, since there is nothing further to fall back
    // to.
    if (section && (english || !section->empty())) return *section;
    // Reached for English only when its tag is absent, so searching again below would be
    // pointless.
    if (english) {
        hw::log::error(SectionNotFound(lang));
        return "";
    }
    hw::log::warning("[" + name + "] No '" + lang + "' section; falling back to English.");
    section = ParseSection(*text, "english");
    if (!section) {
        hw::log::error(SectionNotFound("english"));
        return "";
    }
    return *section;
}
