#pragma once

namespace hw {
class Scene;
}

// "1-Menu": the title, the play button, the intro, the community and the maker's other games.
void BuildMenuScene(hw::Scene& scene);
