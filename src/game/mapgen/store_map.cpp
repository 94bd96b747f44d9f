/*
 * Produces the store grid with its rooms and styles, then decides which shelves carry rolls and
 * answers questions about the result. The grid comes from a level text when the lookup finds one,
 * and otherwise from a chain of generator steps that is repeated when its checks fail. PlaceRolls
 * then scans the grid into cell lists and draws the rolls. The position queries read the grid and
 * the cashier list, so they give useful answers only after the member GenerateMap has run.
 * Everything random comes from the one LevelRandom passed in, so the order of the steps is part of
 * the result.
 */
#include "game/mapgen/store_map.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/mapgen/map_generator_basic_divisions.h"
#include "game/mapgen/map_generator_cashiers.h"
#include "game/mapgen/map_generator_central_displays_layout.h"
#include "game/mapgen/map_generator_central_displays_populate.h"
#include "game/mapgen/map_generator_chisel_doorways.h"
#include "game/mapgen/map_generator_detect_errors.h"
#include "game/mapgen/map_generator_knock_down_walls.h"
#include "game/mapgen/map_generator_players.h"
#include "game/mapgen/map_generator_posters.h"
#include "game/mapgen/map_generator_rooms_identifier.h"
#include "game/mapgen/map_generator_side_displays.h"
#include "game/mapgen/map_saver_loader.h"

// Writes only the outer ring, the cells where x or z is 0 or 29: 116 walls at rotation 0. The
// inside is left as the grid constructor made it.
MapGrid StoreMap::CreateBorderWallsAndEmptySpace() {
    MapGrid map(map_w, map_w);
    for (int x = 0; x < map_w; x++) {
        for (int z = 0; z < map_w; z++) {
            if (x == 0 || z == 0 || x == map_w - 1 || z == map_w - 1)
                map.at(x, z) = position_contents(map_object::wall, 0);
        }
    }
    return map;
}

// Builds in local variables and moves them to the outputs at the end, so the caller's map, rooms
// and styles are replaced together. Only level and rand change along the way.
int StoreMap::GenerateMap(MapGrid& map_output, std::vector<RoomData>& room_data,
                          RoomStyleGrid& room_styles, LevelRandom& rand, MapLevelContext& level,
                          const ResourceLookup& resources) {
    std::vector<RoomData> rooms;
    RoomStyleGrid styles(map_w, map_w, 0);

    // An empty std::function throws when called, so a caller without a resource store may pass one
    // and go straight to generation.
    std::optional<std::string> file;
    if (resources) file = resources("Level" + std::to_string(level.level_number));
    // LoadMap is given only the grid and the level, so the rooms and styles of a map file still
    // have to be detected. The generator steps and their checks are skipped.
    if (file) {
        MapGrid grid(map_w, map_w);
        MapSaverLoader::LoadMap(*file, grid, level);
        MapGeneratorRoomsIdentifier::DetectRooms(grid, rooms, styles, rand);
        map_output = std::move(grid);
        room_data = std::move(rooms);
        room_styles = std::move(styles);
        return 0;
    }

    MapGrid grid;
    int tries = 1;
    for (;; tries++) {
        // Each attempt starts from a fresh grid, but rand runs on, so a retry makes new draws
        // instead of repeating the failed store. Rooms and styles are not reset here; they go back
        // into DetectRooms as the last attempt left them.
        grid = CreateBorderWallsAndEmptySpace();
        MapGeneratorPlayers::PlacePlayers(grid, rand, level);
        MapGeneratorCashiers::PlaceCashiers(grid, rand);
        MapGeneratorBasicDivisions::GenerateBorderAndBasicDivisions(grid, rand);
        MapGeneratorKnockDownWalls::KnockDownCommonWallBlocks(grid, rand);
        MapGeneratorChiselDoorways::ChiselDoorways(grid, rand, level);
        MapGeneratorRoomsIdentifier::DetectRooms(grid, rooms, styles, rand);
        MapGeneratorSideDisplays::GenerateSideDisplays(grid, rooms, styles, rand);
        MapGeneratorCentralDisplaysLayout::GenerateInteriorFills(grid, rooms, styles, rand);
        MapGeneratorCentralDisplaysPopulate::PopulateInteriorFills(grid, rooms, styles, rand);
        MapGeneratorPosters::PlacePosters(grid, rooms, styles, rand, level);
        const bool traversable = MapGeneratorDetectErrors::CanTraverseMap(grid, level);
        const bool shelves = MapGeneratorDetectErrors::SufficientShelves(grid);
        if (traversable && shelves) {
            if (tries > 1)
                hw::log::info("TOOK MORE THAN 1 TRY TO GENERATE MAP! tries=" +
                              std::to_string(tries));
            break;
        }
        // After the last attempt its store is played as it is.
        if (tries == max_retries) break;
    }
    map_output = std::move(grid);
    room_data = std::move(rooms);
    room_styles = std::move(styles);
    return tries;
}

// The static overload must finish first, because PlaceRolls reads scenery, and the rolls continue
// the random sequence where the map pipeline stopped.
void StoreMap::GenerateMap(LevelRandom& rand, MapLevelContext& level,
                           const ResourceLookup& resources) {
    generation_tries = GenerateMap(scenery, room_data, room_styles, rand, level, resources);
    PlaceRolls(rand, level);
}

// Level 2 gets the full 0.15. Each level after it loses a quarter of that: 0.1125 at level 3,
// 0.075 at level 4 and 0.0375 at level 5. Level 1 and levels from 6 up get 0.
float StoreMap::GetGoldFraction(int level) {
    if (level == 1) return 0.0f;
    if (level < 3) return 0.15f;
    if (level <= 5) return 0.15f - std::min(static_cast<float>(level - 2) * 0.25f, 1.0f) * 0.15f;
    return 0.0f;
}

std::pair<float, float> StoreMap::GetRollShares(difficulty store_difficulty) {
    switch (store_difficulty) {
        case difficulty::easy:
            return {0.5f, 0.1f};
        case difficulty::normal:
            return {0.4f, 0.2f};
        case difficulty::hard:
            return {0.4f, 0.3f};
        case difficulty::very_hard:
            return {0.35f, 0.35f};
        case difficulty::extremely_hard:
            return {0.3f, 0.4f};
    }
    return {0.0f, 0.0f};
}

// On normal, 33 shelves give 0.4 * 33 = 13.2, so 13 rolls.
int StoreMap::RollCount(difficulty store_difficulty, int shelves) {
    return static_cast<int>(GetRollShares(store_difficulty).first * static_cast<float>(shelves));
}

// On normal, 13 rolls give 0.2 * 13 * 24 = 62.4, so 62. The result counts single rolls, not packs.
int StoreMap::CollectRequired(difficulty store_difficulty, int rolls) {
    const float share = GetRollShares(store_difficulty).second;
    return static_cast<int>(share * static_cast<float>(rolls) * static_cast<float>(rolls_per_pack));
}

// With 13 packs, level 2 gives 1.95 and so 2 golden ones; level 3 gives 1.4625 and so 1.
int StoreMap::GoldCount(int level, int rolls) {
    return static_cast<int>(std::nearbyint(GetGoldFraction(level) * static_cast<float>(rolls)));
}

// Clears its lists before the scan, so it can run again on a new grid. The scan order, x outer and
// z inner, also fixes the order of the shelves before the shuffle, and with it which shelves a
// given random sequence picks.
void StoreMap::PlaceRolls(LevelRandom& rand, const MapLevelContext& level) {
    empty_spaces.clear();
    cashier_positions.clear();
    placed_rolls.clear();
    std::vector<glm::vec3> shelves;
    for (int x = 0; x < scenery.width(); x++) {
        for (int z = 0; z < scenery.height(); z++) {
            const int32_t index = scenery.at(x, z).obj_index;
            const glm::vec3 p(static_cast<float>(x), 0.0f, static_cast<float>(z));
            if (index == map_object::empty) empty_spaces.push_back(p);
            if (IsShelfIndex(index)) shelves.push_back(p);
            if (index == map_object::cashier || index == map_object::cashier_part)
                cashier_positions.push_back(p);
        }
    }
    // The cell lists above are filled either way. Here placed_rolls stays empty, collect_required
    // keeps its earlier value and rand is not touched.
    if (!level.launched_from_menu) return;

    const int rolls = RollCount(level.store_difficulty, static_cast<int>(shelves.size()));
    collect_required = CollectRequired(level.store_difficulty, rolls);

    // Shuffling and then cutting the list makes a random choice of shelves. The max keeps a
    // negative count from turning into a huge size_t, and the min keeps resize from adding made-up
    // shelves at the origin.
    ShuffleList(shelves, rand);
    shelves.resize(std::min(static_cast<size_t>(std::max(rolls, 0)), shelves.size()));

    int gold = GoldCount(level.level_number, rolls);
    // Stores without gold up to level 14, level 1 included, get about a one in five chance of one
    // or two golden packs. The second draw happens only when the first succeeds, so the state of
    // rand for the next shuffle depends on it.
    if (gold == 0 && level.level_number <= 14) {
        if (rand.NextDouble() < static_cast<double>(0.2f)) gold = rand.NextDouble() < 0.5 ? 1 : 2;
    }
    // Never more golden packs than packs (a store with one or no shelf roll).
    gold = std::min(gold, static_cast<int>(shelves.size()));

    // The first shuffle chose the shelves; this one mixes the chosen ones again, and the first
    // `gold` entries become the golden packs.
    ShuffleList(shelves, rand);
    for (size_t i = 0; i < shelves.size(); i++) {
        const position_contents& cell =
            scenery.at(static_cast<int>(shelves[i].x), static_cast<int>(shelves[i].z));
        placed_rolls.push_back(
            {shelves[i], cell.obj_index, cell.obj_rotation, static_cast<int>(i) < gold});
    }
    hw::log::info("placed " + std::to_string(placed_rolls.size()) + " rolls (" +
                  std::to_string(gold) + " gold)");
}

// Adding a half before truncating centres cell n on the whole number n: x = 4.6 becomes 5.1 and
// falls in cell 5.
bool StoreMap::map_empty_at(glm::vec3 v) const {
    // Truncation toward zero, as the characters' motion expects; NaN is never free.
    const double fx = static_cast<double>(v.x) + 0.5;
    // The range test below also keeps the casts within int. Values just above -1 truncate to cell
    // 0, and a result of 30 is turned down by the grid's own bounds check.
    const double fz = static_cast<double>(v.z) + 0.5;
    if (!(fx > -1.0 && fx < map_w + 1.0) || !(fz > -1.0 && fz < map_w + 1.0)) return false;
    return is_free_cell(static_cast<int>(fx), static_cast<int>(fz));
}

// Each axis is worked out from the original p, so a shift on x does not affect the one on z. With
// p.x = 5.3, half = 0.4 and cell 6 blocked, the upper limit is 5 + 0.5 - 0.4 = 5.1 and x is drawn
// there.
glm::vec3 StoreMap::DrawnClearOfBlockedCells(glm::vec3 p, float half) const {
    glm::vec3 drawn = p;
    for (const int axis : {0, 2}) {
        // The cell map_empty_at reads, and its neighbours on this axis.
        const float centre = static_cast<float>(static_cast<int>(p[axis] + 0.5f));
        glm::vec3 step(0.0f);
        step[axis] = 1.0f;
        // Moves p to the middle of its cell on this axis only, so that one step either way lands
        // in the middle of the neighbour.
        const glm::vec3 at = p + step * (centre - p[axis]);
        constexpr float kOpen = std::numeric_limits<float>::max();
        const float low = map_empty_at(at - step) ? -kOpen : centre - 0.5f + half;
        const float high = map_empty_at(at + step) ? kOpen : centre + 0.5f - half;
        // With both neighbours blocked and half above 0.5 the limits cross, for example low 5.1
        // and high 4.9 around cell 5. std::clamp is undefined for that, so the cell centre is
        // used.
        drawn[axis] = low > high ? centre : std::clamp(p[axis], low, high);
    }
    return drawn;
}

// The result is an index into cashier_positions. A distance of exactly cashier_reach is out of
// reach, and since the stored positions have y = 0, the height of p counts too.
std::optional<size_t> StoreMap::CashierWithinReach(glm::vec3 p) const {
    for (size_t i = 0; i < cashier_positions.size(); i++)
        if (glm::distance(p, cashier_positions[i]) < cashier_reach) return i;
    return std::nullopt;
}

SceneryKind StoreMap::SceneryKindFor(int32_t obj_index, bool show_dev_objects) {
    switch (obj_index) {
        case map_object::empty:
            return SceneryKind::none;
        case map_object::shelf_two_tone:
            return SceneryKind::shelf_two_tone;
        case map_object::wall:
            return SceneryKind::wall;
        case map_object::shelf_one_tone:
            return SceneryKind::shelf_one_tone;
        case map_object::wall_unit:
            return SceneryKind::wall_unit;
        case map_object::cashier:
            return SceneryKind::cashier;
        case map_object::plain_object:
        case map_object::wall_poster:
        case map_object::floor_poster:
        case map_object::jumbo_poster:
            return SceneryKind::prefab;
        case map_object::cashier_part:
        case map_object::keep_clear:
        case map_object::doorway:
        case map_object::display_area_1:
        case map_object::display_area_2:
        case map_object::start_area:
            return show_dev_objects ? SceneryKind::dev_marker : SceneryKind::none;
        default:
            // Indices past start_area are drawn from their own template, while negative ones spawn
            // nothing.
            return obj_index > map_object::start_area ? SceneryKind::prefab : SceneryKind::none;
    }
}
