#pragma once

namespace hw {
class Scene;
}

// "1-Menu": the title and the play button.
void BuildMenuScene(hw::Scene& scene);
