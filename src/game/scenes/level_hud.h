#pragma once

namespace hw {
class GameObject;
class Scene;
}  // namespace hw
class GUIController;
class VirtualButton;
class VirtualJoystick;

// The level's HUD canvas with every screen of a level (intro splash, HUD, "Store Closed!", the
// tally, the devoured screen, the rating window), wired into the GUIController. The four action
// buttons come back in the order collect, punch, ram, throw.
void BuildLevelHud(hw::Scene& scene, GUIController& gui, VirtualButton* (&action_buttons)[4]);

// The on-screen stick, bottom left; on a computer it stays hidden and only mirrors the keys.
VirtualJoystick* BuildLevelStick(hw::GameObject& canvas);
