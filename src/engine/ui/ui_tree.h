#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace hw {

class GameObject;
class Scene;

// What an object inherits from above as the tree is walked.
struct UiNodeState {
    const Canvas* canvas = nullptr;
    UiPlacement placement;
    float alpha = 1.0f;           // product of the canvas groups, this object's included
    bool blocks_raycasts = true;  // all canvas groups, this object's included
    std::optional<Rect> clip;     // masks of the ancestors, screen pixels
};

using UiVisitor = std::function<bool(GameObject&, const UiNodeState&)>;

// Root canvases of the scene that draw on the screen, in drawing order.
std::vector<const Canvas*> ui_canvases_in_order(const Scene& scene);

// Visits every active object below the screen's root canvases, canvas objects included, in
// drawing order (back to front). Returning false from visit skips the object's children.
void walk_ui(const Scene& scene, const UiVisitor& visit);
// The same for one canvas.
void walk_ui(const Canvas& canvas, const UiVisitor& visit);

}  // namespace hw
