/*
 * Builds the slide show that tells the back story: a title card, a framed picture with a caption
 * under it, a white flash and a skip button. The builder fills the fields of IntroControl, which
 * gets its pictures, sounds and screen parts from here. The skip button, the back handler and the
 * autopilot all lead to the same PressSkip.
 */
#include "game/scenes/intro_scene.h"

#include <string>

#include "engine/audio/audio_source_component.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera_component.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/frontend/intro_control.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/ui_parts.h"

using namespace front_end_parts;
using namespace ui_parts;

namespace {

// The slide pictures (assets/Sprites/intro_slide_*), shot from staged level moments by
// tools/guide_pictures.
void NameSlidePictures(IntroControl& intro) {
    // Gives the sprite names intro_slide_0 to intro_slide_5, so the picture files must keep this
    // numbering.
    for (int i = 0; i < 6; i++) intro.img[i] = "intro_slide_" + std::to_string(i);
}

}  // namespace

void BuildIntroScene(hw::Scene& scene) {
    scene.create("Main Camera")->add_component<hw::CameraComponent>()->settings.clear_color = {
        0.05f, 0.04f, 0.08f, 1.0f};
    hw::GameObject* canvas = hw::create_canvas(scene, "Canvas");
    hw::GameObject* object = scene.create("IntroControl");
    auto* intro = object->add_component<IntroControl>();
    NameSlidePictures(*intro);
    intro->slideshow = hw::LoadClip("Assets/Sounds/reveal");
    intro->stinger = hw::LoadClip("Assets/Sounds/clip_gong");
    // Music and narration each get a source of their own, so one can play or stop without the
    // other.
    intro->source_music = scene.create("source_music")->add_component<hw::AudioSourceComponent>();
    intro->source_narration =
        scene.create("source_narration")->add_component<hw::AudioSourceComponent>();

    hw::GameObject* card = Group(*canvas, "true_story_text", kCentre, {0, 0}, {1600, 400});
    // The title is a child of this card, so hiding the card hides both.
    intro->true_story_text = card;
    intro->based_on_true_story = Title(*card, "based_on_true_story", 0, 110, {1, 1, 1, 1});

    hw::GameObject* window = &Panel(*canvas, "visibility_window", kCentre, {0, 110}, {1100, 660},
                                    {0.98f, 0.95f, 0.86f, 1.0f})
                                  ->game_object();
    // Clips the picture to the window. The picture's box is 1180 wide and shifted by 40, so its
    // left edge meets the window's at -550 and 80 units are cut off on the right.
    window->add_component<hw::RectMask>();
    intro->visibility_window = window;
    intro->main_img = Picture(*window, "main_img", kCentre, {40, 0}, {1180, 660}, {1, 1, 1, 1});
    intro->main_img->preserve_aspect = true;
    intro->main_text = Label(*canvas, "main_text", kBottom, {0, 80}, {1380, 220}, 42);
    intro->main_text->alignment = hw::TextAlignment::Top;
    intro->main_text->outline_color = kInk;

    hw::RectTransform* flash = hw::add_ui_child(*canvas, "flash_white");
    flash->stretch_to_parent();
    // The flash covers the whole screen, so both its image and its group let the pointer through;
    // otherwise it would swallow clicks meant for the skip button.
    flash->game_object().add_component<hw::Image>()->raycast_target = false;
    intro->flash_white = flash->game_object().add_component<hw::CanvasGroup>();
    intro->flash_white->blocks_raycasts = false;

    hw::GameObject* skip = Group(*canvas, "skip_button", kBottomRight, {-30, 20}, {640, 70});
    intro->tap_to_skip = Label(*skip, "tap_to_skip", kCentre, {0, 0}, {640, 70}, 38);
    intro->tap_to_skip->alignment = hw::TextAlignment::Right;
    intro->tap_to_skip->color = {1, 1, 1, 0.8f};
    // The skip group has no picture, so the text itself has to take the pointer for the button to
    // be clickable.
    intro->tap_to_skip->raycast_target = true;
    skip->add_component<hw::Button>()->on_click.push_back([intro] { intro->PressSkip(); });
    OnBack(*canvas, [intro] { intro->PressSkip(); });
    FocusAtStart(scene, "skip_button");
    AutopilotPresses(scene, [intro] { intro->PressSkip(); });
}
