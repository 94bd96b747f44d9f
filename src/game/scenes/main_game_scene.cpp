#include "game/scenes/main_game_scene.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/asset_loader.h"
#include "engine/platform/resources.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/key_binding_manager.h"
#include "game/level/virtual_button.h"
#include "game/level/level_progression.h"
#include "game/mapgen/map_control.h"
#include "game/mapgen/store_dump_writer.h"
#include "game/visuals/color_scheme_controller.h"
#include "game/visuals/color_scheme_loader.h"

namespace {

std::string_view StatusName(level_status s) {
    switch (s) {
        case level_status::not_started_yet:
            return "not_started_yet";
        case level_status::RUNNING:
            return "RUNNING";
        case level_status::finished:
            return "finished";
    }
    return "?";
}

// --autopilot: presses the buttons a player presses to go on. Once the level is over and
// nothing is left to press, it ends the run.
class LevelAutopilot : public hw::ComponentOf<LevelAutopilot> {
public:
    void update() override {
        GameController* gc = GameController::Instance;
        GUIController* gui = GUIController::Instance;
        if (!gc || !gui) return;
        if (gui->can_click_begin_button && gui->curr_begin_button_context != begin_button_context::unknown)
            gc->PressBeginGameplay();
        if (gc->can_press_round_end_buttons) gc->press_next_level();
        if (gc->curr_level_status == level_status::finished) {
            if (ended_at_ < 0) ended_at_ = hw::Time::time();
            if (hw::Time::time() - ended_at_ >= kLingerSeconds && hw::engine().pending_scene().empty()) {
                hw::log::info("Autopilot: nothing left to press; ending the run");
                hw::engine().quit();
            }
        }
    }

private:
    static constexpr double kLingerSeconds = 3.0;
    double ended_at_ = -1;
};

// --report: the result line once, when the level ends.
class LevelReporter : public hw::ComponentOf<LevelReporter> {
public:
    void update() override {
        GameController* gc = GameController::Instance;
        if (printed_ || !gc || gc->curr_level_status != level_status::finished) return;
        printed_ = true;
        if (auto line = LevelReportLine()) {
            std::fputs((*line + "\n").c_str(), stdout);
            std::fflush(stdout);
        }
    }

private:
    bool printed_ = false;
};

// A template with the child "Model" that the colouring looks for.
std::shared_ptr<hw::GameObject> ModelTemplate(const std::string& name) {
    auto t = std::make_shared<hw::GameObject>(name);
    t->add_child("Model");
    return t;
}

hw::Animation* AddAnimation(hw::GameObject* object, std::initializer_list<const char*> clips,
                            bool play_automatically) {
    auto* anim = object->add_component<hw::Animation>();
    anim->play_automatically = play_automatically;
    for (const char* clip : clips) anim->add_clip(clip);
    if (clips.size() > 0) anim->set_default_clip(*clips.begin());
    return anim;
}

}  // namespace

void BuildMainGameScene(hw::Scene& scene) {
    hw::GameObject* rig = scene.create("Main Camera Parent");
    hw::GameObject* camera = scene.create("Main Camera", rig);
    AddAnimation(rig, {"intro-anm"}, false);

    hw::GameObject* bg = scene.create("bg_gradient");

    hw::GameObject* canvas = scene.create("Canvas");
    for (const char* part : {"intro clock", "hud", "store closed"}) scene.create(part, canvas);
    AddAnimation(canvas, {"intro-gui-anm", "times-up", "leveloverflush", "leveloverflush_devoured"}, false);
    hw::GameObject* buttons = scene.create("GUI buttons", canvas);
    AddAnimation(buttons, {"show-gui-buttons", "hide-gui-buttons"}, false);
    hw::GameObject* seven = scene.create("flash text seven", canvas);
    AddAnimation(seven, {"flash-text-seven"}, false);

    scene.create("KeyBindingManager")->add_component<KeyBindingManager>();
    VirtualButton* action_buttons[4];
    const char* const kButtonNames[] = {"button_collect", "button_punch", "button_ram", "button_throw_tp"};
    for (int i = 0; i < 4; i++) action_buttons[i] = scene.create(kButtonNames[i], buttons)->add_component<VirtualButton>();

    hw::GameObject* gui_object = scene.create("GUIController");
    auto* gui = gui_object->add_component<GUIController>();
    gui->mainCanvas = canvas;
    gui->anm_gui_buttons = buttons;
    gui->flash_text_seven = seven;
    gui->button_collect = action_buttons[0];
    gui->button_punch = action_buttons[1];
    gui->button_ram = action_buttons[2];
    gui->button_throw = action_buttons[3];

    hw::GameObject* grid_object = scene.create("mapControl");
    auto* map = grid_object->add_component<mapControl>();
    map->generic_tile = ModelTemplate("floor tile");
    map->floor_tiles_textures = {"floor_tiles_checker", "floor_tiles_plain"};
    map->mat_golden_rolls = "mat_golden_rolls";
    map->mat_posters = "mat_posters";
    // Names by object index; the boss intro hides scenery between camera and boss by these.
    static const char* const kNames[] = {"empty",        "shelf",          "wall",
                                         "low display",  "frozen",         "plain object",
                                         "cashier",      "cashier part",   "keep clear",
                                         "doorway",      "display area 1", "display area 2",
                                         "wall poster",  "floor poster",   "jumbo poster",
                                         "start area"};
    std::shared_ptr<hw::GameObject> pack = ModelTemplate("tp pack");
    for (int i = 0; i < 16; i++) {
        world_scenery entry;
        entry.name = kNames[i];
        auto t = ModelTemplate(kNames[i]);
        if (i == map_object::cashier) t->add_child("human")->add_child("body")->add_child("newmodel");
        entry.object_template = t;
        if (IsShelfIndex(i)) entry.toilet_paper = pack;
        map->scenery_prefabs.push_back(std::move(entry));
    }

    hw::GameObject* controller_object = scene.create("GameController");
    auto* gc = controller_object->add_component<GameController>();
    controller_object->add_component<ColorSchemeController>();
    gc->main_camera_parent = rig;
    gc->main_camera_child = camera;
    gc->bg_gradient = bg;
    gc->cam_offset = {0.0f, 7.5f, -5.0f};
    gc->button_collect = action_buttons[0];
    gc->button_punch = action_buttons[1];
    gc->button_ram = action_buttons[2];
    gc->button_throw_tp = action_buttons[3];
    gc->spr_gui_button_released = "gui_button_released";
    gc->spr_gui_button_pressed = "gui_button_pressed";
    for (VirtualButton* b : action_buttons) {
        b->spr_gui_button_released = gc->spr_gui_button_released;
        b->spr_gui_button_pressed = gc->spr_gui_button_pressed;
    }
    auto character = ModelTemplate("humanoid");
    AddAnimation(character.get(), {"neutral"}, false);
    gc->humanoid_prefab = character;
    gc->prefab_collect_tp = ModelTemplate("collect tp");
    gc->prefab_collect_tp_particle_destroyed = std::make_shared<hw::GameObject>("tp burst");
    gc->tp_drop_prefab = ModelTemplate("dropped tp");
    gc->throw_tp_prefab = ModelTemplate("thrown tp");

    const LaunchOptions& options = LaunchOptions::Current();
    if (options.autopilot) controller_object->add_component<LevelAutopilot>();
    if (options.report) controller_object->add_component<LevelReporter>();
}

void ResetLevelStatics() {
    GameController::ResetStatics();
    DevControl::ResetStatics();
    ColorSchemeController::ResetStatics();
}

std::optional<std::string> LevelReportLine() {
    GameController* gc = GameController::Instance;
    if (!gc) return std::nullopt;
    nlohmann::json j;
    j["level"] = GameController::level_number;
    j["difficulty"] = std::string(StoreDumpWriter::DifficultyName(gc->store_difficulty));
    j["collect_required"] = GameController::collect_required;
    j["collected_this_level"] = gc->collected_this_level;
    j["collected_this_level_gold"] = gc->collected_this_level_gold;
    j["status"] = std::string(StatusName(gc->curr_level_status));
    return j.dump();
}

std::string LevelStoreDump(int level_number) {
    LevelRandom rand(level_number);
    const difficulty d = LevelProgression::GetStoreDifficulty(level_number, rand);
    const ColorSchemeHolder colours = ColorSchemeLoader::LoadColorScheme(
        level_number, rand, [](const std::string& address) {
            // The level scene cannot spawn stored schemes yet either: it generates one.
            StoredColorSchemeAnswer answer;
            if (hw::AssetLoader::get().exists(address)) answer.status = StoredColorSchemeStatus::failed_to_load;
            return answer;
        });
    StoreMap store;
    MapLevelContext level;
    level.level_number = level_number;
    level.store_difficulty = d;
    level.launched_from_menu = true;
    store.GenerateMap(rand, level, [](const std::string& name) { return hw::Resources::Load(name); });

    StoreDump dump;
    dump.level = level_number;
    dump.store_difficulty = d;
    dump.players_origin_x = level.players_origin_x;
    dump.players_origin_z = level.players_origin_z;
    dump.start_direction_t = level.start_direction_t;
    dump.tries = store.generation_tries;
    auto rgb = [](const glm::vec4& c) { return glm::vec3(c); };
    dump.colours = {rgb(colours.wall_col),          rgb(colours.wall_baseboard_col),
                    rgb(colours.camera_bg_col),     rgb(colours.style1_floor),
                    rgb(colours.style1_grout),      rgb(colours.style1_decorativeMain),
                    rgb(colours.style1_decorativeAccent), rgb(colours.style2_decorativeMain),
                    rgb(colours.style2_decorativeAccent)};
    dump.collect_required = store.collect_required;
    dump.rolls = store.placed_rolls;
    return StoreDumpWriter::Write(dump, store.scenery);
}
