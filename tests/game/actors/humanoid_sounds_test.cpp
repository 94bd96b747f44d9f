/*
 * Checks which sound effects the characters' actions start. The fixture fills an AudioControl with
 * short named tones, and the tests perform an action and compare the names returned by played(),
 * which also clears them, so each check sees just the sounds since the one before. Sounds depend
 * on the level status, which the fixture sets to running.
 */
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_component.h"
#include "game/frontend/audio_control.h"
#include "support/actor_test_scene.h"

namespace {

// Two interleaved channels of 4410 samples at 44100 Hz make a tone of 0.1 s. The clip carries its
// field's name so that played() can report it.
AudioControl::Clip tone(const std::string& name) {
    std::vector<float> samples(2 * 4410, 0.25f);
    return std::make_shared<const hw::AudioClip>(hw::make_clip(name, 44100, 2, samples));
}

// The level's sound controller with a short tone for every clip the characters use.
class HumanoidSounds : public ActorScene {
protected:
    void SetUp() override {
        // The base set-up has to run first, because add_audio uses the scene and gc.
        ActorScene::SetUp();
        add_audio();
    }
    void add_audio() {
        audio = scene().create("audio control")->add_component<AudioControl>();
        for (auto [clip, name] : {std::pair{&audio->pick_up_tp, "pick_up_tp"},
                                  {&audio->cash_register, "cash_register"},
                                  {&audio->speed_boost, "speed_boost"},
                                  {&audio->sfx_throw, "sfx_throw"},
                                  {&audio->clip_punch_miss, "clip_punch_miss"},
                                  {&audio->punch_rattle, "punch_rattle"}})
            *clip = tone(name);
        // With a single entry, a hit can only pick punch_1, which keeps the expected names fixed.
        audio->punches = {tone("punch_1")};
        audio->player_position = [] { return std::optional<glm::vec3>(glm::vec3(10, 0, 10)); };
        // Reads the status at the time of the call, so a test can change it after the controller
        // is set up.
        audio->level_running = [this] { return gc->curr_level_status == level_status::RUNNING; };
        gc->curr_level_status = level_status::RUNNING;
    }

    // The clips of the one-shots started since the last call.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        for (auto& root : scene().roots()) {
            // Matches the exact name, which leaves out the "audio control" object. Roots already
            // marked destroyed by an earlier call are skipped so that no sound is reported twice.
            if (root->destroyed() || root->name() != "audio") continue;
            if (auto* source = root->get_component<hw::AudioSourceComponent>();
                source && source->clip())
                out.push_back(source->clip()->name());
            scene().destroy(root.get());
        }
        return out;
    }
    using names = std::vector<std::string>;

    AudioControl* audio = nullptr;
};

TEST_F(HumanoidSounds, ActionsPlayTheirSounds) {
    humanoid* player = spawn({10, 0, 10}, style::player);
    humanoid* shopper = spawn({14, 0, 10});
    player->input_enabled = shopper->input_enabled = true;

    give_pack(player);
    EXPECT_EQ(played(), names{"pick_up_tp"});
    // Same pick-up, but by a shopper: it must stay silent.
    give_pack(shopper);
    EXPECT_EQ(played(), names{});

    player->do_cart_ram();
    EXPECT_EQ(played(), names{"speed_boost"});
    player->do_throw_tp();
    EXPECT_EQ(played(), names{"sfx_throw"});
    // The throw left one filled slot, so this dump has something to sell. The second finds the
    // cart empty and makes no sound.
    player->dump_on_cashier();
    EXPECT_EQ(played(), names{"cash_register"});
    player->dump_on_cashier();
    EXPECT_EQ(played(), names{});
}

TEST_F(HumanoidSounds, APunchSoundsAHitOrAMiss) {
    struct Case {
        const char* what;
        bool target_in_reach;
        bool miss_sfx;
        level_status status;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"hit", true, true, level_status::RUNNING, {"punch_1", "punch_rattle"}},
        {"miss", false, true, level_status::RUNNING, {"clip_punch_miss"}},
        {"quiet miss", false, false, level_status::RUNNING, {}},
        {"miss before the store opens", false, true, level_status::not_started_yet, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // The controller is added again for the new scene. This also sets the status to running,
        // so the case's own status has to be written afterwards.
        add_audio();
        humanoid* puncher = spawn({10, 0, 10}, style::player);
        // 1.3 ahead is within the punch's reach, 4 ahead is not.
        spawn({10, 0, c.target_in_reach ? 11.3f : 14.0f});
        gc->curr_level_status = c.status;
        puncher->input_enabled = true;
        puncher->do_punch(true, c.miss_sfx);
        EXPECT_EQ(played(), c.sounds);
    }
}

}  // namespace
