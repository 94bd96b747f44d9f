#include "game/actors/character_template.h"

#include <array>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/render/effect_renderers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_template.h"
#include "game/actors/actor_services.h"
#include "game/actors/dropped_tp.h"
#include "game/actors/humanoid.h"
#include "game/actors/red_flasher.h"
#include "game/actors/thrown_tp.h"
#include "game/actors/tp_attributes.h"
#include "game/cosmetics/human_model.h"
#include "game/frontend/auto_destroy.h"

namespace {

std::shared_ptr<hw::GameObject> CopyOfModel(const char* recipe) {
    return std::shared_ptr<hw::GameObject>(hw::ModelLibrary::get(recipe)->clone());
}

// A damaged recipe may lack parts the characters look up; they get empty stand-ins.
void AddMissingParts(hw::GameObject& root) {
    static constexpr std::array kParts{
        character_parts::body,  character_parts::hair,   character_parts::eyes,
        character_parts::mouth, character_parts::hand_1, character_parts::hand_2,
        character_parts::emote, character_parts::cart,   character_parts::punch_detector};
    for (std::string_view path : kParts) {
        if (root.find(path)) continue;
        hw::log::warning("The character model lacks \"" + std::string(path) + "\"");
        hw::GameObject* at = &root;
        size_t begin = 0;
        while (begin <= path.size()) {
            const size_t end = std::min(path.find('/', begin), path.size());
            const std::string_view name = path.substr(begin, end - begin);
            hw::GameObject* next = at->find(name);
            at = next ? next : at->add_child(std::string(name));
            begin = end + 1;
        }
    }
}

}  // namespace

std::shared_ptr<const hw::GameObject> make_character_template() {
    std::shared_ptr<hw::GameObject> root = CopyOfModel("character");
    root->set_name("humanoid");
    AddMissingParts(*root);

    root->add_component<humanoid>();
    root->add_component<RedFlasher>();
    // The level's clips pose the figure, so the emote rig stays still here.
    root->add_component<HumanModel>()->animatable = false;
    auto* anm = root->add_component<hw::Animation>();
    anm->play_automatically = false;
    // Play reads the body's place and its cart's, never the figure's limbs.
    anm->seen_only_below = character_parts::human;
    for (const char* clip :
         {"neutral", "movement", "movement_senior", "movement_child", "ability-punch",
          "ability-ram", "dolphin-flip", "arms-flail", "dead", "dead-up", "spaz", "spaz-up"})
        anm->add_clip(clip);
    anm->set_default_clip("neutral");
    return root;
}

namespace {

// The pack's paper and roll cores take the golden finish once the golden shader is on; under
// the plain shader these values draw nothing.
void PrepareGoldenFinish(hw::GameObject& model) {
    for (hw::MeshRenderer* r : model.get_components_in_children<hw::MeshRenderer>())
        actor_services::SetGoldenFinish(*r);
}

std::shared_ptr<hw::GameObject> pack_with_model(const char* name) {
    std::shared_ptr<hw::GameObject> root = CopyOfModel("roll_pack");
    root->set_name(name);
    if (!root->find("Model")) root->add_child("Model");
    PrepareGoldenFinish(*root->find("Model"));
    root->add_component<TpAttributes>();
    return root;
}

}  // namespace

std::shared_ptr<const hw::GameObject> make_collect_tp_prefab() {
    return pack_with_model("cart tp");
}

std::shared_ptr<const hw::GameObject> make_tp_drop_prefab() {
    auto root = pack_with_model("dropped tp");
    root->add_component<dropped_tp>();
    return root;
}

std::shared_ptr<const hw::GameObject> make_throw_tp_prefab() {
    auto root = std::make_shared<hw::GameObject>("thrown tp");
    hw::GameObject* spinning = root->add_child("model");
    // Thrown from hand height, so the roll clears the cart in front of the thrower, and drawn
    // larger than a shelf roll so that it reads in flight.
    spinning->set_local_position({0, 0.95f, 0});
    spinning->set_local_scale(glm::vec3(1.5f));
    std::shared_ptr<hw::GameObject> roll = CopyOfModel("roll_single");
    while (roll->child_count() > 0) roll->child(0)->set_parent(spinning, false);
    root->add_component<thrown_tp>();
    return root;
}

std::shared_ptr<const hw::GameObject> make_collect_tp_particle_destroyed() {
    auto root = std::make_shared<hw::GameObject>("tp collect burst");
    hw::ParticleSettings s;
    s.max_particles = 40;
    s.rate = 0;
    s.lifetime_min = 0.35f;
    s.lifetime_max = 0.7f;
    s.start_size = 0.16f;
    s.start_velocity = {0.0f, 3.0f, 0.0f};
    s.velocity_randomness = 2.2f;
    s.spawn_radius = 0.2f;
    s.gravity = {0.0f, -7.0f, 0.0f};
    // Paper white flecks turning gold as they fade.
    s.color_over_life.keys = {{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
                              {0.6f, {1.0f, 0.9f, 0.55f, 0.9f}},
                              {1.0f, {1.0f, 0.8f, 0.3f, 0.0f}}};
    s.size_over_life.keys = {{0.0f, 1.0f}, {1.0f, 0.4f}};
    auto* emitter = root->add_component<hw::ParticleEmitter>(s);
    emitter->play_on_start_burst = 28;
    root->add_component<AutoDestroy>();
    return root;
}
