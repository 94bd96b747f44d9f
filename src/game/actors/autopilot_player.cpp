#include "game/actors/autopilot_player.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/random.h"
#include "game/actors/ai_scr.h"
#include "game/actors/dropped_tp.h"
#include "game/actors/humanoid.h"
#include "game/boss/ai_scr_boss.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace {

constexpr int kW = StoreMap::map_w;
// Where the body stands to collect or bank: inside the player's reach (1.5) and the cashier
// check's (2.0), with a margin for the last bit of sliding.
constexpr float kCollectStand = 1.4f;
constexpr float kCollectTry = 1.45f;
constexpr float kBankStand = 1.9f;
// A thrown roll is worth it only when it will surely fly into a loaded shopper.
constexpr float kThrowMin = 1.2f;
constexpr float kThrowMax = 6.0f;
constexpr int kThrowBudget = 20;
// Straight cells ahead needed before a ram (it dashes about five units).
constexpr int kRamRun = 7;
// Room kept between the player and the big boss's grab, and how near it may come before the
// player runs.
constexpr float kBossBerth = 1.5f;
constexpr float kBossRun = 3.5f;
constexpr int kEscapeWalk = 12;
constexpr double kRunSeconds = 3.0;
// Full carts banked beyond the requirement before the player leaves the rest to the shoppers.
constexpr int kSpareCarts = 1;
constexpr int kRetireWalk = 8;

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

glm::vec3 CentreOf(int cell) {
    return {static_cast<float>(cell / kW), 0.0f, static_cast<float>(cell % kW)};
}

double Now() {
    return hw::Time::time();
}

bool Landed(const hw::GameObject* roll) {
    const auto* drop = roll->get_component<dropped_tp>();
    return !drop || (drop->hit_ground && drop->cooldown == 0);
}

}  // namespace

void AutopilotPlayer::start() {
    body_ = game_object().get_component<humanoid>();
    map_ = mapControl::Instance;
    gc_ = GameController::Instance;
    if (gc_)
        for (hw::GameObject* o : gc_->ALL_HUMANS_)
            if (auto* h = o->get_component<humanoid>();
                h && h != body_ && h->mob_style == humanoid::mob_style_T::hoarder)
                shoppers_.push_back(h);
}

void AutopilotPlayer::SetInput(float h, float v) {
    body_->h_input = h;
    body_->v_input = v;
}

void AutopilotPlayer::update() {
    if (!body_ || !map_ || !gc_ || gc_->curr_level_status != level_status::RUNNING ||
        !body_->input_enabled)
        return;
    const double now = Now();
    if (running_since_ < 0) running_since_ = now;
    const glm::vec3 p = Flat(game_object().position());

    const int before = body_->filled_slots();
    if (body_->has_empty() && !Retired())
        for (hw::GameObject* r : map_->toilet_papers_remaining)
            if (glm::distance(p, Flat(r->position())) < kCollectTry && Landed(r)) {
                body_->attempt_collect();
                break;
            }
    const bool roll_gone =
        errand_ == errand::roll &&
        (roll_life_.expired() ||
         std::find(map_->toilet_papers_remaining.begin(), map_->toilet_papers_remaining.end(),
                   roll_) == map_->toilet_papers_remaining.end());
    if (body_->filled_slots() != before || roll_gone || now >= next_plan_at_) Plan();

    if (glm::distance(p, last_pos_) > 0.03f) {
        last_pos_ = p;
        still_since_ = now;
    } else if (!path_.empty() && now - still_since_ > 0.4 && now >= sidestep_until_) {
        // Pushed against someone: step aside for a moment, then think again.
        const glm::vec3 ahead = Flat(path_.front()) - p;
        const float side = hw::Random::Value() < 0.5f ? 1.0f : -1.0f;
        sidestep_ = glm::length(ahead) > 1e-4f
                        ? glm::normalize(glm::vec3(-ahead.z, 0.0f, ahead.x)) * side
                        : glm::vec3(side, 0.0f, 0.0f);
        sidestep_until_ = now + 0.3;
        still_since_ = now;
        next_plan_at_ = sidestep_until_;
    }

    // Caught: a ram at the end of the boss's grace period escapes it.
    if (humanoid* boss = ActiveBoss();
        boss && boss_brain_->_isGrabbing && !body_->is_ramming() &&
        glm::distance(p, Flat(boss->game_object().position())) <= boss_brain_->grabRange + 0.5f) {
        body_->do_cart_ram();
        return;
    }
    Fight();
    if (aim_at_) return;
    if (now < sidestep_until_) {
        SetInput(sidestep_.x, sidestep_.z);
        return;
    }
    Steer();
    TryRam();
}

// ---- Planning ----

bool AutopilotPlayer::Retired() const {
    return gc_->collected_this_level >=
           GameController::collect_required +
               kSpareCarts * humanoid::cart_slots * GameController::rolls_per_pack;
}

bool AutopilotPlayer::ShortOfRequired() const {
    return gc_->collected_this_level + body_->filled_slots() * GameController::rolls_per_pack <
           GameController::collect_required;
}

humanoid* AutopilotPlayer::ActiveBoss() {
    if (!looked_for_boss_ && gc_) {
        // The boss joins the characters during the level's set-up, before the store opens.
        looked_for_boss_ = true;
        for (hw::GameObject* o : gc_->ALL_HUMANS_)
            if (auto* h = o->get_component<humanoid>();
                h && h->mob_style == humanoid::mob_style_T::big_boss)
                if (auto* brain = o->get_component<ai_scr_boss>()) {
                    boss_ = h;
                    boss_brain_ = brain;
                }
    }
    return boss_ && !boss_->game_object().destroyed() && boss_->game_object().active_in_hierarchy()
               ? boss_
               : nullptr;
}

void AutopilotPlayer::FloodFromPlayer(glm::vec3 avoid, float berth) {
    dist_.fill(-1);
    const glm::ivec2 c =
        ai_scr::FindNearestWalkableTile(map_->store, ai_scr::CellOf(game_object().position()));
    start_cell_ = -1;
    if (c.x < 0) return;
    start_cell_ = c.x * kW + c.y;
    // Each cell is asked once whether it may be entered, not once from every side.
    std::array<bool, kCells> open;
    for (int x = 0, n = 0; x < kW; x++)
        for (int z = 0; z < kW; z++, n++)
            open[n] = map_->store.is_free_cell(x, z) &&
                      !(berth > 0 && glm::distance(CentreOf(n), avoid) < berth);
    std::array<int, kCells> queue;
    int head = 0, tail = 0;
    dist_[start_cell_] = 0;
    parent_[start_cell_] = -1;
    queue[tail++] = start_cell_;
    static constexpr int dx[4] = {1, -1, 0, 0};
    static constexpr int dz[4] = {0, 0, 1, -1};
    while (head < tail) {
        const int at = queue[head++];
        const int x = at / kW, z = at % kW;
        for (int k = 0; k < 4; k++) {
            const int nx = x + dx[k], nz = z + dz[k];
            if (!ai_scr::IsInBounds(nx, nz)) continue;
            const int n = nx * kW + nz;
            if (!open[n] || dist_[n] >= 0) continue;
            dist_[n] = dist_[at] + 1;
            parent_[n] = at;
            queue[tail++] = n;
        }
    }
}

int AutopilotPlayer::NearestCellBy(glm::vec3 target, float reach) const {
    const int tx = static_cast<int>(std::lround(target.x));
    const int tz = static_cast<int>(std::lround(target.z));
    int best = -1;
    for (int x = tx - 2; x <= tx + 2; x++)
        for (int z = tz - 2; z <= tz + 2; z++) {
            if (!ai_scr::IsInBounds(x, z)) continue;
            const int c = x * kW + z;
            if (dist_[c] < 0 || glm::distance(CentreOf(c), Flat(target)) >= reach) continue;
            if (best < 0 || dist_[c] < dist_[best]) best = c;
        }
    return best;
}

void AutopilotPlayer::PathTo(int cell) {
    path_.clear();
    for (int at = cell; at >= 0 && at != start_cell_; at = parent_[at])
        path_.push_back(CentreOf(at));
    std::reverse(path_.begin(), path_.end());
    // From off the start cell's centre, head for its centre first when the path is empty.
    if (path_.empty() && cell == start_cell_) path_.push_back(CentreOf(cell));
}

void AutopilotPlayer::Plan() {
    const double now = Now();
    next_plan_at_ = now + 0.5;
    errand_ = errand::none;
    path_.clear();
    // After running for a while without getting away (cornered), it goes about its business
    // for a moment, ramming out of a grab if it has to.
    humanoid* boss = now < bold_until_ ? nullptr : ActiveBoss();
    const glm::vec3 boss_at = boss ? Flat(boss->game_object().position()) : glm::vec3(0.0f);
    if (boss) {
        next_plan_at_ = now + 0.2;
        const bool close = glm::distance(Flat(game_object().position()), boss_at) <
                           boss_brain_->grabRange + kBossRun;
        if (!close) {
            fleeing_since_ = -1;
        } else if (fleeing_since_ < 0 || now - fleeing_since_ < kRunSeconds) {
            if (fleeing_since_ < 0) fleeing_since_ = now;
            PlanEscape(boss_at);
            return;
        } else {
            fleeing_since_ = -1;
            bold_until_ = now + kRunSeconds;
            boss = nullptr;
        }
    }
    if (boss) {
        // A berth round the boss while there is a way round it; straight on when it blocks them
        // all.
        FloodFromPlayer(boss_at, boss_brain_->grabRange + kBossBerth);
        if (start_cell_ >= 0 && PlanErrand()) return;
    }
    FloodFromPlayer(boss_at, 0.0f);
    if (start_cell_ >= 0) PlanErrand();
}

bool AutopilotPlayer::PlanErrand() {
    const double now = Now();
    int cashier = -1;
    glm::vec3 cashier_at(0.0f);
    for (const glm::vec3& c : map_->cashier_positions()) {
        const int cell = NearestCellBy(c, kBankStand);
        if (cell >= 0 && (cashier < 0 || dist_[cell] < dist_[cashier])) {
            cashier = cell;
            cashier_at = c;
        }
    }
    int roll_cell = -1;
    roll_ = nullptr;
    roll_life_.reset();
    if (body_->has_empty())
        for (hw::GameObject* r : map_->toilet_papers_remaining) {
            if (!Landed(r)) continue;
            const int cell = NearestCellBy(r->position(), kCollectStand);
            if (cell >= 0 && (roll_cell < 0 || dist_[cell] < dist_[roll_cell])) {
                roll_cell = cell;
                roll_ = r;
                roll_life_ = r->life();
            }
        }

    const float seconds_per_cell =
        static_cast<float>(hw::Time::fixed_delta_time) / std::max(body_->movement_speed, 0.001f);
    const double left = kStoreSeconds - (now - running_since_);
    bool bank = body_->filled_slots() > 0 && (!body_->has_empty() || roll_cell < 0 || Retired());
    if (!bank && roll_cell >= 0 && body_->filled_slots() > 0 && cashier >= 0) {
        // Bank what is in the cart when one more roll would leave no time to bank it.
        const float via_roll = static_cast<float>(dist_[roll_cell]) +
                               1.3f * glm::distance(CentreOf(roll_cell), Flat(cashier_at));
        bank = left < via_roll * seconds_per_cell + 2.5;
    }
    if (bank && cashier >= 0) {
        errand_ = errand::cashier;
        PathTo(cashier);
    } else if (Retired() && body_->filled_slots() == 0) {
        // Out of the way of the cashiers, the rest of the store left to the shoppers.
        int best = -1;
        for (int c = 0; c < kCells; c++)
            if (dist_[c] >= 0 && dist_[c] <= kRetireWalk &&
                (best < 0 || glm::distance(CentreOf(c), cashier_at) >
                                 glm::distance(CentreOf(best), cashier_at)))
                best = c;
        if (best >= 0) PathTo(best);
    } else if (roll_cell >= 0) {
        errand_ = errand::roll;
        PathTo(roll_cell);
    }
    return errand_ != errand::none || !path_.empty();
}

void AutopilotPlayer::PlanEscape(glm::vec3 boss) {
    // Without the berth, so that a player already inside it still finds a way out.
    FloodFromPlayer(boss, 0.0f);
    // Each cell's distance from the boss, measured once: the ways back share their cells.
    std::array<float, kCells> from_boss;
    for (int c = 0; c < kCells; c++)
        if (dist_[c] >= 0 && dist_[c] <= kEscapeWalk)
            from_boss[c] = glm::distance(CentreOf(c), boss);
    int best = -1;
    float best_distance = -1;
    for (int c = 0; c < kCells; c++) {
        if (dist_[c] < 0 || dist_[c] > kEscapeWalk) continue;
        // Far from the boss, and not by walking past it.
        float nearest_on_way = from_boss[c];
        for (int at = c; at >= 0 && at != start_cell_; at = parent_[at])
            nearest_on_way = std::min(nearest_on_way, from_boss[at] + 1.0f);
        if (nearest_on_way > best_distance) {
            best_distance = nearest_on_way;
            best = c;
        }
    }
    if (best < 0) return;
    errand_ = errand::flee;
    PathTo(best);
}

// ---- Moving ----

void AutopilotPlayer::Steer() {
    const glm::vec3 p = Flat(game_object().position());
    while (!path_.empty()) {
        const glm::vec3 d = path_.front() - p;
        const float reached = path_.size() > 1 ? 0.35f : 0.12f;
        if (glm::length(d) >= reached) break;
        path_.erase(path_.begin());
    }
    if (path_.empty()) {
        SetInput(0, 0);
        return;
    }
    const glm::vec3 d = glm::normalize(path_.front() - p);
    SetInput(d.x, d.z);
}

void AutopilotPlayer::TryRam() {
    const double now = Now();
    if (body_->is_ramming() || now < next_ram_at_ || static_cast<int>(path_.size()) < kRamRun)
        return;
    const glm::vec3 p = Flat(game_object().position());
    const glm::vec3 step = path_[1] - path_[0];
    for (int i = 1; i < kRamRun; i++)
        if (path_[static_cast<size_t>(i)] - path_[static_cast<size_t>(i - 1)] != step) return;
    // On the aisle's line and already heading down it.
    const glm::vec3 off = p - path_[0];
    const float lateral = std::abs(step.x) > 0 ? std::abs(off.z) : std::abs(off.x);
    const glm::vec3 heading = body_->prev_input_vec;
    if (lateral > 0.1f || glm::length(heading) < 1e-4f ||
        glm::dot(glm::normalize(heading), step) < 0.99f)
        return;
    body_->do_cart_ram();
    next_ram_at_ = now + 1.5;
}

// ---- Fighting ----

void AutopilotPlayer::Fight() {
    const double now = Now();
    // Robbing shoppers is for falling short; with the requirement in hand it plays clean and
    // punches only whoever blocks the way.
    const bool short_of_required = ShortOfRequired();
    if (short_of_required && AimAndThrow()) return;
    aim_at_ = short_of_required ? aim_at_ : nullptr;
    if (now < next_punch_at_) return;
    const glm::vec3 from =
        body_->punch_detector ? body_->punch_detector->position() : game_object().position();
    for (humanoid* other : shoppers_) {
        if (other->flying_in_arc || other->is_ramming()) continue;
        // Loaded shoppers lose packs to a punch; an empty one is punched only when in the way.
        const bool in_the_way = !path_.empty() && now - still_since_ > 0.2;
        if ((other->filled_slots() == 0 || !short_of_required) && !in_the_way) continue;
        if (glm::distance(from, other->game_object().position()) >= humanoid::punch_reach - 0.1f)
            continue;
        body_->do_punch(true, true);
        next_punch_at_ = now + 0.25;
        return;
    }
}

bool AutopilotPlayer::ClearLine(glm::vec3 from, glm::vec3 to) const {
    const float len = glm::distance(from, to);
    for (float s = 0.25f; s < len; s += 0.25f)
        if (!map_->map_empty_at(from + (to - from) * (s / len))) return false;
    return true;
}

bool AutopilotPlayer::AimAndThrow() {
    const double now = Now();
    if (body_->filled_slots() == 0 || body_->tps_thrown >= kThrowBudget || now < next_throw_at_ ||
        body_->is_ramming()) {
        aim_at_ = nullptr;
        return false;
    }
    const glm::vec3 p = Flat(game_object().position());
    humanoid* target = nullptr;
    for (humanoid* other : shoppers_) {
        if (other->flying_in_arc || other->filled_slots() == 0) continue;
        const glm::vec3 at = Flat(other->game_object().position());
        const float d = glm::distance(p, at);
        if (d < kThrowMin || d > kThrowMax || !ClearLine(p, at)) continue;
        if (!target || other->filled_slots() > target->filled_slots()) target = other;
    }
    if (!target) {
        aim_at_ = nullptr;
        return false;
    }
    const glm::vec3 dir = glm::normalize(Flat(target->game_object().position()) - p);
    const float along = glm::length(body_->prev_input_vec) > 1e-4f
                            ? glm::dot(glm::normalize(body_->prev_input_vec), dir)
                            : 0.0f;
    if (aim_at_ == target && along > 0.97f) {
        body_->do_throw_tp();
        next_throw_at_ = now + 0.5;
        aim_at_ = nullptr;
        return false;
    }
    aim_at_ = target;
    SetInput(dir.x, dir.z);
    return true;
}
