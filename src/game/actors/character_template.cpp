#include "game/actors/character_template.h"

#include "engine/anim/animation.h"
#include "game/actors/dropped_tp.h"
#include "game/actors/humanoid.h"
#include "game/actors/red_flasher.h"
#include "game/actors/thrown_tp.h"
#include "game/actors/tp_attributes.h"
#include "game/frontend/auto_destroy.h"

namespace {

hw::GameObject* child_at(hw::GameObject& parent, const char* name, glm::vec3 position) {
    hw::GameObject* c = parent.add_child(name);
    c->set_local_position(position);
    return c;
}

}  // namespace

std::shared_ptr<const hw::GameObject> make_character_template() {
    auto root = std::make_shared<hw::GameObject>("humanoid");

    hw::GameObject* human = root->add_child("human");
    hw::GameObject* body = child_at(*human, "body", {0, 0.55f, 0});
    body->add_child("newmodel");
    hw::GameObject* head = child_at(*human, "head", {0, 1.15f, 0});
    child_at(*head, "hair", {0, 0.25f, 0});
    child_at(*head, "eyes", {0, 0.05f, 0.2f});
    child_at(*head, "mouth", {0, -0.12f, 0.2f});
    child_at(*human, "hand1", {0.4f, 0.7f, 0.3f});
    child_at(*human, "hand2", {-0.4f, 0.7f, 0.3f});
    human->add_child("emote");

    // The cart is pushed in front; its three packs stand side by side in the basket.
    hw::GameObject* cart = child_at(*root, "cart", {0, 0, 0.9f});
    hw::GameObject* cart_model = cart->add_child("model");
    child_at(*cart_model, "tp location 0", {-0.22f, 0.55f, 0.1f});
    child_at(*cart_model, "tp location 1", {0.0f, 0.55f, 0.1f});
    child_at(*cart_model, "tp location 2", {0.22f, 0.55f, 0.1f});

    child_at(*root, "punch_detector", {0, 0.5f, 0.9f});

    root->add_component<humanoid>();
    root->add_component<RedFlasher>();
    auto* anm = root->add_component<hw::Animation>();
    anm->play_automatically = false;
    for (const char* clip : {"neutral", "movement", "movement_senior", "movement_child",
                             "ability-punch", "ability-ram"})
        anm->add_clip(clip);
    anm->set_default_clip("neutral");
    return root;
}

namespace {

std::shared_ptr<hw::GameObject> pack_with_model(const char* name) {
    auto root = std::make_shared<hw::GameObject>(name);
    root->add_child("Model");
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
    child_at(*root, "model", {0, 0.5f, 0});
    root->add_component<thrown_tp>();
    return root;
}

std::shared_ptr<const hw::GameObject> make_collect_tp_particle_destroyed() {
    auto root = std::make_shared<hw::GameObject>("tp collect burst");
    root->add_component<AutoDestroy>();
    return root;
}
