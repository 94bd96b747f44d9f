/*
 * Builds the menu screen in code: one MenuController holds the widget pointers and sounds, and the
 * buttons call back into it through lambdas. The title and buttons go on the backdrop's canvas,
 * then the settings window, its cog and the notice popup are added. Steps that find an object by
 * name, such as the play animation and the starting focus, must come after that object is built.
 */
#include "game/scenes/menu_scene.h"

#include "engine/audio/clip_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/menu_music_player.h"
#include "game/level/key_binding_manager.h"
#include "game/level/rotate.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/popup_host.h"
#include "game/scenes/settings_window.h"
#include "game/scenes/ui_parts.h"

using namespace front_end_parts;
using namespace ui_parts;

void BuildMenuScene(hw::Scene& scene) {
    hw::GameObject* canvas = Backdrop(scene, {0.36f, 0.62f, 0.95f, 1.0f});
    hw::GameObject* object = scene.create("MenuController");
    auto* menu = object->add_component<MenuController>();
    object->add_component<MenuMusicPlayer>();
    // Clip names count from 1 while the vector counts from 0: i = 1 puts punch_1 at index 0 and i
    // = 4 puts punch_4 at index 3.
    for (int i = 1; i <= 4; i++)
        menu->punch_effects.push_back(hw::LoadClip("Assets/Sounds/punch_" + std::to_string(i)));
    menu->sfx_interface = hw::LoadClip("Assets/Sounds/sfx_interface");

    menu->title_first = Title(*canvas, "title", 350, 170, kGold);
    menu->title_warrior = Title(*canvas, "title_warrior", 200, 170, kGold);
    menu->title_2020_edition = Title(*canvas, "title_2020_edition", 80, 64, {1, 1, 1, 1});
    for (auto [name, x] : {std::pair{"tp_left", -300.0f}, std::pair{"tp_right", 300.0f}}) {
        hw::Image* roll = Picture(*canvas, name, kCentre, {x, 200}, {120, 120}, {1, 1, 1, 1});
        roll->sprite = "icon_roll";
        // Opposite signs turn the pair as mirror images: the roll at x = -300 gets 0.8, the one at
        // x = 300 gets -0.8.
        roll->game_object().add_component<Rotate>()->rate = x < 0 ? 0.8f : -0.8f;
        (x < 0 ? menu->tp_left : menu->tp_right) = &roll->game_object();
    }

    menu->button_play_now = BigButton(*canvas, "button_play_now", {0, -110}, {600, 170}, kGreen,
                                      [menu] { menu->PressPlayNow(); });
    // BigButton hands back the caption, not the button object, so the object is looked up by name.
    // The string must stay the same as the one given just above.
    menu->anm_play_now_button =
        AddAnimation(scene.find_anywhere("button_play_now"), {"click_play_now"}, false);
    menu->button_intro_movie = BigButton(*canvas, "button_intro_movie", {0, -290}, {420, 110},
                                         kBlue, [menu] { menu->PressViewIntro(); });
    menu->button_community =
        BigButton(*canvas, "button_community", {-330, -420}, {400, 100}, {0.95f, 0.55f, 0.3f, 1.0f},
                  [menu] { menu->PressCommunity(); });
    menu->button_more_games =
        BigButton(*canvas, "button_more_games", {330, -420}, {400, 100},
                  {0.72f, 0.45f, 0.95f, 1.0f}, [menu] { menu->PressMoreGames(); });

    scene.create("KeyBindingManager")->add_component<KeyBindingManager>();
    AddSettingsCog(scene, *BuildSettingsWindow(scene));
    FocusAtStart(scene, "button_play_now");
    BuildPopupHost(scene);
    AutopilotPresses(scene, [menu] { menu->PressPlayNow(); });
}
