#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/mapgen/store_map.h"

// One entry of the object-template table: what a cell of this index spawns, and the roll pack
// that sits on it.
struct world_scenery {
    std::string name;
    std::shared_ptr<const hw::GameObject> object_template;
    std::shared_ptr<const hw::GameObject> toilet_paper;
};

// The scene's store grid: the grid data of StoreMap plus the spawned scenery, the live roll
// packs and the cashier check.
class mapControl : public hw::ComponentOf<mapControl>, public hw::HasInstance<mapControl> {
public:
    static constexpr int map_w = StoreMap::map_w;
    static constexpr int max_retries = StoreMap::max_retries;

    StoreMap store;
    std::shared_ptr<const hw::GameObject> generic_tile;
    std::vector<std::string> floor_tiles_textures;
    std::vector<world_scenery> scenery_prefabs;
    std::string mat_golden_rolls;
    std::string mat_posters;
    std::vector<hw::GameObject*> instantiated_scenery;
    std::vector<hw::GameObject*> toilet_papers_remaining;
    std::vector<hw::GameObject*> cashier_objects;
    int check_player_near_cashier_timer = 0;

    const std::vector<glm::vec3>& cashier_positions() const { return store.cashier_positions; }
    const std::vector<glm::vec3>& empty_spaces() const { return store.empty_spaces; }
    bool map_empty_at(glm::vec3 v) const { return store.map_empty_at(v); }
};
