#include "game/scenes/main_game_scene.h"

#include <iterator>
#include <memory>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera_component.h"
#include "engine/render/model_template.h"
#include "engine/render/shader_catalog.h"
#include "engine/render/texture_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/actors/character_template.h"
#include "game/actors/humanoid.h"
#include "game/actors/tp_attributes.h"
#include "game/command_line/level_autopilot.h"
#include "game/command_line/level_reporter.h"
#include "game/consent/age_gate.h"
#include "game/consent/popup_control.h"
#include "game/consent/rate_app_control.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/cosmetics/skins_control.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/key_binding_manager.h"
#include "game/level/level_progression.h"
#include "game/level/pc_detector.h"
#include "game/level/touch_controls_view.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"
#include "game/mapgen/map_control.h"
#include "game/scenes/boss_scene_parts.h"
#include "game/scenes/popup_host.h"
#include "game/scenes/rating_window.h"
#include "game/visuals/camera_framing.h"
#include "game/visuals/color_scheme_controller.h"
#include "game/visuals/scenery_cutaway.h"

namespace {

hw::Animation* AddAnimation(hw::GameObject* object, std::initializer_list<const char*> clips,
                            bool play_automatically) {
    auto* anim = object->add_component<hw::Animation>();
    anim->play_automatically = play_automatically;
    for (const char* clip : clips) anim->add_clip(clip);
    if (clips.size() > 0) anim->set_default_clip(*clips.begin());
    return anim;
}

hw::GameObject* Group(hw::GameObject& parent, const char* name, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size) {
    return &hw::add_ui_child(parent, name, anchor, position, size)->game_object();
}

hw::Text* Label(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, float font_size) {
    hw::Text* t = Group(parent, name, anchor, position, size)->add_component<hw::Text>();
    t->font_size = font_size;
    t->alignment = hw::TextAlignment::Center;
    t->outline_width = 3.0f;
    t->raycast_target = false;
    return t;
}

hw::Image* Picture(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, glm::vec4 color) {
    hw::Image* i = Group(parent, name, anchor, position, size)->add_component<hw::Image>();
    i->color = color;
    i->raycast_target = false;
    return i;
}

// A rounded, stretchable panel behind a screen.
void Panel(hw::GameObject& parent, glm::vec2 size, glm::vec4 color) {
    hw::Image* i = Picture(parent, "panel", {0.5f, 0.5f}, {0, 0}, size, color);
    i->sprite = "panel";
    i->type = hw::Image::Type::Sliced;
}

constexpr glm::vec2 kTop{0.5f, 1.0f}, kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f},
    kCentre{0.5f, 0.5f}, kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f};

// The HUD canvas and its screens, wired into the GUIController.
void BuildHud(hw::Scene& scene, GUIController& gui, VirtualButton* (&action_buttons)[4]) {
    hw::GameObject* canvas = hw::create_canvas(scene, "Canvas");
    AddAnimation(canvas, {"intro-gui-anm", "times-up", "leveloverflush", "leveloverflush_devoured"},
                 false);
    gui.mainCanvas = canvas;
    const glm::vec4 panel{0.1f, 0.1f, 0.15f, 0.85f};

    hw::GameObject* clock = Group(*canvas, "intro clock", kTop, {0, -40}, {400, 200});
    gui.intro_time_text_bg = Picture(*clock, "intro_time_text_bg", kTop, {0, 0}, {260, 90}, panel);
    gui.intro_time_text = Label(*clock, "intro_time_text", kTop, {0, -5}, {242, 80}, 64);
    gui.time_til_open_text = Label(*clock, "time_til_open_text", kTop, {0, -100}, {400, 50}, 36);
    clock->set_active(false);

    gui.top_center = Group(*canvas, "top_center", kTop, {0, -20}, {300, 100});
    gui.time_remaining_text =
        Label(*gui.top_center, "time_remaining_text", kTop, {0, 0}, {300, 90}, 72);
    gui.top_left = Group(*canvas, "top_left", kTopLeft, {30, -20}, {420, 200});
    gui.text_GUI_hoarded =
        Label(*gui.top_left, "text_GUI_hoarded", kTopLeft, {0, 0}, {220, 50}, 40);
    gui.text_bought_count =
        Label(*gui.top_left, "text_bought_count", kTopLeft, {220, 0}, {200, 50}, 48);
    gui.text_bought_count->text = "0";
    gui.text_bought_count->color = {1.0f, 0.85f, 0.25f, 1.0f};
    gui.text_GUI_required =
        Label(*gui.top_left, "text_GUI_required", kTopLeft, {0, -55}, {420, 50}, 36);
    gui.gold_rolls_counter =
        Group(*gui.top_left, "gold_rolls_counter", kTopLeft, {0, -110}, {300, 50});
    gui.gold_rolls_counter_text =
        Label(*gui.gold_rolls_counter, "gold_rolls_counter_text", kTopLeft, {0, 0}, {300, 50}, 40);
    gui.level_n = Group(*canvas, "level_n", kTopRight, {-30, -20}, {300, 60});
    gui.GUI_levelnumber = Label(*gui.level_n, "GUI_levelnumber", kTopRight, {0, 0}, {300, 60}, 40);
    gui.top_right = Group(*canvas, "top_right", kTopRight, {-30, -90}, {300, 100});
    gui.intro_text = Group(*canvas, "intro_text", kCentre, {0, 200}, {800, 100});
    gui.dev_buttons = Group(*canvas, "dev_buttons", kTopRight, {-30, -200}, {200, 300});

    // On a computer the movement keys show as a small key cluster where the stick would be.
    gui.bottom_left_buttons =
        Group(*canvas, "bottom_left_buttons", kBottomLeft, {60, 60}, {300, 200});
    gui.bottom_left_buttons->get_component<hw::RectTransform>()->pivot = {0, 0};
    auto key = [&](const char* name, glm::vec2 anchor) {
        hw::GameObject* cap = Group(*gui.bottom_left_buttons, name, anchor, {0, 0}, {96, 90});
        hw::Image* bg = cap->add_component<hw::Image>();
        bg->sprite = "panel";
        bg->type = hw::Image::Type::Sliced;
        bg->color = {0.12f, 0.1f, 0.18f, 0.6f};
        bg->raycast_target = false;
        // The key cap and its label are one object, so showing the label shows the cap.
        hw::Text* t = cap->add_component<hw::Text>();
        t->font = "BebasNeue";
        t->font_size = 40;
        t->alignment = hw::TextAlignment::Center;
        t->outline_width = 3.0f;
        t->raycast_target = false;
        return t;
    };
    gui.text_movement_forward = key("text_movement_forward", {0.5f, 1.0f});
    gui.text_movement_left = key("text_movement_left", {0.0f, 0.0f});
    gui.text_movement_back = key("text_movement_back", {0.5f, 0.0f});
    gui.text_movement_right = key("text_movement_right", {1.0f, 0.0f});
    gui.bottom_right_buttons =
        Group(*canvas, "bottom_right_buttons", kBottomRight, {-40, 40}, {420, 420});
    AddAnimation(gui.bottom_right_buttons, {"show-gui-buttons", "hide-gui-buttons"}, false);
    gui.anm_gui_buttons = gui.bottom_right_buttons;
    const char* const kButtonNames[] = {"button_collect", "button_punch", "button_ram",
                                        "button_throw_tp"};
    const char* const kIcons[] = {"icon_collect", "icon_punch", "icon_ram", "icon_throw"};
    // Collect green, punch red, ram blue (the cart is red), throw orange.
    const glm::vec4 kTints[] = {{0.36f, 0.84f, 0.36f, 1},
                                {1.0f, 0.36f, 0.36f, 1},
                                {0.32f, 0.62f, 1.0f, 1},
                                {1.0f, 0.62f, 0.2f, 1}};
    const glm::vec2 kButtonPlaces[] = {{-250, 250}, {-80, 250}, {-250, 80}, {-80, 80}};
    for (int i = 0; i < 4; i++) {
        hw::GameObject* b = Group(*gui.bottom_right_buttons, kButtonNames[i], kBottomRight,
                                  kButtonPlaces[i], {150, 150});
        hw::Image* bg = Picture(*b, "bg", kCentre, {0, 0}, {150, 150}, kTints[i]);
        bg->sprite = "button_released";
        bg->raycast_target = true;
        Picture(*b, "icon", kCentre, {0, 2}, {80, 80}, {1, 1, 1, 1})->sprite = kIcons[i];
        hw::Text* key = Label(*b, "keybinding", {0.5f, 0.0f}, {0, -8}, {150, 40}, 30);
        key->game_object().set_active(false);
        action_buttons[i] = b->add_component<VirtualButton>();
        b->add_component<VirtualButtonView>();
    }
    gui.button_collect = action_buttons[0];
    gui.button_punch = action_buttons[1];
    gui.button_ram = action_buttons[2];
    gui.button_throw = action_buttons[3];

    // The sign's picture has a red band for the upper line and a yellow strip for the lower one.
    gui.overhead_cart_full = Group(*canvas, "overhead_cart_full", kCentre, {0, 260}, {512, 192});
    Picture(*gui.overhead_cart_full, "sign", kCentre, {0, 0}, {512, 192}, {1, 1, 1, 1})->sprite =
        "cart_full_sign";
    gui.cart_full_upper_text =
        Label(*gui.overhead_cart_full, "cart_full_upper_text", kTop, {0, -27}, {390, 70}, 54);
    gui.cart_full_upper_text->font = "BebasNeue";
    gui.cart_full_lower_text =
        Label(*gui.overhead_cart_full, "cart_full_lower_text", kTop, {0, -116}, {390, 44}, 34);
    gui.cart_full_lower_text->font = "BebasNeue";
    gui.cart_full_lower_text->color = {0.17f, 0.14f, 0.25f, 1};
    gui.cart_full_lower_text->outline_width = 0;
    gui.loading_spinner = Group(*canvas, "loading_spinner", kBottomRight, {-60, 60}, {100, 100});
    Picture(*gui.loading_spinner, "spinner", kCentre, {0, 0}, {100, 100}, {1, 1, 1, 1})->sprite =
        "spinner";
    gui.boss_intro_text_parent =
        Group(*canvas, "boss_intro_text_parent", kCentre, {0, -300}, {1200, 200});

    gui.times_up = Group(*canvas, "times_up", kCentre, {0, 0}, {1000, 300});
    gui.times_up_text = Label(*gui.times_up, "times_up_text", kCentre, {0, 0}, {1000, 300}, 140);
    gui.level_over_splash = Group(*canvas, "level_over_splash", kCentre, {0, 0}, {1400, 900});
    Panel(*gui.level_over_splash, {1400, 900}, panel);
    gui.text_round_over_splash_collected_header =
        Label(*gui.level_over_splash, "text_round_over_splash_collected_header", kTopLeft,
              {100, -100}, {400, 60}, 44);
    gui.text_round_over_splash_required_header =
        Label(*gui.level_over_splash, "text_round_over_splash_required_header", kTopRight,
              {-100, -100}, {400, 60}, 44);
    gui.round_end_store_icon = Picture(*gui.level_over_splash, "round_end_store_icon", kTop,
                                       {0, -60}, {320, 320}, {1, 1, 1, 1});
    gui.level_over_gold_rolls_counter = Group(
        *gui.level_over_splash, "level_over_gold_rolls_counter", kCentre, {0, -150}, {400, 60});
    gui.particles_level_passed =
        Group(*gui.level_over_splash, "particles_level_passed", kCentre, {0, 0}, {10, 10});
    gui.devoured_splash = Group(*canvas, "devoured_splash", kCentre, {0, 0}, {1400, 900});

    gui.intro_store_splash = Group(*canvas, "intro_store_splash", kCentre, {0, 0}, {1500, 950});
    Panel(*gui.intro_store_splash, {1500, 950}, panel);
    gui.sub_screen_store_intro =
        Group(*gui.intro_store_splash, "sub_screen_store_intro", kCentre, {0, 0}, {1500, 950});
    gui.intro_store_number =
        Label(*gui.sub_screen_store_intro, "intro_store_number", kTop, {0, -40}, {1300, 90}, 64);
    gui.store_graphic = Picture(*gui.sub_screen_store_intro, "store_graphic", kCentre, {0, 20},
                                {520, 520}, {1, 1, 1, 1});
    gui.sub_screen_new_challenger =
        Group(*gui.intro_store_splash, "sub_screen_new_challenger", kCentre, {0, 0}, {1500, 950});
    gui.burning_cart = Group(*gui.intro_store_splash, "burning_cart", kCentre, {0, 0}, {300, 300});
    hw::GameObject* begin =
        Group(*gui.intro_store_splash, "begin_button", {0.5f, 0.0f}, {0, 40}, {420, 120});
    hw::Image* begin_bg =
        Picture(*begin, "bg", kCentre, {0, 0}, {420, 120}, {0.36f, 0.84f, 0.36f, 1.0f});
    begin_bg->sprite = "button_wide";
    begin_bg->type = hw::Image::Type::Sliced;
    begin_bg->raycast_target = true;
    gui.intro_next_text = Label(*begin, "intro_next_text", kCentre, {0, 0}, {420, 120}, 56);
    gui.begin_button_canvas_Group = begin->add_component<hw::CanvasGroup>();
    gui.begin_button = begin->add_component<hw::Button>();
    gui.begin_button->on_click.push_back([] {
        if (GameController* gc = GameController::Instance) gc->PressBeginGameplay();
    });

    BuildRatingWindow(*canvas, gui);

    gui.flash_text_seven = Group(*canvas, "flash text seven", kTop, {0, -40}, {400, 100});
    AddAnimation(gui.flash_text_seven, {"flash-text-seven"}, false);
}

// The on-screen stick, bottom left; on a computer it stays hidden and only mirrors the keys.
VirtualJoystick* BuildStick(hw::GameObject& canvas) {
    hw::GameObject* base = Group(canvas, "joystick", kBottomLeft, {60, 60}, {300, 300});
    base->get_component<hw::RectTransform>()->pivot = {0, 0};
    hw::Image* img = base->add_component<hw::Image>();
    img->sprite = "stick_base";
    Picture(*base, "knob", kCentre, {0, 0}, {150, 150}, {1, 1, 1, 1})->sprite = "stick_knob";
    auto* stick = base->add_component<VirtualJoystick>();
    base->add_component<VirtualJoystickView>();
    base->set_active(!PcDetector::IsPlayingOnPC());
    return stick;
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

// The level's sound effects stay loaded from one level attempt to the next, so a retry does not
// synthesise them again (the clip cache shares a clip only while someone holds it).
std::vector<AudioControl::Clip>& HeldLevelSounds() {
    static std::vector<AudioControl::Clip> held;
    return held;
}

void HoldLevelSounds(const AudioControl& audio) {
    HeldLevelSounds() = audio.AllClips();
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
    hw::GameObject* sun = scene.create("Directional Light");
    sun->look_at(glm::vec3(-0.35f, -0.8f, 0.45f));
    sun->add_component<hw::DirectionalLightComponent>();
    AddAnimation(rig, {"intro-anm"}, false);

    // The background gradient fills the screen behind the store; white until the store's
    // colours are known.
    const uint8_t white[] = {255, 255, 255, 255};
    hw::publish_sprite(mapControl::kBackgroundSprite, 1, 1, white);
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
    BuildHud(scene, *gui, action_buttons);
    VirtualJoystick* stick = BuildStick(*gui->mainCanvas);
    BuildPopupHost(scene);
    BuildBossControl(scene, *gui, *camera);
    gui_object->add_component<RateAppControl>();

    hw::GameObject* grid_object = scene.create("mapControl");
    auto* map = grid_object->add_component<mapControl>();
    map->generic_tile = hw::ModelLibrary::get("floor_tile");
    // Two quiet patterns mixed cell by cell read as one floor; the busier ones stay for
    // hand-made stores.
    map->floor_tiles_textures = {"floor_terrazzo", "floor_squares"};
    map->mat_golden_rolls = std::string(hw::shaders::kColorDetailMapGold);
    map->mat_posters = "mat_posters";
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
            AddAnimation(cashier.get(), {"grocery-person", "grocery-person-hide"}, true);
            entry.object_template = cashier;
        } else if (i != 0) {
            entry.object_template = hw::ModelLibrary::get(kModels[i]);
        }
        if (IsShelfIndex(i)) entry.toilet_paper = RollPackOn(*entry.object_template);
        map->scenery_prefabs.push_back(std::move(entry));
    }

    auto* audio = scene.create("AudioControl")->add_component<AudioControl>();
    audio->LoadClips();
    HoldLevelSounds(*audio);
    audio->player_position = []() -> std::optional<glm::vec3> {
        GameController* gc = GameController::Instance;
        if (!gc || !gc->player_humanoid) return std::nullopt;
        return gc->player_humanoid->game_object().position();
    };
    audio->level_running = [] {
        GameController* gc = GameController::Instance;
        return gc && gc->curr_level_status == level_status::RUNNING;
    };

    // The catalogue dresses the characters from their items.
    scene.create("SkinsControl")->add_component<SkinsControl>();

    hw::GameObject* controller_object = scene.create("GameController");
    auto* gc = controller_object->add_component<GameController>();
    controller_object->add_component<ColorSchemeController>();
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
    HeldLevelSounds().clear();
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
}
