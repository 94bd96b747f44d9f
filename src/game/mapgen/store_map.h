#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/level/level_random.h"
#include "game/mapgen/grid2d.h"
#include "game/mapgen/map_level_context.h"
#include "game/mapgen/room_data.h"

// A roll pack to put on a shelf: the scene spawns the roll template of entry obj_index of its
// object table at position, turned by obj_rotation quarter turns.
struct RollSpot {
    glm::vec3 position{0.0f};
    int32_t obj_index = 0;
    uint8_t obj_rotation = 0;
    bool is_gold = false;
};

// What the scenery build spawns for one cell.
enum class SceneryKind {
    none,
    wall,            // the wall template in wall colours
    shelf_two_tone,  // by room style
    shelf_one_tone,  // by room style
    wall_unit,       // by room style
    cashier,         // by room style; also listed as a cashier object
    prefab,          // the cell's own template, not recoloured
    dev_marker,      // the cell's own template, only in the developer view
};

// Looks a text resource up by name; empty when the resource store has none.
using ResourceLookup = std::function<std::optional<std::string>(const std::string&)>;

// The store grid of one level and the lists kept with it: the data half of mapControl. The
// scene half (spawning scenery and roll packs, the timed cashier check) reads these fields.
class StoreMap {
public:
    static constexpr int map_w = 30;
    static constexpr int max_retries = 5;
    static constexpr int rolls_per_pack = 24;
    static constexpr float cashier_reach = 2.0f;

    MapGrid scenery{map_w, map_w};
    std::vector<RoomData> room_data;
    RoomStyleGrid room_styles{map_w, map_w, 0};

    // (x, 0, z) of every cell with index 6 or 7, x outer, z inner.
    std::vector<glm::vec3> cashier_positions;
    // (x, 0, z) of every cell with index 0 when the rolls were placed.
    std::vector<glm::vec3> empty_spaces;
    // The packs to put on shelves, in placement order (the scene's toilet_papers_remaining).
    std::vector<RollSpot> placed_rolls;
    int collect_required = 0;
    // Generation attempts made by the last GenerateMap: 1 to max_retries, 0 for a map file.
    int generation_tries = 0;

    // The whole store apart from the scenery and the boss: map pipeline, then PlaceRolls.
    void GenerateMap(LevelRandom& rand, MapLevelContext& level, const ResourceLookup& resources);

    // The map pipeline alone. Returns the attempts made (0 when a map file was used).
    static int GenerateMap(MapGrid& map_output, std::vector<RoomData>& room_data,
                           RoomStyleGrid& room_styles, LevelRandom& rand, MapLevelContext& level,
                           const ResourceLookup& resources);
    static MapGrid CreateBorderWallsAndEmptySpace();

    void PlaceRolls(LevelRandom& rand, const MapLevelContext& level);
    static float GetGoldFraction(int level);
    // Shares of the shelves that get rolls and of the rolls the player must bank.
    static std::pair<float, float> GetRollShares(difficulty store_difficulty);
    // R rolls (truncated) and the rolls to bank, in single precision.
    static int RollCount(difficulty store_difficulty, int shelves);
    static int CollectRequired(difficulty store_difficulty, int rolls);
    // Golden packs before the chance draw: the gold fraction times R, halves to even.
    static int GoldCount(int level, int rolls);

    // Backward Fisher-Yates: n = count; while n > 1: k = rand.Next(0, n); n--; swap n and k.
    template <class T>
    static void ShuffleList(std::vector<T>& list, LevelRandom& rand) {
        int32_t n = static_cast<int32_t>(list.size());
        while (n > 1) {
            int32_t k = rand.Next(0, n);
            n--;
            std::swap(list[n], list[k]);
        }
    }

    // Is the cell under v free? Positions outside the grid are not.
    bool map_empty_at(glm::vec3 v) const;
    // Asked for every cell of every path search: kept inline.
    bool is_free_cell(int x, int z) const {
        return scenery.inside(x, z) && IsFreeIndex(scenery.at(x, z).obj_index);
    }
    // Where to draw something `half` wide each way that stands at p, so that it keeps out of
    // the cells beside p's that are not free (a pack slid against a wall is drawn against its
    // face, not half in it); p itself on an axis with free cells on both sides.
    glm::vec3 DrawnClearOfBlockedCells(glm::vec3 p, float half) const;
    // The first cashier position (in list order) closer than cashier_reach to p.
    std::optional<size_t> CashierWithinReach(glm::vec3 p) const;

    static SceneryKind SceneryKindFor(int32_t obj_index, bool show_dev_objects);
    // 1 picks the style-1 templates; anything else the style-2 ones.
    int StyleAt(int x, int z) const { return room_styles.inside(x, z) ? room_styles.at(x, z) : 0; }
};
