#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/target_reader.h"
#include "engine/ui/ui_system.h"
#include "game/actors/cashier_line.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/level/anm_commands.h"
#include "game/level/virtual_joystick.h"
#include "game/mapgen/position_contents.h"
#include "support/gl_fixture.h"
#include "support/level_scene.h"
#include "support/screen_shapes.h"
#include "support/shots_folder.h"

using HudShots = GlTest;

// For a look by eye: HW_HUD_SHOTS=DIR saves the level's screens (store splash with its poster,
// new-challenger teaser and reveal, lore page, boss intro, the HUD in play with the cart-full sign
// and the guide line, a poster on the store wall, the standing posters, "Store Closed!", a passed
// and a failed tally) at 16:9, the phone and the tablet shape, with the keyboard's key labels and
// with the touch stick, as DIR/<shape>_<input>_<screen>.png. HW_SHOTS_SHAPE keeps one shape.
TEST_F(HudShots, SavesTheLevelScreens) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_HUD_SHOTS");
    for (const ScreenShape& shape : ShotShapes())
        for (bool touch : {false, true}) {
            const std::string prefix =
                dir.string() + "/" + shape.name + (touch ? "_touch_" : "_keys_");
            hw::RenderTarget target(shape.size.x, shape.size.y);
            hw::SceneRenderer scene_renderer(*renderer);
            for (int level : {1, 2, 3, 4}) {
                level_test::LevelScene s(level);
                LaunchOptions::Current().touch = touch;
                hw::PlayerPrefs::Instance().SetInt("show_key_bindings", 1);
                hw::PlayerPrefs::Instance().SetInt("draw_line_to_cashier", 1);
                hw::Ui::set_screen_size(shape.size);
                // The challenger's portrait is read back at the end of the frame its camera
                // draws in, so frames are drawn while the picture stage works, and only then:
                // drawing every frame makes the run too slow.
                hw::set_target_reader(
                    [&](const hw::RenderTarget& t) { return renderer->read_back(&t); });
                hw::engine().on_render.push_back([&] {
                    const ItemScreenshotTaker* taker = ItemScreenshotTaker::Instance;
                    if (taker && taker->busy())
                        scene_renderer.render(hw::engine().scene(), shape.size, &target);
                });
                struct DrawHooksOff {
                    ~DrawHooksOff() {
                        hw::engine().on_render.clear();
                        hw::set_target_reader(nullptr);
                    }
                } hooks_off;
                ASSERT_TRUE(s.UntilIntro());
                auto save = [&](const std::string& name) {
                    s.harness->frames(2);
                    scene_renderer.render(s.harness->scene(), shape.size, &target);
                    EXPECT_TRUE(renderer->read_back(&target).save_png(prefix + name + ".png"));
                };
                auto begin = [&] {
                    s.harness->run_until([&] { return s.gui().can_click_begin_button; }, 2.0);
                    s.gc().PressBeginGameplay();
                };
                s.harness->seconds(1.1);
                // Through the intro screens of the level's style to the store splash.
                for (int screens = 0; screens < 4; screens++) {
                    const begin_button_context c = s.gui().curr_begin_button_context;
                    if (c == begin_button_context::store_intro) break;
                    save(c == begin_button_context::lore
                             ? "lore"
                             : (c == begin_button_context::new_challenger_approaches_reveal
                                    ? "teaser"
                                    : "reveal"));
                    begin();
                    s.harness->seconds(1.1);
                }
                if (level == 1) save("splash");
                begin();
                if (level == 3) {
                    // The camera on its way to the boss, the boss's name, its speech typed out.
                    s.harness->seconds(2.0);
                    save("boss_intro_pan");
                    s.harness->seconds(5.0);
                    save("boss_intro_name");
                    ASSERT_TRUE(s.harness->run_until(
                        [&] { return GUIController::IsActive(s.gui().boss_intro_text_parent); },
                        15.0));
                    s.harness->seconds(2.0);
                    save("boss_intro_speech");
                }
                ASSERT_TRUE(s.UntilRunning(20.0));
                // The stick of a touch device, with the key labels above it.
                s.gc().joystick->game_object().set_active(touch);
                s.gui().SetOnScreenKeyBindings(true);
                if (level == 1) {
                    // Out in the aisles, away from every till, so the way is worth showing.
                    glm::vec3 far_spot(0.0f);
                    float farthest = -1;
                    for (const glm::vec3& p : s.map().empty_spaces()) {
                        float nearest = 1e9f;
                        for (const glm::vec3& c : s.map().cashier_positions())
                            nearest = std::min(nearest, glm::distance(p, c));
                        if (nearest > farthest && nearest < 12.0f) farthest = nearest, far_spot = p;
                    }
                    s.gc().player_humanoid->game_object().set_position(far_spot);
                    s.harness->seconds(2.0);
                    s.gui().ShowCartFull();
                    s.harness->seconds(0.5);
                    save("hud_cart_full");
                    EXPECT_TRUE(CashierLine::Instance->cashier_circle->active_self());
                    EXPECT_GT(CashierLine::Instance->game_object()
                                  .get_component<hw::LineRenderer>()
                                  ->points.size(),
                              1u);
                    // A poster on the wall, seen from a step in front of it.
                    for (hw::GameObject* o : s.map().instantiated_scenery) {
                        if (o->name().find("wall_poster") == std::string::npos) continue;
                        s.gc().cam_disabled = true;
                        const glm::vec3 facing = o->right();
                        s.gc().main_camera_parent->set_position(o->position() + facing * 3.0f +
                                                                glm::vec3(0, 2.0f, 0));
                        s.gc().main_camera_parent->look_at(o->position() + glm::vec3(0, 1.3f, 0));
                        save("wall_poster");
                        s.gc().cam_disabled = false;
                        break;
                    }
                }
                // The standing posters, seen from the high play camera's side.
                for (hw::GameObject* o : s.map().instantiated_scenery) {
                    const std::string& name = o->name();
                    if (name != "floor_poster" && name != "jumbo_poster") continue;
                    s.gc().cam_disabled = true;
                    const glm::vec3 top = o->find("Model")->position() + glm::vec3(0, 3.0f, 0);
                    s.gc().main_camera_parent->set_position(top + glm::vec3(0, 6.0f, -6.0f));
                    s.gc().main_camera_parent->look_at(top);
                    save(name + "_" + std::to_string(level));
                    s.gc().cam_disabled = false;
                    // And behind the player, from the play camera.
                    s.gc().player_humanoid->game_object().set_position(top * glm::vec3(1, 0, 1) +
                                                                       glm::vec3(0, 0, -4.0f));
                    s.harness->seconds(2.0);
                    save(name + "_play_" + std::to_string(level));
                }
                s.gc().collected_this_level = level == 4 ? 10 : GameController::collect_required;
                s.gc().TimeUp();
                s.harness->seconds(1.0);
                save("store_closed");
                ASSERT_TRUE(
                    s.harness->run_until([&] { return s.gc().can_press_round_end_buttons; }, 10.0));
                save(level == 4 ? "tally_failed" : "tally_passed_" + std::to_string(level));
            }
        }
}
