/*
 * Works out a canvas's size in pixels and in canvas units and the placement its children start
 * from, and makes the event system drop the object when the canvas is disabled or destroyed.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace hw {

glm::vec2 Canvas::pixel_size() const {
    return target_size ? *target_size : Ui::screen_size();
}

float Canvas::scale_factor() const {
    if (scale_factor_override) return *scale_factor_override;
    if (reference_resolution.y <= 0.0f) return 1.0f;
    return pixel_size().y / reference_resolution.y;
}

glm::vec2 Canvas::size() const {
    float s = scale_factor();
    return s > 0.0f ? pixel_size() / s : pixel_size();
}

UiPlacement Canvas::placement() const {
    // The canvas's pivot is the surface's centre, as children's local positions expect.
    glm::vec2 sz = size();
    UiPlacement p;
    p.offset = pixel_size() * 0.5f;
    p.surface_height = pixel_size().y;
    p.scale = glm::vec2(scale_factor());
    // On a 1280 x 720 surface the default reference height of 1080 gives scale 0.667 and size 1920
    // x 1080, so local is {-960, -540, 1920, 1080}.
    p.local = {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
    return p;
}

bool Canvas::is_root() const {
    for (const GameObject* o = game_object().parent(); o; o = o->parent())
        if (o->get_component<Canvas>()) return false;
    return true;
}

void Canvas::on_disable() {
    Ui::events().forget(&game_object());
}
void Canvas::on_destroy() {
    Ui::events().forget(&game_object());
}

}  // namespace hw
