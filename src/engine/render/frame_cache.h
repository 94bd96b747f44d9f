#pragma once
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "engine/ui/ui_draw_list.h"

namespace hw {

// Keeps the whole picture, the world under its interface, from frame to frame: while the
// interface stays as it was and the kept world changed in a few places (see WorldCache), only
// those places and the quads of the interface that moved (a focus ring pulsing) are put
// together again. A frame where a text or much else changed is drawn as without it.
class FrameCache {
public:
    struct Frame {
        bool kept = false;  // put together in the kept picture, which is then copied out
        // Rectangles to put together again, x, y, width, height in output pixels from the top
        // left.
        std::vector<glm::ivec4> redraw;
    };

    // `world`: where the kept world was drawn again this frame, in output pixels; none when it
    // was drawn whole or not kept. `textures`: id and version of each texture the interface
    // names, in order. The interface is kept (moved in, never copied) to compare the next
    // frame with; draw it from interface().
    Frame update(glm::ivec2 size, const std::optional<std::vector<glm::ivec4>>& world,
                 std::vector<UiDrawList> interface, std::vector<glm::u64vec2> textures);
    // This frame's interface, as given to update.
    const std::vector<UiDrawList>& interface() const { return last_; }
    // The picture could not be kept this frame.
    void forget();

private:
    bool changed_quads(const std::vector<UiDrawList>& interface, glm::ivec2 size);

    glm::ivec2 size_{0};
    bool known_ = false;
    bool kept_ = false;
    std::vector<UiDrawList> last_;
    std::vector<glm::u64vec2> last_textures_;
    std::vector<glm::ivec4> rects_;
};

}  // namespace hw
