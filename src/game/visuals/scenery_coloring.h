#pragma once
#include <glm/vec4.hpp>
#include <vector>

#include "game/visuals/color_scheme_holder.h"

// Which scheme colour goes where on the store's scenery. The scene side turns each list of
// colours into a material list: one copy of the colourable material per colour, in order, each
// with that main colour, replacing the model's materials whatever its sub-mesh count.
enum class SceneryTemplateKind { wall, one_tone_shelf, two_tone_shelf, wall_unit, cashier };

struct SceneryTemplateColoring {
    SceneryTemplateKind kind;
    int template_index;             // entry of the scenery templates that is copied
    int room_style;                 // 1 or 2; the wall is shared by both styles and reads 1
    std::vector<glm::vec4> colors;  // model material colours, in sub-mesh order
};

// The cashier character's clothing, by material colour property.
struct CashierCharacterColors {
    glm::vec4 _Col1;
    glm::vec4 _Col2;
    glm::vec4 _Col3;
};

struct BackgroundGradientColors {
    glm::vec4 inner;
    glm::vec4 outer;
};

class SceneryColoring {
public:
    static constexpr int kBackgroundGradientSize = 64;

    // Floor tile: tile colour then grout colour, for every floor texture.
    static std::vector<glm::vec4> FloorTileColors(const ColorSchemeHolder& scheme);

    // The nine coloured templates in the order they are made: wall, then for style 1 and then
    // style 2 the one-tone shelf, two-tone shelf, wall unit and cashier counter.
    static std::vector<SceneryTemplateColoring> ColoredTemplates(const ColorSchemeHolder& scheme);

    // The cashier counter's four colours go on its model; the person behind it wears the
    // background colour, col3 and a darker background colour.
    static CashierCharacterColors CashierCharacter(const glm::vec4& col3, const glm::vec4& cam_col);

    // Background picture: a radial gradient from a lighter to a slightly darker background.
    static BackgroundGradientColors BackgroundGradient(const ColorSchemeHolder& scheme);
};
