#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "game/mapgen/start_direction.h"

namespace hw {
class Animation;
class GameObject;
}  // namespace hw

// The body of every walking character: motion on the store grid, bumping, the three-pack cart
// and the actions (collect, punch, ram, throw, hurt, bank). Steering and action calls come from
// the player's input or a brain; the motion runs every physics step.
class humanoid : public hw::ComponentOf<humanoid> {
public:
    enum class mob_style_T {
        hoarder = 0,
        player = 1,
        big_boss = 2,
        minion_senior = 3,
        minion_child = 4
    };
    enum class nearest_type_T { unknown = 0, tp = 1, cashier = 2 };

    static constexpr int cart_slots = 3;
    static constexpr float collect_reach_player = 1.5f;
    static constexpr float collect_reach_other = 3.0f;
    static constexpr float punch_reach = 1.6f;
    static constexpr float bump_reach = 1.0f;
    static constexpr float throw_speed = 0.28f;
    static constexpr float drop_speed = 0.25f;
    static constexpr float turn_rate = 22.0f;

    bool input_enabled = false;
    bool devoured = false;
    mob_style_T mob_style = mob_style_T::hoarder;
    float h_input = 0;
    float v_input = 0;
    glm::vec3 movement{0.0f};
    glm::vec3 punch_pushback{0.0f};
    glm::vec3 look_dir{0.0f};
    float movement_speed = 0;
    bool currently_bounced = false;
    int bounce_checker = 0;
    glm::vec3 input_vec{0.0f};
    glm::vec3 prev_input_vec{1.0f, 0.0f, 0.0f};
    float control = 1;
    std::array<hw::GameObject*, cart_slots> filled_cart_positons_{};
    hw::GameObject* punch_detector = nullptr;
    hw::GameObject* item_0 = nullptr;
    hw::GameObject* item_1 = nullptr;
    hw::GameObject* item_2 = nullptr;
    bool gold_0 = false;
    bool gold_1 = false;
    bool gold_2 = false;
    std::string gender = "?";
    bool flying_in_arc = false;
    hw::Animation* anm = nullptr;
    int tps_thrown = 0;
    int ram_amount = 0;

    // Finds the own animation and the punch point by name, so a template copy uses its own.
    void awake() override;
    void fixed_update() override;

    void face_dir(start_direction dir);
    void attempt_collect();
    bool has_empty() const;
    void dump_on_cashier();
    // True when the punch hit someone.
    bool do_punch(bool animate, bool miss_sfx);
    void do_cart_ram();
    void do_throw_tp();
    void hurt(float chance_drop, const hw::GameObject& puncher, bool drop_all);
    void do_bounce(const hw::GameObject& against, float amount, float control);
    void CreateTPDrop(const hw::GameObject& puncher, bool gold);
    void CreateCollectParticle(const hw::GameObject& item);
    void ResetAllVelocities();

    bool is_ramming() const { return ram_amount != 0; }
    // Steering works while control is above 0; the margin keeps float drift of the 0.1 steps
    // from handing steering back one step early.
    bool can_steer() const { return control > 0.0001f; }
    // Slot k's pack and golden flag (k in 0..2).
    hw::GameObject*& item(int k);
    bool& gold(int k);
    int filled_slots() const;

private:
    void bump_scan();
    void play_walking_clip();
    void grid_step();
    // Finds the cart's pack anchors on first use; a slot without one holds its pack on the body.
    void find_cart_anchors();
    // Empties the highest filled slot into a knocked-out pack; false when the cart was empty.
    bool drop_last_pack(const hw::GameObject& puncher);
    void destroy_slot(int k);
    void turn_to_look_dir();
    bool is_player() const { return mob_style == mob_style_T::player; }
};
