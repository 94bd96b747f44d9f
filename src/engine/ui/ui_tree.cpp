/*
 * Walks the objects under the screen's root canvases and hands live ones to a visitor with the
 * state they inherit. That state goes down by value, so what one branch changes does not reach its
 * siblings. Drawing order comes from canvas sort order, then parent before child, then child
 * order.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace hw {
namespace {

bool live(const GameObject& o) {
    return o.active_in_hierarchy() && !o.destroyed();
}

void walk(GameObject& o, UiNodeState state, const UiVisitor& visit) {
    for (CanvasGroup* g : o.get_components<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
        state.alpha *= g->alpha;
        state.blocks_raycasts = state.blocks_raycasts && g->blocks_raycasts;
    }
    if (!visit(o, state)) return;
    // Applied after the visit, so a mask clips its descendants and not its own object.
    if (auto* mask = o.get_component<RectMask>(); mask && mask->enabled())
        state.clip = intersect(state.clip, to_screen_rect(state.placement));
    for (auto& child : o.children()) {
        if (!live(*child)) continue;
        UiNodeState cs = state;
        // A child without a RectTransform passes its parent's placement on.
        if (auto* rt = child->get_component<RectTransform>())
            cs.placement = place_child(state.placement, *rt);
        walk(*child, cs, visit);
    }
}

}  // namespace

std::vector<const Canvas*> ui_canvases_in_order(const Scene& scene) {
    std::vector<const Canvas*> out;
    for (Canvas* c : scene.find_components<Canvas>())
        if (c->enabled() && live(c->game_object()) && c->is_root() && !c->target_size)
            out.push_back(c);
    // Stable, so canvases with equal sort_order keep the order they were found in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    return out;
}

void walk_ui(const Scene& scene, const UiVisitor& visit) {
    for (const Canvas* c : ui_canvases_in_order(scene)) walk_ui(*c, visit);
}

void walk_ui(const Canvas& canvas, const UiVisitor& visit) {
    if (!canvas.enabled() || !live(canvas.game_object())) return;
    UiNodeState root;
    root.canvas = &canvas;
    root.placement = canvas.placement();
    walk(canvas.game_object(), root, visit);
}

}  // namespace hw
