/*
 * Connects the button and stick components to their widgets in both directions. Pointer listeners
 * added in start pass events to the component, and late_update copies the component's look back
 * onto the child widgets. The stick also needs the widgets' sizes and screen placement, which
 * measure refreshes before Init and again every frame, so a changed layout is picked up.
 */
#include "game/level/touch_controls_view.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_listener.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"

namespace {

// The stick speaks in screen pixels with y up; the interface in pixels with y down.
glm::vec2 y_up(glm::vec2 p) {
    // On a screen 1080 pixels high, y 100 becomes 980.
    return {p.x, hw::Ui::screen_size().y - p.y};
}

}  // namespace

VirtualButton* VirtualButtonView::button() const {
    return game_object().get_component<VirtualButton>();
}

void VirtualButtonView::start() {
    auto* listener = game_object().add_component<hw::PointerListener>();
    // The button is looked up at each press, so a press without a VirtualButton component does
    // nothing.
    listener->on_down = [this](const hw::PointerEvent&) {
        if (VirtualButton* b = button()) b->OnButtonClicked();
    };
}

void VirtualButtonView::late_update() {
    VirtualButton* b = button();
    // The button's look follows its state; a run that draws nothing has no look to keep.
    if (!b || !hw::engine().frames_drawn()) return;
    hw::GameObject& o = game_object();
    // While bg_sprite is empty the image keeps the sprite it was set up with.
    if (hw::GameObject* bg = o.find("bg"))
        if (auto* img = bg->get_component<hw::Image>(); img && !b->bg_sprite.empty())
            img->sprite = b->bg_sprite;
    if (hw::GameObject* icon = o.find("icon"))
        if (auto* r = icon->get_component<hw::RectTransform>()) {
            r->anchored_position = b->icon_position;
            r->size_delta = b->icon_size;
        }
    if (hw::GameObject* label = o.find("keybinding")) {
        label->set_active(b->keybinding_visible);
        if (auto* t = label->get_component<hw::Text>()) t->text = b->keybinding_text;
    }
}

// Replaces the stick's two rectangles with the widgets' current ones; without a base or knob
// widget the previous values stay.
void VirtualJoystickView::measure(VirtualJoystick& stick) const {
    auto* base = game_object().get_component<hw::RectTransform>();
    hw::GameObject* knob_object = game_object().find("knob");
    auto* knob = knob_object ? knob_object->get_component<hw::RectTransform>() : nullptr;
    if (!base || !knob) return;
    hw::Rect screen = base->screen_rect();
    glm::vec2 local = base->size();
    VirtualJoystick::Background bg;
    bg.size = local;
    bg.screen_center = y_up(screen.center());
    // A base 200 units wide that covers 300 pixels has scale 1.5. Zero width gives scale 0, which
    // the stick treats as not on screen.
    bg.screen_scale = local.x > 0 ? screen.w / local.x : 0.0f;
    stick.joystickBackground = bg;
    VirtualJoystick::Knob k;
    // The knob record is built anew, so its offset has to be carried over; otherwise the measure
    // in late_update would recentre the knob every frame.
    k.size = knob->size();
    k.anchored_position =
        stick.joystickKnob ? stick.joystickKnob->anchored_position : glm::vec2(0.0f);
    stick.joystickKnob = k;
}

void VirtualJoystickView::start() {
    VirtualJoystick* stick = game_object().get_component<VirtualJoystick>();
    if (!stick) return;
    // Init derives the range from the measured sizes, so measuring comes first.
    measure(*stick);
    stick->Init();
    auto* listener = game_object().add_component<hw::PointerListener>();
    // The listeners keep this plain pointer, so the stick component must live as long as they can
    // fire.
    listener->on_down = [stick](const hw::PointerEvent& e) {
        stick->OnPointerDown(y_up(e.position));
    };
    listener->on_drag = [stick](const hw::PointerEvent& e) { stick->OnDrag(y_up(e.position)); };
    listener->on_begin_drag = listener->on_drag;
    listener->on_up = [stick](const hw::PointerEvent& e) { stick->OnPointerUp(y_up(e.position)); };
}

void VirtualJoystickView::late_update() {
    VirtualJoystick* stick = game_object().get_component<VirtualJoystick>();
    if (!stick) return;
    measure(*stick);
    hw::GameObject* knob = game_object().find("knob");
    if (knob && stick->joystickKnob)
        if (auto* r = knob->get_component<hw::RectTransform>())
            r->anchored_position = stick->joystickKnob->anchored_position;
}
