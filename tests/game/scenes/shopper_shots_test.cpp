#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/anim/animation.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/actors/ai_scr.h"
#include "game/actors/ai_scr_utils.h"
#include "game/actors/humanoid.h"
#include "support/gl_fixture.h"
#include "support/level_scene.h"
#include "support/shots_folder.h"

using ShopperShots = GlTest;

namespace {

struct Watched {
    int slots = 0;
    bool punching = false;
    bool flying = false;
    bool stunned = false;
};

}  // namespace

// For a look by eye: HW_SHOPPER_SHOTS=DIR plays level 1 with the autopilot and saves, through
// the game camera moved over the shopper concerned, the first time a shopper walks an aisle,
// takes a pack, banks, punches, flies (three frames of the arc) and lies stunned, and the
// autopilot's player taking and banking packs, as DIR/<moment>.png and, from closer,
// DIR/<moment>_close.png; then every fly-off and lying pose on one shopper as DIR/pose_<clip>.png.
TEST_F(ShopperShots, SavesShoppersAtWork) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_SHOPPER_SHOTS");
    constexpr glm::ivec2 size{1280, 720};
    level_test::LevelScene s(1, /*autopilot=*/true);
    ASSERT_TRUE(s.loaded);
    hw::Ui::set_screen_size(size);
    hw::RenderTarget target(size.x, size.y);
    hw::SceneRenderer scene_renderer(*renderer);
    GameController& gc = s.gc();
    std::map<std::string, bool> taken;
    auto shoot = [&](const std::string& name, const hw::GameObject& over) {
        if (taken[name]) return;
        taken[name] = true;
        // The camera stands over this character as it stands over the player in play.
        const glm::vec3 rig = gc.main_camera_parent->position();
        const glm::quat turn = gc.main_camera_parent->rotation();
        const glm::vec3 at = over.position();
        // As in play, then from closer.
        for (const auto& [suffix, zoom] : {std::pair{"", 1.0f}, std::pair{"_close", 0.4f}}) {
            gc.main_camera_parent->set_position(glm::vec3(at.x, 0, at.z) + zoom * gc.cam_offset);
            gc.main_camera_parent->look_at(glm::vec3(at.x, 0, at.z));
            scene_renderer.render(s.harness->scene(), size, &target);
            renderer->read_back(&target).save_png(dir / (name + suffix + ".png"));
        }
        gc.main_camera_parent->set_position(rig);
        gc.main_camera_parent->set_rotation(turn);
    };

    std::map<ai_scr*, Watched> seen;
    int banked_by_shoppers = 0;
    int player_slots = 0;
    int player_banked = 0;
    while (!hw::engine().quit_requested() && hw::engine().time() < 90.0) {
        s.harness->frames(1);
        if (gc.curr_level_status != level_status::RUNNING) continue;
        humanoid& player = *gc.player_humanoid;
        if (player.filled_slots() > player_slots) shoot("player_collect", player.game_object());
        if (gc.collected_this_level > player_banked) shoot("player_bank", player.game_object());
        player_slots = player.filled_slots();
        player_banked = gc.collected_this_level;
        for (hw::GameObject* o : gc.ALL_HUMANS_) {
            auto* brain = o->get_component<ai_scr>();
            if (!brain || !brain->_humanoid) continue;
            humanoid& body = *brain->_humanoid;
            Watched& w = seen[brain];
            if (hw::engine().time() > 15 && brain->_movePath.size() > 3 &&
                glm::length(body.movement) > 0.02f)
                shoot("shopper_walk", *o);
            if (body.filled_slots() > w.slots) shoot("shopper_collect", *o);
            if (gc.play_stats.shopper_banked_rolls > banked_by_shoppers && w.slots > 0 &&
                body.filled_slots() == 0)
                shoot("shopper_bank", *o);
            const bool punching = body.anm && body.anm->is_playing("ability-punch");
            if (punching && !w.punching) shoot("shopper_punch", *o);
            if (brain->_isFlyingOff) {
                const auto* utils = o->get_component<ai_scr_utils>();
                const float t = utils->_flyOffElapsed / utils->_flyOffDuration;
                if (!taken["fly_1"] || !taken["fly_3"]) {
                    if (t > 0.2f) shoot("fly_1", *o);
                    if (t > 0.5f && taken["fly_1"]) shoot("fly_2", *o);
                    if (t > 0.8f && taken["fly_2"]) shoot("fly_3", *o);
                }
            }
            if (brain->_isStunned && brain->_stunDuration - brain->_stunTimer > 0.5f)
                shoot("stunned_" + body.anm->current_clip(), *o);
            w.slots = body.filled_slots();
            w.punching = punching;
        }
        banked_by_shoppers = gc.play_stats.shopper_banked_rolls;
    }
    // Each pose on one shopper standing still, facing up the screen.
    auto* model = gc.ALL_HUMANS_.front()->get_component<ai_scr>();
    model->set_enabled(false);
    humanoid& body = *model->_humanoid;
    body.flying_in_arc = true;
    // An open place with nobody else near, and no interface over it.
    s.gui().mainCanvas->set_active(false);
    for (const glm::vec3& place : s.map().empty_spaces()) {
        bool alone = true;
        for (hw::GameObject* o : gc.ALL_HUMANS_)
            alone &= o == &body.game_object() || glm::distance(o->position(), place) > 4;
        for (int dx = -2; dx <= 2; dx++)
            for (int dz = -2; dz <= 2; dz++)
                alone &= s.map().map_empty_at(place + glm::vec3(dx, 0, dz));
        if (!alone) continue;
        body.game_object().set_position(place);
        break;
    }
    body.game_object().set_rotation(glm::quat(1, 0, 0, 0));
    for (const char* clip :
         {"neutral", "dolphin-flip", "arms-flail", "dead", "dead-up", "spaz", "spaz-up"}) {
        body.anm->set_wrap_mode(clip, hw::WrapMode::Loop);
        body.anm->play(clip);
        s.harness->seconds(0.1);
        shoot(std::string("pose_") + clip, body.game_object());
    }
    for (const char* moment : {"shopper_walk", "shopper_collect", "shopper_bank", "shopper_punch",
                               "fly_1", "fly_2", "fly_3", "player_collect", "player_bank"})
        EXPECT_TRUE(taken[moment]) << moment;
}
