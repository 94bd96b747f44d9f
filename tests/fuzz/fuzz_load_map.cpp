// libFuzzer target: any text given to the map file loader ends in a usable store grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "game/mapgen/map_saver_loader.h"
#include "game/mapgen/store_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (hw::log::set_quiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The path a level with a map file takes: load, detect rooms, place the rolls.
    StoreMap store;
    MapLevelContext level;
    level.level_number = 4;
    LevelRandom rand(static_cast<int32_t>(size));
    store.GenerateMap(rand, level,
                      [&](const std::string&) { return std::optional<std::string>(text); });
    if (store.scenery.width() != StoreMap::map_w || store.scenery.height() != StoreMap::map_w)
        std::abort();
    if (store.generation_tries != 0) std::abort();
    for (const RollSpot& r : store.placed_rolls)
        if (!IsShelfIndex(r.obj_index)) std::abort();
    return 0;
}
