/*
 * Spreads one colour scheme over the store's surfaces as ordered colour lists, plus colour sets
 * for the cashier and the backdrop. Position in a list decides which part of a model gets the
 * colour, so reordering entries recolours the wrong part.
 */
#include "game/visuals/scenery_coloring.h"

#include "game/mapgen/position_contents.h"
#include "game/visuals/color_scheme_generator.h"

std::vector<glm::vec4> SceneryColoring::FloorTileColors(const ColorSchemeHolder& scheme) {
    return {scheme.style1_floor, scheme.style1_grout};
}

std::vector<SceneryTemplateColoring> SceneryColoring::ColoredTemplates(const ColorSchemeHolder& s) {
    std::vector<SceneryTemplateColoring> result;
    result.push_back(
        {SceneryTemplateKind::wall, map_object::wall, 1, {s.wall_col, s.wall_baseboard_col}});
    for (int style : {1, 2}) {
        const glm::vec4& main = style == 1 ? s.style1_decorativeMain : s.style2_decorativeMain;
        const glm::vec4& accent =
            style == 1 ? s.style1_decorativeAccent : s.style2_decorativeAccent;
        result.push_back(
            {SceneryTemplateKind::one_tone_shelf, map_object::shelf_one_tone, style, {main}});
        result.push_back({SceneryTemplateKind::two_tone_shelf,
                          map_object::shelf_two_tone,
                          style,
                          {main, accent}});
        // Wall units repeat the wall colours to blend with the wall, so both styles get identical
        // lists; just the style number differs.
        result.push_back({SceneryTemplateKind::wall_unit,
                          map_object::wall_unit,
                          style,
                          {s.wall_col, s.wall_baseboard_col, s.wall_col}});
        // Accent comes before main here, the reverse of the two-tone shelf.
        result.push_back({SceneryTemplateKind::cashier,
                          map_object::cashier,
                          style,
                          {s.wall_col, accent, main, s.wall_baseboard_col}});
    }
    return result;
}

CashierCharacterColors SceneryColoring::CashierCharacter(const glm::vec4& col3,
                                                         const glm::vec4& cam_col) {
    // Zero hue and saturation amounts leave the value as the one thing changed, so the third
    // colour stays in the background's family.
    return {cam_col, col3, ColorSchemeGenerator::AdjustHSV(cam_col, 0.0f, 0.0f, -0.33f)};
}

BackgroundGradientColors SceneryColoring::BackgroundGradient(const ColorSchemeHolder& scheme) {
    // The steps are uneven: the centre is raised by 0.3 while the rim drops by just 0.05, keeping
    // the rim close to the scheme's own background colour.
    return {ColorSchemeGenerator::AdjustHSV(scheme.camera_bg_col, 0.0f, 0.0f, 0.3f),
            ColorSchemeGenerator::AdjustHSV(scheme.camera_bg_col, 0.0f, 0.0f, -0.05f)};
}
