#pragma once

namespace hw {
class Scene;
}
class TransitionsControl;

// The scene's fade curtain over every other canvas, with its TransitionsControl; the scene
// registry adds one to every game scene.
TransitionsControl* BuildTransitionOverlay(hw::Scene& scene);
