#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

// A 2 x 2 grid of buttons: tl tr / bl br.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = create_canvas(ui.scene(), "Canvas");
        const char* names[] = {"tl", "tr", "bl", "br"};
        for (int i = 0; i < 4; i++) {
            Image* img = UiScene::image_box(*canvas, names[i], 100.0f + 300.0f * (i % 2),
                                            100.0f + 200.0f * (i / 2), 200, 100);
            buttons[i] = img->game_object().add_component<Button>();
            std::string n = names[i];
            buttons[i]->on_click.push_back([this, n] { pressed.push_back(n); });
        }
    }
    std::string focused() const {
        Selectable* s = Ui::events().focused();
        return s ? s->game_object().name() : "none";
    }

    UiScene ui;
    GameObject* canvas = nullptr;
    Button* buttons[4] = {};
    std::vector<std::string> pressed;
};

TEST_F(GridTest, ArrowsMoveByGeometryAndEnterPresses) {
    EXPECT_EQ(focused(), "none");
    ui.key(UiKey::Down);  // nothing focused: the top-left one takes the focus
    EXPECT_EQ(focused(), "tl");
    struct Step {
        UiKey key;
        const char* expect;
    };
    const Step steps[] = {{UiKey::Right, "tr"}, {UiKey::Right, "tr"}, {UiKey::Down, "br"},
                          {UiKey::Left, "bl"},  {UiKey::Up, "tl"},    {UiKey::Up, "tl"},
                          {UiKey::Down, "bl"},  {UiKey::Right, "br"}};
    for (const Step& s : steps) {
        ui.key(s.key);
        EXPECT_EQ(focused(), s.expect);
    }
    EXPECT_EQ(buttons[3]->state(), Selectable::State::Focused);
    EXPECT_EQ(buttons[3]->target()->state_tint, buttons[3]->focused_color);
    ui.key(UiKey::Submit);
    EXPECT_EQ(pressed, (std::vector<std::string>{"br"}));
}

TEST_F(GridTest, FocusSkipsDisabledAndCoveredButtons) {
    buttons[0]->focus();
    buttons[1]->interactable = false;
    ui.key(UiKey::Right);  // tr is disabled; br is the only one to the right
    EXPECT_EQ(focused(), "br");

    // A popup backdrop covers the grid but for its own button.
    GameObject* popup = create_canvas(ui.scene(), "Popup", 10);
    UiScene::image_box(*popup, "backdrop", 0, 0, 1920, 1080);
    Image* ok = UiScene::image_box(*popup, "ok", 900, 500, 200, 100);
    ok->game_object().add_component<Button>();
    ui.key(UiKey::Left);
    EXPECT_EQ(focused(), "br");  // bl is under the backdrop
    ui.key(UiKey::Right);
    EXPECT_EQ(focused(), "ok");
}

TEST_F(GridTest, ADisabledFocusedButtonStillGivesTheStartingPoint) {
    buttons[3]->focus();
    buttons[3]->interactable = false;
    ui.key(UiKey::Submit);
    EXPECT_TRUE(pressed.empty());
    ui.key(UiKey::Up);
    EXPECT_EQ(focused(), "tr");
}

TEST_F(GridTest, PointingElsewhereDropsTheFocus) {
    buttons[2]->focus();
    ui.tap({1500, 900});
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(buttons[2]->state(), Selectable::State::Normal);
}

// The focus is drawn after a key or the pad and hidden by a pointer press.
TEST_F(GridTest, TheFocusShowsWhileTheLastInputIsAKey) {
    auto look = [&](int i) { return buttons[i]->state(); };
    buttons[0]->focus();
    EXPECT_EQ(look(0), Selectable::State::Focused);
    // A press on the focused button presses it and keeps the focus, but stops drawing it.
    ui.tap({200, 150});
    ui.step();
    EXPECT_EQ(focused(), "tl");
    EXPECT_FALSE(Ui::events().focus_shown());
    EXPECT_EQ(look(0), Selectable::State::Normal);
    EXPECT_EQ(buttons[0]->target()->state_tint, buttons[0]->normal_color);
    ui.key(UiKey::Right);
    EXPECT_EQ(focused(), "tr");
    EXPECT_EQ(look(1), Selectable::State::Focused);
    // Pointing elsewhere: no focus, and the next arrow takes the first button.
    ui.tap({1500, 900});
    ui.key(UiKey::Down);
    EXPECT_EQ(focused(), "tl");
    EXPECT_EQ(look(0), Selectable::State::Focused);
    // A touch screen starts hidden; Enter presses and shows the focus.
    Ui::events().show_focus(false);
    buttons[3]->focus();
    EXPECT_EQ(look(3), Selectable::State::Normal);
    ui.key(UiKey::Submit);
    EXPECT_EQ(pressed, (std::vector<std::string>{"tl", "br"}));
    EXPECT_EQ(look(3), Selectable::State::Focused);
}

// The shown focus is a ring drawn around the focused widget after its whole canvas, so the
// neighbours do not hide it; it moves with the focus and goes with a pointer press.
TEST_F(GridTest, TheShownFocusIsARingAroundTheFocusedWidget) {
    Sprite ring{"tex_ring", {0, 0, 1, 1}, {128, 128}, glm::vec4(40.0f), glm::vec4(0.0f)};
    Ui::sprites().add("focus_ring", ring);
    GameObject* popup = create_canvas(ui.scene(), "Popup", 10);
    UiScene::image_box(*popup, "toast", 1500, 900, 100, 50);
    // The ring's parts, their bounds, and whether the popup's canvas still draws after them.
    struct Drawn {
        int parts = 0;
        Rect bounds;
        bool under_popup = false;
    };
    auto drawn = [&] {
        Drawn d;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        UiDrawList list = build_ui_draw_list(ui.scene());
        for (size_t i = 0; i < list.commands.size(); i++) {
            auto* q = std::get_if<UiQuad>(&list.commands[i]);
            if (!q || q->texture != "tex_ring") continue;
            d.parts++;
            x0 = std::min(x0, q->rect.x), y0 = std::min(y0, q->rect.y);
            x1 = std::max(x1, q->rect.x + q->rect.w), y1 = std::max(y1, q->rect.y + q->rect.h);
            d.under_popup = i + 1 < list.commands.size();
        }
        d.bounds = {x0, y0, x1 - x0, y1 - y0};
        return d;
    };
    auto expect_ring_around = [&](float x, float y, const char* where) {
        SCOPED_TRACE(where);
        Drawn d = drawn();
        EXPECT_EQ(d.parts, 8);  // nine slices, the empty middle left out
        EXPECT_TRUE(d.under_popup);
        // 18 canvas units out, breathing by 3.
        for (float reach : {x - d.bounds.x, y - d.bounds.y, d.bounds.x + d.bounds.w - (x + 200),
                            d.bounds.y + d.bounds.h - (y + 100)}) {
            EXPECT_GE(reach, 15.0f);
            EXPECT_LE(reach, 21.0f);
        }
    };

    EXPECT_EQ(drawn().parts, 0);
    ui.key(UiKey::Down);
    expect_ring_around(100, 100, "tl");
    ui.key(UiKey::Right);
    expect_ring_around(400, 100, "tr, drawn over tl's neighbour");
    ui.tap({1000, 900});
    EXPECT_EQ(drawn().parts, 0);
    buttons[3]->focus();
    EXPECT_EQ(drawn().parts, 0);  // focused, but a pointer was the last input
    ui.key(UiKey::Left);
    expect_ring_around(100, 300, "bl");
    buttons[2]->interactable = false;
    EXPECT_EQ(drawn().parts, 0);
}

TEST_F(GridTest, EscapeCallsTheTopmostBackHandler) {
    std::vector<std::string> backs;
    canvas->add_component<BackHandler>()->on_back = [&] { backs.push_back("screen"); };
    ui.key(UiKey::Cancel);
    GameObject* popup = &UiScene::box(*canvas, "popup", 0, 0, 500, 500)->game_object();
    popup->add_component<BackHandler>()->on_back = [&] { backs.push_back("popup"); };
    ui.key(UiKey::Cancel);
    popup->set_active(false);
    ui.key(UiKey::Cancel);
    EXPECT_EQ(backs, (std::vector<std::string>{"screen", "popup", "screen"}));
}

}  // namespace
