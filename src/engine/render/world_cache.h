#pragma once
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_list.h"
#include "engine/render/view_projection.h"
#include "engine/ui/ui_draw_list.h"

namespace hw {

// Everything the world's picture depends on besides its draws.
struct WorldView {
    glm::ivec2 size{0};  // of the target the world is drawn into
    Camera camera;
    DirectionalLight light;
    glm::vec4 clear_color{0.0f};
    std::vector<glm::ivec4> covered;
    std::vector<UiDrawList> backdrops;
    // Id and version of each texture the backdrops name, in order.
    std::vector<glm::u64vec2> backdrop_textures;

    bool operator==(const WorldView&) const = default;
};

// Keeps the world's picture in a target from one frame to the next and finds what has to be
// drawn again: nothing while the view and every draw stay as they were (the store behind a
// level's first screens), the screen boxes of the draws that moved or changed (a cashier
// breathing), or all of it. A frame where much changes is drawn straight out, as without it.
class WorldCache {
public:
    struct Frame {
        bool into_target = false;  // drawn into the kept target, else straight to the output
        // Rectangles to draw again, x, y, width, height in target pixels from the top left.
        std::vector<glm::ivec4> redraw;
    };

    // `into_target`: the world goes into the target this frame whatever (drawn smaller). The
    // view is moved in and kept: read its lists back through view().
    Frame update(WorldView view, std::span<const DrawItem> draws, bool into_target);
    const WorldView& view() const { return view_; }
    // The world could not be kept this frame.
    void forget();

private:
    struct Record {
        uint64_t mesh = 0;
        int sub_mesh = 0;
        uint32_t layer = 0;
        glm::mat4 world{1.0f};
        uint64_t material = 0;
        BoundingSphere sphere;
    };

    // Notes what each draw is into now_.
    void record(std::span<const DrawItem> draws);
    bool changed_boxes(const ViewProjection& projection, glm::ivec2 size);

    WorldView view_;
    bool known_ = false;
    bool kept_ = false;
    bool recorded_ = false;  // last_ holds the draws of the last frame
    std::vector<Record> last_, now_;
    std::vector<glm::ivec4> boxes_;
};

}  // namespace hw
