/*
 * Rebuilds the store of one level without its scene and turns it into text. A single LevelRandom
 * made from the level number passes through the difficulty, the colour scheme, the map and, last,
 * the boss cells. Their order is part of the result: a step that is moved, or that draws once
 * more, shifts the draws of the steps behind it. The finished map and the collected values then go
 * to the writer together.
 */
#include "game/command_line/level_store_dump.h"

#include "engine/platform/asset_loader.h"
#include "engine/platform/resources.h"
#include "game/boss/boss_definition.h"
#include "game/boss/boss_placement.h"
#include "game/level/level_progression.h"
#include "game/level/level_random.h"
#include "game/level/pc_detector.h"
#include "game/mapgen/store_dump_writer.h"
#include "game/mapgen/store_map.h"
#include "game/visuals/color_scheme_loader.h"

namespace {

// The cells the boss set-up takes on a boss level, drawn as the level draws them.
void AddBossCells(StoreDump& dump, const MapGrid& grid, LevelRandom& rand) {
    const LevelStyle style =
        LevelProgression::GetLevelStyle(dump.level, PcDetector::IsPlayingOnPC());
    // On any other level type the dump's boss and minion fields keep their initial state, and rand
    // is not passed on.
    if (style.Type != LevelStyle::LevelStyleType::Boss) return;
    const std::optional<std::string> text = hw::Resources::Load("Bosses/" + style.BossName);
    if (!text) return;
    BossData data;
    BossDefinition::Parse(*text, style.BossName, data);
    const std::string boss_style = BossDefinition::Get(data, "Boss Style").value_or("");
    if (boss_style == "Big Boss") {
        // The spawn is worked out from the dump's start fields, so the caller fills those before
        // this call.
        const glm::vec3 spawn = BossPlacement::PlayerSpawn(
            dump.start_direction_t, dump.players_origin_x, dump.players_origin_z);
        if (auto cell = BossPlacement::PickBigBossCell(grid, spawn, 15, rand))
            dump.bosses.push_back(*cell);
    } else if (boss_style == "Many Minions") {
        // A definition without a usable count starts from 1 minion before the difficulty scales
        // it.
        const int n = BossPlacement::ScaledMinionCount(
            dump.store_difficulty, BossDefinition::GetInt(data, "Minion Count").value_or(1));
        dump.minions = BossPlacement::PickMinionCells(grid, n, rand);
    }
}

}  // namespace

std::string LevelStoreDump(int level_number) {
    LevelRandom rand(level_number);
    const difficulty d = LevelProgression::GetStoreDifficulty(level_number, rand);
    const ColorSchemeHolder colours =
        ColorSchemeLoader::LoadColorScheme(level_number, rand, [](const std::string& address) {
            // The level scene cannot spawn stored schemes yet either: it generates one.
            StoredColorSchemeAnswer answer;
            if (hw::AssetLoader::get().exists(address))
                answer.status = StoredColorSchemeStatus::failed_to_load;
            return answer;
        });
    StoreMap store;
    MapLevelContext level;
    level.level_number = level_number;
    level.store_difficulty = d;
    level.launched_from_menu = true;
    store.GenerateMap(rand, level,
                      [](const std::string& name) { return hw::Resources::Load(name); });

    StoreDump dump;
    dump.level = level_number;
    dump.store_difficulty = d;
    // Origin and start direction are read back from the context only after GenerateMap has had it.
    dump.players_origin_x = level.players_origin_x;
    dump.players_origin_z = level.players_origin_z;
    dump.start_direction_t = level.start_direction_t;
    dump.tries = store.generation_tries;
    dump.colours = colours;
    dump.collect_required = store.collect_required;
    dump.rolls = store.placed_rolls;
    AddBossCells(dump, store.scenery, rand);
    return StoreDumpWriter::Write(dump, store.scenery);
}
