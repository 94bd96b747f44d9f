#pragma once

namespace hw {
class Scene;
}

// "1-Menu": the title and the play button.
void BuildMenuScene(hw::Scene& scene);
// "5-Shop": the rolls the player owns and the button on to the next level.
void BuildShopScene(hw::Scene& scene);
