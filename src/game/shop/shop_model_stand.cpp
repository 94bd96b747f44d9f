/*
 * Turns the shop's figure and, each frame, sizes the orthographic camera and moves the figure so
 * that it stays on its widget.
 */
#include "game/shop/shop_model_stand.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera_component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

void ShopModelStand::late_update() {
    // Wraps the angle so it stays small: 359.5 plus 0.7 becomes 0.2.
    yaw_ = std::fmod(yaw_ + turn_rate * static_cast<float>(hw::Time::delta_time()), 360.0f);
    game_object().set_local_euler({0.0f, yaw_, 0.0f});
    if (!camera || !canvas || !widget) return;
    const glm::vec2 pixels = canvas->pixel_size();
    if (pixels.x <= 0 || pixels.y <= 0 || canvas->scale_factor() <= 0) return;
    // With 1080 pixels at scale 1 and 330 units, half is about 1.64.
    const float half = pixels.y / canvas->scale_factor() * 0.5f / ui_per_unit;
    camera->settings.projection = hw::Projection::Orthographic;
    camera->settings.ortho_half_height = half;
    const hw::Rect r = widget->screen_rect();
    const glm::vec2 centre = r.min() + r.size() * 0.5f;
    const glm::vec3 eye = camera->game_object().position();
    const float x = (centre.x - pixels.x * 0.5f) / pixels.y * 2.0f * half;
    // Screen y grows downwards and world y upwards, hence the swapped subtraction.
    const float y = (pixels.y * 0.5f - centre.y) / pixels.y * 2.0f * half;
    // The widget's centre is the figure's middle; its origin is at its feet.
    game_object().set_position({eye.x + x, eye.y + y - 0.7f, 0.0f});
}
