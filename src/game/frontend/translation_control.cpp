#include "game/frontend/translation_control.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/device_language.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"

namespace {

// Tables by language + "_" + group, lower-cased: "French" and "french" share one load.
std::unordered_map<std::string, TranslationControl::Table>& Cache() {
    static std::unordered_map<std::string, TranslationControl::Table> cache;
    return cache;
}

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
    const std::string text(Trim(input));
    if (text.empty()) return text;
    const std::string language = hw::PlayerPrefs::Instance().GetString("lang");
    if (language.empty() || LowerAscii(language) == "english") return text;
    const std::string name = LowerAscii(language + "_" + std::string(suffix));
    auto& cache = Cache();
    auto table = cache.find(name);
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

TranslationControl::Table TranslationControl::ParseTable(std::string_view text,
                                                         std::string_view path) {
    Table table;
    std::string_view key;
    bool have_key = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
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
        if (!table.emplace(std::string(key), std::string(line)).second)
            hw::log::warning("[Localization] Duplicate key '" + std::string(key) + "' in " +
                             std::string(path) + ".txt");
    }
    return table;
}

void TranslationControl::TryResolveLanguageViaLocale() {
    ResolveLanguageFromCode(hw::DeviceLanguage());
}

void TranslationControl::ResolveLanguageFromCode(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLanguages{{
        {"EN", "english"},
        {"ES", "spanish"},
        {"PT", "portuguese"},
        {"ID", "indonesian"},
        {"VI", "vietnamese"},
        {"IT", "italian"},
        {"FR", "french"},
    }};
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

void TranslationControl::ResetCache() {
    Cache().clear();
}

std::string TranslationControl::ReplaceNumber(std::string_view text, std::string_view value) {
    std::string out(text);
    for (size_t at = out.find("999"); at != std::string::npos;
         at = out.find("999", at + value.size()))
        out.replace(at, 3, value);
    return out;
}
