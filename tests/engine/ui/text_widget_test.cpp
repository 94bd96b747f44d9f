#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

Text* label(GameObject& canvas, float w, float h, std::string s, float size = 20.0f) {
    Text* t = UiScene::box(canvas, "label", 100, 100, w, h)->game_object().add_component<Text>();
    t->text = std::move(s);
    t->font_size = size;
    return t;
}

TEST(TextWidget, FallbackMeasuresCodePointsSkipsTagsAndWraps) {
    UiScene ui;
    Ui::set_text_layout(nullptr);
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    struct Case {
        const char* text;
        bool rich;
        float box_width;
        float width, height;
    };
    const Case cases[] = {
        {"HELLO", true, 500, 50, 20},
        {"<color=#FF0000>AB</color> <b>\xC3\x89</b>", true, 500, 40, 20},  // "AB É"
        {"<b>AB</b>", false, 500, 90, 20},
        {"aaa bbb", true, 50, 30, 40},
        {"one\ntwo three", true, 500, 90, 40},
        {"<unknown>", true, 500, 90, 20},
        {"", true, 500, 0, 0},
    };
    Text* t = label(*canvas, 500, 100, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t->text = c.text;
        t->rich_text = c.rich;
        t->game_object().get_component<RectTransform>()->size_delta.x = c.box_width;
        EXPECT_FLOAT_EQ(t->rendered_width(), c.width);
        EXPECT_FLOAT_EQ(t->rendered_height(), c.height);
    }
}

TEST(TextWidget, AutoSizePicksTheLargestFittingSize) {
    UiScene ui({1280, 720});
    Ui::set_text_layout(nullptr);
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Text* t = label(*canvas, 200, 100, "ABCDEFGHIJ");
    t->wrap = false;
    t->auto_size = true;
    t->min_size = 10;
    t->max_size = 72;
    EXPECT_FLOAT_EQ(t->resolved_font_size(), 40.0f);
    t->text = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ";  // fits at no size: the smallest
    EXPECT_FLOAT_EQ(t->resolved_font_size(), 10.0f);
    t->text = "AB";
    EXPECT_FLOAT_EQ(t->resolved_font_size(), 72.0f);

    t->color = {1, 1, 0, 1};
    t->alignment = TextAlignment::Center;
    UiDrawList list = build_ui_draw_list(ui.scene());
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& d = std::get<UiTextDraw>(list.commands[0]);
    EXPECT_FLOAT_EQ(d.style.font_size, 72.0f);
    EXPECT_EQ(d.style.alignment, TextAlignment::Center);
    EXPECT_NEAR(d.pixel_scale, 720.0f / 1080.0f, 1e-6f);
}

// A translation longer than the English text its widget was made for shrinks to fit, no
// further than min_shrink; a text that fits keeps font_size, also while font_size is animated.
TEST(TextWidget, ShrinkToFitShrinksOnlyWhatDoesNotFit) {
    UiScene ui({1280, 720});
    Ui::set_text_layout(nullptr);
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    // Each letter is half the size wide and a line is the size high.
    Text* t = label(*canvas, 200, 30, "ABCDEFGHIJ", 36);
    t->shrink_to_fit = true;
    struct Case {
        const char* text;
        bool wrap;
        float font_size, shown;
    } cases[] = {
        {"ABCDEFGHIJ", false, 36, 36},  // one line taller than its box still fits
        {"ABCDEFGHIJKLMNOP", false, 36, 25},
        {"ABCDEFGHIJKLMNOP", false, 24, 24},  // an animated size that fits is kept
        {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ", false, 36, 18},  // no smaller than half
        {"ABCDEFGHIJ KLMNOPQRST", true, 36, 19},  // two lines do not fit: one line of 21
        {"", false, 36, 36},
    };
    for (const Case& c : cases) {
        t->text = c.text;
        t->wrap = c.wrap;
        t->font_size = c.font_size;
        EXPECT_FLOAT_EQ(t->resolved_font_size(), c.shown) << c.text;
    }
    // A text typed out letter by letter keeps the size of its whole sentence.
    t->wrap = false;
    t->font_size = 36;
    t->size_for = "ABCDEFGHIJKLMNOP";
    t->text = "AB";
    EXPECT_FLOAT_EQ(t->resolved_font_size(), 25.0f);
    t->text = "ABCDEFGHIJKLMNOP";
    UiDrawList list = build_ui_draw_list(ui.scene());
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<UiTextDraw>(list.commands[0]).style.font_size, 25.0f);
}

TEST(TextWidget, LinkUnderAScreenPoint) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Text* t = label(*canvas, 400, 40, "Read <link=\"https://example.org/terms\">terms</link> now");
    // The link covers x 50 to 100 of the box, which starts at (100, 100).
    EXPECT_EQ(t->link_at({160, 110}), 0);
    EXPECT_EQ(t->link_id(0), "https://example.org/terms");
    EXPECT_EQ(t->link_at({110, 110}), -1);
    EXPECT_EQ(t->link_at({160, 135}), -1);  // below the line
    EXPECT_EQ(t->link_id(3), "");
}

// A provider stands in for the font module: the widget uses whatever is installed.
struct FixedLayout : TextLayoutProvider {
    TextMeasure measure(std::string_view, const UiTextStyle&, float) override {
        return {123, 45, 1};
    }
    int link_at(std::string_view, const UiTextStyle&, glm::vec2, glm::vec2) override { return 7; }
    std::string link_id(std::string_view, int) override { return "id"; }
};

TEST(TextWidget, UsesTheInstalledLayoutUntilReset) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Text* t = label(*canvas, 400, 40, "x");
    Ui::set_text_layout(std::make_shared<FixedLayout>());
    EXPECT_FLOAT_EQ(t->rendered_width(), 123.0f);
    EXPECT_EQ(t->link_at({0, 0}), 7);
    Ui::set_text_layout(nullptr);
    EXPECT_FLOAT_EQ(t->rendered_width(), 10.0f);
}

}  // namespace
