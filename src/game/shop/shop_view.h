#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/text.h"
#include "game/frontend/translation_control.h"

// What the shop's controllers share to update their screens: the preference store, the shop's
// translation table, and shows, hides and texts that skip a widget the scene left out.
namespace shop_view {

inline hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

inline std::string T(std::string_view english) {
    return TranslationControl::TranslateShop(english);
}

inline void SetActive(hw::GameObject* o, bool on) {
    if (o) o->set_active(on);
}

inline void SetText(hw::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace shop_view
