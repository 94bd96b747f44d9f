#pragma once

namespace hw {
class GameObject;
class Scene;
}  // namespace hw
class GUIController;

// The level scene's boss parts: the BossControl object with its big boss, minion, cloud,
// debris and rain templates, the speech box under the HUD's boss_intro_text_parent, the
// canvas's boss clips and the camera's stomp shake.
void BuildBossControl(hw::Scene& scene, GUIController& gui, hw::GameObject& camera);
