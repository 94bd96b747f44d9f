#pragma once

namespace hw {
class GameObject;
}
class GUIController;

// The level HUD's rating window: a dimmed backdrop, the panel with its header and body, the five
// star buttons with their spinner, and the review / no-thanks pair, wired into the GUIController
// and the level controller's button handlers. Built hidden.
void BuildRatingWindow(hw::GameObject& canvas, GUIController& gui);
