#include "engine/platform/device_language.h"

#include <SDL.h>

namespace hw {
namespace {

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string DeviceLanguage() {
    std::string code = "en";
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return code;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        const char* lang = l->language;
        // "C" and "POSIX" name no language; three-letter codes have no two-letter form.
        if (is_letter(lang[0]) && is_letter(lang[1]) && lang[2] == '\0') {
            code = {static_cast<char>(lang[0] | 0x20), static_cast<char>(lang[1] | 0x20)};
            break;
        }
    }
    SDL_free(locales);
    return code;
}

}  // namespace hw
