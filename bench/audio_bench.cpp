#include <benchmark/benchmark.h>

#include "engine/audio/clip_loader.h"

// Songs are rendered when they are loaded, so this is the wait before a level's music can play.
static void BM_LoadSong(benchmark::State& state) {
    for (auto _ : state) {
        hw::clear_clip_cache();
        benchmark::DoNotOptimize(hw::LoadClip("Assets/Music/battle - Pit of Fury.mp3"));
    }
}
BENCHMARK(BM_LoadSong)->Unit(benchmark::kMillisecond);

static void BM_LoadSoundRecipe(benchmark::State& state) {
    for (auto _ : state) {
        hw::clear_clip_cache();
        benchmark::DoNotOptimize(hw::LoadClip("Assets/Sounds/clip_crowd_yelling.wav"));
    }
}
BENCHMARK(BM_LoadSoundRecipe)->Unit(benchmark::kMillisecond);
