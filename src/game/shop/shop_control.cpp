#include "game/shop/shop_control.h"

#include "engine/core/engine.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/text.h"
#include "game/frontend/translation_control.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"

void ShopControl::start() {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    if (continue_text)
        continue_text->text = TranslationControl::TranslateMainGame(continue_button_str);
    if (hoard_text)
        hoard_text->text =
            TranslationControl::ReplaceNumber(
                TranslationControl::TranslateMainGame("Your hoard: 999 rolls"),
                std::to_string(prefs.GetInt("total_hoard"))) +
            "  " +
            TranslationControl::ReplaceNumber(TranslationControl::TranslateMainGame("999 golden"),
                                              std::to_string(prefs.GetInt("total_hoard_gold")));
}

void ShopControl::PressContinue() {
    DevControl::launched_from_menu = true;
    hw::engine().load_scene("4-MainGame");
}

void ShopControl::PressMenu() {
    hw::engine().load_scene("1-Menu");
}
