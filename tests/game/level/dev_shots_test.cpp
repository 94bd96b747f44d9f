#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/scripted_input.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "support/dev_start.h"
#include "support/gl_fixture.h"
#include "support/shots_folder.h"

using DevShots = GlTest;

namespace {
int OneToneShelves() {
    const MapGrid& grid = mapControl::Instance->store.scenery;
    int count = 0;
    for (int x = 0; x < grid.width(); x++)
        for (int z = 0; z < grid.height(); z++) count += grid.at(x, z).obj_index == 3;
    return count;
}
}  // namespace

// For a look by eye: HW_DEV_SHOTS=DIR edits a store with the mouse and the keys (a row of
// shelves, one turned), saves it and writes DIR/edit_*.png and DIR/saved_map.txt with the file's
// path, to play with --map.
TEST_F(DevShots, EditsAStoreByScriptedInput) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_DEV_SHOTS");
    const glm::ivec2 size(1280, 720);
    hw::RenderTarget target(size.x, size.y);
    hw::SceneRenderer scene_renderer(*renderer);
    level_test::DevStart s(1);
    hw::Ui::set_screen_size(size);
    ASSERT_TRUE(s.UntilRunning());
    auto save = [&](const std::string& name) {
        s.harness->frames(2);
        scene_renderer.render(s.harness->scene(), size, &target);
        EXPECT_TRUE(renderer->read_back(&target).save_png(dir / (name + ".png")));
    };
    save("edit_0_start");
    const int one_tone_before = OneToneShelves();
    ASSERT_TRUE(s.harness->press_button("dev_mode_button"));
    // The mouse reaches the interface too, so a click over a widget would not edit.
    s.harness->live_input();
    hw::ScriptedInput in;
    // Two-tone shelves, the second turned a quarter, then one-tone shelves.
    for (int i = 0; i < 4; i++) {
        if (i == 1) in.tap("R");
        if (i == 2) {
            in.tap("R");
            in.scroll({0, 1});
            s.harness->frames(1);
            in.scroll({0, 1});
        }
        s.harness->frames(1);
        in.move_mouse({360.0f + 90.0f * i, 300.0f});
        in.press_mouse(0);
        s.harness->frames(1);
        in.release_mouse(0);
        s.harness->frames(1);
    }
    in.move_mouse({720.0f, 520.0f});
    save("edit_1_shelves");
    in.press_mouse(1);
    s.harness->frames(1);
    in.release_mouse(1);
    save("edit_2_cleared_under_mouse");
    ASSERT_TRUE(s.harness->press_button("dev_save_button"));
    s.harness->frames(1);
    const std::filesystem::path saved = s.harness->data_dir() / "maps" / "store_1.txt";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(OneToneShelves(), one_tone_before + 2) << "the clicks placed two one-tone shelves";
    std::filesystem::copy_file(saved, dir / "saved_map.txt",
                               std::filesystem::copy_options::overwrite_existing);
}
