#pragma once
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/player_prefs.h"
#include "game/cosmetics/skins_control.h"
#include "game/scenes/shop_scene.h"

namespace shop_test {

// A player who owns Karen's look and wears it, with rolls and golden rolls to spend.
inline void DressAndPay(int rolls, int gold) {
    hw::PlayerPrefs& p = hw::PlayerPrefs::Instance();
    p.SetString("name", "Dot");
    p.SetInt("total_hoard", rolls);
    p.SetInt("total_hoard_gold", gold);
    p.SetInt("curr_level", 4);
    p.SetInt("auto_roll_collection", 1);
    struct Part {
        const char *key, *item;
    };
    // The catalogue is read afresh from this harness's folder.
    SkinsControl::ResetStatics();
    SkinsControl::Initialize();
    for (Part part : {Part{"eyes", "eyes-karen"}, Part{"mouth", "mouth-karen"},
                      Part{"body", "body-karen"}, Part{"hair", "hair-karen"},
                      Part{"emote", "emote-stationary"}, Part{"cart", "cart-ol reliable"}}) {
        p.SetString(part.key, part.item);
        p.SetInt(std::string(part.key) + "_variant", 0);
        SkinsControl::UnlockEquipmentSpecificVariant(part.item, 0);
    }
    p.Save();
}

inline void RegisterShop() {
    hw::engine().register_scene("5-Shop", BuildShopScene);
}

}  // namespace shop_test
