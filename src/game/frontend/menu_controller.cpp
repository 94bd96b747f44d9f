#include "game/frontend/menu_controller.h"

#include "engine/core/engine.h"
#include "game/shop/shop_control.h"

void MenuController::PressPlayNow() {
    ShopControl::continue_button_str = "RESUME GAME";
    hw::engine().load_scene("5-Shop");
}
