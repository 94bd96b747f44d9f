/*
 * Moves a character across the store grid one physics step at a time and handles its bumps,
 * punches, rams, throws and the packs in its cart. Each step looks for collisions first, then
 * turns input into movement, and last adds movement and pushback to the position where the map is
 * free. Packs travel from the map's list of remaining rolls into three cart slots, and from there
 * to the cashier totals, into thrown rolls, or back to the floor when a hit knocks them out. The
 * hits of one character act on others through do_bounce and hurt, and the game, map and audio
 * singletons are checked for null before use.
 */
#include "game/actors/humanoid.h"

#include <algorithm>
#include <limits>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "game/actors/actor_services.h"
#include "game/actors/ai_scr.h"
#include "game/actors/dropped_tp.h"
#include "game/actors/red_flasher.h"
#include "game/actors/thrown_tp.h"
#include "game/actors/tp_attributes.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/auto_destroy.h"
#include "game/frontend/vibration_manager.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace {

// Unit vector from one position to another; zero when they coincide.
glm::vec3 unit_towards(glm::vec3 from, glm::vec3 to) {
    // Below the length limit the division would blow up, so coinciding points give no direction
    // and a push or drop built on it has no sideways speed.
    glm::vec3 d = to - from;
    float len = glm::length(d);
    return len > 0.00001f ? d / len : glm::vec3(0.0f);
}

// May be null, so callers test the result before playing anything.
AudioControl* audio() {
    return AudioControl::Instance.get();
}

// Lets the loops over ALL_HUMANS_ meet null entries, destroyed objects and objects without this
// component.
humanoid* humanoid_of(hw::GameObject* o) {
    return o && !o->destroyed() ? o->get_component<humanoid>() : nullptr;
}

// The order matches the slot numbers: slot k hangs its pack on name k.
constexpr const char* cart_anchor_names[humanoid::cart_slots] = {"tp location 0", "tp location 1",
                                                                 "tp location 2"};

}  // namespace

void humanoid::awake() {
    anm = game_object().get_component<hw::Animation>();
    punch_detector = game_object().find_descendant("punch_detector");
}

// Returns a reference so that callers can fill or clear the slot through it. Any k other than 0 or
// 1 means slot 2.
hw::GameObject*& humanoid::item(int k) {
    return k == 0 ? item_0 : k == 1 ? item_1 : item_2;
}
bool& humanoid::gold(int k) {
    return k == 0 ? gold_0 : k == 1 ? gold_1 : gold_2;
}

int humanoid::filled_slots() const {
    return (item_0 ? 1 : 0) + (item_1 ? 1 : 0) + (item_2 ? 1 : 0);
}

bool humanoid::has_empty() const {
    return !item_0 || !item_1 || !item_2;
}

void humanoid::fixed_update() {
    // In the arc nothing below runs, so control, pushback and the ram stay as they were.
    if (flying_in_arc) return;
    // The mark lasts until this character's next step and keeps other characters' bump scans from
    // hitting it again meanwhile.
    currently_bounced = false;
    // Control lost to a hit returns by 0.1 a step: from -4 after a punch it needs about 50 steps
    // to reach 1, from -2 after a ram about 30.
    if (control < 1) control = std::min(control + 0.1f, 1.0f);
    // A ram lasts as long as the animation is playing; without an animation it ends at the next
    // step.
    if (is_ramming() && !(anm && anm->is_playing())) ram_amount = 0;

    bump_scan();

    // During a ram the input is not read, so input_vec keeps the direction do_cart_ram gave it.
    // Otherwise the last input that was not zero is kept for later rams and throws.
    if (!is_ramming()) {
        input_vec = glm::vec3(h_input, 0, v_input);
        if (glm::dot(input_vec, input_vec) >= 9.9999994e-11f) prev_input_vec = input_vec;
    }

    if (glm::dot(input_vec, input_vec) >= 9.9999994e-11f && can_steer() && input_enabled) {
        // Movement is a distance per step, not per second: grid_step adds it without a time
        // factor.
        movement = input_vec * movement_speed * (is_ramming() ? 2.0f : 1.0f);
        // The clamp keeps a long step from turning past the wanted direction.
        float t = std::clamp(static_cast<float>(hw::Time::delta_time()) * turn_rate, 0.0f, 1.0f);
        look_dir += (input_vec - look_dir) * t;
        turn_to_look_dir();
    } else {
        // Without usable input the character glides to a stop, with about a third of its movement
        // left after 10 steps.
        movement *= 0.9f;
    }

    play_walking_clip();
    // Fading before grid_step means a push of p first moves 0.8p and adds up to 4p on free floor:
    // 0.4 for a bump, 2 for a punch, 3.2 for a ram.
    punch_pushback *= 0.8f;
    grid_step();
}

// Looks for characters within bump_reach. Two walkers push each other lightly, while a rammer
// throws the other back and keeps its own course.
void humanoid::bump_scan() {
    // The countdown spaces out the scans, and its random restart below keeps characters from all
    // scanning on the same step.
    if (bounce_checker > 0) {
        bounce_checker--;
        return;
    }
    auto* gc = GameController::Instance.get();
    const glm::vec3 pos = game_object().position();
    bool hit = false;
    if (gc) {
        for (hw::GameObject* obj : gc->ALL_HUMANS_) {
            humanoid* o = humanoid_of(obj);
            // A ramming character is skipped, so walkers neither stop it nor are pushed by their
            // own scan; its scan deals the blow instead.
            if (!o || o == this || o->currently_bounced || o->is_ramming()) continue;
            if (o->mob_style == mob_style_T::minion_child) continue;
            if (glm::distance(pos, obj->position()) >= bump_reach) continue;
            if (!is_ramming()) {
                do_bounce(*obj, 0.1f, 0.1f);
                o->do_bounce(game_object(), 0.1f, 0.1f);
            } else {
                o->do_bounce(game_object(), 0.8f, -2.0f);
                o->hurt(0.1f, game_object(), false);
                hit = true;
            }
        }
    }
    // One sound and one vibration cover the whole scan, however many characters were hit.
    if (hit) {
        if (auto* a = audio()) a->PlayRandomPunchHit(pos);
        if (is_player()) VibrationManager::TriggerHaptic(HapticType::Medium);
    }
    bounce_checker = hw::Random::Range(4, 6);
}

// Starts a clip only when none is playing, so punches and rams play out. Seniors and children play
// theirs even when standing still.
void humanoid::play_walking_clip() {
    if (!anm || anm->is_playing()) return;
    const bool moving = glm::length(movement) > 0.01f;
    switch (mob_style) {
        case mob_style_T::minion_senior:
            anm->play("movement_senior");
            break;
        case mob_style_T::minion_child:
            anm->play("movement_child");
            break;
        case mob_style_T::hoarder:
        case mob_style_T::player:
            if (moving) anm->play("movement");
            break;
        // The boss's clips and stomp depend on which boss it is. With a walk clip, the stomp
        // sounds as each clip starts, since a playing clip returns above.
        case mob_style_T::big_boss: {
            actor_services::boss_clips clips = actor_services::BossClips(*this);
            if (moving) {
                if (!clips.walk_anm.empty()) anm->play(clips.walk_anm);
                if (!clips.stomp_sfx.empty())
                    if (auto* a = audio())
                        a->PlayAddressableAudioClipDistance(
                            "Assets/sfx/boss/" + clips.stomp_sfx + ".mp3", game_object().position(),
                            1, 1);
            } else if (!input_enabled && !clips.idle_anm.empty()) {
                anm->play(clips.idle_anm);
            }
            break;
        }
    }
}

// Tests the axes one at a time, so a character pressed diagonally against a shelf still slides
// along it. The z test starts from the new x, which stops it from cutting through a blocked corner
// cell. A blocked axis loses its whole step.
void humanoid::grid_step() {
    auto* map = mapControl::Instance.get();
    if (!map) return;
    glm::vec3 pos = game_object().position();
    const float sx = movement.x + punch_pushback.x;
    if (map->map_empty_at(pos + glm::vec3(sx, 0, 0))) pos.x += sx;
    const float sz = movement.z + punch_pushback.z;
    if (map->map_empty_at(pos + glm::vec3(0, 0, sz))) pos.z += sz;
    game_object().set_position(pos);
}

void humanoid::turn_to_look_dir() {
    game_object().look_at(game_object().position() + look_dir);
}

// Turns at once, unlike the gradual turn in fixed_update.
void humanoid::face_dir(start_direction dir) {
    switch (dir) {
        case start_direction::forward:
            look_dir = {0, 0, 1};
            break;
        case start_direction::down:
            look_dir = {0, 0, -1};
            break;
        case start_direction::left:
            look_dir = {-1, 0, 0};
            break;
        case start_direction::right:
            look_dir = {1, 0, 0};
            break;
    }
    turn_to_look_dir();
}

// Pushes this character away from `against` and sets its control. The new push replaces the old
// one, so hits do not add up.
void humanoid::do_bounce(const hw::GameObject& against, float amount, float new_control) {
    if (flying_in_arc || !actor_services::LaunchedFromMenu()) return;
    currently_bounced = true;
    // The boss is marked as bounced but keeps its place and its control.
    if (mob_style == mob_style_T::big_boss) return;
    punch_pushback = -unit_towards(game_object().position(), against.position()) * amount;
    control = new_control;
}

// Searches again until all three anchors are found, since they come with the cart item and may not
// exist at first. One still missing stays null, and attempt_collect then hangs the pack on the
// character itself.
void humanoid::find_cart_anchors() {
    if (filled_cart_positons_[0] && filled_cart_positons_[1] && filled_cart_positons_[2]) return;
    for (int k = 0; k < cart_slots; k++)
        filled_cart_positons_[k] = game_object().find_descendant(cart_anchor_names[k]);
}

// Finds the single nearest target, a pack or a cashier, and acts on that alone. A full cart leaves
// out the packs, so only cashiers compete. A player whose nearest target is a cashier gets nothing
// from this call.
void humanoid::attempt_collect() {
    auto* map = mapControl::Instance.get();
    auto* gc = GameController::Instance.get();
    if (!map || !gc) return;
    const glm::vec3 pos = game_object().position();
    float best = std::numeric_limits<float>::max();
    nearest_type_T kind = nearest_type_T::unknown;
    hw::GameObject* nearest = nullptr;
    bool nearest_gold = false;

    if (has_empty()) {
        for (hw::GameObject* r : map->toilet_papers_remaining) {
            if (!r) continue;
            float d = glm::distance(pos, r->position());
            if (!(d < best)) continue;
            // A pack just knocked out is passed over until its cooldown has run down to exactly 0.
            if (auto* drop = r->get_component<dropped_tp>(); drop && drop->cooldown != 0) continue;
            best = d;
            kind = nearest_type_T::tp;
            nearest = r;
            auto* attrs = r->get_component<TpAttributes>();
            nearest_gold = attrs && attrs->is_gold;
        }
    }
    for (const glm::vec3& c : map->cashier_positions()) {
        float d = glm::distance(pos, c);
        // Starts from the best pack distance, so a cashier must be strictly nearer to win; at
        // equal distance the pack is taken.
        if (d < best) {
            best = d;
            kind = nearest_type_T::cashier;
        }
    }

    if (kind == nearest_type_T::tp) {
        const float reach = is_player() ? collect_reach_player : collect_reach_other;
        if (!(best < reach) || !has_empty() || !gc->prefab_collect_tp) return;
        hw::Scene* scene = game_object().scene();
        if (!scene) return;
        find_cart_anchors();
        // Takes the lowest free slot, while throws and drops take the highest filled one, so the
        // filled slots stay together from slot 0.
        int k = !item_0 ? 0 : !item_1 ? 1 : 2;
        hw::GameObject* anchor =
            filled_cart_positons_[k] ? filled_cart_positons_[k] : &game_object();
        hw::GameObject* pack = scene->instantiate(*gc->prefab_collect_tp, anchor);
        pack->set_local_position(glm::vec3(0.0f));
        pack->set_local_rotation(glm::quat(1, 0, 0, 0));
        pack->set_local_scale(glm::vec3(1.0f));
        item(k) = pack;
        gold(k) = nearest_gold;
        if (nearest_gold) {
            if (hw::GameObject* model = pack->find("Model"))
                actor_services::UseGoldenMaterial(*model);
            if (auto* attrs = pack->get_component<TpAttributes>()) attrs->is_gold = true;
        }
        if (auto* a = audio(); a && is_player()) a->PlayClipOneShot(a->pick_up_tp, 1, 1);
        auto& list = map->toilet_papers_remaining;
        // The pack leaves the list before it is destroyed, so no later search finds it. It came
        // from this list, so the find succeeds.
        list.erase(std::find(list.begin(), list.end(), nearest));
        scene->destroy(nearest);
        if (is_player() && !has_empty()) actor_services::ShowCartFull();
    } else if (kind == nearest_type_T::cashier && !is_player()) {
        dump_on_cashier();
    }
}

// Harmless on an empty slot. The gold flag is cleared too, so callers that need it must read it
// first.
void humanoid::destroy_slot(int k) {
    hw::GameObject*& pack = item(k);
    if (pack && game_object().scene()) game_object().scene()->destroy(pack);
    pack = nullptr;
    gold(k) = false;
}

// Empties the cart and credits it: shoppers to the play statistics, the player to the level's
// totals. Without a GameController the cart is emptied all the same, but nothing is counted.
void humanoid::dump_on_cashier() {
    int n = 0;
    int g = 0;
    for (int k = 0; k < cart_slots; k++) {
        if (!item(k)) continue;
        n++;
        // A golden pack counts in both totals: two packs, one of them golden, add 2 x
        // rolls_per_pack to the level and rolls_per_pack_gold to the golden count.
        if (gold(k)) g += GameController::rolls_per_pack_gold;
        // Must come before destroy_slot, since the burst copies the pack's parent and placement.
        if (is_player()) CreateCollectParticle(*item(k));
    }
    tps_thrown = 0;
    for (int k = 0; k < cart_slots; k++) destroy_slot(k);
    auto* gc = GameController::Instance.get();
    if (!gc) return;
    if (!is_player()) {
        gc->play_stats.shopper_banked_rolls += n * GameController::rolls_per_pack;
        return;
    }
    if (n > 0) {
        gc->collected_this_level += n * GameController::rolls_per_pack;
        actor_services::ShowBankedRolls(gc->collected_this_level);
        if (g > 0) {
            gc->collected_this_level_gold += g;
            actor_services::ShowGoldenRolls(gc->collected_this_level_gold);
        }
        if (auto* a = audio()) a->PlayClipOneShot(a->cash_register, 1, 1);
        VibrationManager::TriggerHaptic(HapticType::Soft);
    }
    gc->hide_cart_full_txt();
}

void humanoid::CreateCollectParticle(const hw::GameObject& item_obj) {
    auto* gc = GameController::Instance.get();
    hw::Scene* scene = game_object().scene();
    if (!gc || !scene || !gc->prefab_collect_tp_particle_destroyed) return;
    // Hung on the pack's parent rather than the pack, so it moves with the cart and outlives the
    // pack.
    hw::GameObject* burst =
        scene->instantiate(*gc->prefab_collect_tp_particle_destroyed, item_obj.parent());
    burst->set_local_position(item_obj.local_position());
    burst->set_local_rotation(item_obj.local_rotation());
    burst->set_local_scale(item_obj.local_scale());
    auto* remover = burst->get_component<AutoDestroy>();
    if (!remover) remover = burst->add_component<AutoDestroy>();
    remover->DelayedDestroy(3);
}

// Hits every eligible character within punch_reach of the point in front, or of its own position
// when that part is missing. Returns whether anyone was hit.
bool humanoid::do_punch(bool animate, bool miss_sfx) {
    if (!input_enabled || is_ramming()) return false;
    if (animate && anm) {
        // Stopping first lets the punch cut off a walking clip.
        anm->stop();
        anm->play("ability-punch");
    }
    auto* gc = GameController::Instance.get();
    const glm::vec3 pos = game_object().position();
    const glm::vec3 reach_from = punch_detector ? punch_detector->position() : pos;
    bool hit = false;
    if (gc) {
        for (hw::GameObject* obj : gc->ALL_HUMANS_) {
            humanoid* o = humanoid_of(obj);
            if (!o || o == this || o->is_ramming() || o->mob_style == mob_style_T::minion_child)
                continue;
            if (glm::distance(reach_from, obj->position()) >= punch_reach) continue;
            o->do_bounce(game_object(), 0.5f, -4.0f);
            o->hurt(0.8f, game_object(), false);
            hit = true;
        }
    }
    if (hit) {
        if (auto* a = audio()) a->PlayRandomPunchHit(pos);
        if (is_player()) VibrationManager::TriggerHaptic(HapticType::Medium);
    } else if (miss_sfx && gc && gc->curr_level_status == level_status::RUNNING) {
        if (auto* a = audio()) a->PlaySfxDistance(a->clip_punch_miss, pos, 1, 1);
    }
    return hit;
}

// Charges along the last direction steered, which fixed_update then holds at double speed. After
// ResetAllVelocities with no input since, that direction is zero and the character rams on the
// spot.
void humanoid::do_cart_ram() {
    if (!input_enabled) return;
    input_vec = prev_input_vec;
    if (anm) {
        anm->stop();
        anm->play("ability-ram");
    }
    ram_amount = 1;
    if (auto* a = audio()) a->PlayClipOneShot(a->speed_boost, 1, 1);
}

void humanoid::do_throw_tp() {
    if (!input_enabled || filled_slots() == 0) return;
    if (anm) {
        anm->stop();
        anm->play("ability-punch");
    }
    if (auto* a = audio()) a->PlayClipOneShot(a->sfx_throw, 1, 1);
    tps_thrown += 1;
    auto* gc = GameController::Instance.get();
    // The pack stays in its slot while its rolls are thrown; the last one, when the count reaches
    // rolls_per_pack, removes it and starts the count again for the pack beneath.
    if (tps_thrown >= GameController::rolls_per_pack) {
        tps_thrown = 0;
        destroy_slot(item_2 ? 2 : item_1 ? 1 : 0);
        if (gc) gc->hide_cart_full_txt();
    }
    hw::Scene* scene = game_object().scene();
    if (!gc || !scene || !gc->throw_tp_prefab) return;
    hw::GameObject* roll =
        scene->instantiate(*gc->throw_tp_prefab, game_object().position(), glm::quat(1, 0, 0, 0));
    if (auto* t = roll->get_component<thrown_tp>()) {
        t->velocity = prev_input_vec * throw_speed;
        t->thrower = &game_object();
    }
}

// Returns false on an empty cart, which ends the drop_all loop in hurt.
bool humanoid::drop_last_pack(const hw::GameObject& puncher) {
    int k = item_2 ? 2 : item_1 ? 1 : item_0 ? 0 : -1;
    if (k < 0) return false;
    // Read before destroy_slot clears it, so that a golden pack lands golden.
    const bool was_gold = gold(k);
    destroy_slot(k);
    CreateTPDrop(puncher, was_gold);
    return true;
}

// Flashes the character, then may knock packs out. The boss, seniors, children and anyone in the
// arc only flash.
void humanoid::hurt(float chance_drop, const hw::GameObject& puncher, bool drop_all) {
    if (auto* flasher = game_object().get_component<RedFlasher>()) flasher->FlashRed();
    if (mob_style == mob_style_T::big_boss || mob_style == mob_style_T::minion_senior ||
        mob_style == mob_style_T::minion_child || flying_in_arc)
        return;
    const glm::vec3 source = puncher.position();
    if (drop_all) {
        while (drop_last_pack(puncher)) {
        }
    } else if (chance_drop > hw::Random::Value()) {
        drop_last_pack(puncher);
    } else {
        // The draw failed and the cart is untouched, so the thrown count and the cart-full text
        // stay. A hoarder may still fly off.
        if (mob_style == mob_style_T::hoarder)
            if (auto* brain = game_object().get_component<ai_scr>())
                brain->CheckShouldFlyOff(source);
        return;
    }
    // The pack on top is now a whole one, so rolls thrown from the lost pack no longer count.
    tps_thrown = 0;
    if (is_player())
        if (auto* gc = GameController::Instance.get()) gc->hide_cart_full_txt();
    if (mob_style == mob_style_T::hoarder)
        if (auto* brain = game_object().get_component<ai_scr>()) brain->CheckShouldFlyOff(source);
}

void humanoid::CreateTPDrop(const hw::GameObject& puncher, bool is_gold) {
    auto* gc = GameController::Instance.get();
    hw::Scene* scene = game_object().scene();
    if (!gc || !scene) return;
    const glm::vec3 pos = game_object().position();
    const glm::vec3 dir = unit_towards(pos, puncher.position());
    gc->play_stats.packs_knocked_out++;
    if (gc->tp_drop_prefab) {
        hw::GameObject* pack = scene->instantiate(*gc->tp_drop_prefab, pos, glm::quat(1, 0, 0, 0));
        if (auto* drop = pack->get_component<dropped_tp>()) {
            // Away from the puncher. dropped_tp keeps 95% of the drift a step, so the pack slides
            // up to 20 x drop_speed on free floor.
            drop->velocity = -dir * drop_speed;
            // dropped_tp takes 0.01 off this each step, so from floor height 0.15 rises to about
            // 1.2 and lands after some 31 steps, while 0.23 reaches about 2.76.
            drop->h_velocity = hw::Random::Range(0.15f, 0.23f);
            // With automatic collection on, the second of cooldown keeps the pack from going
            // straight back into a cart.
            if (hw::PlayerPrefs::Instance().GetInt("auto_roll_collection") == 1) drop->cooldown = 1;
        }
        if (is_gold) {
            if (hw::GameObject* model = pack->find("Model"))
                actor_services::UseGoldenMaterial(*model);
            if (auto* attrs = pack->get_component<TpAttributes>()) attrs->is_gold = true;
        }
        // attempt_collect searches only this list, so the pack must join it to be picked up.
        if (auto* map = mapControl::Instance.get()) map->toilet_papers_remaining.push_back(pack);
    }
    if (!gc->throw_tp_prefab) return;
    // The loose rolls come on top of the pack and take nothing from the cart. Each flies in a
    // random direction at up to throw_speed.
    for (int i = 0; i < 5; i++) {
        hw::GameObject* roll = scene->instantiate(*gc->throw_tp_prefab, pos, glm::quat(1, 0, 0, 0));
        auto* t = roll->get_component<thrown_tp>();
        if (!t) continue;
        glm::vec2 u = hw::Random::InsideUnitCircle();
        t->velocity = glm::vec3(u.x * throw_speed, 0, u.y * throw_speed);
        t->just_visual = true;
        t->bounce();
    }
}

// Stops the character at once instead of letting movement and pushback fade, and ends a ram.
// Control, facing and the cart are left alone.
void humanoid::ResetAllVelocities() {
    h_input = 0;
    v_input = 0;
    input_vec = glm::vec3(0.0f);
    prev_input_vec = glm::vec3(0.0f);
    movement = glm::vec3(0.0f);
    punch_pushback = glm::vec3(0.0f);
    ram_amount = 0;
}
