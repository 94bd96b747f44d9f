#include "game/scenes/engine_demo_scene.h"

#include <string>

#include "engine/core/scene.h"

void BuildEngineDemoScene(hw::Scene& scene) {
    hw::GameObject* floor = scene.create("floor");
    for (int x = 0; x < 30; x++)
        for (int z = 0; z < 30; z++) {
            hw::GameObject* tile = scene.create("tile", floor);
            tile->set_local_position({static_cast<float>(x), 0.0f, static_cast<float>(z)});
        }
}
