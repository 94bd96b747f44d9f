#pragma once
namespace hw {
class Scene;
}

// The level scene "4-MainGame": camera rig, HUD, store grid and level controller with their
// templates.
void BuildMainGameScene(hw::Scene& scene);

// Back to the process state of a fresh start: the level's statics and launch flags.
void ResetLevelStatics();
