/*
 * Translates the game's texts with the English text itself as the key. The call for each screen
 * passes its group to Translate, which reads the stored language, loads the table for that
 * language and group on first use and keeps it in a cache. A text without a translation comes back
 * in English. The stored language is checked by CheckStoredLanguage and, until a device code has
 * been matched once, set from the device by ResolveLanguageFromCode.
 */
#include "game/frontend/translation_control.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/device_language.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/ui/text/utf8.h"

namespace {

// Tables by language + "_" + group, lower-cased: "French" and "french" share one load.
std::unordered_map<std::string, TranslationControl::Table>& Cache() {
    // Built on the first call, so a translation asked for during static initialisation still finds
    // a ready map.
    static std::unordered_map<std::string, TranslationControl::Table> cache;
    return cache;
}

// A fixed ASCII set that does not depend on the locale, so bytes of multi-byte UTF-8 letters are
// not trimmed away as spaces.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The languages the game speaks, by the device's two-letter code.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLanguages{{
    {"EN", "english"},
    {"ES", "spanish"},
    {"PT", "portuguese"},
    {"ID", "indonesian"},
    {"VI", "vietnamese"},
    {"IT", "italian"},
    {"FR", "french"},
}};

// Where the text stops being UTF-8 text (a bad sequence or a control byte other than a tab or
// line end), or npos: a binary or damaged table is not read as pairs of garbage.
size_t FirstNonTextByte(std::string_view text) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t c = hw::next_code_point(text, at);
        // A bad sequence is reported as the replacement character, which a text may also really
        // contain. Only its own three bytes at this place tell the real one from an error.
        if (c == hw::replacement_character && text.substr(start, 3) != kReplacement) return start;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return start;
    }
    return std::string_view::npos;
}

}  // namespace

std::string TranslationControl::TranslateIntro(std::string_view english) {
    return Translate(english, "intro");
}

std::string TranslationControl::TranslateMenu(std::string_view english) {
    return Translate(english, "menu");
}

std::string TranslationControl::TranslatePersistent(std::string_view english) {
    return Translate(english, "persistent");
}

std::string TranslationControl::TranslateCharacterSelect(std::string_view english) {
    return Translate(english, "characterselect");
}

std::string TranslationControl::TranslateInstructions(std::string_view english) {
    return Translate(english, "instructions");
}

std::string TranslationControl::TranslateShop(std::string_view english) {
    return Translate(english, "shop");
}

std::string TranslationControl::TranslateMainGame(std::string_view english) {
    return Translate(english, "maingame");
}

std::string TranslationControl::Translate(std::string_view input, std::string_view suffix) {
    // ParseTable trims its keys, so the text looked up must be trimmed too. The caller gets no
    // surrounding spaces back, even for English.
    const std::string text(Trim(input));
    if (text.empty()) return text;
    const std::string language = hw::PlayerPrefs::Instance().GetString("lang");
    if (language.empty() || LowerAscii(language) == "english") return text;
    const std::string name = LowerAscii(language + "_" + std::string(suffix));
    auto& cache = Cache();
    auto table = cache.find(name);
    // A failed load is stored as an empty table, so a missing file is tried and logged once and
    // not for every text on the screen.
    if (table == cache.end()) table = cache.emplace(name, LoadTranslations(language, suffix)).first;
    const auto entry = table->second.find(text);
    if (entry == table->second.end() || entry->second.empty()) return text;
    return entry->second;
}

TranslationControl::Table TranslationControl::LoadTranslations(std::string_view lang,
                                                               std::string_view suffix) {
    // The language comes from the preference file: the resource store refuses names that
    // could leave its folder ("../x"), and that reads as a missing table.
    const std::string path = "Translations/" + std::string(lang) + "_" + std::string(suffix);
    const std::optional<std::string> text = hw::Resources::Load(path);
    if (!text) {
        hw::log::warning("[Localization] Could not find translation file at Resources/" + path +
                         ".txt");
        return {};
    }
    return ParseTable(*text, path);
}

// Lines alternate between an English text and its translation: "CLOSE", "FERMER", "OK", "D'ACCORD"
// give two pairs. A file that is not clean text gives an empty table, not a partial one.
TranslationControl::Table TranslationControl::ParseTable(std::string_view text,
                                                         std::string_view path) {
    Table table;
    const std::string file = "Resources/" + std::string(path) + ".txt";
    // A byte order mark left in place would become part of the first key, which no lookup would
    // then match.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (const size_t bad = FirstNonTextByte(text); bad != std::string_view::npos) {
        hw::log::warning("[Localization] " + file + " is not UTF-8 text (byte " +
                         std::to_string(bad) + "); its texts stay English");
        return table;
    }
    std::string_view key;
    bool have_key = false;
    size_t too_long = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end takes the rest of the text and empties it, which ends the
        // loop. The '\r' of Windows line ends goes in the trim below.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = Trim(line);
        // Blank lines are dropped before pairing, so a blank translation shifts the pairs.
        if (line.empty()) continue;
        if (!have_key) {
            key = line;
            have_key = true;
            continue;
        }
        have_key = false;
        // An overlong line still takes its place in the pairing, so the pairs after it hold.
        if (key.size() > kMaxLineBytes || line.size() > kMaxLineBytes) {
            too_long++;
            continue;
        }
        // emplace does not overwrite, so the first translation of a repeated key is the one kept.
        if (!table.emplace(std::string(key), std::string(line)).second)
            hw::log::warning("[Localization] Duplicate key '" + std::string(key) + "' in " +
                             std::string(path) + ".txt");
    }
    // A key left at the end without a translation is not added to the table; it is counted only if
    // it is itself too long.
    if (have_key && key.size() > kMaxLineBytes) too_long++;
    if (too_long > 0)
        hw::log::warning("[Localization] " + std::to_string(too_long) +
                         " pair(s) with a line over " + std::to_string(kMaxLineBytes) +
                         " bytes left out of " + file);
    return table;
}

// A known language in another case is rewritten, so "French" is saved as "french", the form that
// exact comparisons such as GetLanguageStr need. An empty value is left for the detection to fill.
void TranslationControl::CheckStoredLanguage() {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    const std::string stored = prefs.GetString("lang");
    if (stored.empty()) return;
    const std::string lower = LowerAscii(stored);
    for (const auto& [iso, language] : kLanguages) {
        if (lower != language) continue;
        if (stored != lower) {
            prefs.SetString("lang", lower);
            prefs.Save();
        }
        return;
    }
    hw::log::warning("The stored language " + hw::log::outside(stored) +
                     " is not one the game speaks; the device's language or English is used");
    prefs.DeleteKey("lang");
    // The detection mark has to go with the language, since ResolveLanguageFromCode returns at
    // once while it is 1.
    prefs.DeleteKey("detect_language_initial2");
    prefs.Save();
}

void TranslationControl::TryResolveLanguageViaLocale() {
    ResolveLanguageFromCode(hw::DeviceLanguage());
}

// The whole code is compared without regard to case, so "fr" stores "french". An unlisted code
// such as "DE" stores neither language nor mark, and a later call tries again.
void TranslationControl::ResolveLanguageFromCode(std::string_view code) {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    if (prefs.GetInt("detect_language_initial2") == 1) return;
    const std::string upper = UpperAscii(code);
    for (const auto& [iso, language] : kLanguages) {
        if (upper != iso) continue;
        prefs.SetString("lang", language);
        prefs.SetInt("detect_language_initial2", 1);
        prefs.Save();
        return;
    }
}

// Translate returns copies, so texts already handed out stay valid; the next lookup loads its
// table afresh.
void TranslationControl::ResetCache() {
    Cache().clear();
}

// Each "999" marks the place of a number: "999 rolls" with "12" gives "12 rolls". The search goes
// on after the inserted value, so a value that itself contains "999" is not replaced again and
// cannot loop forever.
std::string TranslationControl::ReplaceNumber(std::string_view text, std::string_view value) {
    std::string out(text);
    for (size_t at = out.find("999"); at != std::string::npos;
         at = out.find("999", at + value.size()))
        out.replace(at, 3, value);
    return out;
}
