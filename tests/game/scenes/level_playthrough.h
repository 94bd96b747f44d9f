#pragma once
#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "game/actors/red_flasher.h"
#include "game/actors/thrown_tp.h"
#include "game/scenes/player_driver.h"
#include "support/level_scene.h"

namespace level_test {

// What a scripted run of level 1 saw at each step.
struct Playthrough {
    bool running = false;
    bool reached_shelves = false;
    int packs_collected = 0;
    bool cart_full_shown = false;
    bool punched = false;
    bool rammed = false;
    bool threw = false;
    bool reached_cashier = false;
    int banked = 0;
    bool cart_full_hidden_after_banking = false;
    bool hit_flashed = false;
};

// Level 1 played from the keyboard: BEGIN, a look at the golden pack, walk to the shelves and
// take three packs with the collect key, punch, ram and throw, then walk to a cashier and bank
// the cart, and punch the nearest shopper. The other shoppers stand still, so the run depends
// on the keys alone. `moment` is told "gold_shelf", "cart_full", "punch", "ram", "throw", "bank"
// and "hit" at the frames that show them.
inline Playthrough PlayLevel1(LevelScene& s,
                              const std::function<void(const std::string&)>& moment) {
    Playthrough out;
    hw::Harness& h = *s.harness;
    h.live_input();
    hw::ScriptedInput keys;
    if (!s.UntilIntro()) return out;
    h.seconds(1.1);
    if (!s.gui().begin_button) return out;
    s.gui().begin_button->press();
    out.running =
        h.run_until([&] { return s.gc().curr_level_status == level_status::RUNNING; }, 9.0);
    if (!out.running) return out;
    humanoid& player = *s.gc().player_humanoid;
    for (hw::GameObject* o : s.gc().ALL_HUMANS_)
        if (auto* other = o->get_component<humanoid>(); other && other != &player)
            other->input_enabled = false;

    PlayerDriver driver(s.map(), player);
    auto walk = [&](double limit) {
        return h.run_until([&] { return driver.Steer(keys); }, limit);
    };
    const auto& cashiers = s.map().cashier_positions();
    auto near_cashier = [&](glm::vec3 c, float reach) {
        for (const glm::vec3& at : cashiers)
            if (glm::distance(PlayerDriver::Flat(at), c) < reach) return true;
        return false;
    };

    // A look at the golden pack from a cell off to its side, so the player does not hide it
    // from the camera.
    for (hw::GameObject* tp : s.map().toilet_papers_remaining) {
        const auto* a = tp->get_component<TpAttributes>();
        if (!a || !a->is_gold) continue;
        const glm::vec3 at = PlayerDriver::Flat(tp->position());
        if (driver.PlanTo([&](glm::vec3 c) {
                return glm::distance(c, at) < 3.0f && std::abs(c.x - at.x) > 1.5f && c.z < at.z;
            }) &&
            walk(12.0)) {
            driver.Steer(keys);
            h.frames(2);
            moment("gold_shelf");
        }
        break;
    }

    // The nearest plain packs out of the cashiers' reach, so the cart fills before banking.
    for (int tries = 0; tries < 6 && player.has_empty(); tries++) {
        if (!driver.PlanTo([&](glm::vec3 c) {
                return driver.PackNear(c, 1.2f) && !near_cashier(c, StoreMap::cashier_reach + 0.5f);
            }))
            break;
        out.reached_shelves = walk(12.0);
        driver.Steer(keys);
        h.frames(2);
        const int before = player.filled_slots();
        keys.tap("Space");
        h.frames(2);
        out.packs_collected += player.filled_slots() - before;
    }
    out.cart_full_shown = GUIController::IsActive(s.gui().overhead_cart_full);
    moment("cart_full");

    keys.tap("K");
    h.seconds(0.1);
    out.punched = player.anm && player.anm->is_playing("ability-punch");
    moment("punch");
    h.seconds(0.4);

    keys.tap("O");
    h.seconds(0.2);
    out.rammed = player.is_ramming();
    moment("ram");
    h.seconds(0.6);

    // Turned toward the more open side first, so the roll flies clear of the shelves.
    const glm::vec3 p = player.game_object().position();
    int open_x = 0, open_neg_x = 0;
    for (int d = 1; d <= 4; d++) {
        open_x += s.map().map_empty_at(p + glm::vec3(d, 0, 0));
        open_neg_x += s.map().map_empty_at(p - glm::vec3(d, 0, 0));
    }
    const char* turn = open_x >= open_neg_x ? "D" : "A";
    keys.press(turn);
    h.frames(4);
    keys.release(turn);
    h.frames(1);
    keys.tap("P");
    h.frames(7);
    out.threw = !h.scene().find_components<thrown_tp>().empty();
    moment("throw");

    out.reached_cashier = driver.PlanTo([&](glm::vec3 c) {
        return near_cashier(c, StoreMap::cashier_reach - 0.3f);
    }) && walk(15.0);
    driver.Steer(keys);
    h.run_until([&] { return s.gc().collected_this_level > 0; }, 1.0);
    h.seconds(0.15);
    moment("bank");
    out.banked = s.gc().collected_this_level;
    out.cart_full_hidden_after_banking = !GUIController::IsActive(s.gui().overhead_cart_full);

    // A punch on the nearest shopper.
    humanoid* target = nullptr;
    float best = 1e9f;
    for (hw::GameObject* o : s.gc().ALL_HUMANS_) {
        auto* other = o->get_component<humanoid>();
        const float d = glm::distance(o->position(), player.game_object().position());
        if (other && other != &player && d < best) {
            best = d;
            target = other;
        }
    }
    if (!target) return out;
    const glm::vec3 at = PlayerDriver::Flat(target->game_object().position());
    if (!driver.PlanTo([&](glm::vec3 c) {
            const float d = glm::distance(c, at);
            return d > 0.9f && d < 1.1f;
        }) ||
        !walk(15.0))
        return out;
    driver.Steer(keys);
    const glm::vec3 to = at - PlayerDriver::Flat(player.game_object().position());
    const char* face =
        std::abs(to.x) > std::abs(to.z) ? (to.x > 0 ? "D" : "A") : (to.z > 0 ? "W" : "S");
    keys.press(face);
    h.frames(2);
    keys.release(face);
    keys.tap("K");
    h.seconds(0.05);
    out.hit_flashed = target->game_object().get_component<RedFlasher>()->isHoldingRed;
    moment("hit");
    return out;
}

}  // namespace level_test
