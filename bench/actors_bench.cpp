#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/log.h"
#include "game/actors/ai_scr.h"
#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/mapgen/store_map.h"

// One shopper's path search on generated stores (levels 1 to 30): from every tenth empty place
// to a roll on a shelf, as a shopper choosing a roll searches. The waypoint list keeps its
// storage between searches, as the shopper's own does. Goal: median 20 us or less.
static void BM_ShopperPathSearch(benchmark::State& state) {
    hw::log::set_quiet(true);
    struct Search {
        const StoreMap* store;
        glm::ivec2 start;
        glm::vec3 goal;
    };
    std::vector<StoreMap> stores(30);
    std::vector<Search> searches;
    for (int level = 1; level <= 30; level++) {
        LevelRandom rand(level);
        MapLevelContext ctx;
        ctx.level_number = level;
        ctx.store_difficulty = LevelProgression::GetStoreDifficulty(level, rand);
        StoreMap& store = stores[static_cast<size_t>(level - 1)];
        store.GenerateMap(rand, ctx,
                          [](const std::string&) { return std::optional<std::string>(); });
        for (size_t i = 0; i < store.empty_spaces.size(); i += 10) {
            const RollSpot& roll = store.placed_rolls[(i * 7) % store.placed_rolls.size()];
            searches.push_back({&store, ai_scr::CellOf(store.empty_spaces[i]), roll.position});
        }
    }
    std::vector<glm::vec3> path;
    size_t next = 0;
    for (auto _ : state) {
        const Search& s = searches[next];
        next = (next + 1) % searches.size();
        benchmark::DoNotOptimize(ai_scr::FindPath(*s.store, s.start, s.goal, path));
        benchmark::DoNotOptimize(path.data());
    }
    hw::log::set_quiet(false);
}
BENCHMARK(BM_ShopperPathSearch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
