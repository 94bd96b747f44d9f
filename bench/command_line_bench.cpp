#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/temp_dir.h"

extern char** environ;

namespace {

// One run of the game binary as a player's command line starts it, with a data folder of its
// own and `cache` as the user's cache folder; false when it did not end well.
bool RunLevel(int level, const hw::TempDir& cache) {
    const hw::TempDir data;
    const std::string level_text = std::to_string(level);
    const std::string data_text = data.path().string();
    std::vector<std::string> args = {HW_BINARY,     "--headless", "--level",   level_text,
                                     "--autopilot", "--report",   "--seconds", "200",
                                     "--data-dir",  data_text};
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        const std::string entry(*e);
        if (!entry.starts_with("XDG_CACHE_HOME=") && !entry.starts_with("XDG_DATA_HOME="))
            env.push_back(entry);
    }
    env.push_back("XDG_CACHE_HOME=" + cache.path().string());
    env.push_back("XDG_DATA_HOME=" + data_text);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, HW_BINARY, &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

// A whole level from the command line (hoardwick --headless --level N --autopilot --report
// --seconds 200), process start and exit included, with a fresh data folder each run and a
// cache folder its first, untimed run has filled. Goal: a median of 100 ms or less for levels 1,
// 5, 13 and 30.
static void BM_CommandLineLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const hw::TempDir cache;
    if (!RunLevel(level, cache)) state.SkipWithError("the game did not finish the level");
    for (auto _ : state)
        if (!RunLevel(level, cache)) state.SkipWithError("the game did not finish the level");
}
BENCHMARK(BM_CommandLineLevel)
    ->Arg(1)
    ->Arg(5)
    ->Arg(13)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);
