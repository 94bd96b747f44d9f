#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/level/difficulty.h"
#include "game/level/level_random.h"
#include "game/level/level_status.h"
#include "game/mapgen/start_direction.h"

class humanoid;
class VirtualJoystick;
class VirtualButton;

// Runs one level attempt in the level scene: the set-up chain, the opening countdown and the
// store clock, player input, the camera, and leaving the level.
class GameController : public hw::ComponentOf<GameController>, public hw::HasInstance<GameController> {
public:
    // Process-wide state that outlives the level scene.
    static inline int level_number = 1;
    static constexpr int rolls_per_pack = 24;
    static constexpr int rolls_per_pack_gold = 15;
    static inline int collect_required = 0;
    static constexpr int total_ais = 10;
    static inline std::optional<std::string> lastLoadedSpriteHandle;
    static void ResetStatics();

    // Scene objects and templates, set by the scene builder.
    hw::GameObject* main_camera_parent = nullptr;
    hw::GameObject* main_camera_child = nullptr;
    hw::GameObject* bg_gradient = nullptr;
    int collected_this_level = 0;
    int collected_this_level_gold = 0;
    std::shared_ptr<const hw::GameObject> prefab_collect_tp;
    std::shared_ptr<const hw::GameObject> prefab_collect_tp_particle_destroyed;
    std::shared_ptr<const hw::GameObject> tp_drop_prefab;
    VirtualJoystick* joystick = nullptr;
    std::vector<hw::GameObject*> ALL_HUMANS_;
    difficulty store_difficulty = difficulty::easy;
    std::string store_name = "?";
    std::string store_motto = "?";
    std::unique_ptr<LevelRandom> level_rand;
    bool display_7am = false;
    hw::RoutineHandle auto_collect;
    bool can_press_round_end_buttons = false;
    hw::RoutineHandle random_yelling;
    hw::RoutineHandle countdown;
    level_status curr_level_status = level_status::not_started_yet;
    bool cam_disabled = true;
    float chance_AI_wander = 0;
    int players_origin_x = 0;
    int players_origin_z = 0;
    start_direction start_direction_t = start_direction::forward;
    float cam_lerp_speed = 0;
    std::shared_ptr<const hw::GameObject> humanoid_prefab;
    humanoid* player_humanoid = nullptr;
    std::shared_ptr<const hw::GameObject> throw_tp_prefab;
    glm::vec3 cam_offset{0.0f};
    std::string spr_gui_button_released;
    std::string spr_gui_button_pressed;
    VirtualButton* button_throw_tp = nullptr;
    VirtualButton* button_punch = nullptr;
    VirtualButton* button_collect = nullptr;
    VirtualButton* button_ram = nullptr;

    void hide_cart_full_txt();
    void TimeUp();
    void OnLevelEnded();
};
