#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/ui/rect.h"
#include "engine/ui/text_style.h"

namespace hw {

class Canvas;
class Scene;
class Text;

// A textured, coloured rectangle. An empty texture means plain colour.
struct UiQuad {
    std::string texture;
    Rect rect;                 // pixels, top left, y down
    Rect uv{0, 0, 1, 1};       // v down
    glm::vec4 color{1.0f};     // alpha includes every canvas group above
    std::optional<Rect> clip;  // pixels; draw only inside

    bool operator==(const UiQuad&) const = default;
};

// A text to lay out and draw in a rectangle. The style's sizes are canvas units: multiply by
// pixel_scale for pixels. The style's colour alpha includes the canvas groups above.
struct UiTextDraw {
    const Text* widget = nullptr;
    std::string text;
    UiTextStyle style;
    Rect rect;  // pixels, top left, y down
    float pixel_scale = 1.0f;
    std::optional<Rect> clip;

    bool operator==(const UiTextDraw&) const = default;
};

using UiDrawCommand = std::variant<UiQuad, UiTextDraw>;

// Everything the interface draws this frame, back to front.
struct UiDrawList {
    std::vector<UiDrawCommand> commands;

    bool operator==(const UiDrawList&) const = default;
};

// Walks the scene's screen canvases (by sort order) and their objects (parents before children,
// earlier siblings first) into draw commands.
UiDrawList build_ui_draw_list(const Scene& scene);
// The same for one canvas, such as one drawing into a render target (pixels of that target).
UiDrawList build_ui_draw_list(const Canvas& canvas);

}  // namespace hw
