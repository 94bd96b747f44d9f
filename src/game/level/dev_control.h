#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hw {
class GameObject;
class Text;
}  // namespace hw

// The in-level store editor of development starts, and the process-wide launch flags that tell
// a normal run from a level scene opened directly during development.
class DevControl : public hw::ComponentOf<DevControl>, public hw::HasInstance<DevControl> {
public:
    // True in every normal run (the menu, the shop or the command line opened the level); false
    // when the level scene is started directly during development.
    static inline bool launched_from_menu = false;
    // The level a development start plays; -1 means level 1.
    static inline int dev_test_level = -1;
    // A hand-made store (`--map FILE`) played in every level instead of the generated one.
    static inline std::optional<std::string> map_file;

    static void ResetStatics() {
        launched_from_menu = false;
        dev_test_level = -1;
        map_file.reset();
    }

    hw::Text* show_dev_obj_text = nullptr;
    bool dev_mode = false;
    bool show_dev_objects = false;
    bool button_pressed = false;
    int mouse_obj_index = 1;
    uint8_t mouse_obj_rot = 0;
    hw::GameObject* mouse_obj = nullptr;
    // The floor: normal (0, 1, 0) through the origin.
    glm::vec3 dev_floor_normal{0.0f, 1.0f, 0.0f};
    float dev_floor_distance = 0.0f;

    void press_dev_button();
    void rebuild_mouse_obj();
    void press_hide();
    // Writes the store as a map text file into the user's data folder; the file written, if any.
    std::optional<std::filesystem::path> PressSaveMap();
    void PressEndLevel();

    // Reads "show_dev_objects" for a development start (a normal run never shows markers) and
    // captions the toggle.
    void ReadShowDevObjects();

    // Where the mouse ray from a camera cuts the floor plane; nothing when the ray runs parallel
    // to it or the cut lies behind the camera.
    static std::optional<glm::vec3> FloorCut(const glm::mat4& view, const glm::mat4& projection,
                                             glm::vec2 mouse_pixels_y_down, glm::vec2 screen,
                                             glm::vec3 normal, float distance);
    // The grid cell of a floor point: integer parts of x + 0.5 and z + 0.5.
    static glm::ivec2 CellAt(glm::vec3 point);

    void update() override;
    void late_update() override;

private:
    void EditCell(glm::ivec2 cell, int32_t index, uint8_t rotation);
    void CaptionShowDevObj();
};
