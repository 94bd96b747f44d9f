#include "game/actors/actor_services.h"

namespace actor_services {
void ShowCartFull() {}
void ShowBankedRolls(int) {}
void ShowGoldenRolls(int) {}

void UseGoldenMaterial(hw::GameObject&) {}

// The developer start does not exist yet: every level is opened from the menu.
bool LaunchedFromMenu() {
    return true;
}

boss_clips BossClips(const humanoid&) {
    return {};
}

}  // namespace actor_services
