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
    // How the camera sees the player's head, the part of the player farthest out on the
    // screen: the slide across keeps it clear of the screen's sides.
    struct Lens {
        float aspect = 16.0f / 9.0f;  // the screen's width to height
        // The view's half width, in ground units, at the depth of the player's head.
        float half_width = 0.0f;
        // How much that half width shrinks per unit the camera slides along (toward the far
        // wall, coming nearer the player).
        float shrink_per_slide = 0.0f;
    };
    // How far across the slide may take the player's head: a strip as wide as this share of the
    // screen's height stays clear at the sides, and at the lower corners the buttons' columns
    // with half a head and a little (in the middle of the screen a cart facing down reaches
    // their top, so only a slide along that raises the player frees that room).
    static constexpr float kEdgeStrip = 0.12f;
    static constexpr float kButtonColumns = 0.5f;
    // Along the view, at most this share of its half is slid.
    static constexpr float kMaxSlideAlong = 0.55f;
    // Slid toward the near wall by this share of the half view, the player is raised clear
    // above the buttons; by less than the second share, still beside them.
    static constexpr float kRaisedAboveButtons = 0.3f;
    static constexpr float kStillBesideButtons = 0.15f;
    // Beside a side wall the player is raised for a slide across past the buttons' reach, where
    // the store goes on toward the near wall; the raise sets in when the slide comes within this
    // share of the room between beside and above the buttons short of that reach.
    static constexpr float kRaiseSetsIn = 0.25f;
    // The slide (x, z) that brings the seen area inside the store, within those strips and that
    // share, raising the player where that frees the room; an axis on which the store is smaller
    // than the view is centred.
    static glm::vec2 ShiftInside(const Area& seen, const Area& store, const Lens& lens);

    void late_update() override;

private:
    glm::vec3 shift_{0.0f};
};
