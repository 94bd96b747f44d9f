/*
 * Runs the development start headless and uses its tools as a developer would: editing the store
 * with the mouse, showing the markers, saving the map and starting from a map file. The level
 * tests build a DevStart, wait for the intro or the running level, then set input and step frames
 * before reading the result. The geometry under the mouse is tested alone with fixed cameras, and
 * CellUnder goes through the same two functions to tell the editing test which cell to expect. The
 * save test feeds the saved text to a second start, which must show the same grid.
 */
#include "game/level/dev_control.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/camera_component.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/mapgen/map_control.h"
#include "game/mapgen/map_saver_loader.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"
#include "support/dev_start.h"

namespace {

using level_test::DevStart;

// The cell the mouse at `pixels` points at through the level camera.
std::optional<glm::ivec2> CellUnder(glm::vec2 pixels) {
    const hw::Camera c =
        GameController::Instance->main_camera_child->get_component<hw::CameraComponent>()
            ->world_camera();
    const glm::vec2 screen = hw::Ui::screen_size();
    // The floor is the plane y = 0, given by its upward normal and a zero offset.
    auto cut = DevControl::FloorCut(c.view_matrix(), c.projection_matrix(screen.x / screen.y),
                                    pixels, screen, {0, 1, 0}, 0.0f);
    // Empty when the mouse's ray misses the floor, so callers check before they use the cell.
    if (!cut) return std::nullopt;
    return DevControl::CellAt(*cut);
}

}  // namespace

TEST(DevControl, DevelopmentStartPlaysTheTestLevelAndTheClockNeverEndsIt) {
    struct Case {
        int test_level;
        int played;
    };
    // A test level of -1 plays level 1, while 4 plays level 4.
    for (const Case& c : {Case{-1, 1}, Case{4, 4}}) {
        DevStart s(c.test_level);
        ASSERT_TRUE(s.loaded);
        ASSERT_TRUE(s.UntilIntro());
        EXPECT_EQ(GameController::level_number, c.played);
        EXPECT_TRUE(GUIController::IsActive(GUIController::Instance->dev_buttons));
        EXPECT_FALSE(s.dev().show_dev_objects);
    }
    DevStart s(-1);
    ASSERT_TRUE(s.UntilRunning());
    GameController& gc = *GameController::Instance;
    // Long enough for the clock to run down to 0:00; the level must still be running then, and end
    // when the button is pressed.
    s.harness->frames(90 * 60);
    EXPECT_EQ(gc.curr_level_status, level_status::RUNNING);
    EXPECT_EQ(GUIController::Instance->time_remaining_text->text, "0:00");
    s.dev().PressEndLevel();
    s.harness->frames(2);
    EXPECT_NE(gc.curr_level_status, level_status::RUNNING);
}

TEST(DevControl, FloorCutAndCellRounding) {
    // The up vector is z here because the camera looks along y, and lookAt needs the two not to be
    // parallel.
    const glm::mat4 down = glm::lookAt(glm::vec3(3, 10, 4), glm::vec3(3, 0, 4), glm::vec3(0, 0, 1));
    const glm::mat4 level = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 2, 5), glm::vec3(0, 1, 0));
    const glm::mat4 up = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 9, 0.1f), glm::vec3(0, 0, 1));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 500.0f);
    // The ray through the middle pixel is the camera's forward axis, so the expected cut follows
    // from the lookAt arguments: from (3, 10, 4) straight down it meets the floor at x 3, z 4.
    const glm::vec2 screen(100, 100), centre(50, 50);
    auto cut = [&](const glm::mat4& view) {
        return DevControl::FloorCut(view, projection, centre, screen, {0, 1, 0}, 0.0f);
    };
    ASSERT_TRUE(cut(down));
    EXPECT_NEAR(cut(down)->x, 3.0f, 1e-3f);
    EXPECT_NEAR(cut(down)->z, 4.0f, 1e-3f);
    EXPECT_FALSE(cut(level)) << "a ray along the floor never cuts it";
    EXPECT_FALSE(cut(up)) << "a cut behind the camera does not count";

    struct Case {
        glm::vec3 point;
        glm::ivec2 cell;
    };
    // Points go to the nearest cell and a half goes up: x 0.49 gives 0, z 0.5 gives 1. Slightly
    // negative points still give cell 0, even -0.6, whose nearest whole number is -1.
    for (const Case& c : {Case{{0.0f, 0, 0.0f}, {0, 0}}, Case{{0.49f, 0, 0.5f}, {0, 1}},
                          Case{{2.51f, 0, 7.4f}, {3, 7}}, Case{{-0.4f, 0, -0.6f}, {0, 0}}}) {
        EXPECT_EQ(DevControl::CellAt(c.point), c.cell) << c.point.x << "," << c.point.z;
    }
}

TEST(DevControl, EditingStepPlacesClearsRotatesAndPicks) {
    DevStart s(1);
    ASSERT_TRUE(s.UntilIntro());
    hw::ScriptedInput in;
    DevControl& dev = s.dev();
    const glm::vec2 screen = hw::Ui::screen_size();
    const glm::vec2 mouse(screen.x * 0.4f, screen.y * 0.6f);
    in.move_mouse(mouse);
    dev.press_dev_button();
    s.harness->frames(1);
    ASSERT_TRUE(dev.dev_mode);
    ASSERT_NE(dev.mouse_obj, nullptr);
    const auto cell = CellUnder(mouse);
    ASSERT_TRUE(cell);
    // The cell indexes the grid directly below, so it has to lie inside the map.
    ASSERT_TRUE(s.map().store.scenery.inside(cell->x, cell->y));
    // The object under the mouse sits on the whole cell, not on the exact point where the ray cuts
    // the floor.
    EXPECT_EQ(dev.mouse_obj->position(), glm::vec3(cell->x, 0, cell->y));
    auto at = [&] { return s.map().store.scenery.at(cell->x, cell->y); };

    // R turns the object a click places, a quarter at a time and round again.
    for (int turns : {1, 2, 3, 0}) {
        in.tap("R");
        s.harness->frames(1);
        EXPECT_EQ(dev.mouse_obj_rot, turns);
    }
    // The loop ended at 0 turns; one more press leaves 1, the rotation the first click is expected
    // to place.
    in.tap("R");
    s.harness->frames(1);

    // The wheel picks the object, never below 1 or past the last template.
    const int last = static_cast<int>(s.map().scenery_prefabs.size()) - 1;
    struct Wheel {
        int from;
        float delta;
        int to;
    };
    // The order matters: the last row leaves the index at 4, the object the clicks below place.
    for (const Wheel& w : {Wheel{1, -1, 1}, Wheel{1, 1, 2}, Wheel{last, 1, last},
                           Wheel{last, -1, last - 1}, Wheel{3, 1, 4}}) {
        dev.mouse_obj_index = w.from;
        in.scroll({0, w.delta});
        s.harness->frames(1);
        EXPECT_EQ(dev.mouse_obj_index, w.to) << w.from << " " << w.delta;
    }

    struct Click {
        int button;
        bool on_dev_button;
        position_contents before, after;
    };
    // Button 0 places object 4 turned once, written {4, 1}, and button 1 empties the cell to {0,
    // 0}. With a developer button pressed, both leave the cell as it was.
    const Click clicks[] = {{0, false, {0, 0}, {4, 1}},
                            {1, true, {4, 1}, {4, 1}},
                            {1, false, {4, 1}, {0, 0}},
                            {0, true, {0, 0}, {0, 0}}};
    for (const Click& c : clicks) {
        // Written straight into the grid, so a row does not depend on what the row before it left.
        s.map().store.scenery.at(cell->x, cell->y) = c.before;
        in.move_mouse(mouse);
        in.press_mouse(c.button);
        // A developer button pressed in the same frame takes the click.
        if (c.on_dev_button) dev.button_pressed = true;
        s.harness->frames(1);
        // Released for a frame of its own, so that the next row's press counts as a new one.
        in.release_mouse(c.button);
        s.harness->frames(1);
        EXPECT_EQ(at().obj_index, c.after.obj_index) << c.button << c.on_dev_button;
        EXPECT_EQ(at().obj_rotation, c.after.obj_rotation) << c.button << c.on_dev_button;
    }
    EXPECT_FALSE(dev.button_pressed) << "cleared at the end of every frame";

    // A second press leaves the editing mode, and the object under the mouse goes with it.
    dev.press_dev_button();
    s.harness->frames(1);
    EXPECT_EQ(dev.mouse_obj, nullptr);
}

TEST(DevControl, ShowDevObjectsIsRememberedAndCaptioned) {
    DevStart s(1);
    ASSERT_TRUE(s.UntilIntro());
    // The caption names what the next press will do, so it reads SHOW while the markers are
    // hidden.
    EXPECT_EQ(s.dev().show_dev_obj_text->text, "SHOW DEV OBJ");
    s.dev().press_hide();
    EXPECT_TRUE(s.map().show_dev_objects);
    EXPECT_EQ(s.dev().show_dev_obj_text->text, "HIDE DEV OBJ");
    EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt("show_dev_objects"), 1);
    s.dev().ReadShowDevObjects();
    EXPECT_TRUE(s.dev().show_dev_objects);
    // The preference was stored as 1 above, yet a launch from the menu overrides it.
    DevControl::launched_from_menu = true;
    s.dev().ReadShowDevObjects();
    EXPECT_FALSE(s.dev().show_dev_objects) << "a normal run never shows the markers";
}

TEST(DevControl, SavedStorePlaysBackAsTheSameGrid) {
    // These outlive the block below, which ends the first start before the second begins.
    MapGrid saved;
    std::optional<std::filesystem::path> file;
    std::string played;
    {
        DevStart s(2);
        ASSERT_TRUE(s.UntilIntro());
        s.map().store.scenery.at(5, 6) = position_contents(3, 2);
        saved = s.map().store.scenery;
        file = s.dev().PressSaveMap();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->parent_path(), s.harness->data_dir() / "maps");
        EXPECT_TRUE(s.harness->logs().contains(hw::log::Level::Info,
                                               "SaveMap: Saved the store to " + file->string()));
        std::string error;
        auto text = MapSaverLoader::ReadMapFile(*file, error);
        ASSERT_TRUE(text) << error;
        // The file is read into a fresh grid, so the comparison shows what the text holds and not
        // what the level already had.
        MapGrid grid(mapControl::map_w, mapControl::map_w);
        MapLevelContext level;
        MapSaverLoader::LoadMap(*text, grid, level);
        EXPECT_TRUE(grid == saved);
        played = *text;
    }
    // Starts as level 1 although the store was saved from level 2, so the match has to come from
    // the text.
    DevStart s(1, played);
    ASSERT_TRUE(s.UntilIntro());
    EXPECT_TRUE(s.map().store.scenery == saved);
}

TEST(DevControl, MapFileStoresGoodAndMalformed) {
    // A cell's line gives x, z, object and rotation: "5 6 3 2" puts object 3, turned twice, at x
    // 5, z 6. PlayerOrigin gives x, then z.
    const std::string good = "PlayerOrigin=4 3\n[Cells]\n0 0 1 0\n5 6 3 2\n4 3 0 0\n[EndCells]\n";
    {
        DevStart s(1, good);
        ASSERT_TRUE(s.UntilIntro());
        EXPECT_EQ(s.map().store.scenery.at(5, 6).obj_index, 3);
        EXPECT_EQ(s.map().store.scenery.at(5, 6).obj_rotation, 2);
        EXPECT_EQ(GameController::Instance->players_origin_x, 4);
        EXPECT_EQ(GameController::Instance->players_origin_z, 3);
    }
    {
        DevStart s(1, std::string("[Cells]\n5 6 3 999\n"));
        ASSERT_TRUE(s.UntilIntro());
        EXPECT_TRUE(
            s.harness->logs().contains(hw::log::Level::Warning, "LoadMap: Error while parsing =>"));
        // Compared with a new grid as a whole: a file that fails to parse leaves no half-loaded
        // cells behind.
        EXPECT_TRUE(s.map().store.scenery == MapGrid(mapControl::map_w, mapControl::map_w));
        s.harness->frames(30);
        EXPECT_NE(GameController::Instance, nullptr) << "the empty store still plays";
    }
}
