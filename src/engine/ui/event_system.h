#pragma once
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/ui/ui_input_frame.h"

namespace hw {

class GameObject;
class InputField;
class Scene;
class Selectable;

// Turns each frame's pointers and keys into widget events: hit tests against the raycast targets
// (topmost first, honouring masks and canvas groups), pointer down, up, click, drag, enter, exit
// and scroll per pointer, focus moves by geometry, submit, back, page scrolls and text entry.
class EventSystem {
public:
    using Source = std::function<void(UiInputFrame&)>;

    // Pixels a held pointer moves before a drag starts.
    float drag_threshold = 10.0f;

    // The input adapter fills one frame at every frame start.
    void set_source(Source source) { source_ = std::move(source); }
    // A frame to process at the next frame start, before the source's (tests, scripted input).
    void push(UiInputFrame frame) { queued_.push_back(std::move(frame)); }
    // The frame-start step on the current scene.
    void process_frame();
    void process(Scene& scene, const UiInputFrame& frame);

    // The topmost raycast target under a screen point, or null.
    GameObject* raycast(const Scene& scene, glm::vec2 screen_point) const;
    // Whether a pointer is over a raycast target (the game ignores such touches).
    bool is_pointer_over_ui(int pointer_id) const;

    Selectable* focused() const { return focused_; }
    void set_focus(Selectable* selectable);
    // Whether the focus is drawn: it follows the last input device, a key or the gamepad shows
    // it, a pointer or touch press hides it. Kept across scenes and clear().
    bool focus_shown() const { return focus_shown_; }
    void show_focus(bool shown) { focus_shown_ = shown; }
    // The input field being edited, or null; while set the on-screen keyboard is wanted.
    InputField* editing() const;
    // The selectable reached from `from` in direction dir (screen, y down), or null. Without
    // `from`, the first in reading order (topmost, then leftmost). `within` keeps to what lies
    // under that object (a window's page).
    Selectable* navigate(const Scene& scene, const Selectable* from, glm::vec2 dir,
                         const GameObject* within = nullptr) const;
    // The scroll handler the page keys move: the topmost one the player can see and point at.
    GameObject* page_scroll_target(const Scene& scene) const;

    // Drops every reference to an object going away.
    void forget(const GameObject* object);
    void forget(const Selectable* selectable);
    void clear();

private:
    struct PointerState {
        glm::vec2 position{0.0f};
        glm::vec2 press_position{0.0f};
        bool held = false;
        bool dragging = false;
        bool click_eligible = false;
        GameObject* hit = nullptr;
        GameObject* press = nullptr;
        GameObject* click = nullptr;
        GameObject* drag = nullptr;
        std::vector<GameObject*> entered;
    };

    void process_pointer(Scene& scene, const UiPointer& p, PointerState& s);
    // A cancelled release (the pointer vanished) clicks nothing.
    void release(PointerState& s, int id, glm::vec2 position, bool cancelled);
    void update_hover(PointerState& s, int id, GameObject* hit);
    void process_key(Scene& scene, const UiKeyPress& key);

    Source source_;
    std::deque<UiInputFrame> queued_;
    std::map<int, PointerState> pointers_;
    Selectable* focused_ = nullptr;
    bool focus_shown_ = true;
};

}  // namespace hw
