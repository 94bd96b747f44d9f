/*
 * Checks the commands that build_ui_draw_list makes from a scene. Each test sets up canvases and
 * widgets in a UiScene, builds a list and reads its quads and text draws by index, so
 * back-to-front order decides which command is which. Images name their sprites, and the shared
 * Ui::sprites() registry turns those names into textures, borders and uv rects. A list is a
 * snapshot: after changing a widget, the tests build a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

// Flattens a list to one string per command, order kept, so a whole draw order compares at once. A
// command that is not a quad must be a text draw, or std::get throws.
std::vector<std::string> textures(const UiDrawList& list) {
    std::vector<std::string> out;
    for (auto& c : list.commands) {
        if (auto* q = std::get_if<UiQuad>(&c))
            out.push_back(q->texture);
        else
            out.push_back("text:" + std::get<UiTextDraw>(c).text);
    }
    return out;
}

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"bg", "panel", "icon", "popup", "frame"})
            Ui::sprites().add(name,
                              Sprite{std::string("tex_") + name, {0, 0, 1, 1}, {64, 64}, {}, {}});
    }
    // The object's name doubles as the sprite key, so "bg" draws with "tex_bg" from SetUp.
    Image* image(GameObject& parent, const char* name, float x, float y, float w, float h) {
        Image* img = UiScene::image_box(parent, name, x, y, w, h);
        img->sprite = name;
        return img;
    }
    UiScene ui;
};

TEST_F(DrawListTest, CanvasesBySortOrderThenHierarchyBackToFront) {
    // Made first but given the higher sort order, so a list in creation order would put tex_popup
    // first and fail.
    GameObject* popup_canvas = create_canvas(ui.scene(), "PopupCanvas", 2);
    GameObject* canvas = create_canvas(ui.scene(), "Canvas", 0);
    image(*popup_canvas, "popup", 0, 0, 100, 100);
    Image* bg = image(*canvas, "bg", 0, 0, 1920, 1080);
    Image* panel = image(bg->game_object(), "panel", 100, 100, 500, 500);
    image(panel->game_object(), "icon", 10, 10, 50, 50);
    Text* label = UiScene::box(bg->game_object(), "label", 700, 100, 300, 60)
                      ->game_object()
                      .add_component<Text>();
    label->text = "<b>PLAY</b>";
    UiScene::box(bg->game_object(), "hidden", 0, 0, 10, 10)->game_object().set_active(false);

    UiDrawList list = build_ui_draw_list(ui.scene());
    // Depth first: a parent comes before its children, and panel's child icon before panel's later
    // sibling label.
    EXPECT_EQ(textures(list), (std::vector<std::string>{"tex_bg", "tex_panel", "tex_icon",
                                                        "text:<b>PLAY</b>", "tex_popup"}));
    const auto& t = std::get<UiTextDraw>(list.commands[3]);
    EXPECT_EQ(t.widget, label);
    EXPECT_EQ(t.rect, (Rect{700, 100, 300, 60}));
}

TEST_F(DrawListTest, GroupAlphasMultiplyDownAndAnimatedAlphaShowsNextList) {
    Ui::set_screen_size({1280, 720});
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* panel = image(*canvas, "panel", 0, 0, 600, 600);
    auto* outer = panel->game_object().add_component<CanvasGroup>();
    outer->alpha = 0.5f;
    Image* icon = image(panel->game_object(), "icon", 0, 0, 300, 300);
    icon->game_object().add_component<CanvasGroup>()->alpha = 0.5f;
    icon->color = {1.0f, 0.0f, 0.0f, 0.8f};

    UiDrawList list = build_ui_draw_list(ui.scene());
    ASSERT_EQ(list.commands.size(), 2u);
    const auto& q = std::get<UiQuad>(list.commands[1]);
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. Red stays 1, so groups fade
    // alpha alone.
    EXPECT_FLOAT_EQ(q.color.a, 0.2f);
    EXPECT_FLOAT_EQ(q.color.r, 1.0f);
    // 300 canvas units at 720 / 1080.
    EXPECT_NEAR(q.rect.w, 200.0f, 1e-3f);

    *outer->anim_property("alpha") = 0.0f;  // a faded-out group draws nothing below it
    // The group sits on panel itself, so panel's own quad goes too, not just icon's.
    EXPECT_TRUE(build_ui_draw_list(ui.scene()).commands.empty());
    *outer->anim_property("alpha") = 1.0f;
    *icon->anim_property("color.a") = 1.0f;
    // Assigning to list replaces the commands q refers into, so q must not be read after this. The
    // new alpha is 1.0 * 1.0 * 0.5, as icon's own group is still at half.
    list = build_ui_draw_list(ui.scene());
    EXPECT_FLOAT_EQ(std::get<UiQuad>(list.commands[1]).color.a, 0.5f);
}

TEST_F(DrawListTest, MasksClipAndSlicedSpritesMakeNineParts) {
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* window = image(*canvas, "panel", 100, 100, 400, 200);
    window->game_object().add_component<RectMask>();
    image(window->game_object(), "icon", 350, 0, 100, 100);    // half inside
    image(window->game_object(), "popup", 1000, 0, 100, 100);  // outside: dropped
    UiDrawList list = build_ui_draw_list(ui.scene());
    ASSERT_EQ(list.commands.size(), 2u);
    const auto& icon = std::get<UiQuad>(list.commands[1]);
    ASSERT_TRUE(icon.clip);
    // The clip is the mask's whole rect, not its overlap with icon, which spans x 450 to 550
    // across the mask's right edge at 500.
    EXPECT_EQ(*icon.clip, (Rect{100, 100, 400, 200}));
    EXPECT_FALSE(std::get<UiQuad>(list.commands[0]).clip);

    // Adding under a name already in use replaces the borderless "frame" from SetUp; this one has
    // borders of 16 at the sides and 8 at top and bottom.
    Ui::sprites().add("frame",
                      Sprite{"tex_frame", {0.5f, 0, 0.5f, 1}, {64, 64}, {16, 8, 16, 8}, {}});
    // A child of canvas, not of the masked window. It comes last, so its parts follow the two
    // earlier commands: 2 + 9 = 11.
    Image* frame = image(*canvas, "frame", 0, 0, 200, 100);
    frame->type = Image::Type::Sliced;
    list = build_ui_draw_list(ui.scene());
    ASSERT_EQ(list.commands.size(), 11u);
    const auto& top_left = std::get<UiQuad>(list.commands[2]);
    EXPECT_EQ(top_left.rect, (Rect{0, 0, 16, 8}));
    // The corner's share of the sprite is scaled into the sprite's own uv rect: 16 / 64 * 0.5 =
    // 0.125 wide and 8 / 64 * 1 = 0.125 high.
    EXPECT_EQ(top_left.uv, (Rect{0.5f, 0, 0.125f, 0.125f}));
    // The fifth of the nine parts, at index 2 + 4. It stretches over what the borders leave: 200 -
    // 2 * 16 = 168 by 100 - 2 * 8 = 84.
    const auto& middle = std::get<UiQuad>(list.commands[6]);
    EXPECT_EQ(middle.rect, (Rect{16, 8, 168, 84}));
    EXPECT_EQ(middle.texture, "tex_frame");

    // A middle of one flat colour is filled without its texture, in that colour.
    Sprite flat{"tex_flat", {0, 0, 1, 1}, {64, 64}, {16, 8, 16, 8}, {}};
    flat.flat_middle = glm::vec4(1, 0.5f, 1, 1);
    Ui::sprites().add("flat", flat);
    frame->sprite = "flat";
    frame->color = {0.5f, 1, 1, 1};
    list = build_ui_draw_list(ui.scene());
    const auto& filled = std::get<UiQuad>(list.commands[6]);
    EXPECT_TRUE(filled.texture.empty());
    // The flat colour and the image's colour multiply per channel: red 1 * 0.5, green 0.5 * 1.
    EXPECT_EQ(filled.color, glm::vec4(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(std::get<UiQuad>(list.commands[5]).texture, "tex_flat");
}

TEST_F(DrawListTest, SpritesComeFromTheLoaderOnceAndBadNamesAreRefused) {
    int loads = 0;
    Ui::sprites().set_loader([&](const std::string& name) -> std::optional<Sprite> {
        loads++;
        if (name == "icons/roll") return Sprite{"atlas", {0, 0, 0.5f, 0.5f}, {32, 32}, {}, {}};
        return std::nullopt;
    });
    log::Capture logs;
    ASSERT_NE(Ui::sprites().find("icons/roll"), nullptr);
    EXPECT_EQ(Ui::sprites().find("icons/roll")->texture, "atlas");
    EXPECT_EQ(Ui::sprites().find("missing"), nullptr);
    EXPECT_EQ(Ui::sprites().find("missing"), nullptr);
    // Four lookups, two loads: the registry remembers a miss as well as a hit, so a missing sprite
    // is neither loaded nor logged again.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(logs.count("Sprite not found: \"missing\""), 1u);
    for (const char* bad : {"../secret", "/etc/x", "a\\b", "x/../../y"}) {
        EXPECT_EQ(Ui::sprites().find(bad), nullptr) << bad;
        EXPECT_TRUE(logs.contains(std::string("Sprite name refused: \"") + bad)) << bad;
    }
    // Still 2: a refused name is turned down before the loader is asked.
    EXPECT_EQ(loads, 2);

    // An image with a missing sprite still draws its colour.
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* img = UiScene::image_box(*canvas, "img", 0, 0, 10, 10);
    img->sprite = "missing";
    img->color = {0, 1, 0, 1};
    UiDrawList list = build_ui_draw_list(ui.scene());
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(std::get<UiQuad>(list.commands[0]).texture, "");
}

}  // namespace

namespace {

TEST(DrawListTarget, ACanvasDrawingIntoARenderTargetIsLaidOutInItsPixels) {
    UiScene ui({1280, 720});
    GameObject* screen = create_canvas(ui.scene(), "Canvas");
    UiScene::image_box(*screen, "on screen", 0, 0, 100, 100);
    GameObject* temp = create_canvas(ui.scene(), "TempCanvas");
    Canvas* c = temp->get_component<Canvas>();
    c->reference_resolution = {512, 512};
    c->target_size = glm::vec2(256, 256);
    // Anchor y counts up from the bottom, so {1, 0} is the bottom-right corner, while drawn rects
    // count y down from the top.
    RectTransform* badge = add_ui_child(*temp, "badge", {1, 0}, {0, 0}, {256, 128});
    badge->game_object().add_component<Image>();

    // The screen's list leaves the target canvas out, and it takes no pointer.
    EXPECT_EQ(build_ui_draw_list(ui.scene()).commands.size(), 1u);
    // This point is near the screen's bottom-right corner, where the badge would be hit if its
    // canvas were laid out on the screen.
    EXPECT_EQ(Ui::events().raycast(ui.scene(), {1270, 710}), nullptr);

    UiDrawList list = build_ui_draw_list(*c);
    ASSERT_EQ(list.commands.size(), 1u);
    // Half scale: the bottom-right 128 x 64 pixels of the 256 x 256 target.
    EXPECT_EQ(std::get<UiQuad>(list.commands[0]).rect, (Rect{128, 192, 128, 64}));
}

}  // namespace

namespace {

TEST(DrawListLooks, SpriteSwapShowsThePressedSpriteAndAspectIsKept) {
    UiScene ui;
    Ui::sprites().add("btn", Sprite{"tex_btn", {0, 0, 1, 1}, {200, 100}, {}, {}});
    Ui::sprites().add("btn_down", Sprite{"tex_btn_down", {0, 0, 1, 1}, {200, 100}, {}, {}});
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* img = UiScene::image_box(*canvas, "play", 0, 0, 400, 400);
    img->sprite = "btn";
    img->preserve_aspect = true;
    auto* button = img->game_object().add_component<Button>();
    button->transition = Selectable::Transition::SpriteSwap;
    button->pressed_sprite = "btn_down";

    // Builds a fresh list per call and returns the quad by value, since the list is gone when the
    // lambda returns.
    auto shown = [&] { return std::get<UiQuad>(build_ui_draw_list(ui.scene()).commands.at(0)); };
    EXPECT_EQ(shown().texture, "tex_btn");
    // The 200 x 100 sprite grows by 2, the most the width allows, leaving (400 - 200) / 2 = 100
    // above it.
    EXPECT_EQ(shown().rect, (Rect{0, 100, 400, 200}));  // 2:1 centred in the square
    ui.down({200, 200});
    EXPECT_EQ(shown().texture, "tex_btn_down");
    ui.up({200, 200});
    EXPECT_EQ(shown().texture, "tex_btn");
}

}  // namespace
