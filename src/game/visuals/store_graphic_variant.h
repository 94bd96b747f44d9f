#pragma once
#include <glm/vec4.hpp>
#include <string>

// The poster's layout template: a round badge (bg_A) with a ribbon across it (bg_B), the store
// name (text_header), the motto on the ribbon (text_motto) and an icon above the name drawn as
// a fill and an outline. The generator shows and hides parts to draw the poster in layers.
struct StoreGraphicVariant {
    struct Part {
        bool visible = true;
        glm::vec4 color{1.0f};
    };
    Part bg_A, bg_B, text_header, text_motto, icon_stroke, icon_fill;
    std::string header, motto;
    std::string header_font = "Lobster";
    // Pictures under assets/Sprites, by name.
    std::string icon_stroke_sprite, icon_fill_sprite;
};
