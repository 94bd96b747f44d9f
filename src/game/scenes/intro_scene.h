#pragma once

namespace hw {
class Scene;
}

// "99-Intro": the back-story slide show.
void BuildIntroScene(hw::Scene& scene);
