#pragma once
#include "engine/core/component.h"

class VirtualButton;
class VirtualJoystick;

// Shows a VirtualButton on its widgets and feeds it taps: children "bg" (image), "icon" (image)
// and "keybinding" (text) follow the button's look every frame; a pointer landing on the
// button is a tap.
class VirtualButtonView : public hw::ComponentOf<VirtualButtonView> {
public:
    void start() override;
    void late_update() override;

private:
    VirtualButton* button() const;
};

// Puts the on-screen stick on its widgets: the object is the base, its child "knob" the knob.
// Pointer events on the base steer; the knob shows the stick's output.
class VirtualJoystickView : public hw::ComponentOf<VirtualJoystickView> {
public:
    void start() override;
    void late_update() override;

private:
    void measure(VirtualJoystick& stick) const;
};
