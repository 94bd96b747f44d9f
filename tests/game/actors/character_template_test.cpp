#include "game/actors/character_template.h"

#include "engine/anim/clip_library.h"
#include "engine/core/engine.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_dir.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_template.h"
#include "game/actors/actor_services.h"
#include "game/actors/red_flasher.h"
#include "support/actor_test_scene.h"

namespace {

using CharacterTemplateTest = ActorScene;

std::vector<hw::MeshRenderer*> RenderersUnder(const hw::GameObject& o, const char* path) {
    const hw::GameObject* part = path ? o.find(path) : &o;
    return part ? part->get_components_in_children<hw::MeshRenderer>()
                : std::vector<hw::MeshRenderer*>{};
}

// The bare head and hands are drawn (the items bring the rest), and every part the clips move is
// in the tree.
TEST_F(CharacterTemplateTest, TheTemplateDrawsItsHeadAndHandsAndTheClipsMoveItsParts) {
    EXPECT_NE(character->find(character_parts::head)->get_component<hw::MeshRenderer>(), nullptr);
    EXPECT_NE(character->find(character_parts::hand_1)->get_component<hw::MeshRenderer>(), nullptr);
    EXPECT_EQ(character->find(character_parts::body)->child_count(), 0u);
    EXPECT_EQ(character->find(character_parts::cart)->child_count(), 0u);
    // The hands rest on the cart handle, as the neutral clip keys them.
    const auto* neutral = hw::ClipLibrary::get("neutral").get();
    ASSERT_NE(neutral, nullptr);
    for (const char* hand : {character_parts::hand_1, character_parts::hand_2})
        EXPECT_FLOAT_EQ(neutral->find_track(hand, "position.z")->evaluate(0),
                        character->find(hand)->local_position().z);
    for (const char* name : {"neutral", "movement", "movement_senior", "movement_child",
                             "ability-punch", "ability-ram"}) {
        const auto clip = hw::ClipLibrary::get(name);
        ASSERT_NE(clip, nullptr) << name;
        for (const hw::AnimTrack& t : clip->tracks)
            EXPECT_NE(character->find(t.path), nullptr) << name << ": " << t.path;
    }
    // The punch carries the fist well past the front of the cart.
    const auto punch = hw::ClipLibrary::get("ability-punch");
    const hw::GameObject* cart = character->find(character_parts::cart);
    EXPECT_GT(punch->find_track(character_parts::hand_1, "position.z")->evaluate(0.1f),
              cart->local_position().z + 0.35f);
}

// A character model without the cart still gives every part the characters look up, and says
// what was missing.
TEST_F(CharacterTemplateTest, ADamagedModelGetsEmptyStandInsForItsMissingParts) {
    hw::TempDir root;
    hw::TempDir::write(
        root.path() / "Models" / "character.model",
        "node \"human\" {\n    node \"head\" at 0 1 0 {\n        sphere radius 0.3\n    }\n}\n");
    hw::set_assets_root(root.path());
    hw::ModelLibrary::reset();
    hw::log::Capture logs;
    const auto damaged = make_character_template();
    hw::set_assets_root({});
    hw::ModelLibrary::reset();
    for (const char* path : {character_parts::body, character_parts::hand_1, character_parts::cart,
                             character_parts::punch_detector})
        EXPECT_NE(damaged->find(path), nullptr) << path;
    EXPECT_NE(damaged->find(character_parts::head)->get_component<hw::MeshRenderer>(), nullptr);
    EXPECT_TRUE(logs.contains(hw::log::Level::Warning, "lacks \"cart\""));
    EXPECT_FALSE(logs.contains("lacks \"human/head\""));
}

// A hit tints the figure, not the cart and its packs: full red for 0.1 s, gone 0.2 s later,
// and a second hit restarts it.
TEST_F(CharacterTemplateTest, AHitFlashesTheFigureRedAndFades) {
    humanoid* h = spawn({5, 0, 5});
    give_pack(h);
    auto red_of = [&](const char* path) {
        float most = 0;
        for (hw::MeshRenderer* r : RenderersUnder(h->game_object(), path))
            for (const hw::Material& m : r->materials)
                most = std::max(most, m.get_float("_HitRed"));
        return most;
    };
    auto* flasher = h->game_object().get_component<RedFlasher>();
    flasher->FlashRed();
    EXPECT_EQ(red_of(character_parts::human), 1.0f);
    EXPECT_EQ(red_of(character_parts::cart), 0.0f);
    harness->seconds(0.08);
    EXPECT_EQ(red_of(character_parts::human), 1.0f);
    harness->seconds(0.12);
    const float fading = red_of(character_parts::human);
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f);
    harness->seconds(0.2);
    EXPECT_EQ(red_of(character_parts::human), 0.0f);
    flasher->FlashRed();
    EXPECT_EQ(red_of(character_parts::human), 1.0f);
    EXPECT_EQ(red_of(character_parts::cart), 0.0f);
    // A run that draws nothing keeps the timing of a hit but tints nothing.
    harness->seconds(0.5);
    hw::engine().set_frames_drawn(false);
    flasher->FlashRed();
    EXPECT_TRUE(flasher->isHoldingRed);
    EXPECT_EQ(red_of(character_parts::human), 0.0f);
    harness->seconds(0.12);
    EXPECT_TRUE(flasher->isFadingRed);
    EXPECT_EQ(red_of(character_parts::human), 0.0f);
}

// Packs and rolls are drawn from their recipes; a golden pack gets the golden shader with the
// finish on its paper and cores; a banked pack bursts into flecks.
TEST_F(CharacterTemplateTest, PacksRollsAndTheBurstAreDrawn) {
    for (const auto& pack : {make_collect_tp_prefab(), make_tp_drop_prefab()}) {
        SCOPED_TRACE(pack->name());
        ASSERT_NE(pack->find("Model"), nullptr);
        EXPECT_NE(pack->find("Model")->get_component<hw::MeshRenderer>(), nullptr);
    }
    EXPECT_FALSE(RenderersUnder(*make_throw_tp_prefab(), "model").empty());

    map->mat_golden_rolls = std::string(hw::shaders::kColorDetailMapGold);
    hw::GameObject* pack = scene().instantiate(*make_collect_tp_prefab());
    actor_services::UseGoldenMaterial(*pack->find("Model"));
    const hw::Material& m = pack->find("Model")->get_component<hw::MeshRenderer>()->materials[0];
    EXPECT_EQ(m.shader_name(), hw::shaders::kColorDetailMapGold);
    EXPECT_EQ(m.get_float("_Gold1"), 1.0f);
    EXPECT_EQ(m.get_float("_Gold2"), 0.0f);
    EXPECT_EQ(m.get_float("_Gold3"), 1.0f);

    hw::GameObject* burst = scene().instantiate(*make_collect_tp_particle_destroyed());
    harness->frames(1);
    auto* emitter = burst->get_component<hw::ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_GT(emitter->system.particles().size(), 10u);
    harness->seconds(1.0);
    EXPECT_TRUE(emitter->system.particles().empty());
}

}  // namespace
