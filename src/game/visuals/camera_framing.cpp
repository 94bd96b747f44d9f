#include "game/visuals/camera_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera_component.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

namespace {

// Outer wall tops: the far walls are seen at this height, the near wall's foot on the floor.
constexpr float kWallTop = 2.2f;
constexpr float kSlideRate = 4.0f;  // per second
constexpr float kHeadHeight = 1.4f;

std::optional<glm::vec2> hit_plane(glm::vec3 from, glm::vec3 dir, float height) {
    if (std::fabs(dir.y) < 1e-5f) return std::nullopt;
    const float t = (height - from.y) / dir.y;
    if (t <= 0.0f) return std::nullopt;
    const glm::vec3 p = from + dir * t;
    return glm::vec2(p.x, p.z);
}

float axis_shift(float seen_min, float seen_max, float store_min, float store_max, float limit) {
    float shift = 0.0f;
    if (seen_max - seen_min >= store_max - store_min)
        shift = (store_min + store_max - seen_min - seen_max) * 0.5f;
    else if (seen_min < store_min)
        shift = store_min - seen_min;
    else if (seen_max > store_max)
        shift = store_max - seen_max;
    // The followed character stays clear of the screen's edges and the buttons there.
    return std::clamp(shift, -limit, limit);
}

}  // namespace

glm::vec2 CameraFraming::ShiftInside(const Area& seen, const Area& store, const Lens& lens) {
    const float half_along = (seen.max.y - seen.min.y) * 0.5f;
    float along =
        axis_shift(seen.min.y, seen.max.y, store.min.y, store.max.y, kMaxSlideAlong * half_along);
    auto half_width = [&] {
        return std::max(0.0f, lens.half_width - lens.shrink_per_slide * along);
    };
    // A strip at a side as wide as `strip` screen heights takes 2 * strip / aspect of the half
    // width.
    auto keep = [&](float strip) {
        return std::max(0.0f, 1.0f - 2.0f * strip / lens.aspect) * half_width();
    };
    // Beside a side wall with the store going on toward the near wall, the player is raised as
    // far as it takes to clear the buttons for the slide across the store needs. The raise sets
    // in a little before the buttons' reach runs out, so the camera never jumps.
    const float across_wanted = std::fabs(axis_shift(
        seen.min.x, seen.max.x, store.min.x, store.max.x, std::numeric_limits<float>::max()));
    const float beside = keep(kButtonColumns), above = keep(kEdgeStrip);
    const float room_below = seen.min.y - store.min.y;
    if (above > beside && along <= 0.0f && room_below > 0.0f) {
        // How much of the room between beside and above the buttons the slide needs.
        const float freed = std::min(1.0f, (across_wanted - beside) / (above - beside));
        float share = 0.0f;
        if (freed >= 0.0f) {
            // The inverse of the smooth step below.
            const float t = 0.5f - std::sin(std::asin(1.0f - 2.0f * freed) / 3.0f);
            share = glm::mix(kStillBesideButtons, kRaisedAboveButtons, t);
        } else if (freed > -kRaiseSetsIn) {
            share = kStillBesideButtons * (1.0f + freed / kRaiseSetsIn);
        }
        along = std::min(along, -std::min(share * half_along, room_below));
    }
    // A slide toward the near wall (a negative one) shows the player higher on the screen.
    const float raised =
        glm::smoothstep(kStillBesideButtons, kRaisedAboveButtons, -along / half_along);
    const float across_limit = glm::mix(keep(kButtonColumns), keep(kEdgeStrip), raised);
    return {axis_shift(seen.min.x, seen.max.x, store.min.x, store.max.x, across_limit), along};
}

void CameraFraming::late_update() {
    GameController* gc = GameController::Instance;
    hw::GameObject* rig = game_object().parent();
    hw::CameraComponent* lens = gc && gc->main_camera_child
                                    ? gc->main_camera_child->get_component<hw::CameraComponent>()
                                    : nullptr;
    glm::vec3 wanted(0.0f);
    if (gc && rig && lens && !gc->cam_disabled && mapControl::Instance) {
        // Where the screen's edges meet the store, seen from the rig without this slide.
        const glm::vec2 screen = hw::Ui::screen_size();
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
        const float half_h = std::tan(glm::radians(lens->settings.fov_y_degrees) * 0.5f);
        const glm::vec3 from = rig->position();
        const glm::vec3 f = rig->forward(), u = rig->up(), r = rig->right();
        const auto bottom = hit_plane(from, f - u * half_h, 0.0f);
        const auto top = hit_plane(from, f + u * half_h, kWallTop);
        // The sides at the screen's top corners, where the view is widest.
        const auto left = hit_plane(from, f + u * half_h - r * half_h * aspect, kWallTop);
        const auto right = hit_plane(from, f + u * half_h + r * half_h * aspect, kWallTop);
        const auto middle = hit_plane(from, f, 0.0f);
        if (bottom && top && left && right && middle) {
            // The near wall is seen from outside: the view starts at its inner face.
            const float edge = static_cast<float>(mapControl::map_w) - 0.5f;
            const Area store{{-0.5f, 0.5f}, {edge, edge}};
            const Area seen{{left->x, bottom->y}, {right->x, top->y}};
            // The player stands where the middle ray meets the floor.
            const glm::vec3 head(middle->x, kHeadHeight, middle->y);
            const float widen = half_h * aspect;
            const Lens lens{aspect, glm::dot(head - from, f) * widen, f.z * widen};
            const glm::vec2 s = ShiftInside(seen, store, lens);
            wanted = glm::inverse(rig->rotation()) * glm::vec3(s.x, 0.0f, s.y);
        }
    }
    const float t = std::clamp(static_cast<float>(hw::Time::delta_time()) * kSlideRate, 0.0f, 1.0f);
    shift_ += (wanted - shift_) * t;
    game_object().set_local_position(shift_);
}
