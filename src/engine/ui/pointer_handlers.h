#pragma once
#include <glm/glm.hpp>

namespace hw {

class GameObject;

// One pointer event. Positions are screen pixels, origin top left, y down.
struct PointerEvent {
    int pointer_id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 press_position{0.0f};
    // Movement since the last event of this pointer.
    glm::vec2 delta{0.0f};
    glm::vec2 scroll{0.0f};
    // A scroll from the page keys: scroll.y counts pages (positive toward the start), not notches.
    bool by_page = false;
    bool dragging = false;
    // The object hit under the pointer (a raycast target), or null.
    GameObject* hit = nullptr;
};

// Components take the pointer events they implement an interface for. An event goes to the
// nearest object, from the hit object up to its canvas, that has a component taking it; enter
// and exit go to every object that the pointer comes into or leaves.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEvent& e) = 0;
};

// Up goes to the object that took the down, wherever the pointer is now.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEvent& e) = 0;
};

// A click is a down and an up over the same click taker, without a drag by another object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEvent& e) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void on_pointer_enter(const PointerEvent& e) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void on_pointer_exit(const PointerEvent& e) = 0;
};

// A drag starts once a held pointer has moved the drag threshold from where it went down.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent& e) = 0;
    virtual void on_end_drag(const PointerEvent&) {}
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void on_scroll(const PointerEvent& e) = 0;
};

}  // namespace hw
