/*
 * Builds the screen where the player picks a character: a slowly turning model, a panel with name
 * and description, and buttons to change or accept. A playerselectcontrol component is created
 * early, and the rest of the code hands it pointers to the model, texts and sounds it works with.
 * The buttons call back into that component. Several later steps find objects by name, so they
 * must come after the calls that create them.
 */
#include "game/scenes/character_select_scene.h"

#include <memory>
#include <string>

#include "engine/audio/clip_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera_component.h"
#include "engine/render/model_template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/menu_music_player.h"
#include "game/frontend/transitions_control.h"
#include "game/level/key_binding_manager.h"
#include "game/level/rotate.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/popup_host.h"
#include "game/scenes/settings_window.h"
#include "game/scenes/ui_parts.h"
#include "game/shop/playerselectcontrol.h"

using namespace front_end_parts;
using namespace ui_parts;

namespace {

// The character stands on the left of the screen, turning slowly to show off the outfit.
HumanModel* BuildStage(hw::Scene& scene) {
    // Expects a Main Camera with a CameraComponent to be in the scene already. Camera and target
    // share x = -1.5, so the view runs parallel to the z axis and the model, near x = 0, stands
    // off to one side of the centre.
    hw::GameObject* camera = scene.find_anywhere("Main Camera");
    camera->set_position({-1.5f, 1.1f, 5.6f});
    camera->look_at({-1.5f, 0.8f, 0.0f});
    camera->get_component<hw::CameraComponent>()->settings.fov_y_degrees = 32.0f;
    hw::GameObject* sun = scene.create("Directional Light");
    sun->look_at(glm::vec3(-0.35f, -0.7f, -0.6f));
    sun->add_component<hw::DirectionalLightComponent>();
    scene.create("SkinsControl")->add_component<SkinsControl>();

    hw::GameObject* turntable = scene.create("turntable");
    auto* turn = turntable->add_component<Rotate>();
    turn->rotate_axis = Rotate::axis::axis_y;
    turn->rate = 0.35f;
    // The model is a child of the turntable, so the turning happens on the parent and the model's
    // own transform is left alone.
    hw::GameObject* model = scene.instantiate(*hw::ModelLibrary::get("character"), turntable);
    model->set_name("main_model");
    if (hw::GameObject* cart = model->find("cart")) cart->set_active(false);
    return model->add_component<HumanModel>();
}

}  // namespace

void BuildCharacterSelectScene(hw::Scene& scene) {
    hw::GameObject* canvas = Backdrop(scene, {0.98f, 0.6f, 0.36f, 1.0f}, false);
    hw::GameObject* object = scene.create("playerselectcontrol");
    auto* select = object->add_component<playerselectcontrol>();
    object->add_component<MenuMusicPlayer>();
    select->main_model = BuildStage(scene);
    select->sfx_preview = hw::LoadClip("Assets/Sounds/preview");
    select->sfx_wrestle_bell = hw::LoadClip("Assets/Sounds/wrestling_bell");
    // The files count from 1 and the list from 0, so punch_effects[0] holds punch_1.
    for (int i = 1; i <= 4; i++)
        select->punch_effects.push_back(hw::LoadClip("Assets/Sounds/punch_" + std::to_string(i)));

    select->text_pick_a_hoarder = Title(*canvas, "text_pick_a_hoarder", 430, 120, kGold);
    // One loop makes both rolls; the sign of x decides which field gets the object, so the left
    // one needs a negative x.
    for (auto [name, x] :
         {std::pair{"header_roll_L", -420.0f}, std::pair{"header_roll_R", 420.0f}}) {
        hw::Image* roll = Picture(*canvas, name, kCentre, {x, 430}, {100, 100}, {1, 1, 1, 1});
        roll->sprite = "icon_roll";
        (x < 0 ? select->header_roll_L : select->header_roll_R) = &roll->game_object();
    }

    hw::GameObject* about =
        &Panel(*canvas, "about", kCentre, {390, 20}, {760, 600}, {1.0f, 0.98f, 0.93f, 0.94f})
             ->game_object();
    select->text_about_header = Label(*about, "text_about_header", kTop, {0, -20}, {700, 70}, 54);
    select->text_about_header->font = "BebasNeue";
    select->text_about_header->color = kGold;
    select->text_about_header->outline_color = kInk;
    select->char_name_text = Label(*about, "char_name_text", kTop, {0, -90}, {700, 90}, 72);
    select->char_name_text->font = "Lobster";
    select->char_name_text->outline_color = kInk;
    select->char_name_text->outline_width = 5.0f;
    select->char_description =
        ScrollingText(*about, "char_description", kTop, {0, -190}, {680, 390}, 36);
    select->char_description->color = kInk;

    // The callback holds a plain pointer to the component, which lives in the same scene as the
    // button. BigButton returns the caption, so the arrow can be set on the result.
    BigButton(*canvas, "button_previous", {-700, -380}, {150, 130}, kBlue, [select] {
        select->press_character_change(-1);
    })->text = "<";
    // The lookup uses the name given to BigButton just above; the two strings have to stay the
    // same, because the result is used at once.
    scene.find_anywhere("button_previous")->find("caption")->get_component<hw::Text>()->font_size =
        96;
    BigButton(*canvas, "button_next", {-180, -380}, {150, 130}, kBlue, [select] {
        select->press_character_change(1);
    })->text = ">";
    scene.find_anywhere("button_next")->find("caption")->get_component<hw::Text>()->font_size = 96;
    // The returned caption is kept in text_accept, so the control can reach the button's words
    // later.
    select->text_accept = BigButton(*canvas, "button_accept", {390, -390}, {460, 150}, kGreen,
                                    [select] { select->PressAccept(); });
    // Needs button_accept to exist, so it follows the BigButton call. The last argument is false
    // here.
    select->button_anm =
        AddAnimation(scene.find_anywhere("button_accept"), {"click_play_now"}, false);

    scene.create("KeyBindingManager")->add_component<KeyBindingManager>();
    // The settings window is built first, since the cog takes it as an argument.
    AddSettingsCog(scene, *BuildSettingsWindow(scene));
    // Going back changes to the menu scene without calling PressAccept.
    OnBack(*canvas, [] { TransitionsControl::Go("1-Menu", 1.0f); });
    // Names the accept button, so this string must change along with the button's name.
    FocusAtStart(scene, "button_accept");
    BuildPopupHost(scene);
    // The autopilot calls the same PressAccept as the button, so an automatic run takes the
    // player's path out of this screen.
    AutopilotPresses(scene, [select] { select->PressAccept(); });
}
