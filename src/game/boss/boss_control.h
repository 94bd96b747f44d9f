#pragma once
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/boss/boss_definition.h"
#include "game/mapgen/grid2d.h"

class LevelRandom;

// The level scene's boss controller: reads the boss's definition file, places the big boss or
// the minions on the store grid and dresses them, hidden until the boss intro shows them; the
// intro and the camera shakes live here too (boss_control_intro.cpp).
class BossControl : public hw::ComponentOf<BossControl>, public hw::HasInstance<BossControl> {
public:
    static constexpr std::array<std::string_view, 5> bosses = {
        "Turd-nado", "Senior's Day", "Mega Karen", "Un-supervised Children", "Fart King"};

    float bossMinDistance_ = 15;
    std::shared_ptr<const hw::GameObject> karen_prefab, fart_king_prefab, turdnado_prefab;
    std::shared_ptr<const hw::GameObject> senior_prefab, child_prefab;
    std::shared_ptr<const hw::GameObject> turd_rain_prefab;
    hw::GameObject* big_boss_instance_ = nullptr;
    std::vector<hw::GameObject*> boss_minions;
    BossData boss_data;
    hw::RoutineHandle _introRumbleRoutine;
    float rumble_amount = 0;

    void LoadBoss(const std::string& boss_name);
    // A big boss or minions were placed: the level plays the boss intro.
    bool HasBoss() const { return big_boss_instance_ || !boss_minions.empty(); }
    void PlaceBoss(const MapGrid& map, LevelRandom& rand);
    void PlaceBigBoss(const MapGrid& map, LevelRandom& rand);
    void PlaceManyMinions(const MapGrid& map, LevelRandom& rand);
    void RedrawBigBossHumanoid(LevelRandom& rand);
    void RedrawBigBossTurdnado(LevelRandom& rand);
    void RedrawMinionPrime(hw::GameObject& minion, LevelRandom& rand1,
                           const std::vector<glm::ivec2>& chosenPositions);
    void InstantiateOtherMinions(hw::GameObject& minion_prime,
                                 const std::vector<glm::ivec2>& chosenPositions);
    static void DisableAllParticleSystemsInChildren(hw::GameObject& t);
    static glm::vec4 RandomColorHSV(LevelRandom& rand, float hueMin, float hueMax, float satMin,
                                    float satMax, float valMin, float valMax, bool hdr);
    glm::vec3 GetPlayerSpawn() const;
    void BigBossFaceSpawn(hw::GameObject& boss) const;

    // The boss intro and the camera shakes.
    void ShowBossIntro();
    void ShakeCam();
    void StartIntroIncreaseRumble(float delay, float length, float minIntensity,
                                  float maxIntensity);
    void StopIntroRumble();
    void StartRumble(int framesPerStep);
    void StartRumbleNearBoss();
    hw::GameObject* PickRandomCashier() const;
    std::vector<hw::GameObject*> GetObjectsToDisable(glm::vec3 cam_start, glm::vec3 cam_end) const;
    static float DistanceToLineSegment(glm::vec3 segmentStart, glm::vec3 segmentEnd,
                                       glm::vec3 point);
    void ChangeBossMouthToScreamingGraphic();
    // The definition's value for the shown language (the preference "lang").
    std::string LocalisedValue(std::string_view key) const;
    // The intro camera's path for "Intro Cam": start, end and the point it looks at.
    struct CameraPath {
        glm::vec3 start{0.0f}, end{0.0f}, look{0.0f};
    };
    static CameraPath IntroCameraPath(std::string_view intro_cam, const hw::GameObject* big_boss);

private:
    hw::Routine BossIntroAnimation();
    hw::Routine IntroRumbleRoutine(float delay, float length, float minIntensity,
                                   float maxIntensity);
    hw::Routine RumbleRoutine(int framesPerStep);
    hw::Routine RumbleNearBoss();
    // The boss's humanoid dressed in the definition's fixed parts and three triad colours.
    // Dresses a humanoid boss or minion from its definition and the loot list, in its own
    // colours; `on_dressed` runs once the parts have arrived.
    void DressHumanoid(hw::GameObject& character, LevelRandom& rand,
                       std::function<void()> on_dressed);
};
