#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "game/visuals/store_graphic_variant.h"

// Draws the visible parts of a poster layout into square RGBA pixels on a transparent ground,
// as an off-screen camera would see the layout.
class StoreGraphicPainter {
public:
    static std::vector<uint8_t> Render(const StoreGraphicVariant& layout, int size);

    // Text in one line centred on `centre`, shrunk to `max_width` when wider; nothing when the
    // fonts cannot be read.
    static void DrawText(std::vector<uint8_t>& rgba, int size, std::string_view text,
                         std::string_view family, bool bold, glm::vec2 centre, float px,
                         float max_width, const glm::vec4& color);

    // Drops the pictures read so far (tests change the assets folder).
    static void ResetCaches();
};
