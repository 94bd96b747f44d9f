#include "game/actors/actor_services.h"

namespace actor_services {

void PlayClipOneShot(std::string_view) {}
void PlayRandomPunchHit(glm::vec3) {}
void PlayPunchMiss(glm::vec3) {}
void PlayAddressableAudioClipDistance(const std::string&, glm::vec3) {}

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
