#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

// Sits between the level camera rig and the camera. While the rig follows the player it slides
// the camera so that the view stays on the store: near an outer wall the player moves off
// centre instead of half the screen showing the background beyond the wall.
class CameraFraming : public hw::ComponentOf<CameraFraming> {
public:
    // Rectangles on the ground plane, x and z.
    struct Area {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    // At most this share of the half view is slid, so the player keeps out of the edges: less
    // across the screen, where the buttons and panels stand at both sides.
    static constexpr float kMaxSlideAcross = 0.45f;
    static constexpr float kMaxSlideAlong = 0.55f;
    // The slide (x, z) that brings the seen area inside the store, within those shares; an axis
    // on which the store is smaller than the view is centred.
    static glm::vec2 ShiftInside(const Area& seen, const Area& store);

    void late_update() override;

private:
    glm::vec3 shift_{0.0f};
};
