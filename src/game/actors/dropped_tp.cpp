#include "game/actors/dropped_tp.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/mapgen/map_control.h"

void dropped_tp::fixed_update() {
    if (cooldown > 0)
        cooldown = std::max(cooldown - static_cast<float>(hw::Time::delta_time()), 0.0f);
    glm::vec3 pos = game_object().position();
    if (auto* map = mapControl::Instance.get()) {
        if (map->map_empty_at(pos + glm::vec3(0, 0, velocity.z))) pos.z += velocity.z;
        if (map->map_empty_at(pos + glm::vec3(velocity.x, 0, 0))) pos.x += velocity.x;
    }
    if (!hit_ground) {
        if (pos.y + h_velocity <= 0) {
            hit_ground = true;
            pos.y = 0;
        } else {
            pos.y += h_velocity;
            h_velocity -= 0.01f;
        }
    }
    velocity *= 0.95f;
    game_object().set_position(pos);
    // Its centre stops short of a wall, its half-width would not: drawn against the wall's face,
    // not sunk into it nor, up in its arc, lying on the wall's top. Only the drawing moves.
    if (!hw::engine().frames_drawn()) return;
    if (auto* map = mapControl::Instance.get())
        if (hw::GameObject* model = game_object().find("Model")) {
            const glm::vec3 clear = map->DrawnClearOfBlockedCells(pos, kDrawnHalf) - pos;
            model->set_local_position({clear.x, model->local_position().y, clear.z});
        }
}
