/*
 * Builds an address from the level number, puts it to the supplied look-up and turns the answer
 * into nine colours. LoadColorScheme runs the whole chain, while ResolveColorScheme can be entered
 * alone once an answer is in hand. A stored scheme leaves the level's random sequence untouched,
 * so later draws from that source differ from those after a generated scheme.
 */
#include "game/visuals/color_scheme_loader.h"

#include "engine/core/log.h"
#include "game/visuals/color_scheme_generator.h"

std::string ColorSchemeLoader::StoredSchemeAddress(int level_number) {
    return "Assets/Prefabs/ColorSchemes/store_" + std::to_string(level_number) + ".prefab";
}

ColorSchemeHolder ColorSchemeLoader::GenerateColorScheme(LevelRandom& level_rand) {
    ColorSchemeHolder h;
    // Nine references of one type are matched by position alone, so a swapped pair would compile
    // and silently miscolour the store.
    ColorSchemeGenerator::GenerateColorScheme(level_rand, h.wall_col, h.wall_baseboard_col,
                                              h.camera_bg_col, h.style1_floor, h.style1_grout,
                                              h.style1_decorativeMain, h.style1_decorativeAccent,
                                              h.style2_decorativeMain, h.style2_decorativeAccent);
    return h;
}

ColorSchemeHolder ColorSchemeLoader::ResolveColorScheme(const std::string& address,
                                                        const StoredColorSchemeAnswer& answer,
                                                        LevelRandom& level_rand) {
    switch (answer.status) {
        case StoredColorSchemeStatus::loaded:
            return answer.scheme;
        case StoredColorSchemeStatus::failed_to_load:
            hw::log::error("Failed to load color scheme prefab at address: " + address);
            break;
        case StoredColorSchemeStatus::not_found:
            break;
    }
    return GenerateColorScheme(level_rand);
}

ColorSchemeHolder ColorSchemeLoader::LoadColorScheme(int level_number, LevelRandom& level_rand,
                                                     const StoredColorSchemeLookup& lookup) {
    std::string address = StoredSchemeAddress(level_number);
    StoredColorSchemeAnswer answer;
    // Calling an empty std::function would throw; skipping it leaves the default not_found, which
    // generates without logging an error.
    if (lookup) answer = lookup(address);
    return ResolveColorScheme(address, answer, level_rand);
}
