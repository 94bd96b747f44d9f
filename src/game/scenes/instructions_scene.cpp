/*
 * Builds the how-to-play screen: two picture-and-text panels under a header, with one button that
 * moves on. The builder fills the fields of instructions_ctr, and the button, the back handler and
 * the autopilot all call into that controller, so it is created before them.
 */
#include "game/scenes/instructions_scene.h"

#include <string>

#include "engine/audio/clip_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/menu_music_player.h"
#include "game/level/instructions_ctr.h"
#include "game/level/key_binding_manager.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/popup_host.h"
#include "game/scenes/settings_window.h"
#include "game/scenes/ui_parts.h"

using namespace front_end_parts;
using namespace ui_parts;

namespace {

// Returns the picture and hands the text back through the pointer, so one call fills two of the
// controller's fields.
hw::Image* PagePanel(hw::GameObject& canvas, const char* name, float x, hw::Text** text) {
    hw::GameObject* panel =
        &Panel(canvas, name, kCentre, {x, 30}, {700, 600}, {1.0f, 0.98f, 0.93f, 0.94f})
             ->game_object();
    // The pictures (assets/Sprites/howto_page_*) are shot from staged level moments by
    // tools/guide_pictures.
    hw::Image* picture = Picture(*panel, "picture", kTop, {0, -30}, {640, 330}, {1, 1, 1, 1});
    picture->preserve_aspect = true;
    *text = Label(*panel, "text", kBottom, {0, 30}, {640, 200}, 40);
    (*text)->color = kInk;
    (*text)->outline_width = 0.0f;
    return picture;
}

}  // namespace

void BuildInstructionsScene(hw::Scene& scene) {
    scene.create("KeyBindingManager")->add_component<KeyBindingManager>();
    // The corner rolls are left out because the panels need the room: each reaches 730 units from
    // the middle (380 + 350), and the rolls would sit at 700.
    hw::GameObject* canvas = Backdrop(scene, {0.45f, 0.78f, 0.6f, 1.0f}, false);
    hw::GameObject* object = scene.create("instructions_ctr");
    auto* ctr = object->add_component<instructions_ctr>();
    object->add_component<MenuMusicPlayer>();
    ctr->begin_game = hw::LoadClip("Assets/Sounds/begin_game");
    ctr->sfx_interface = hw::LoadClip("Assets/Sounds/sfx_interface");

    ctr->text_header = Title(*canvas, "text_header", 430, 110, kGold);
    for (auto [name, x] :
         {std::pair{"header_roll_L", -400.0f}, std::pair{"header_roll_R", 400.0f}}) {
        hw::Image* roll = Picture(*canvas, name, kCentre, {x, 430}, {90, 90}, {1, 1, 1, 1});
        roll->sprite = "icon_roll";
        (x < 0 ? ctr->header_roll_L : ctr->header_roll_R) = &roll->game_object();
    }
    ctr->img_left = PagePanel(*canvas, "panel_left", -380, &ctr->text_left);
    ctr->img_right = PagePanel(*canvas, "panel_right", 380, &ctr->text_right);
    ctr->text_button = BigButton(*canvas, "button_next", {0, -400}, {460, 140}, kGreen,
                                 [ctr] { ctr->press_being(); });
    // BigButton returns only the caption, so the button is found by name, which works only after
    // it has been built.
    ctr->anm_button = AddAnimation(scene.find_anywhere("button_next"), {"click_play_now"}, false);
    OnBack(*canvas, [ctr] { ctr->PressBack(); });

    AddSettingsCog(scene, *BuildSettingsWindow(scene));
    FocusAtStart(scene, "button_next");
    BuildPopupHost(scene);
    // Repeats, because one press may only turn the page and the screen has several.
    AutopilotPresses(
        scene, [ctr] { ctr->press_being(); }, true);
}
