/*
 * Times building a LevelRandom from a seed together with one draw from it.
 */
#include <benchmark/benchmark.h>

#include "game/level/level_random.h"

static void BM_LevelRandomSeed(benchmark::State& state) {
    for (auto _ : state) {
        LevelRandom r(static_cast<int32_t>(state.iterations()));
        benchmark::DoNotOptimize(r.Next(100));
    }
}
BENCHMARK(BM_LevelRandomSeed);
