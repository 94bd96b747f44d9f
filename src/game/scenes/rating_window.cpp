#include "game/scenes/rating_window.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/consent/rating_stars_view.h"
#include "game/consent/spinner_turn.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"

namespace {

constexpr glm::vec2 kTop{0.5f, 1.0f}, kCentre{0.5f, 0.5f};
const glm::vec4 kInk{0.17f, 0.14f, 0.25f, 1.0f};

hw::GameObject& Child(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size) {
    return hw::add_ui_child(parent, name, anchor, position, size)->game_object();
}

hw::Text* Label(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, float font_size) {
    hw::Text* t = Child(parent, name, anchor, position, size).add_component<hw::Text>();
    t->font_size = font_size;
    t->alignment = hw::TextAlignment::Center;
    t->raycast_target = false;
    t->shrink_to_fit = true;
    return t;
}

hw::Button* WideButton(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                       glm::vec2 position, glm::vec4 color, hw::Text*& caption) {
    const glm::vec2 size{380, 100};
    hw::GameObject& b = Child(parent, name, anchor, position, size);
    hw::Image* bg = b.add_component<hw::Image>();
    bg->sprite = "button_wide";
    bg->type = hw::Image::Type::Sliced;
    bg->color = color;
    caption = Label(b, "text", kCentre, {0, 0}, size, 50);
    caption->font = "BebasNeue";
    caption->outline_width = 3.0f;
    return b.add_component<hw::Button>();
}

}  // namespace

void BuildRatingWindow(hw::GameObject& canvas, GUIController& gui) {
    hw::RectTransform* root = hw::add_ui_child(canvas, "rating_window");
    root->stretch_to_parent();
    gui.rating_window = &root->game_object();
    // The dimmed backdrop keeps the level-end buttons below out of reach.
    hw::Image* dim = gui.rating_window->add_component<hw::Image>();
    dim->color = {0.0f, 0.0f, 0.0f, 0.6f};
    gui.rating_window->add_component<hw::BackHandler>()->on_back = [&gui] {
        if (GUIController::IsActive(gui.rating_yes_no))
            if (GameController* gc = GameController::Instance) gc->PressNoThanksOnReviewScreen();
    };

    hw::GameObject& panel = Child(*gui.rating_window, "panel", kCentre, {0, 0}, {1100, 560});
    hw::Image* bg = panel.add_component<hw::Image>();
    bg->sprite = "panel";
    bg->type = hw::Image::Type::Sliced;
    bg->color = {1.0f, 0.96f, 0.86f, 1.0f};
    gui.rating_window_header = Label(panel, "rating_window_header", kTop, {0, -24}, {1000, 80}, 68);
    gui.rating_window_header->font = "BebasNeue";
    gui.rating_window_header->color = {1.0f, 0.78f, 0.2f, 1.0f};
    gui.rating_window_header->outline_width = 4.0f;
    gui.rating_window_body = Label(panel, "rating_window_body", kTop, {0, -112}, {960, 170}, 44);
    gui.rating_window_body->color = kInk;

    gui.rating_stars = &Child(panel, "rating_stars", {0.5f, 0.0f}, {0, 70}, {860, 160});
    auto* view = gui.rating_stars->add_component<RatingStarsView>();
    for (int i = 0; i < 5; i++) {
        const std::string name = "star_" + std::to_string(i + 1);
        hw::GameObject& star = Child(*gui.rating_stars, name.c_str(), {0.0f, 0.5f},
                                     {20.0f + i * 168.0f, 0}, {150, 150});
        hw::Image* image = star.add_component<hw::Image>();
        image->sprite = view->spr_empty;
        auto* button = star.add_component<hw::Button>();
        button->transition = hw::Selectable::Transition::None;
        button->on_click.push_back([rating = i + 1] {
            if (GameController* gc = GameController::Instance) gc->PressRatingStar(rating);
        });
        view->stars.push_back(button);
    }
    gui.rating_spinner = &Child(panel, "rating_spinner", {0.5f, 0.0f}, {0, 100}, {110, 110});
    hw::Image* dots = gui.rating_spinner->add_component<hw::Image>();
    dots->sprite = SpinnerTurn::FrameSprite(0);
    dots->color = {1.0f, 0.62f, 0.2f, 1.0f};
    gui.rating_spinner->add_component<SpinnerTurn>();

    gui.rating_yes_no = &Child(panel, "rating_yes_no", {0.5f, 0.0f}, {0, 50}, {860, 100});
    const glm::vec4 green{0.36f, 0.84f, 0.36f, 1.0f}, red{1.0f, 0.42f, 0.36f, 1.0f};
    gui.rating_review_button = WideButton(*gui.rating_yes_no, "rating_yes", {0.0f, 0.5f}, {20, 0},
                                          green, gui.rating_yes_text);
    gui.rating_review_button->on_click.push_back([] {
        if (GameController* gc = GameController::Instance) gc->PressSendReview();
    });
    hw::Button* no = WideButton(*gui.rating_yes_no, "rating_no", {1.0f, 0.5f}, {-20, 0}, red,
                                gui.rating_no_Text);
    no->on_click.push_back([] {
        if (GameController* gc = GameController::Instance) gc->PressNoThanksOnReviewScreen();
    });

    for (hw::GameObject* part :
         {gui.rating_window, gui.rating_stars, gui.rating_spinner, gui.rating_yes_no})
        part->set_active(false);
}
