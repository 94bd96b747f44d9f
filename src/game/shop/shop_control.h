#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class Text;
}

// The shop between levels; for now its screen shows the rolls the player owns and a button
// that goes on to the next level.
class ShopControl : public hw::ComponentOf<ShopControl>, public hw::HasInstance<ShopControl> {
public:
    // The continue button's caption: "NEXT LEVEL" after a level, "RESUME GAME" from the menu.
    static inline std::string continue_button_str = "RESUME GAME";
    hw::Text *continue_text = nullptr, *hoard_text = nullptr;

    void start() override;
    void PressContinue();
    void PressMenu();

    static void ResetStatics() { continue_button_str = "RESUME GAME"; }
};
