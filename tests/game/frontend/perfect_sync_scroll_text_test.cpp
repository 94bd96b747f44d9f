#include "game/frontend/perfect_sync_scroll_text.h"

#include <gtest/gtest.h>

#include <string>

#include "../../engine/ui/ui_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/scenes/ui_parts.h"

namespace {

using hw::test::UiScene;

std::string LongText() {
    std::string s;
    for (int i = 0; i < 30; i++)
        s += "Line " + std::to_string(i) + " of the hoarder's long story.\n";
    return s;
}

// A scroll view as the screens build it, in the middle of a 1920 x 1080 screen.
class ScrollView : public ::testing::Test {
protected:
    void SetUp() override {
        hw::GameObject* canvas = hw::create_canvas(ui.scene(), "Canvas");
        text = ui_parts::ScrollingText(*canvas, "story", ui_parts::kCentre, {0, 0}, {600, 300}, 30);
        text->text = LongText();
        view = ui.scene().find_anywhere("story_scroll")->get_component<PerfectSyncScrollText>();
        ui.step();
    }
    float y() const { return view->scroller->anchored_position.y; }
    // Canvas units per screen pixel.
    float scale() const {
        return view->maskRect->size().y / view->maskRect->screen_rect().size().y;
    }
    glm::vec2 centre() const { return view->maskRect->screen_rect().center(); }
    // Holds the pointer down at the centre and moves it up the screen `pixels` a frame.
    void Drag(float pixels, int frames) {
        glm::vec2 at = centre();
        ui.down(at);
        for (int i = 0; i < frames; i++) {
            at.y -= pixels;
            ui.drag(at);
        }
        last_ = at;
    }
    void Release() { ui.up(last_); }

    UiScene ui;
    hw::Text* text = nullptr;
    PerfectSyncScrollText* view = nullptr;
    glm::vec2 last_{};
};

TEST_F(ScrollView, DragMovesTheTextWithThePointer) {
    const float max = view->GetMaxScrollY();
    EXPECT_FLOAT_EQ(max, text->preferred_height() - 300.0f);
    ASSERT_GT(max, 200.0f);
    Drag(10, 5);
    EXPECT_TRUE(view->isDragging);
    EXPECT_NEAR(y(), 50 * scale(), 1e-3);
    // Held, it stays where the finger is: no gliding under a finger.
    ui.harness.frames(10);
    EXPECT_NEAR(y(), 50 * scale(), 1e-3);
    // Dragged back down, it follows.
    ui.drag(last_ + glm::vec2(0, 30));
    EXPECT_NEAR(y(), 20 * scale(), 1e-3);
    EXPECT_NEAR(view->velocityY, -30 * scale() * 60, 1e-2);
    Release();
    EXPECT_FALSE(view->isDragging);
}

TEST_F(ScrollView, ReleasedWhileMovingItCoastsAndSlowsToAStop) {
    Drag(4, 10);
    const float at_release = y();
    const float speed = view->velocityY;
    // Four pixels in a sixtieth of a second.
    EXPECT_NEAR(speed, 4 * scale() * 60, 1e-2);
    Release();
    float step = 0, previous = y();
    ui.harness.frames(1);
    step = y() - previous;
    EXPECT_GT(step, 0.0f);
    // Each frame it moves by its speed and loses a sixth of it (rate 10 at 60 frames a second).
    for (int frame = 0; frame < 5; frame++) {
        previous = y();
        ui.harness.frames(1);
        const float next = y() - previous;
        EXPECT_NEAR(next, step * 5.0f / 6.0f, 1e-3) << frame;
        step = next;
    }
    ui.harness.frames(240);
    EXPECT_LE(std::abs(view->velocityY), 0.01f);
    // The whole glide is the speed over the rate: v / 60 * (1 + 5/6 + ...) = v / 10.
    EXPECT_NEAR(y() - at_release, speed / 10.0f, 0.1f);
}

TEST_F(ScrollView, NeverPastEitherEnd) {
    // Pulled down at the top.
    ui.down(centre());
    ui.drag(centre() + glm::vec2(0, 80));
    EXPECT_EQ(y(), 0.0f);
    ui.up(centre() + glm::vec2(0, 80));
    ui.harness.frames(60);
    EXPECT_EQ(y(), 0.0f);
    // Flicked hard toward the end, it stops exactly there.
    Drag(150, 6);
    Release();
    ui.harness.frames(120);
    EXPECT_FLOAT_EQ(y(), view->GetMaxScrollY());
    view->MoveBy(1000);
    EXPECT_FLOAT_EQ(y(), view->GetMaxScrollY());
    view->MoveBy(-1e6f);
    EXPECT_EQ(y(), 0.0f);
}

TEST_F(ScrollView, AShortTextDoesNotMove) {
    text->text = "Fits.";
    ui.step();
    EXPECT_EQ(view->GetMaxScrollY(), 0.0f);
    Drag(20, 5);
    Release();
    ui.harness.frames(30);
    EXPECT_EQ(y(), 0.0f);
}

TEST_F(ScrollView, ANewTextStartsAtItsTop) {
    view->MoveBy(120);
    ui.step();
    EXPECT_FLOAT_EQ(y(), 120.0f);
    text->text = LongText() + "One more line.";
    ui.step();
    EXPECT_EQ(y(), 0.0f);
}

TEST_F(ScrollView, TheWheelReadsOn) {
    hw::UiInputFrame wheel = hw::test::pointer_frame(centre(), false, false, false);
    wheel.pointers[0].scroll = {0, -1};
    ui.step(wheel);
    EXPECT_FLOAT_EQ(y(), view->wheelStep);
    wheel.pointers[0].scroll = {0, 2};
    ui.step(wheel);
    EXPECT_EQ(y(), 0.0f);
}

TEST(ScrollViewParts, EachMissingPartIsNamedWhenItWakes) {
    UiScene ui;
    ui.scene().create("bare")->add_component<PerfectSyncScrollText>();
    for (const char* line :
         {"maskRect not assigned", "scroller not assigned", "bodyText not assigned"})
        EXPECT_TRUE(ui.harness.logs().contains(hw::log::Level::Warning, line)) << line;
    ui.harness.frames(2);
}

}  // namespace
