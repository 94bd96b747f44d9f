#pragma once
#include "engine/core/component.h"
#include "engine/core/instance.h"

// The main menu; for now a title and the play button.
class MenuController : public hw::ComponentOf<MenuController>,
                       public hw::HasInstance<MenuController> {
public:
    void PressPlayNow();
};
