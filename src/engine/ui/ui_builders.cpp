/*
 * Shortcuts that create an object, attach the interface component it needs and return a pointer
 * for further set-up.
 */
#include "engine/ui/ui_builders.h"

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace hw {

GameObject* create_canvas(Scene& scene, std::string name, int sort_order) {
    GameObject* o = scene.create(std::move(name));
    o->add_component<Canvas>()->sort_order = sort_order;
    return o;
}

RectTransform* add_ui_child(GameObject& parent, std::string name) {
    return parent.add_child(std::move(name))->add_component<RectTransform>();
}

RectTransform* add_ui_child(GameObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    RectTransform* rt = add_ui_child(parent, std::move(name));
    // With both anchors at one point the rectangle does not stretch with its parent, so size_delta
    // is its whole size and anchored_position the pivot's offset from that point.
    rt->anchor_min = rt->anchor_max = rt->pivot = anchor;
    rt->anchored_position = position;
    rt->size_delta = size;
    return rt;
}

}  // namespace hw
