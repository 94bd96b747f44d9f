#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/harness.h"
#include "engine/platform/resources.h"
#include "engine/render/model_recipe.h"
#include "engine/render/model_template.h"
#include "game/actors/character_template.h"
#include "game/actors/dropped_tp.h"
#include "game/actors/humanoid.h"
#include "game/actors/thrown_tp.h"
#include "game/actors/tp_attributes.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/mapgen/map_control.h"

// A small level scene built by hand: one object with the level controller and the store grid
// (an open 30 x 30 floor; tests put walls in), the templates the characters spawn from, and
// helpers to place characters, rolls and walls.
class ActorScene : public ::testing::Test {
protected:
    using style = humanoid::mob_style_T;

    void SetUp() override { build(); }
    void TearDown() override {
        harness.reset();
        DevControl::ResetStatics();
    }
    // A fresh process state and scene, for tables of cases inside one test.
    void fresh() {
        harness.reset();
        build();
    }

    void build() {
        // The characters act as in a level opened from the menu.
        DevControl::launched_from_menu = true;
        harness = std::make_unique<hw::Harness>();
        hw::engine().register_scene("actors-test", [](hw::Scene& s) {
            hw::GameObject* level = s.create("level");
            level->add_component<GameController>();
            level->add_component<mapControl>();
        });
        ASSERT_TRUE(harness->load("actors-test"));
        gc = GameController::Instance;
        map = mapControl::Instance;
        ASSERT_TRUE(gc && map);
        character = make_character_template();
        // The cart item, hung on every character spawned here (the level's catalogue would).
        hw::ModelRecipe cart_recipe =
            hw::load_model_recipe(hw::assets_root() / "Skins/Prefabs/Carts/cart-ol reliable.model");
        cart = hw::build_model_template(cart_recipe);
        gc->prefab_collect_tp = make_collect_tp_prefab();
        gc->tp_drop_prefab = make_tp_drop_prefab();
        gc->throw_tp_prefab = make_throw_tp_prefab();
        gc->prefab_collect_tp_particle_destroyed = make_collect_tp_particle_destroyed();
    }

    hw::Scene& scene() { return harness->scene(); }
    void steps(int n) { harness->physics_steps(n); }

    humanoid* spawn(glm::vec3 position, style mob = style::hoarder, float speed = 0.1f) {
        hw::GameObject* o = scene().instantiate(*character, position, glm::quat(1, 0, 0, 0));
        scene().instantiate(*cart, o->find(character_parts::cart));
        auto* h = o->get_component<humanoid>();
        h->mob_style = mob;
        h->movement_speed = speed;
        gc->ALL_HUMANS_.push_back(o);
        if (mob == style::player) gc->player_humanoid = h;
        return h;
    }

    hw::GameObject* place_roll(glm::vec3 position, bool gold = false) {
        hw::GameObject* r = scene().create("shelf roll");
        r->set_position(position);
        r->add_component<TpAttributes>()->is_gold = gold;
        map->toilet_papers_remaining.push_back(r);
        return r;
    }

    // Fills the next empty cart slot from a roll placed on the character.
    void give_pack(humanoid* h, bool gold = false) {
        place_roll(h->game_object().position(), gold);
        h->attempt_collect();
    }

    void wall(int x, int z) {
        map->store.scenery.at(x, z) = position_contents(map_object::wall, 0);
    }

    template <class T>
    size_t live_count() {
        return scene().find_components<T>().size();
    }

    static glm::vec3 pos(const humanoid* h) { return h->game_object().position(); }

    std::unique_ptr<hw::Harness> harness;
    GameController* gc = nullptr;
    mapControl* map = nullptr;
    std::shared_ptr<const hw::GameObject> character;
    std::shared_ptr<const hw::GameObject> cart;
};
