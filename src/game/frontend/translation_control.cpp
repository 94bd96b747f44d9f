#include "game/frontend/translation_control.h"

std::string TranslationControl::TranslateMainGame(std::string_view english) {
    return std::string(english);
}

std::string TranslationControl::TranslateShop(std::string_view english) {
    return std::string(english);
}

std::string TranslationControl::TranslatePersistent(std::string_view english) {
    return std::string(english);
}

std::string TranslationControl::ReplaceNumber(std::string_view text, std::string_view value) {
    std::string out(text);
    for (size_t at = out.find("999"); at != std::string::npos;
         at = out.find("999", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

std::string TranslationControl::TranslateMenu(std::string_view english) {
    return std::string(english);
}

std::string TranslationControl::TranslateIntro(std::string_view english) {
    return std::string(english);
}

std::string TranslationControl::TranslateCharacterSelect(std::string_view english) {
    return std::string(english);
}

std::string TranslationControl::TranslateInstructions(std::string_view english) {
    return std::string(english);
}
