#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/actors/actor_services.h"
#include "game/scenes/level_playthrough.h"
#include "support/gl_fixture.h"
#include "support/shots_folder.h"

using LevelPlaythroughShots = GlTest;

// For a look by eye: HW_PLAYTEST_SHOTS=DIR saves what the game camera shows at the golden pack
// on its shelf, the full cart, the punch, the ram, the throw, the banking and a hit shopper of the
// keyboard run of level 1 as DIR/<moment>.png.
TEST_F(LevelPlaythroughShots, SavesTheMomentsOfTheKeyboardRun) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_PLAYTEST_SHOTS");
    constexpr glm::ivec2 size{1280, 720};
    level_test::LevelScene s(1);
    ASSERT_TRUE(s.loaded);
    hw::Ui::set_screen_size(size);
    hw::RenderTarget target(size.x, size.y);
    hw::SceneRenderer scene_renderer(*renderer);
    int saved = 0;
    auto save = [&](const std::string& name) {
        scene_renderer.render(s.harness->scene(), size, &target);
        saved += renderer->read_back(&target).save_png(dir / (name + ".png"));
    };
    const level_test::Playthrough run = level_test::PlayLevel1(s, [&](const std::string& name) {
        save(name);
        if (name != "gold_shelf") return;
        // The golden pack again with the finish the golden material brings.
        for (hw::GameObject* tp : s.map().toilet_papers_remaining)
            if (tp->get_component<TpAttributes>()->is_gold)
                if (hw::GameObject* model = tp->find("Model"))
                    actor_services::UseGoldenMaterial(*model);
        save("gold_shelf_finished");
    });
    EXPECT_EQ(saved, 8);
    EXPECT_EQ(run.banked, 3 * GameController::rolls_per_pack);
}
