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
    // How far across the slide may take the player from the middle of the screen, in ground
    // units: far once a slide along has raised the player above the buttons at the screen's
    // lower corners, less beside them (in the middle of the screen the cart reaches down to
    // their top).
    struct Reach {
        float above_buttons = 0.0f;
        float beside_buttons = 0.0f;
    };
    // The reach on a screen of this width to height, for a view `half_width` ground units wide
    // each side of the player: the edges keep a strip as wide as this share of the screen's
    // height clear, and the buttons' columns this share (with half a character, and a little
    // for the player standing nearer the camera low on the screen).
    static constexpr float kEdgeStrip = 0.12f;
    static constexpr float kButtonColumns = 0.6f;
    static Reach ReachOn(float aspect, float half_width);
    // Along the view, at most this share of its half is slid.
    static constexpr float kMaxSlideAlong = 0.55f;
    // Slid toward the near wall by this share of the half view, the player is raised clear
    // above the buttons; by less than the second share, still beside them.
    static constexpr float kRaisedAboveButtons = 0.3f;
    static constexpr float kStillBesideButtons = 0.15f;
    // The slide (x, z) that brings the seen area inside the store, within that reach and share;
    // an axis on which the store is smaller than the view is centred.
    static glm::vec2 ShiftInside(const Area& seen, const Area& store, const Reach& reach);

    void late_update() override;

private:
    glm::vec3 shift_{0.0f};
};
