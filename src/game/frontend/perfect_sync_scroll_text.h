#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace hw {
class RectTransform;
class Text;
}  // namespace hw

// A long text in a window: dragged up and down, it coasts on after a flick and slows to a stop,
// never past either end. The wheel moves it by notches, the page keys by a window's height. Sits on
// the window's object, so drags anywhere over the text reach it.
class PerfectSyncScrollText : public hw::ComponentOf<PerfectSyncScrollText>,
                              public hw::PointerDownHandler,
                              public hw::PointerUpHandler,
                              public hw::DragHandler,
                              public hw::ScrollHandler {
public:
    PerfectSyncScrollText() = default;
    // With its parts, so that they are there when it wakes.
    PerfectSyncScrollText(hw::RectTransform* mask, hw::RectTransform* content, hw::Text* text)
        : maskRect(mask), scroller(content), bodyText(text) {}

    hw::RectTransform *maskRect = nullptr, *scroller = nullptr;
    hw::Text* bodyText = nullptr;
    float decelerationRate = 10;
    // Canvas units one wheel notch moves the text, for a mouse.
    float wheelStep = 90;
    bool isDragging = false;
    glm::vec2 lastLocalPointerPos{0.0f};
    float velocityY = 0;

    void awake() override;
    void update() override;
    void on_pointer_down(const hw::PointerEvent& e) override;
    void on_drag(const hw::PointerEvent& e) override;
    void on_pointer_up(const hw::PointerEvent& e) override;
    void on_scroll(const hw::PointerEvent& e) override;

    // Moves the text up by deltaY (toward its end), kept between the top and GetMaxScrollY().
    void MoveBy(float deltaY);
    // How far the text can move: its height beyond the window's, or 0 when it fits.
    float GetMaxScrollY() const;
    // How far Page Up / Page Down (or the gamepad's right stick) move the text.
    float PageStep() const;

private:
    // A new text starts at its top.
    std::string shown_text_;
};
