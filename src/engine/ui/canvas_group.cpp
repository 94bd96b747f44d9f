/*
 * Hands out alpha by name for animation, and refuses interaction when an enabled, non-interactable
 * group sits on the object or an ancestor.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace hw {

float* CanvasGroup::anim_property(std::string_view name) {
    return name == "alpha" ? &alpha : nullptr;
}

bool CanvasGroup::allows_interaction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->get_components<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace hw
