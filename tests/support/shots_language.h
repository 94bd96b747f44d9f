#pragma once
#include <cstdlib>

#include "engine/platform/player_prefs.h"

// HW_SHOTS_LANG=french draws the picture runs in that language: "lang" is set as the language page
// sets it, and the device's language is not asked, since it would put English back.
inline void UseShotsLanguage() {
    const char* lang = std::getenv("HW_SHOTS_LANG");
    if (!lang || !*lang) return;
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    prefs.SetString("lang", lang);
    prefs.SetInt("detect_language_initial2", 1);
}
