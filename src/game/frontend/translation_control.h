#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

// Turns the game's English texts into the player's language (the preference "lang") through
// plain-text tables "Translations/" + language + "_" + group: English-line, translation-line
// pairs. English, a missing table and a missing or empty entry all show the English text.
class TranslationControl {
public:
    using Table = std::unordered_map<std::string, std::string>;

    // The intro slide show.
    static std::string TranslateIntro(std::string_view english);
    // The main menu and settings.
    static std::string TranslateMenu(std::string_view english);
    // Texts shown in several scenes: settings labels, popups, the age question, key bindings.
    static std::string TranslatePersistent(std::string_view english);
    static std::string TranslateCharacterSelect(std::string_view english);
    // The how-to-play pages.
    static std::string TranslateInstructions(std::string_view english);
    // The shop, its item lists and popups.
    static std::string TranslateShop(std::string_view english);
    // The level HUD, level-end screens, boss intro and rating prompt.
    static std::string TranslateMainGame(std::string_view english);

    // The trimmed input in the current language, from the table of group `suffix`.
    static std::string Translate(std::string_view input, std::string_view suffix);
    // Reads "Translations/" + lang + "_" + suffix; an empty table (with a warning) when missing.
    static Table LoadTranslations(std::string_view lang, std::string_view suffix);
    // The pairs of one table's text; `path` names the table in warnings. A byte-order mark is
    // skipped; a text that is not UTF-8 gives no pairs, and a pair with a line longer than
    // kMaxLineBytes is left out (each with one warning).
    static constexpr size_t kMaxLineBytes = 4096;
    static Table ParseTable(std::string_view text, std::string_view path);

    // At launch: a stored "lang" in another letter case is written in lower case; one the game
    // does not speak (an edited or damaged store) is reported once and removed, so that the
    // device's language is taken again instead of every table, character and lore page warning.
    static void CheckStoredLanguage();
    // Sets "lang" once from the device's language, when it is one the game speaks.
    static void TryResolveLanguageViaLocale();
    // The same from a two-letter language code ("fr", "DE").
    static void ResolveLanguageFromCode(std::string_view code);

    // Forgets every loaded table (tests start from a clean process).
    static void ResetCache();

    // The text with every "999" replaced by `value`, after translation.
    static std::string ReplaceNumber(std::string_view text, std::string_view value);
};
