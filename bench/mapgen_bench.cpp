#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/log.h"
#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/mapgen/store_map.h"

namespace {
constexpr int kLevels = 200;

// A level as the map finds it: the difficulty draw (levels 8 and above) and the colour
// scheme's 162 draws come first.
void AtMapStart(int level, LevelRandom& rand, MapLevelContext& ctx) {
    rand = LevelRandom(level);
    ctx = MapLevelContext();
    ctx.level_number = level;
    ctx.store_difficulty = LevelProgression::GetStoreDifficulty(level, rand);
    for (int i = 0; i < 162; i++) rand.NextDouble();
}

const ResourceLookup kNoMapFiles = [](const std::string&) { return std::optional<std::string>(); };
}  // namespace

// One store per iteration, cycling through levels 1 to 200: the map pipeline (with its
// retries) and the roll placement. Seeding and the earlier draws are outside the timing.
static void BM_GenerateStore(benchmark::State& state) {
    hw::log::set_quiet(true);
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level = level % kLevels + 1;
        LevelRandom rand(0);
        MapLevelContext ctx;
        AtMapStart(level, rand, ctx);
        StoreMap store;
        state.ResumeTiming();
        store.GenerateMap(rand, ctx, kNoMapFiles);
        benchmark::DoNotOptimize(store.placed_rolls.data());
    }
}
BENCHMARK(BM_GenerateStore)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// All 200 stores per iteration, each timed alone: the counters give the median, the 90th
// percentile and the slowest store in microseconds (the speed goal is a median of 300).
static void BM_StoreTimesOverLevels(benchmark::State& state) {
    hw::log::set_quiet(true);
    std::vector<double> micros;
    for (auto _ : state) {
        for (int level = 1; level <= kLevels; level++) {
            LevelRandom rand(0);
            MapLevelContext ctx;
            AtMapStart(level, rand, ctx);
            StoreMap store;
            auto start = std::chrono::steady_clock::now();
            store.GenerateMap(rand, ctx, kNoMapFiles);
            auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(store.placed_rolls.data());
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_StoreTimesOverLevels)->Unit(benchmark::kMillisecond)->Iterations(10);
