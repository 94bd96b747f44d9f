/*
 * Drives a toggle, a slider and copied buttons with simulated pointer and key input, checking both
 * the state of the widgets and its effect on what they draw. The first two tests send input
 * through UiScene; the last loads a registered scene in a Harness, hands pointer frames to
 * Ui::events() and runs a frame to have each one handled. Callbacks record their calls, which also
 * exposes missing or surplus notifications.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

TEST(UiToggle, ClickAndEnterFlipItAndShowTheCheckmark) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* box = UiScene::image_box(*canvas, "music", 100, 100, 80, 80);
    // The toggle is added before its Checkmark child exists and nothing here links the two, so it
    // has to pick the child up later, by the first step at the latest.
    auto* toggle = box->game_object().add_component<Toggle>();
    GameObject* check = &UiScene::box(box->game_object(), "Checkmark", 0, 0, 80, 80)->game_object();
    std::vector<bool> values;
    toggle->on_value_changed.push_back([&](bool on) { values.push_back(on); });
    ui.step();
    EXPECT_FALSE(check->active_self());

    ui.tap({120, 120});
    EXPECT_TRUE(toggle->is_on());
    EXPECT_TRUE(check->active_self());
    toggle->focus();
    ui.key(UiKey::Submit);
    toggle->set_is_on_without_notify(true);
    // The tap reports true and Submit reports false; the silent setter leaves no third entry.
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST(UiSlider, PointerAndArrowsSetTheValue) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* bar = UiScene::image_box(*canvas, "volume", 100, 100, 400, 40);
    auto* slider = bar->game_object().add_component<Slider>();
    slider->max_value = 10;
    slider->whole_numbers = true;
    RectTransform* fill = add_ui_child(bar->game_object(), "Fill");
    fill->stretch_to_parent();
    std::vector<float> values;
    slider->on_value_changed.push_back([&](float v) { values.push_back(v); });

    ui.down({100 + 130, 120});  // 32.5 % of the way: 3.25 rounds to 3
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // 390 of 400 pixels is 97.5 %, so 9.75 rounds to 10. The next drag is clamped to 10 as well,
    // and an unchanged value is not reported again, hence just two entries.
    ui.drag({100 + 390, 120});
    ui.drag({900, 120});  // past the end: the maximum
    ui.up({900, 120});
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    EXPECT_NEAR(fill->screen_rect().w, 400.0f, 1e-3f);

    slider->focus();
    ui.key(UiKey::Left);
    ui.key(UiKey::Left);
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    // The fill follows the value: 8 of 10 across a 400 pixel bar is 320.
    EXPECT_NEAR(fill->screen_rect().w, 320.0f, 1e-3f);
    EXPECT_EQ(Ui::events().focused(), slider);  // the arrows moved the value, not the focus
}

// A settings row built as a template and copied into a scene by a scene builder.
int g_presses = 0;
// Set on the template and later expected as a copy's tint, which shows that instantiate carries
// the field over.
const glm::vec4 kPressed{0.1f, 0.2f, 0.3f, 1.0f};

// The template is a local that dies when this function returns, so the rows must not depend on it
// afterwards.
void build_rows(Scene& scene) {
    GameObject row_template("row");
    RectTransform* rt = row_template.add_component<RectTransform>();
    // With anchor and pivot at the parent's top left, a negative y offset moves a row down: row 1
    // covers 100 to 160 units from the top.
    rt->anchor_min = rt->anchor_max = rt->pivot = {0, 1};
    rt->size_delta = {300, 60};
    row_template.add_component<Image>();
    row_template.add_component<Button>()->pressed_color = kPressed;
    add_ui_child(row_template, "label")->game_object().add_component<Text>()->text = "MUSIC";

    GameObject* canvas = create_canvas(scene, "Canvas");
    for (int i = 0; i < 3; i++) {
        GameObject* row = scene.instantiate(row_template, canvas);
        row->get_component<RectTransform>()->anchored_position = {0, -100.0f * float(i)};
        row->set_name("row" + std::to_string(i));
        // Capturing i by value gives each row its own amount, so one click that adds 2 came from
        // row 1.
        row->get_component<Button>()->on_click.push_back([i] { g_presses += i + 1; });
    }
}

TEST(UiTemplates, CopiedWidgetsWorkOnTheirOwnInALoadedScene) {
    Harness harness;
    // The counter is global and would otherwise keep its total when the test is repeated in one
    // process.
    g_presses = 0;
    engine().register_scene("ui-template-test", build_rows);
    ASSERT_TRUE(harness.load("ui-template-test"));
    Ui::events().push(pointer_frame({10, 110}, true, true, false));
    harness.frames(1);
    Button* second = harness.scene().find("Canvas/row1")->get_component<Button>();
    EXPECT_EQ(second->state(), Selectable::State::Pressed);
    // The tint must reach the image of the copied row itself, while row 0 stays Normal.
    EXPECT_EQ(second->target()->state_tint, kPressed);
    EXPECT_EQ(harness.scene().find("Canvas/row0")->get_component<Button>()->state(),
              Selectable::State::Normal);
    Ui::events().push(pointer_frame({10, 110}, false, false, true));
    harness.frames(1);
    // The click counts once the second frame releases the pointer over the row that was pressed.
    EXPECT_EQ(g_presses, 2);
}

}  // namespace
