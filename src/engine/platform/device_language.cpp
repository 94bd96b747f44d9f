#include "engine/platform/device_language.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/platform/sdl_library.h"

namespace hw {
namespace {

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The languages of the preferred locales, most wanted first.
std::vector<std::string> preferred_languages() {
    std::vector<std::string> languages;
#if defined(__linux__) && !defined(__ANDROID__)
    // What SDL reads here (LANG, then the list in LANGUAGE), read directly: asking SDL would
    // load it and the fifty libraries it brings into a headless run for this alone.
    std::string list;
    if (const char* lang = std::getenv("LANG")) list = lang;
    if (const char* more = std::getenv("LANGUAGE"); more && *more)
        list += (list.empty() ? "" : ":") + std::string(more);
    std::string_view rest = list;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // "fr_FR.UTF-8@euro": the language comes before the country, encoding and variant.
        entry = entry.substr(0, entry.find_first_of("_.@"));
        if (!entry.empty()) languages.emplace_back(entry);
    }
#else
    SDL_Locale* locales = sdl().GetPreferredLocales();
    if (!locales) return languages;
    for (const SDL_Locale* l = locales; l->language; ++l) languages.emplace_back(l->language);
    sdl().free(locales);
#endif
    return languages;
}

}  // namespace

std::string DeviceLanguage() {
    for (const std::string& lang : preferred_languages()) {
        // "C" and "POSIX" name no language; three-letter codes have no two-letter form.
        if (lang.size() == 2 && is_letter(lang[0]) && is_letter(lang[1]))
            return {static_cast<char>(lang[0] | 0x20), static_cast<char>(lang[1] | 0x20)};
    }
    return "en";
}

}  // namespace hw
