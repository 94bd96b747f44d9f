/*
 * Developer tools for editing the store in the running game. In dev mode, update casts a ray from
 * the mouse to the floor, moves a preview object to the cell it hits and, on a click, writes that
 * cell and rebuilds the scenery. R and the wheel choose the rotation and the prefab, each followed
 * by a new preview. The button handlers set button_pressed, which keeps update from editing a cell
 * with the same click until late_update clears it.
 */
#include "game/level/dev_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/render/camera_component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/level_random.h"
#include "game/mapgen/map_control.h"
#include "game/mapgen/map_generator_rooms_identifier.h"
#include "game/mapgen/map_saver_loader.h"
#include "game/mapgen/store_dump_writer.h"

namespace {
constexpr const char* kShowDevObjectsPref = "show_dev_objects";
}  // namespace

void DevControl::ReadShowDevObjects() {
    // A game launched from the menu hides the developer objects whatever the preference says.
    show_dev_objects =
        !launched_from_menu && hw::PlayerPrefs::Instance().GetInt(kShowDevObjectsPref, 0) == 1;
    if (mapControl* map = mapControl::Instance) map->show_dev_objects = show_dev_objects;
    CaptionShowDevObj();
}

void DevControl::CaptionShowDevObj() {
    GUIController::SetText(show_dev_obj_text, show_dev_objects ? "HIDE DEV OBJ" : "SHOW DEV OBJ");
}

void DevControl::press_dev_button() {
    button_pressed = true;
    dev_mode = !dev_mode;
    if (dev_mode) {
        rebuild_mouse_obj();
    } else if (mouse_obj) {
        scene()->destroy(mouse_obj);
        mouse_obj = nullptr;
    }
}

// Replaces the preview with one of the current prefab and rotation, at the old one's position.
// With no map, an index out of range or an empty template, no preview is left, and mouse_obj stays
// null.
void DevControl::rebuild_mouse_obj() {
    glm::vec3 at(0.0f);
    if (mouse_obj) {
        at = mouse_obj->position();
        scene()->destroy(mouse_obj);
        mouse_obj = nullptr;
    }
    mapControl* map = mapControl::Instance;
    if (!map || mouse_obj_index < 0 ||
        static_cast<size_t>(mouse_obj_index) >= map->scenery_prefabs.size())
        return;
    const auto& prototype =
        map->scenery_prefabs[static_cast<size_t>(mouse_obj_index)].object_template;
    if (!prototype) return;
    // mouse_obj_rot counts quarter turns, so 3 means 270 degrees.
    mouse_obj = scene()->instantiate(*prototype, at,
                                     hw::euler_degrees({0.0f, 90.0f * mouse_obj_rot, 0.0f}));
    mouse_obj->set_active(true);
}

void DevControl::press_hide() {
    button_pressed = true;
    show_dev_objects = !show_dev_objects;
    hw::PlayerPrefs::Instance().SetInt(kShowDevObjectsPref, show_dev_objects ? 1 : 0);
    CaptionShowDevObj();
    if (mapControl* map = mapControl::Instance) {
        // The map keeps its own copy of the flag, which must be set before the scenery is rebuilt.
        map->show_dev_objects = show_dev_objects;
        map->RebuildAllScenery();
    }
}

// Without a map there is nothing to save; without a game controller the dump keeps its default
// difficulty, origin and direction.
std::optional<std::filesystem::path> DevControl::PressSaveMap() {
    button_pressed = true;
    mapControl* map = mapControl::Instance;
    if (!map) return std::nullopt;
    StoreDump dump;
    dump.level = GameController::level_number;
    if (GameController* gc = GameController::Instance) {
        dump.store_difficulty = gc->store_difficulty;
        dump.players_origin_x = gc->players_origin_x;
        dump.players_origin_z = gc->players_origin_z;
        dump.start_direction_t = gc->start_direction_t;
    }
    // The user's own folder: the game's assets are never written.
    return MapSaverLoader::SaveMap(StoreDumpWriter::Write(dump, map->store.scenery),
                                   hw::data_dir() / "maps");
}

void DevControl::PressEndLevel() {
    button_pressed = true;
    if (GameController* gc = GameController::Instance) gc->TimeUp();
}

// Where the mouse ray meets the plane dot(normal, p) + distance = 0, or nothing when it misses.
// From height 5 straight down to a floor with normal (0, 1, 0) and distance 0, along is -1 and t
// is 5.
std::optional<glm::vec3> DevControl::FloorCut(const glm::mat4& view, const glm::mat4& projection,
                                              glm::vec2 mouse, glm::vec2 screen, glm::vec3 normal,
                                              float distance) {
    if (screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
    // Mouse y grows downwards and clip y upwards, hence the flip: on an 800 x 600 screen (400,
    // 300) gives (0, 0) and (0, 0) gives (-1, 1).
    const glm::vec2 ndc(2.0f * mouse.x / screen.x - 1.0f, 1.0f - 2.0f * mouse.y / screen.y);
    const glm::mat4 inverse = glm::inverse(projection * view);
    auto unproject = [&](float depth) {
        glm::vec4 p = inverse * glm::vec4(ndc, depth, 1.0f);
        // Undoes the perspective; without the division by w the points would not be world
        // positions.
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 origin = unproject(-1.0f);
    const glm::vec3 direction = glm::normalize(unproject(1.0f) - origin);
    const float along = glm::dot(normal, direction);
    // A ray nearly parallel to the floor would divide by almost zero.
    if (std::abs(along) < 1e-6f) return std::nullopt;
    const float t = -(glm::dot(normal, origin) + distance) / along;
    // Rejects a floor behind the camera; written this way round, the test rejects NaN too.
    if (!(t >= 0.0f)) return std::nullopt;
    return origin + direction * t;
}

glm::ivec2 DevControl::CellAt(glm::vec3 point) {
    return {static_cast<int>(point.x + 0.5f), static_cast<int>(point.z + 0.5f)};
}

void DevControl::EditCell(glm::ivec2 cell, int32_t index, uint8_t rotation) {
    mapControl* map = mapControl::Instance;
    if (!map || !map->store.scenery.inside(cell.x, cell.y)) return;
    // The cell is written first, since DetectRooms works on the edited grid and the rebuild must
    // come after both.
    map->store.scenery.at(cell.x, cell.y) = position_contents(index, rotation);
    LevelRandom rand(hw::Random::Range(0, 2147483647));
    MapGeneratorRoomsIdentifier::DetectRooms(map->store.scenery, map->store.room_data,
                                             map->store.room_styles, rand);
    map->RebuildAllScenery();
}

void DevControl::update() {
    if (!dev_mode) return;
    const hw::Input& input = hw::Input::instance();
    GameController* gc = GameController::Instance;
    hw::CameraComponent* camera = gc && gc->main_camera_child
                                      ? gc->main_camera_child->get_component<hw::CameraComponent>()
                                      : nullptr;
    if (camera) {
        const hw::Camera c = camera->world_camera();
        const glm::vec2 screen = hw::Ui::screen_size();
        // The fallback only avoids a division by zero; FloorCut gives nothing for such a screen.
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
        if (auto cut =
                FloorCut(c.view_matrix(), c.projection_matrix(aspect), input.mouse_position(),
                         screen, dev_floor_normal, dev_floor_distance)) {
            const glm::ivec2 cell = CellAt(*cut);
            if (mouse_obj)
                mouse_obj->set_position(
                    {static_cast<float>(cell.x), 0.0f, static_cast<float>(cell.y)});
            // A press on a developer button (or any other widget) never edits the cell behind it.
            if (!button_pressed && !hw::Ui::events().is_pointer_over_ui(-1)) {
                if (input.mouse_down_this_frame(0)) {
                    EditCell(cell, mouse_obj_index, mouse_obj_rot);
                } else if (input.mouse_down_this_frame(1)) {
                    // Button 1 writes index 0, which the wheel below cannot select.
                    EditCell(cell, 0, 0);
                }
            }
        }
    }
    if (input.down_this_frame(hw::KeyCode::R)) {
        // Wraps from 3 back to 0.
        mouse_obj_rot = static_cast<uint8_t>((mouse_obj_rot + 1) % 4);
        rebuild_mouse_obj();
    }
    const float wheel = input.wheel_delta().y;
    if (wheel != 0.0f) {
        // With 12 prefabs the wheel moves between 1 and 11, one step per frame however far it
        // turned. The bounds keep at least 1 even when there is no map.
        const int last = mapControl::Instance
                             ? static_cast<int>(mapControl::Instance->scenery_prefabs.size()) - 1
                             : 1;
        mouse_obj_index = wheel > 0.0f ? std::min(mouse_obj_index + 1, std::max(last, 1))
                                       : std::max(mouse_obj_index - 1, 1);
        rebuild_mouse_obj();
    }
}

void DevControl::late_update() {
    // Must happen after update has read the flag, or the click on a button would also edit the
    // cell behind it.
    button_pressed = false;
}
