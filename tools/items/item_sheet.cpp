// Renders the thumbnail of every item variant through ItemScreenshotTaker, as the shop makes
// them, into one contact sheet: a row of cells per category (wrapping), each variant in order,
// then the fifteen roster characters in their outfits, on a checkerboard so transparency shows.
// Also writes one sheet per category (and one of the roster) beside it.
//
//   hw_item_sheet OUT.png
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/headless/harness.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera_component.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/target_reader.h"
#include "game/cosmetics/item_screenshot_taker.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/cosmetics/skin_category.h"
#include "game/cosmetics/skin_meta.h"
#include "game/cosmetics/skins_control.h"

namespace {

// Half the side of an item picture: Paste reads 2 * kCell = 256 pixels each way, so a change here
// also changes the picture size it expects.
constexpr int kCell = 128;
constexpr int kColumns = 20;

// Squares are 16 pixels wide: (0, 0) is dark, (16, 0) light, (16, 16) dark again. A cell holds
// eight squares a side, an even number, so the pattern runs on unbroken between neighbouring
// cells.
glm::u8vec4 Checker(int x, int y) {
    const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
    return dark ? glm::u8vec4{206, 210, 218, 255} : glm::u8vec4{232, 235, 240, 255};
}

// Halves a picture onto a sheet cell, over the checkerboard.
void Paste(hw::Bitmap& sheet, const hw::Bitmap& pic, int cx, int cy) {
    for (int y = 0; y < kCell; y++)
        for (int x = 0; x < kCell; x++) {
            // Each sheet pixel is the mean of a 2x2 block of the picture; the last block reads
            // pixel 255, so the picture must be at least 256 square.
            glm::vec4 sum(0.0f);
            for (int dy = 0; dy < 2; dy++)
                for (int dx = 0; dx < 2; dx++) sum += glm::vec4(pic.pixel(2 * x + dx, 2 * y + dy));
            sum /= 4.0f;
            const glm::vec4 back(Checker(x, y));
            const float a = sum.a / 255.0f;
            const glm::vec3 c = glm::vec3(sum) * (a > 0 ? 1.0f : 0.0f) + glm::vec3(back) * (1 - a);
            // The sum of picture and backing can pass 255, so each channel is capped before the
            // cast to a byte, which could not hold it.
            sheet.set_pixel(cx + x, cy + y,
                            {uint8_t(std::min(c.r, 255.f)), uint8_t(std::min(c.g, 255.f)),
                             uint8_t(std::min(c.b, 255.f)), 255});
        }
}

// Each row starts on a new line and wraps after kColumns pictures, so 45 pictures take three
// lines. The lines are counted first, because the bitmap needs its height before any cell is
// pasted.
hw::Bitmap Sheet(const std::vector<std::vector<hw::Bitmap>>& rows) {
    int lines = 0;
    // Rounds up to whole lines; an empty row still takes one, which leaves a visible gap for it.
    for (const auto& r : rows)
        lines += std::max<int>(1, (static_cast<int>(r.size()) + kColumns - 1) / kColumns);
    hw::Bitmap sheet(kColumns * kCell, lines * kCell, {60, 64, 74, 255});
    int line = 0;
    for (const auto& r : rows) {
        // With 20 columns, picture 23 lands in column 3, one line below the row's start.
        for (size_t i = 0; i < r.size(); i++)
            Paste(sheet, r[i], static_cast<int>(i % kColumns) * kCell,
                  (line + static_cast<int>(i / kColumns)) * kCell);
        // Must advance by the same amount as the counting loop above, or later rows would be drawn
        // over others or past the sheet's end.
        line += std::max<int>(1, (static_cast<int>(r.size()) + kColumns - 1) / kColumns);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    hw::GlWindowOptions options;
    // The window is there for its OpenGL context; nothing needs to appear on screen.
    options.hidden = true;
    auto window = hw::GlWindow::create(options);
    if (!window) return 1;
    hw::Renderer renderer;
    hw::SceneRenderer scene_renderer(renderer);
    hw::Harness h;
    // This reader and the render hook below hold references to locals of main, so both are removed
    // before it returns.
    hw::set_target_reader([&](const hw::RenderTarget& t) { return renderer.read_back(&t); });
    hw::engine().on_render.push_back([&] { scene_renderer.render(h.scene(), {64, 64}); });
    hw::engine().register_scene("item sheet", [](hw::Scene& s) {
        s.create("SkinsControl")->add_component<SkinsControl>();
        hw::GameObject* light = s.create("light");
        light->look_at({-0.5f, -1.0f, -0.8f});
        light->add_component<hw::DirectionalLightComponent>();
        BuildItemScreenshotStage(*s.create("stage root"));
    });
    // The name has to match the one registered above.
    if (!h.load("item sheet")) return 1;
    // Emotes are shown on the first starting character.
    const CharacterLoadout karen = LoadoutManager::GetLoadoutById(0);
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    // The names alone are written here; the variant keys stay as they are until the roster loop
    // sets them.
    prefs.SetString("eyes", karen.Eyes);
    prefs.SetString("mouth", karen.Mouth);
    prefs.SetString("body", karen.Body);
    prefs.SetString("hair", karen.Hair);

    ItemScreenshotTaker* taker = ItemScreenshotTaker::Instance;
    std::vector<std::vector<hw::Bitmap>> rows;
    int pictures = 0;
    for (const skin_category_info& c : kSkinCategories) {
        std::vector<hw::Bitmap> row;
        for (std::string_view key : ShopItemKeys(c.category)) {
            const auto text = hw::read_file_bytes(hw::assets_root() / "Skins/Prefabs" / c.folder /
                                                  (std::string(key) + ".txt"));
            // A file that can't be read, or one that lists no variants, still counts as one, so
            // each key gets a picture of variant 0.
            const size_t variants =
                text ? std::max<size_t>(1, ParseSkinMetadata(*text, "").Variants.size()) : 1;
            for (size_t v = 0; v < variants; v++) {
                taker->RequestScreenshot(
                    std::string(key), std::string(c.folder),
                    [&row](ItemPicturePtr p) {
                        // A blank picture takes the place of a failed one, so the cells after it
                        // keep their positions.
                        row.push_back(p ? p->image() : hw::Bitmap(256, 256));
                    },
                    static_cast<int32_t>(v));
                pictures++;
            }
        }
        // The callbacks write into row by reference, so the queue has to drain before row is
        // drawn, moved from and goes out of scope.
        h.run_until([&] { return !taker->busy() && taker->queued() == 0; }, 600);
        // The braces copy row into a list of one, which leaves the original whole for the move
        // into rows below.
        const hw::Bitmap one = Sheet({row});
        std::filesystem::path file = out;
        // For an output of dir/sheet.png, a category named X goes to dir/sheet-X.png.
        file.replace_filename(out.stem().string() + "-" + std::string(c.name) + ".png");
        one.save_png(file);
        rows.push_back(std::move(row));
    }
    // The roster, each character in its own outfit on the still pose.
    std::vector<hw::Bitmap> roster;
    for (int id = 0; id < LoadoutManager::NumLoadouts(); id++) {
        const CharacterLoadout l = LoadoutManager::GetLoadoutById(id);
        prefs.SetString("eyes", l.Eyes);
        prefs.SetInt("eyes_variant", l.EyesVariant);
        prefs.SetString("mouth", l.Mouth);
        prefs.SetInt("mouth_variant", l.MouthVariant);
        prefs.SetString("body", l.Body);
        prefs.SetInt("body_variant", l.BodyVariant);
        prefs.SetString("hair", l.Hair);
        prefs.SetInt("hair_variant", l.HairVariant);
        taker->RequestScreenshot(
            "emote-stationary", "Emotes",
            [&roster](ItemPicturePtr p) {
                roster.push_back(p ? p->image() : hw::Bitmap(256, 256));
            },
            0);
        // Waits after each request instead of queueing them all, since the next turn of the loop
        // overwrites the shared outfit preferences.
        h.run_until([&] { return !taker->busy() && taker->queued() == 0; }, 60);
    }
    // The roster sheet keeps the pictures at full size, eight to a row, for a close look.
    hw::Bitmap big(8 * 256, 2 * 256, {60, 64, 74, 255});
    // The sheet has room for sixteen pictures; index 14 goes to column 6 of the second line. A
    // larger roster needs a taller bitmap.
    for (size_t i = 0; i < roster.size(); i++)
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) {
                const glm::vec4 p(roster[i].pixel(x, y));
                const glm::vec4 back(Checker(x, y));
                // A weighted mean of picture and checker, so the channels stay within 0 to 255 and
                // need no cap.
                const glm::vec4 c = p * (p.a / 255.0f) + back * (1 - p.a / 255.0f);
                big.set_pixel(static_cast<int>(i % 8) * 256 + x, static_cast<int>(i / 8) * 256 + y,
                              {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
            }
    std::filesystem::path roster_file = out;
    roster_file.replace_filename(out.stem().string() + "-roster.png");
    big.save_png(roster_file);
    // Moved only after the large sheet has been drawn, and becomes the last row of the contact
    // sheet.
    rows.push_back(std::move(roster));
    hw::engine().on_render.clear();
    hw::set_target_reader(nullptr);
    if (!Sheet(rows).save_png(out)) return 1;
    // The count covers the item variants requested, not the roster pictures.
    std::printf("%s: %d pictures\n", out.c_str(), pictures);
    return 0;
}
