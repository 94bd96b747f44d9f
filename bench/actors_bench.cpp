#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/log.h"
#include "game/actors/ai_scr.h"
#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/mapgen/store_map.h"

namespace {
// Every allocation of the benchmark program, so that a benchmark can report what its loop
// allocated.
std::atomic<long> g_allocations{0};
}  // namespace

// Kept out of line: inlined into callers, the compiler would pair the free with a new it cannot
// see.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// One shopper's path search on generated stores (levels 1 to 30): from every tenth empty place
// to a roll on a shelf, as a shopper choosing a roll searches. The waypoint list keeps its
// storage between searches, as the shopper's own does. Goal: median 20 us or less, and no
// allocation once the waypoint list has grown (the allocations counter, per search).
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
    path.reserve(StoreMap::map_w * StoreMap::map_w);
    size_t next = 0;
    const long allocations_before = g_allocations.load();
    for (auto _ : state) {
        const Search& s = searches[next];
        next = (next + 1) % searches.size();
        benchmark::DoNotOptimize(ai_scr::FindPath(*s.store, s.start, s.goal, path));
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - allocations_before),
                           benchmark::Counter::kAvgIterations);
    hw::log::set_quiet(false);
}
BENCHMARK(BM_ShopperPathSearch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
