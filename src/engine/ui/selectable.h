#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace hw {

class Graphic;

// A widget the player can point at, press and reach with the arrow keys or the gamepad. Its look
// follows its state: a tint colour laid over its target graphic, or a sprite swap on its image.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Focused, Disabled };

    bool interactable = true;
    // Arrow keys and the gamepad can move the focus here.
    bool navigable = true;
    Transition transition = Transition::ColorTint;
    // A descendant's name holding the graphic that shows the look; empty: this object.
    std::string target_graphic;
    glm::vec4 normal_color{1.0f};
    glm::vec4 highlighted_color{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 focused_color{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    // Sprite swap: the sprites shown in each state; an empty one keeps the image's own sprite.
    std::string highlighted_sprite, pressed_sprite, focused_sprite, disabled_sprite;

    // Interactable, active and allowed by every canvas group above.
    bool is_interactable() const;
    State state() const;
    bool is_focused() const;
    // Focused, and the focus is drawn (the last input was a key or the gamepad).
    bool shows_focus() const;
    bool is_hovered() const { return hovers_ > 0; }
    bool is_pressed() const { return presses_ > 0; }
    // Takes the keyboard and gamepad focus.
    void focus();
    Graphic* target() const;
    // Shows the current state on the target graphic; done every late step.
    void apply_look();

    // Enter or the gamepad's A while focused.
    virtual void on_submit() {}
    // An arrow key while focused (dir on screen, y down); true when the widget used it.
    virtual bool on_move(glm::vec2) { return false; }
    // Called when the focus arrives or leaves.
    virtual void on_focus() {}
    virtual void on_blur() {}

    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    void on_pointer_enter(const PointerEvent& e) override;
    void on_pointer_exit(const PointerEvent& e) override;
    void late_update() override { apply_look(); }
    void on_disable() override;

protected:
    Selectable() = default;
    // A copy starts with no pointer over it or pressing it.
    Selectable(const Selectable& other);

private:
    int hovers_ = 0;
    int presses_ = 0;
};

}  // namespace hw
