#pragma once

namespace hw {
class Scene;
}

// "2-Characterselect": the starting characters on a turntable, their story, and ACCEPT.
void BuildCharacterSelectScene(hw::Scene& scene);
