/*
 * Works out a widget's state on demand from its flags, its pointer counts and the event system's
 * focus, then writes the matching tint or sprite to the target graphic. The pointer handlers only
 * change two counters; the look follows when late_update calls apply_look. A subclass that
 * overrides late_update, a pointer handler or on_disable has to call the version here, or the look
 * and the counts go stale.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace hw {

// Each setting is copied by hand, so a new field must be added here or copies silently get its
// default. hovers_ and presses_ are left out and start at 0, because the exit and up that would
// balance them go to the original.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      PointerDownHandler(other),
      PointerUpHandler(other),
      PointerEnterHandler(other),
      PointerExitHandler(other),
      interactable(other.interactable),
      navigable(other.navigable),
      transition(other.transition),
      target_graphic(other.target_graphic),
      normal_color(other.normal_color),
      highlighted_color(other.highlighted_color),
      pressed_color(other.pressed_color),
      focused_color(other.focused_color),
      disabled_color(other.disabled_color),
      highlighted_sprite(other.highlighted_sprite),
      pressed_sprite(other.pressed_sprite),
      focused_sprite(other.focused_sprite),
      disabled_sprite(other.disabled_sprite) {}

bool Selectable::is_interactable() const {
    return interactable && is_active_and_enabled() &&
           CanvasGroup::allows_interaction(game_object());
}

// The order of the tests is the priority. Pressed also needs the pointer over the widget: dragging
// off a held widget shows Focused or Normal, and coming back shows Pressed again.
Selectable::State Selectable::state() const {
    if (!is_interactable()) return State::Disabled;
    if (is_pressed() && is_hovered()) return State::Pressed;
    if (shows_focus()) return State::Focused;
    if (is_hovered()) return State::Highlighted;
    return State::Normal;
}

bool Selectable::is_focused() const {
    return Ui::events().focused() == this;
}

bool Selectable::shows_focus() const {
    return is_focused() && Ui::events().focus_shown();
}

void Selectable::focus() {
    Ui::events().set_focus(this);
}

// Null when the named descendant does not exist or has no Graphic; apply_look then changes
// nothing. The name is looked up on each call, so a renamed or replaced child is picked up.
Graphic* Selectable::target() const {
    if (target_graphic.empty()) return game_object().get_component<Graphic>();
    GameObject* o = game_object().find_descendant(target_graphic);
    return o ? o->get_component<Graphic>() : nullptr;
}

void Selectable::apply_look() {
    Graphic* g = target();
    if (!g) return;
    State s = state();
    if (transition == Transition::ColorTint) {
        switch (s) {
            case State::Normal:
                g->state_tint = normal_color;
                break;
            case State::Highlighted:
                g->state_tint = highlighted_color;
                break;
            case State::Pressed:
                g->state_tint = pressed_color;
                break;
            case State::Focused:
                g->state_tint = focused_color;
                break;
            case State::Disabled:
                g->state_tint = disabled_color;
                break;
        }
    } else if (transition == Transition::SpriteSwap) {
        // Only an Image has a sprite to swap; with any other graphic this transition shows
        // nothing.
        auto* image = dynamic_cast<Image*>(g);
        if (!image) return;
        switch (s) {
            case State::Normal:
                // An empty state sprite hands the display back to the image's own sprite, so
                // Normal needs no sprite field.
                image->state_sprite.clear();
                break;
            case State::Highlighted:
                image->state_sprite = highlighted_sprite;
                break;
            case State::Pressed:
                image->state_sprite = pressed_sprite;
                break;
            case State::Focused:
                image->state_sprite = focused_sprite;
                break;
            case State::Disabled:
                image->state_sprite = disabled_sprite;
                break;
        }
    }
}

void Selectable::on_pointer_down(const PointerEvent&) {
    // A count rather than a flag, since several pointers can press at once: with two down,
    // releasing one leaves 1 and the widget stays pressed.
    presses_++;
}
void Selectable::on_pointer_up(const PointerEvent&) {
    // An up can arrive after on_disable has zeroed the count. Without the floor it would fall to
    // -1, and the next press would only bring it to 0, which does not count as pressed.
    presses_ = presses_ > 0 ? presses_ - 1 : 0;
}
void Selectable::on_pointer_enter(const PointerEvent&) {
    hovers_++;
}
void Selectable::on_pointer_exit(const PointerEvent&) {
    hovers_ = hovers_ > 0 ? hovers_ - 1 : 0;
}

void Selectable::on_disable() {
    // The matching exit and up may not come while the widget is disabled, so counts left standing
    // could show it hovered or pressed once it is enabled again.
    hovers_ = 0;
    presses_ = 0;
    Ui::events().forget(this);
}

}  // namespace hw
