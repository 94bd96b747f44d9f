#pragma once
#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/instance.h"

// The on-screen stick. A pointer held on the base drags the knob within `joystickRange` of the
// base's centre; the output is the knob's offset divided by the range (length at most 1, x right,
// y forward). There is no dead zone: a small deflection gives a small speed. The level controller
// mirrors the movement keys into it with SetKeyboardInput, so the knob also shows key input.
//
// UI glue (until the stick sits on real canvas widgets, the two rectangles are plain values):
// - before the first Init and whenever the layout changes, copy the base's and the knob's sizes
//   into `joystickBackground->size` / `joystickKnob->size`, and the base's screen placement into
//   `joystickBackground->screen_center` and `screen_scale`;
// - forward the base's pointer down, drag and up events to OnPointerDown / OnDrag / OnPointerUp
//   with the pointer's screen position in pixels, y up (origin at the bottom left);
// - after every event and every SetKeyboardInput, copy `joystickKnob->anchored_position` onto
//   the knob (its position relative to the base's centre, in the base's local units).
class VirtualJoystick : public hw::ComponentOf<VirtualJoystick>,
                        public hw::HasInstance<VirtualJoystick> {
public:
    struct Background {
        glm::vec2 size{0.0f};           // local units
        glm::vec2 screen_center{0.0f};  // pixels, y up
        float screen_scale = 1.0f;      // pixels per local unit; not positive: not on screen
    };
    struct Knob {
        glm::vec2 size{0.0f};
        glm::vec2 anchored_position{0.0f};  // offset from the base's centre, local units
    };

    std::optional<Background> joystickBackground;
    std::optional<Knob> joystickKnob;
    // Largest knob offset from the centre in the base's local units; Init computes it when not
    // positive.
    float joystickRange = 0.0f;

    // Base width / 2 - knob width / 2 when the range is not set and both widgets exist.
    void Init();

    float Horizontal() const { return _inputVector.x; }
    float Vertical() const { return _inputVector.y; }
    bool PointerActive() const { return _pointerActive; }

    void OnPointerDown(glm::vec2 screen_position);
    void OnDrag(glm::vec2 screen_position);
    void OnPointerUp(glm::vec2 screen_position);

    // Mirrors key (or gamepad) movement: ignored while a pointer holds the stick; longer than 1
    // is scaled to length 1.
    void SetKeyboardInput(glm::vec2 v);

private:
    std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen_position) const;
    void PlaceKnob(glm::vec2 local);

    glm::vec2 _inputVector{0.0f};
    bool _pointerActive = false;
};
