/*
 * Builds the title menu: a camera and canvas, two outlined titles and one big button that hands
 * control to MenuController. BuildMenuScene creates the controller before the button, because the
 * click and the autopilot callback both hold its pointer. The helpers return the canvas or text
 * they make, which leaves the builder to add the wording and the wiring.
 */
#include "game/scenes/front_end_scenes.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/translation_control.h"
#include "game/level/game_controller.h"
#include "game/level/rotate.h"
#include "game/scenes/ui_parts.h"

using namespace ui_parts;

namespace {

constexpr glm::vec4 kInk{0.17f, 0.14f, 0.25f, 1.0f};

hw::GameObject* Backdrop(hw::Scene& scene, glm::vec4 sky) {
    hw::GameObject* camera = scene.create("Main Camera");
    camera->add_component<hw::CameraComponent>()->settings.clear_color = sky;
    hw::GameObject* canvas = hw::create_canvas(scene, "Canvas");
    // Rolls turning in the corners: the menu and the shop are still part of the frenzy.
    for (auto [x, rate] : {std::pair{-700.0f, 1.2f}, std::pair{700.0f, -1.2f}}) {
        // x and rate change sign together, so the two rolls mirror each other and turn in opposite
        // directions.
        hw::Image* roll = Picture(*canvas, "roll", kCentre, {x, 250}, {220, 220}, {1, 1, 1, 1});
        roll->sprite = "icon_roll";
        roll->game_object().add_component<Rotate>()->rate = rate;
    }
    return canvas;
}

hw::Text* Title(hw::GameObject& canvas, const char* name, float y, float size, glm::vec4 color) {
    // The box is 1.3 times the type size high, 247 units for the main title's 190, which leaves
    // room around the letters for the outline.
    hw::Text* t = Label(canvas, name, kCentre, {0, y}, {1600, size * 1.3f}, size);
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
    // The type size is a fixed 64 whatever the button's size, in a box as large as the button
    // itself.
    hw::Text* caption = Label(*b, "caption", kCentre, {0, 2}, size, 64);
    caption->font = "BebasNeue";
    caption->outline_color = kInk;
    b->add_component<hw::Button>()->on_click.push_back(std::move(on_press));
    return caption;
}

// --autopilot: presses the screen's button to go on, once the screen has been up a moment.
class FrontEndAutopilot : public hw::ComponentOf<FrontEndAutopilot> {
public:
    std::function<void()> press;
    void update() override {
        waited_ += hw::Time::delta_time();
        // The member is emptied before the call, so the press is sent once even if this update
        // runs again while the scene is changing.
        if (press && waited_ >= 0.5) std::exchange(press, nullptr)();
    }

private:
    double waited_ = 0;
};

void AutopilotPresses(hw::Scene& scene, std::function<void()> press) {
    // Without the option no helper object is made and the callback is dropped.
    if (!LaunchOptions::Current().autopilot) return;
    scene.create("Autopilot")->add_component<FrontEndAutopilot>()->press = std::move(press);
}

}  // namespace

void BuildMenuScene(hw::Scene& scene) {
    hw::GameObject* canvas = Backdrop(scene, {0.36f, 0.62f, 0.95f, 1.0f});
    auto* menu = scene.create("MenuController")->add_component<MenuController>();
    Title(*canvas, "title", 260, 190, {1.0f, 0.84f, 0.25f, 1.0f})->text = "HOARDWICK";
    Title(*canvas, "title_2020_edition", 110, 70, {1, 1, 1, 1})->text =
        TranslationControl::TranslateMainGame("GRABBLEMORE");
    // The pointer is captured by value, because the click comes after this function and its locals
    // are gone.
    BigButton(*canvas, "button_play_now", {0, -160}, {520, 150}, {0.36f, 0.84f, 0.36f, 1}, [menu] {
        menu->PressPlayNow();
    })->text = TranslationControl::TranslateMainGame("PLAY NOW");
    AutopilotPresses(scene, [menu] { menu->PressPlayNow(); });
}
