/*
 * Supplies the building blocks that menu-like screens are put together from: functions that create
 * objects in a scene, and two small components that act later. Backdrop comes first, since it
 * makes the canvas that Title, BigButton and OnBack attach to. Title and BigButton return the text
 * so that the caller can fill in the wording. FocusAtStart and AutopilotPresses add helper objects
 * of their own, which do their work once the scene runs.
 */
#include "game/scenes/front_end_parts.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera_component.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/frontend/launch_options.h"
#include "game/level/rotate.h"
#include "game/scenes/ui_parts.h"

using namespace ui_parts;

namespace front_end_parts {

namespace {

class FrontEndAutopilot : public hw::ComponentOf<FrontEndAutopilot> {
public:
    std::function<void()> press;
    bool repeat = false;
    void update() override {
        waited_ += hw::Time::delta_time();
        if (!press || waited_ < 0.5) return;
        // Starting again from zero keeps at least half a second between repeated presses; time
        // beyond the half second is dropped.
        waited_ = 0;
        // A single press empties the member before calling it, so it is not sent twice while the
        // screen is still changing.
        if (repeat)
            press();
        else
            std::exchange(press, nullptr)();
    }

private:
    double waited_ = 0;
};

class FocusOnStart : public hw::ComponentOf<FocusOnStart> {
public:
    std::string button_name;
    // The button is looked up by name here, not when the helper is made. With no such object, or
    // one without a Button, nothing is focused.
    void start() override {
        if (hw::GameObject* o = scene()->find_anywhere(button_name))
            if (auto* b = o->get_component<hw::Button>()) b->focus();
    }
};

}  // namespace

hw::GameObject* Backdrop(hw::Scene& scene, glm::vec4 sky, bool corner_rolls) {
    hw::GameObject* camera = scene.create("Main Camera");
    camera->add_component<hw::CameraComponent>()->settings.clear_color = sky;
    hw::GameObject* canvas = hw::create_canvas(scene, "Canvas");
    if (!corner_rolls) return canvas;
    // Rolls turning in the corners: the menus are still part of the frenzy.
    for (auto [x, rate] : {std::pair{-700.0f, 1.2f}, std::pair{700.0f, -1.2f}}) {
        hw::Image* roll = Picture(*canvas, "roll", kCentre, {x, 250}, {220, 220}, {1, 1, 1, 1});
        roll->sprite = "icon_roll";
        roll->game_object().add_component<Rotate>()->rate = rate;
    }
    return canvas;
}

hw::Text* Title(hw::GameObject& canvas, const char* name, float y, float size, glm::vec4 color) {
    // Narrower than a tablet's screen (1555 canvas units at 1440 x 1000), with room for the
    // rolls some headers put on either side.
    hw::Text* t = Label(canvas, name, kCentre, {0, y}, {1360, size * 1.3f}, size);
    t->font = "Lobster";
    t->color = color;
    t->outline_color = kInk;
    t->outline_width = 6.0f;
    return t;
}

hw::Text* BigButton(hw::GameObject& canvas, const char* name, glm::vec2 at, glm::vec2 size,
                    glm::vec4 color, std::function<void()> on_press) {
    hw::GameObject* b = Group(canvas, name, kCentre, at, size);
    hw::Image* bg = Picture(*b, "bg", kCentre, {0, 0}, size, color);
    bg->sprite = "button_wide";
    bg->type = hw::Image::Type::Sliced;
    bg->raycast_target = true;
    // The caption keeps off the border: a longer translation shrinks before it reaches it.
    const glm::vec2 inside = size - glm::vec2(std::max(24.0f, size.y * 0.4f), 12.0f);
    // A 460 by 140 button gives a caption box of 404 by 128 (140 * 0.4 = 56 off the width) and a
    // type size of 60.2. Below a height of 60 the fixed 24 units take over as the margin.
    hw::Text* caption = Label(*b, "caption", kCentre, {0, 2}, inside, size.y * 0.43f);
    caption->font = "BebasNeue";
    caption->outline_color = kInk;
    auto* button = b->add_component<hw::Button>();
    // The group has no picture of its own, so the button is pointed at its child by name; the two
    // strings must match.
    button->target_graphic = "bg";
    button->on_click.push_back(std::move(on_press));
    return caption;
}

void OnBack(hw::GameObject& canvas, std::function<void()> on_back) {
    canvas.add_component<hw::BackHandler>()->on_back = std::move(on_back);
}

void FocusAtStart(hw::Scene& scene, const char* button_name) {
    scene.create("Focus")->add_component<FocusOnStart>()->button_name = button_name;
}

void AutopilotPresses(hw::Scene& scene, std::function<void()> press, bool repeat) {
    // Without the option no helper is created and the callback is dropped, so screens can call
    // this unconditionally.
    if (!LaunchOptions::Current().autopilot) return;
    auto* pilot = scene.create("Autopilot")->add_component<FrontEndAutopilot>();
    pilot->press = std::move(press);
    pilot->repeat = repeat;
}

}  // namespace front_end_parts
