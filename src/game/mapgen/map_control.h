#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "game/mapgen/store_map.h"
#include "game/visuals/radial_gradient_generator.h"

class LevelRandom;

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
    // The car park round the store and the cars parked in it (only ever seen).
    std::shared_ptr<const hw::GameObject> car_park;
    std::shared_ptr<const hw::GameObject> parked_car;
    std::vector<std::string> floor_tiles_textures;
    std::vector<world_scenery> scenery_prefabs;
    std::string mat_golden_rolls;
    // The posters' main texture: the interface sprite of this name (the store poster); none
    // until the poster is there.
    std::string mat_posters;
    std::vector<hw::GameObject*> instantiated_scenery;
    std::vector<hw::GameObject*> toilet_papers_remaining;
    std::vector<hw::GameObject*> cashier_objects;
    std::vector<hw::GameObject*> poster_boards;
    int check_player_near_cashier_timer = 0;
    // The background picture made by the last scenery build, for the background image.
    RadialGradientPixels bg_gradient_picture;
    // The interface sprite that shows bg_gradient_picture behind the store.
    static constexpr const char* kBackgroundSprite = "bg_gradient";
    // Cashier checks run so far in this level.
    int cashier_checks_run = 0;
    // Developer view: cells 7 to 11 and 15 show their own templates as markers.
    bool show_dev_objects = false;

    const std::vector<glm::vec3>& cashier_positions() const { return store.cashier_positions; }
    const std::vector<glm::vec3>& empty_spaces() const { return store.empty_spaces; }
    // The car park round the store; none before the first build and in a run that draws nothing.
    const hw::GameObject* surroundings() const { return surroundings_; }
    bool map_empty_at(glm::vec3 v) const { return store.map_empty_at(v); }
    glm::vec3 DrawnClearOfBlockedCells(glm::vec3 p, float half) const {
        return store.DrawnClearOfBlockedCells(p, half);
    }

    // The whole store for the level controller's level: grid, rolls, scenery. Copies the start
    // row and the required rolls into the level controller.
    void GenerateMap(LevelRandom& rand);
    // Puts the mat_posters picture on a spawned poster's picture face (its first sub-mesh).
    void UsePosterPicture(hw::GameObject& poster) const;
    // The same on every poster board of the store: the poster may be drawn after the store.
    void UsePosterPictureOnBoards() const;
    // Spawns the floor and the objects of the current grid, replacing what was spawned before.
    void RebuildAllScenery();

    void fixed_update() override;

private:
    void SpawnRolls();
    std::vector<hw::GameObject*> coloured_templates_;
    // The floor tiles' meshes merged by chunks of the store (the tiles themselves stay, undrawn).
    hw::GameObject* floor_batches_ = nullptr;
    hw::GameObject* surroundings_ = nullptr;
};
