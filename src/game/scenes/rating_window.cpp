/*
 * Builds the rating window under the level's canvas and stores its parts in the GUIController. The
 * stars, the spinner and the review buttons are three faces of one panel, placed over the same
 * lower area and switched by outside code. Presses go to whichever GameController is current at
 * that moment, not to one captured during the build.
 */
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
#include "game/scenes/ui_parts.h"

using namespace ui_parts;

namespace {

const glm::vec4 kInk{0.17f, 0.14f, 0.25f, 1.0f};
const glm::vec2 kRatingButton{380, 100};

}  // namespace

// The back handler keeps a reference to gui, so gui must live at least as long as the window.
void BuildRatingWindow(hw::GameObject& canvas, GUIController& gui) {
    hw::RectTransform* root = hw::add_ui_child(canvas, "rating_window");
    root->stretch_to_parent();
    gui.rating_window = &root->game_object();
    // The dimmed backdrop keeps the level-end buttons below out of reach.
    hw::Image* dim = gui.rating_window->add_component<hw::Image>();
    dim->color = {0.0f, 0.0f, 0.0f, 0.6f};
    // Back counts as "no thanks" only while the review buttons are up. During the star choice or
    // the spinner the key has no effect here, so the window stays open.
    gui.rating_window->add_component<hw::BackHandler>()->on_back = [&gui] {
        if (GUIController::IsActive(gui.rating_yes_no))
            if (GameController* gc = GameController::Instance) gc->PressNoThanksOnReviewScreen();
    };

    hw::GameObject& panel = *Group(*gui.rating_window, "panel", kCentre, {0, 0}, {1100, 560});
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
    gui.rating_window_body->outline_width = 0.0f;

    gui.rating_stars = Group(panel, "rating_stars", kBottom, {0, 70}, {860, 160});
    auto* view = gui.rating_stars->add_component<RatingStarsView>();
    // The stars step by 168 with a width of 150, which leaves gaps of 18: the offsets run 20, 188,
    // 356, 524, 692, and the last star ends at 842 of the group's 860.
    for (int i = 0; i < 5; i++) {
        const std::string name = "star_" + std::to_string(i + 1);
        hw::GameObject& star =
            *Group(*gui.rating_stars, name.c_str(), kLeft, {20.0f + i * 168.0f, 0}, {150, 150});
        hw::Image* image = star.add_component<hw::Image>();
        // The empty picture comes from the view, so the RatingStarsView has to be added before
        // this loop.
        image->sprite = view->spr_empty;
        auto* button = star.add_component<hw::Button>();
        button->transition = hw::Selectable::Transition::None;
        // The rating is copied into the lambda as i + 1, so the leftmost star sends 1 and the last
        // sends 5. With no GameController alive the press is dropped.
        button->on_click.push_back([rating = i + 1] {
            if (GameController* gc = GameController::Instance) gc->PressRatingStar(rating);
        });
        // Pushed from left to right, so stars[0] is the button for rating 1; the view's order
        // depends on this loop.
        view->stars.push_back(button);
    }
    gui.rating_spinner = Group(panel, "rating_spinner", kBottom, {0, 100}, {110, 110});
    hw::Image* dots = gui.rating_spinner->add_component<hw::Image>();
    dots->sprite = SpinnerTurn::FrameSprite(0);
    dots->color = {1.0f, 0.62f, 0.2f, 1.0f};
    gui.rating_spinner->add_component<SpinnerTurn>();

    gui.rating_yes_no = Group(panel, "rating_yes_no", kBottom, {0, 50}, {860, 100});
    const glm::vec4 green{0.36f, 0.84f, 0.36f, 1.0f}, red{1.0f, 0.42f, 0.36f, 1.0f};
    gui.rating_review_button = WideButton(*gui.rating_yes_no, "rating_yes", kLeft, {20, 0},
                                          kRatingButton, green, 50, gui.rating_yes_text);
    gui.rating_review_button->on_click.push_back([] {
        if (GameController* gc = GameController::Instance) gc->PressSendReview();
    });
    hw::Button* no = WideButton(*gui.rating_yes_no, "rating_no", kRight, {-20, 0}, kRatingButton,
                                red, 50, gui.rating_no_Text);
    no->on_click.push_back([] {
        if (GameController* gc = GameController::Instance) gc->PressNoThanksOnReviewScreen();
    });

    // The panel, header and body keep their own active state, so they appear as soon as
    // rating_window is shown. The stars, spinner and buttons must be switched on separately.
    for (hw::GameObject* part :
         {gui.rating_window, gui.rating_stars, gui.rating_spinner, gui.rating_yes_no})
        part->set_active(false);
}
