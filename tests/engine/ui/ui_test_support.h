/*
 * Drives the UI of the running engine from tests, one frame of input at a time. The pointer and
 * key helpers each build a UiInputFrame and pass it to step(), which queues it before running the
 * frame, so a test can check the result once the call returns. The static box helpers create
 * widgets under a parent the test supplies.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/headless/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builders.h"
#include "engine/ui/ui_input_frame.h"
#include "engine/ui/ui_system.h"

namespace hw::test {

// Frames of pointer input fed through the event system of the running engine.
inline UiInputFrame pointer_frame(glm::vec2 at, bool down, bool held, bool up, int id = 0) {
    UiInputFrame f;
    f.pointers.push_back({id, at, down, held, up, {}});
    return f;
}

class UiScene {
public:
    // The harness member is constructed before this body runs, so the screen size is set with the
    // harness already in place.
    explicit UiScene(glm::vec2 screen = {1920, 1080}) { Ui::set_screen_size(screen); }

    Scene& scene() { return engine().scene(); }
    void step(UiInputFrame f = {}) {
        Ui::events().push(std::move(f));
        harness.frames(1);
    }
    void move(glm::vec2 at, bool held = false, int id = 0) {
        step(pointer_frame(at, false, held, false, id));
    }
    void down(glm::vec2 at, int id = 0) { step(pointer_frame(at, true, true, false, id)); }
    void drag(glm::vec2 at, int id = 0) { step(pointer_frame(at, false, true, false, id)); }
    void up(glm::vec2 at, int id = 0) { step(pointer_frame(at, false, false, true, id)); }
    // Press and release go in separate frames, so a tap advances the engine by two.
    void tap(glm::vec2 at, int id = 0) {
        down(at, id);
        up(at, id);
    }
    void key(UiKey k) {
        UiInputFrame f;
        f.keys.push_back({k, {}});
        step(std::move(f));
    }
    void type(std::string text) {
        UiInputFrame f;
        f.keys.push_back(UiKeyPress::typed(std::move(text)));
        step(std::move(f));
    }

    // A screen-space box in canvas units of a 1920 x 1080 canvas: top-left anchored.
    static RectTransform* box(GameObject& parent, const char* name, float x, float y, float w,
                              float h) {
        // The anchor is the top edge and y is negated, so a box at y = 100 gets position -100.
        return add_ui_child(parent, name, {0, 1}, {x, -y}, {w, h});
    }
    static Image* image_box(GameObject& parent, const char* name, float x, float y, float w,
                            float h) {
        return box(parent, name, x, y, w, h)->game_object().add_component<Image>();
    }

    Harness harness;
};

}  // namespace hw::test
