#pragma once

namespace hw {
class Scene;
}

// "5-Shop": the resume screen, the item lists and the shop's popups.
void BuildShopScene(hw::Scene& scene);
