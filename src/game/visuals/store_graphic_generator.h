#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "game/visuals/store_graphic_variant.h"

struct ColorSchemeHolder;
struct GuiPicture;

// Makes a store's poster when no drawn one exists: a badge with the store's name and motto and
// an icon (a cart on odd levels, a roll on even ones) in the store's colours, drawn in layers that
// are outlined and laid over each other. The pixel work is spread over frames.
class StoreGraphicGenerator : public hw::ComponentOf<StoreGraphicGenerator>,
                              public hw::HasInstance<StoreGraphicGenerator> {
public:
    using Pixels = std::vector<uint8_t>;
    using Done = std::function<void(std::shared_ptr<Pixels>)>;

    StoreGraphicVariant storeGraphicPrefab;
    std::string spr_shopping_cart_stroke = "poster_cart_stroke";
    std::string spr_shopping_cart_fill = "poster_cart_fill";
    std::string spr_toilet_roll_stroke = "poster_roll_stroke";
    std::string spr_toilet_roll_fill = "poster_roll_fill";
    std::vector<std::string> header_fonts = {"Lobster", "BebasNeue", "ComicNeue"};
    int strokeSize_text_header = 5;
    glm::vec4 strokeColor_black{0.17f, 0.14f, 0.25f, 1.0f};
    int strokeSize_black = 6;
    glm::vec4 strokeColor{1.0f};
    int strokeSize = 8;
    float generationSpeed = 1;
    static constexpr int IMAGE_WIDTH = 512;
    static constexpr int IMAGE_HEIGHT = 512;
    static constexpr int BASE_COMPOSITE_YIELD_FREQ = 16384;
    static constexpr int BASE_STROKE_YIELD_FREQ = 8192;
    // Least contrast ratio of the texts against what they are drawn on: the name is a large
    // title on the badge, the motto smaller text on the ribbon.
    static constexpr float kHeaderContrast = 3.0f;
    static constexpr float kMottoContrast = 4.5f;

    // The poster of the current level's colours, handed to onComplete a few frames later.
    void GenerateSprite(std::string store_name, std::string store_motto,
                        std::function<void(std::shared_ptr<const GuiPicture>)> onComplete);

    hw::Routine CompositeTexturesRoutine(std::shared_ptr<Pixels> baseTex,
                                         std::shared_ptr<Pixels> iconTex, Done onComplete);
    hw::Routine AddStrokeToTextureRoutine(std::shared_ptr<Pixels> source, glm::vec4 strokeColor,
                                          int strokeSize, Done onComplete);
    // The layout as the off-screen camera draws it, a frame later.
    hw::Routine CopyRenderTextureRoutine(StoreGraphicVariant layout, Done onCopyComplete);

    // The layout dressed for a store: its colours, texts, header font and icon. Both texts are
    // made to read against what lies behind them.
    StoreGraphicVariant DressLayout(const std::string& store_name, const std::string& store_motto,
                                    int level, const ColorSchemeHolder& scheme) const;
    // Everything the poster of a dressed layout is drawn from, for the poster cache.
    std::string PosterRecipe(const StoreGraphicVariant& v) const;
    static void DisableAllExceptIconStrokeAndFill(StoreGraphicVariant& v);
    static void DisableAllExceptTextHeader(StoreGraphicVariant& v);

    std::shared_ptr<Pixels> GetPooledTexture2D();
    void ReleaseTexture2D(std::shared_ptr<Pixels> tex);
    size_t pooled_textures() const { return _texPool.size(); }

private:
    hw::Routine GenerateSpriteRoutine(std::string store_name, std::string store_motto,
                                      std::function<void(std::shared_ptr<const GuiPicture>)> done);
    int YieldEvery(int base) const;
    std::deque<std::shared_ptr<Pixels>> _texPool;
};
