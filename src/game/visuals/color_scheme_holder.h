#pragma once
#include <glm/vec4.hpp>

// One store's nine colours (r, g, b, a in x, y, z, w). The level scene keeps the current one;
// the scenery build and the poster generator read it.
struct ColorSchemeHolder {
    glm::vec4 wall_col{1.0f};
    glm::vec4 wall_baseboard_col{1.0f};
    // Background behind the store; also the cashier's clothing.
    glm::vec4 camera_bg_col{1.0f};
    // Floor tiles and their grout, in rooms of both styles.
    glm::vec4 style1_floor{1.0f};
    glm::vec4 style1_grout{1.0f};
    glm::vec4 style1_decorativeMain{1.0f};
    glm::vec4 style1_decorativeAccent{1.0f};
    glm::vec4 style2_decorativeMain{1.0f};
    glm::vec4 style2_decorativeAccent{1.0f};

    bool operator==(const ColorSchemeHolder&) const = default;
};
