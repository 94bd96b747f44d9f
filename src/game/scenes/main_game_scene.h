#pragma once
#include <optional>
#include <string>

namespace hw {
class Scene;
}

// The level scene "4-MainGame": camera rig, HUD, store grid and level controller with their
// templates.
void BuildMainGameScene(hw::Scene& scene);

// Back to the process state of a fresh start: the level's statics and launch flags.
void ResetLevelStatics();

// One JSON line with the level's result, or nothing when no level is loaded.
std::optional<std::string> LevelReportLine();

// The store of a level as the level scene sets it up (difficulty, colour draws, map, rolls),
// written as a map text file with a describing header.
std::string LevelStoreDump(int level_number);
