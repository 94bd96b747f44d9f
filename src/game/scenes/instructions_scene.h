#pragma once

namespace hw {
class Scene;
}

// "3-Instructions": the how-to-play pages.
void BuildInstructionsScene(hw::Scene& scene);
