#pragma once
#include <nlohmann/json_fwd.hpp>

namespace hw {
class GameObject;
class Scene;
}  // namespace hw
class GUIController;

// The level scene's boss parts: the BossControl object with its big boss, minion, cloud,
// debris and rain templates, the speech box under the HUD's boss_intro_text_parent, the
// canvas's boss clips and the camera's stomp shake.
void BuildBossControl(hw::Scene& scene, GUIController& gui, hw::GameObject& camera);

// The --report fields of a boss level: the boss, its repeat number, whether the player was
// devoured, the minions' punches and hits, and the big boss's grabs.
// Nothing on other levels.
void AddBossReport(nlohmann::json& report);
