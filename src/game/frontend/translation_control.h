#pragma once
#include <string>
#include <string_view>

// Turns the game's English texts into the player's language. Until the translation tables are
// read, every group shows the English text.
class TranslationControl {
public:
    // The main menu and the settings.
    static std::string TranslateMenu(std::string_view english);
    // The intro slide show.
    static std::string TranslateIntro(std::string_view english);
    // The character select.
    static std::string TranslateCharacterSelect(std::string_view english);
    // The how-to-play pages.
    static std::string TranslateInstructions(std::string_view english);
    // The level HUD, level-end screens, boss intro and rating prompt.
    static std::string TranslateMainGame(std::string_view english);
    // The shop, its item lists and popups.
    static std::string TranslateShop(std::string_view english);
    // Texts shown in every scene: the notice popup, the age question and the terms notice.
    static std::string TranslatePersistent(std::string_view english);
    // The text with every "999" replaced by `value`, after translation.
    static std::string ReplaceNumber(std::string_view text, std::string_view value);
};
