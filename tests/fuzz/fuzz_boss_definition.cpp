// libFuzzer target: any text read as a boss definition gives a dictionary the boss set-up can
// use, and the numeric readers never fail on it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "game/boss/boss_definition.h"
#include "game/boss/boss_placement.h"
#include "game/level/level_random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hw::log::set_quiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    BossData boss;
    BossDefinition::Parse(text, "Mega Karen", boss);
    if (boss.empty()) std::abort();
    for (const auto& [key, value] : boss) {
        if (!key.empty() && key.front() == '#') std::abort();
        if (key.find_first_of("\r\n") != std::string::npos) std::abort();
        if (value.find_first_of("\r\n") != std::string::npos) std::abort();
        if (auto f = BossDefinition::GetFloat(boss, key); f && !std::isfinite(*f)) std::abort();
        (void)BossDefinition::GetInt(boss, key);
    }
    // The minion set-up with whatever count the text gives.
    const int count = BossDefinition::GetInt(boss, "Minion Count").value_or(1);
    const int n = BossPlacement::ScaledMinionCount(difficulty::extremely_hard, count);
    MapGrid map(30, 30, position_contents(map_object::empty, 0));
    LevelRandom rand(static_cast<int32_t>(size));
    const auto cells = BossPlacement::PickMinionCells(map, n, rand);
    if (cells.empty() || static_cast<int>(cells.size()) > std::max(n, 1)) std::abort();
    return 0;
}
