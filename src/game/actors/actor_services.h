#pragma once
#include <string>

namespace hw {
class GameObject;
class MeshRenderer;
}  // namespace hw
class humanoid;

// The HUD, look and boss services the characters call, so that the characters include none of
// their owners (GUIController, mapControl, DevControl, the boss brain). Each forwards to its
// owner; when the scene has none, the call does nothing (or gives the neutral answer).
namespace actor_services {

// HUD: the cart-full sign (which also starts the cashier guide line), the banked-rolls label
// with its default clip restarted, and the golden counter shown with its text set to the total
// followed by the golden-roll icon.
void ShowCartFull();
void ShowBankedRolls(int collected_this_level);
void ShowGoldenRolls(int collected_this_level_gold);

// Gives a pack's "Model" the store grid's golden material (mapControl.mat_golden_rolls) with
// the golden finish on the paper and the roll cores.
void UseGoldenMaterial(hw::GameObject& model);
// The golden finish values (finish on slots 1 and 3, a gold gradient); they show once the
// renderer's shader is the golden one.
void SetGoldenFinish(hw::MeshRenderer& renderer);

// DevControl.launched_from_menu: false only for a level scene opened directly in development.
bool LaunchedFromMenu();

// The big boss brain's walk and idle clips and stomp sound name; empty when the character has
// no boss brain.
struct boss_clips {
    std::string walk_anm;
    std::string idle_anm;
    std::string stomp_sfx;
};
boss_clips BossClips(const humanoid& boss);

}  // namespace actor_services
