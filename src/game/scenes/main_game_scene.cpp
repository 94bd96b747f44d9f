#include "game/scenes/main_game_scene.h"

#include <iterator>
#include <memory>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera_component.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/layers.h"
#include "engine/render/model_template.h"
#include "engine/render/shader_catalog.h"
#include "engine/render/texture.h"
#include "engine/render/texture_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/actors/cashier_line.h"
#include "game/actors/character_template.h"
#include "game/actors/humanoid.h"
#include "game/actors/tp_attributes.h"
#include "game/command_line/level_autopilot.h"
#include "game/command_line/level_reporter.h"
#include "game/consent/age_gate.h"
#include "game/consent/popup_control.h"
#include "game/consent/rate_app_control.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/fast_start.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/transitions_control.h"
#include "game/level/anm_commands_2.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/instructions_ctr.h"
#include "game/level/key_binding_manager.h"
#include "game/level/level_progression.h"
#include "game/level/pc_detector.h"
#include "game/level/touch_controls_view.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"
#include "game/mapgen/map_control.h"
#include "game/scenes/boss_scene_parts.h"
#include "game/scenes/level_hud.h"
#include "game/scenes/popup_host.h"
#include "game/scenes/rating_window.h"
#include "game/scenes/ui_parts.h"
#include "game/shop/shop_control.h"
#include "game/shop/shop_popup_control.h"
#include "game/shop/shop_purchase.h"
#include "game/visuals/camera_framing.h"
#include "game/visuals/color_scheme_controller.h"
#include "game/visuals/scenery_cutaway.h"
#include "game/visuals/store_graphic_generator.h"

namespace {

// The guide line to the nearest cashier: dashes that scroll along the floor and a ring on the
// cashier.
void BuildCashierLine(hw::Scene& scene) {
    hw::GameObject* object = scene.create("CashierLine");
    auto* line = object->add_component<hw::LineRenderer>();
    line->width = 0.3f;
    line->color = {1.0f, 0.84f, 0.25f, 0.95f};
    // Dashes: four texels of line, four of gap, tiled along the line.
    std::vector<uint8_t> dash;
    for (int i = 0; i < 8; i++)
        for (uint8_t channel : {uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t(i < 4 ? 255 : 0)})
            dash.push_back(channel);
    auto texture = hw::Texture::from_rgba(8, 1, dash);
    texture->set_wrap(hw::TextureWrap::Repeat);
    line->material.set_texture("_MainTex", texture);
    auto* guide = object->add_component<CashierLine>();
    guide->cashier_circle = scene.instantiate(*hw::ModelLibrary::get("cashier_circle"));
    guide->cashier_circle->set_name("cashier_circle");
    guide->cashier_circle->set_active(false);
}

// The pack that sits on a shelf: the roll pack model moved to the shelf's "roll spot", so that
// the store puts it at the cell centre with the cell's turn.
std::shared_ptr<const hw::GameObject> RollPackOn(const hw::GameObject& shelf) {
    std::shared_ptr<hw::GameObject> pack = hw::ModelLibrary::get("roll_pack")->clone();
    pack->set_name("tp pack");
    pack->add_component<TpAttributes>();
    if (const hw::GameObject* spot = shelf.find("roll spot"))
        if (hw::GameObject* model = pack->find("Model"))
            model->set_local_position(spot->local_position());
    return pack;
}

}  // namespace

void BuildMainGameScene(hw::Scene& scene) {
    hw::GameObject* rig = scene.create("Main Camera Parent");
    // The framing slides the camera inside the rig; the camera's own position is for shakes.
    hw::GameObject* framing = scene.create("Camera Framing", rig);
    framing->add_component<CameraFraming>();
    framing->add_component<SceneryCutaway>();
    hw::GameObject* camera = scene.create("Main Camera", framing);
    auto* lens = camera->add_component<hw::CameraComponent>();
    lens->settings.fov_y_degrees = 42.0f;
    // Item pictures are staged on a layer of their own, for their own cameras only.
    lens->settings.culling_mask &= ~hw::layer_bit(*hw::layer_index("ItemScreenshot"));
    hw::GameObject* sun = scene.create("Directional Light");
    sun->look_at(glm::vec3(-0.35f, -0.8f, 0.45f));
    sun->add_component<hw::DirectionalLightComponent>();
    ui_parts::AddAnimation(rig, {"intro-anm"}, false);
    rig->add_component<anm_commands_2>();

    // The background gradient fills the screen behind the store; white until the store's
    // colours are known.
    hw::publish_sprite(mapControl::kBackgroundSprite, 1, 1, {255, 255, 255, 255});
    hw::GameObject* bg = hw::create_canvas(scene, "bg_gradient", -1);
    hw::RectTransform* fill = hw::add_ui_child(*bg, "picture");
    fill->stretch_to_parent();
    hw::Image* fill_image = fill->game_object().add_component<hw::Image>();
    fill_image->sprite = mapControl::kBackgroundSprite;
    fill_image->raycast_target = false;
    scene.create("KeyBindingManager")->add_component<KeyBindingManager>();

    hw::GameObject* gui_object = scene.create("GUIController");
    auto* gui = gui_object->add_component<GUIController>();
    VirtualButton* action_buttons[4] = {};
    BuildLevelHud(scene, *gui, action_buttons);
    VirtualJoystick* stick = BuildLevelStick(*gui->mainCanvas);
    // Over everything else of the HUD, the stick included.
    BuildRatingWindow(*gui->mainCanvas, *gui);
    BuildCashierLine(scene);
    BuildPopupHost(scene);
    BuildBossControl(scene, *gui, *camera);
    gui_object->add_component<RateAppControl>();

    hw::GameObject* grid_object = scene.create("mapControl");
    auto* map = grid_object->add_component<mapControl>();
    map->generic_tile = hw::ModelLibrary::get("floor_tile");
    map->car_park = hw::ModelLibrary::get("car_park");
    map->parked_car = hw::ModelLibrary::get("parked_car");
    // Two quiet patterns mixed cell by cell read as one floor; the busier ones stay for
    // hand-made stores.
    map->floor_tiles_textures = {"floor_terrazzo", "floor_squares"};
    map->mat_golden_rolls = std::string(hw::shaders::kColorDetailMapGold);
    // Model recipes by object index (5, the plain object, is a pallet). Their names are the
    // ones the boss intro looks for when it hides scenery between camera and boss.
    static const char* const kModels[] = {"",
                                          "shelf_two_tone",
                                          "wall",
                                          "shelf_one_tone",
                                          "wall_unit",
                                          "pallet",
                                          "cashier",
                                          "dev_cashier_part",
                                          "dev_keep_clear",
                                          "dev_doorway",
                                          "dev_display_area_1",
                                          "dev_display_area_2",
                                          "wall_poster",
                                          "floor_poster",
                                          "jumbo_poster",
                                          "dev_start_area",
                                          "frozen",
                                          "low display",
                                          "pallet"};
    for (int i = 0; i < static_cast<int>(std::size(kModels)); i++) {
        world_scenery entry;
        entry.name = i == 0 ? "empty" : kModels[i];
        if (i == map_object::cashier) {
            // The cashier at the till keeps busy until a boss makes them hide.
            std::shared_ptr<hw::GameObject> cashier = hw::ModelLibrary::get(kModels[i])->clone();
            ui_parts::AddAnimation(cashier.get(), {"grocery-person", "grocery-person-hide"}, true)
                ->seen_only_below = "human";  // the till stays put: only the figure bobs and ducks
            entry.object_template = cashier;
        } else if (i != 0) {
            entry.object_template = hw::ModelLibrary::get(kModels[i]);
        }
        if (IsShelfIndex(i)) entry.toilet_paper = RollPackOn(*entry.object_template);
        map->scenery_prefabs.push_back(std::move(entry));
    }

    auto* audio = scene.create("AudioControl")->add_component<AudioControl>();
    audio->LoadClips();
    audio->player_position = []() -> std::optional<glm::vec3> {
        GameController* gc = GameController::Instance;
        if (!gc || !gc->player_humanoid) return std::nullopt;
        return gc->player_humanoid->game_object().position();
    };
    audio->level_running = [] {
        GameController* gc = GameController::Instance;
        return gc && gc->curr_level_status == level_status::RUNNING;
    };

    // The catalogue dresses the characters from their items; the picture stage makes the
    // new challenger's portrait.
    scene.create("SkinsControl")->add_component<SkinsControl>();
    BuildItemScreenshotStage(*scene.create("ItemScreenshots"));

    hw::GameObject* controller_object = scene.create("GameController");
    auto* gc = controller_object->add_component<GameController>();
    controller_object->add_component<ColorSchemeController>();
    // Fast enough that the poster is ready within the loading spinner's first second.
    controller_object->add_component<StoreGraphicGenerator>()->generationSpeed = 64;
    gc->main_camera_parent = rig;
    gc->main_camera_child = camera;
    gc->bg_gradient = bg;
    // High and steep enough to see over the front wall from the start row.
    gc->cam_offset = {0.0f, 10.5f, -3.6f};
    gc->button_collect = action_buttons[0];
    gc->button_punch = action_buttons[1];
    gc->button_ram = action_buttons[2];
    gc->button_throw_tp = action_buttons[3];
    gc->spr_gui_button_released = "button_released";
    gc->spr_gui_button_pressed = "button_pressed";
    gc->joystick = stick;
    for (VirtualButton* b : action_buttons) {
        b->spr_gui_button_released = gc->spr_gui_button_released;
        b->spr_gui_button_pressed = gc->spr_gui_button_pressed;
    }
    gc->humanoid_prefab = make_character_template();
    gc->prefab_collect_tp = make_collect_tp_prefab();
    gc->prefab_collect_tp_particle_destroyed = make_collect_tp_particle_destroyed();
    gc->tp_drop_prefab = make_tp_drop_prefab();
    gc->throw_tp_prefab = make_throw_tp_prefab();

    const LaunchOptions& options = LaunchOptions::Current();
    if (options.autopilot) controller_object->add_component<LevelAutopilot>();
    if (options.report) controller_object->add_component<LevelReporter>();
}

void ResetLevelStatics() {
    AudioControl::loadedMusicHandle.reset();
    AudioControl::hasLoaded = false;
    GameController::ResetStatics();
    DevControl::ResetStatics();
    ColorSchemeController::ResetStatics();
    SkinsControl::ResetStatics();
    LoadoutManager::ResetStatics();
    PopupControl::ResetStatics();
    AgeGate::ResetStatics();
    RateAppControl::ResetStatics();
    ShopControl::ResetStatics();
    ShopPopupControl::ResetStatics();
    ShopPurchase::SetStepHookForTests(nullptr);
    FastStart::ResetStatics();
    TransitionsControl::ResetStatics();
    instructions_ctr::ResetStatics();
    LevelReporter::ResetStatics();
}
