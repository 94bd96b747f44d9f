#pragma once
#include <memory>
#include <string_view>

#include "engine/ui/text/font_library.h"
#include "engine/ui/text/glyph_atlas.h"
#include "engine/ui/text/text_layout.h"
#include "engine/ui/text_layout_provider.h"

namespace hw {

// The game's fonts and the one glyph atlas they share, read from the assets' Fonts folder on
// first use and kept for the whole process (they never change).
class TextEngine {
public:
    static TextEngine& get();

    const FontFamily& family(std::string_view name) const;
    GlyphAtlas& atlas() { return atlas_; }
    // Lays out a widget's text: markup when rich, else shown exactly as typed.
    TextLayout layout(std::string_view text, const UiTextStyle& style, glm::vec2 box, float scale);
    void set_sprite_aspect(SpriteAspect aspect) { sprite_aspect_ = std::move(aspect); }

private:
    TextEngine();
    std::unique_ptr<FontLibrary> fonts_;
    GlyphAtlas atlas_;
    SpriteAspect sprite_aspect_;
};

// The interface's text measuring and link look-up over the real fonts.
class RichTextLayoutProvider : public TextLayoutProvider {
public:
    TextMeasure measure(std::string_view text, const UiTextStyle& style, float box_width) override;
    int link_at(std::string_view text, const UiTextStyle& style, glm::vec2 box_size,
                glm::vec2 point) override;
    std::string link_id(std::string_view text, int index) override;
};

}  // namespace hw
