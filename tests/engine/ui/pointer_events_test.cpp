/*
 * Checks how pointer input finds an object and which events that object gets. UiScene helpers feed
 * frames of pointers to the event system, which raycasts for the topmost target and passes each
 * event to the nearest object up the tree that takes it. Listeners made by record() write into a
 * shared log, so the tests compare exact event sequences, including which events are absent.
 * Hover, press and drag are kept per pointer id and carry over between frames, so the order of
 * calls in a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_listener.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

// Records every pointer event an object takes as "name:event".
PointerListener* record(GameObject& o, std::vector<std::string>& log, bool with_drag = false) {
    // The callbacks hold log by reference, so it must outlive the events sent to the object; the
    // name is copied.
    auto* l = o.add_component<PointerListener>();
    std::string n = o.name();
    l->on_down = [&log, n](const PointerEvent&) { log.push_back(n + ":down"); };
    l->on_up = [&log, n](const PointerEvent&) { log.push_back(n + ":up"); };
    l->on_click = [&log, n](const PointerEvent&) { log.push_back(n + ":click"); };
    l->on_enter = [&log, n](const PointerEvent&) { log.push_back(n + ":enter"); };
    l->on_exit = [&log, n](const PointerEvent&) { log.push_back(n + ":exit"); };
    // Without these the object takes no drags, so a drag begun on it goes to an ancestor that
    // does.
    if (with_drag) {
        l->on_begin_drag = [&log, n](const PointerEvent&) { log.push_back(n + ":begin"); };
        l->on_drag = [&log, n](const PointerEvent& e) {
            log.push_back(n + ":drag " + std::to_string(int(e.position.x)));
        };
        l->on_end_drag = [&log, n](const PointerEvent&) { log.push_back(n + ":end"); };
    }
    return l;
}

TEST(UiRaycast, TopmostTargetHonoursOrderGroupsMasksAndActivity) {
    UiScene ui;
    // Created first but sorted above the other canvas.
    GameObject* top_canvas = create_canvas(ui.scene(), "Top", 5);
    GameObject* canvas = create_canvas(ui.scene(), "Main", 0);
    Image* back = UiScene::image_box(*canvas, "back", 0, 0, 400, 400);
    Image* front = UiScene::image_box(*canvas, "front", 100, 100, 200, 200);
    Image* overlay = UiScene::image_box(*top_canvas, "overlay", 150, 150, 50, 50);
    // raycast returns null where nothing is hit, which reads as "none" here.
    auto hit_name = [&](glm::vec2 p) {
        GameObject* o = Ui::events().raycast(ui.scene(), p);
        return o ? o->name() : std::string("none");
    };
    EXPECT_EQ(hit_name({50, 50}), "back");
    EXPECT_EQ(hit_name({120, 120}), "front");    // later sibling on top
    EXPECT_EQ(hit_name({160, 160}), "overlay");  // higher sort order on top
    EXPECT_EQ(hit_name({500, 500}), "none");

    // The overlay is still drawn on top, but its group lets the ray through to the canvas below.
    overlay->game_object().add_component<CanvasGroup>()->blocks_raycasts = false;
    EXPECT_EQ(hit_name({160, 160}), "front");
    front->raycast_target = false;
    EXPECT_EQ(hit_name({160, 160}), "back");
    front->raycast_target = true;
    front->game_object().set_active(false);
    EXPECT_EQ(hit_name({160, 160}), "back");
    front->game_object().set_active(true);

    // A mask keeps its children from being hit outside it.
    back->game_object().add_component<RectMask>();
    // Spans x 300 to 600 while the mask on back ends at 400, so 350 hits it and 450, though inside
    // its rect, hits nothing.
    Image* spill = UiScene::image_box(back->game_object(), "spill", 300, 0, 300, 50);
    EXPECT_EQ(hit_name({350, 20}), "spill");
    EXPECT_EQ(hit_name({450, 20}), "none");
    (void)spill;
}

TEST(UiPointer, ClickNeedsDownAndUpOnTheSameTaker) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    std::vector<std::string> log;
    Image* a = UiScene::image_box(*canvas, "a", 0, 0, 100, 100);
    Image* b = UiScene::image_box(*canvas, "b", 200, 0, 100, 100);
    record(a->game_object(), log);
    record(b->game_object(), log);
    // The label is hit, but its parent takes the events.
    UiScene::box(a->game_object(), "label", 10, 10, 50, 20)->game_object().add_component<Text>();

    ui.tap({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click"}));
    log.clear();

    // No new a:enter follows, as the pointer has been over a since the tap.
    ui.down({50, 50});
    ui.move({250, 50}, true);  // held, over b now
    ui.up({250, 50});
    // The release goes to a, which took the press, though the pointer is over b. Since the two
    // differ, neither gets a click.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:exit", "b:enter", "a:up"}));
}

TEST(UiPointer, DragStartsAtTheThresholdAndCancelsTheChildsClick) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    std::vector<std::string> log;
    Image* list = UiScene::image_box(*canvas, "list", 0, 0, 600, 200);
    record(list->game_object(), log, true);
    Image* tile = UiScene::image_box(list->game_object(), "tile", 0, 0, 100, 100);
    record(tile->game_object(), log);

    ui.down({50, 50});
    ui.drag({55, 50});  // 5 px: below the 10 px threshold
    // Enter runs from the outer object to the inner one and reaches both, while the press goes to
    // tile alone.
    EXPECT_EQ(log, (std::vector<std::string>{"list:enter", "tile:enter", "tile:down"}));
    log.clear();
    // The distance counts from the press point: 62 - 50 = 12 passes the threshold, though this
    // step alone is 7. The tile gets its up first, without a click, and then the list takes over.
    ui.drag({62, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"tile:up", "list:begin", "list:drag 62"}));
    log.clear();
    ui.drag({62, 50});  // no movement, no drag event
    ui.drag({70, 50});
    ui.up({70, 50});
    // The tile got its up when the drag began, so the release only ends the list's drag.
    EXPECT_EQ(log, (std::vector<std::string>{"list:drag 70", "list:end"}));
}

TEST(UiPointer, DragTakenByThePressedObjectKeepsItsClick) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    std::vector<std::string> log;
    Image* stick = UiScene::image_box(*canvas, "stick", 0, 0, 300, 300);
    record(stick->game_object(), log, true);
    ui.down({100, 100});
    ui.drag({130, 100});
    ui.up({130, 100});
    // Here the presser is also the drag taker, so the press is not cancelled. Up and click both
    // come before the end of the drag.
    EXPECT_EQ(
        log, (std::vector<std::string>{"stick:enter", "stick:down", "stick:begin", "stick:drag 130",
                                       "stick:up", "stick:click", "stick:end"}));
}

TEST(UiPointer, TouchesAreTrackedApartAndButtonsShowTheirLook) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    int left = 0, right = 0;
    Image* li = UiScene::image_box(*canvas, "left", 0, 0, 100, 100);
    Image* ri = UiScene::image_box(*canvas, "right", 500, 0, 100, 100);
    auto* lb = li->game_object().add_component<Button>();
    auto* rb = ri->game_object().add_component<Button>();
    lb->on_click.push_back([&] { left++; });
    rb->on_click.push_back([&] { right++; });
    lb->pressed_color = {0.5f, 0.5f, 0.5f, 1.0f};

    UiInputFrame both;
    // The three flags are pressed this frame, held, and released this frame.
    both.pointers.push_back({1, {50, 50}, true, true, false, {}});
    both.pointers.push_back({2, {550, 50}, true, true, false, {}});
    ui.step(both);
    EXPECT_EQ(lb->state(), Selectable::State::Pressed);
    EXPECT_EQ(li->state_tint, lb->pressed_color);
    // Finger 2 lifts, finger 1 slides off its button before lifting: only the right clicks.
    UiInputFrame next;
    // x 300 lies between the buttons, which cover 0 to 100 and 500 to 600.
    next.pointers.push_back({1, {300, 50}, false, true, false, {}});
    next.pointers.push_back({2, {550, 50}, false, false, true, {}});
    ui.step(next);
    ui.step(pointer_frame({300, 50}, false, false, true, 1));
    ui.step();
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(lb->state(), Selectable::State::Normal);
    // Finger 1 is no longer listed in the frame, so it hovers nothing.
    EXPECT_FALSE(Ui::events().is_pointer_over_ui(1));

    // Hover highlights with the mouse.
    ui.move({520, 20});
    EXPECT_EQ(rb->state(), Selectable::State::Highlighted);
    EXPECT_TRUE(Ui::events().is_pointer_over_ui(0));

    // A second down without the first up (a lost event) leaves nothing pressed after the up.
    ui.down({20, 20});
    // The same pointer id goes down again, so the new press replaces the one on the left button,
    // which gets no click.
    ui.down({520, 20});
    ui.up({520, 20});
    EXPECT_EQ(lb->state(), Selectable::State::Normal);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(left, 0);
}

TEST(UiPointer, ObjectsGoingAwayMidPressAreForgotten) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    std::vector<std::string> log;
    Image* a = UiScene::image_box(*canvas, "a", 0, 0, 100, 100);
    record(a->game_object(), log, true);
    ui.down({50, 50});
    // Destroyed while pressed and hovered. The log must end at a:down: no up, exit or drag may
    // reach the object once it is gone.
    ui.scene().destroy(&a->game_object());
    ui.step();  // freed at the end of this frame
    ui.drag({90, 50});
    ui.up({90, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down"}));
}

TEST(UiButton, PressRunsCallbacksOnlyWhenInteractable) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    Image* img = UiScene::image_box(*canvas, "button", 0, 0, 100, 100);
    auto* button = img->game_object().add_component<Button>();
    std::vector<int> calls;
    button->on_click.push_back([&] { calls.push_back(1); });
    button->on_click.push_back([&] { calls.push_back(2); });
    // Calling press() from code runs the callbacks in the order they were added, with no pointer
    // involved.
    button->press();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    button->interactable = false;
    // Neither a direct press() nor a tap gets through while the button is disabled, so the count
    // stays at 2.
    button->press();
    ui.tap({50, 50});
    ui.step();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(img->state_tint, button->disabled_color);

    button->interactable = true;
    // The group is on the canvas, so turning it off blocks a button further down whose own flag is
    // still true.
    auto* group = canvas->add_component<CanvasGroup>();
    group->interactable = false;
    button->press();
    EXPECT_EQ(calls.size(), 2u);
    group->interactable = true;
    ui.tap({50, 50});
    // One tap runs both callbacks again: 2 + 2 = 4.
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace

namespace {

TEST(UiPointer, WheelGoesToTheNearestScrollTakerAndLostTouchesLetGo) {
    UiScene ui;
    GameObject* canvas = create_canvas(ui.scene(), "Canvas");
    std::vector<std::string> log;
    Image* list = UiScene::image_box(*canvas, "list", 0, 0, 600, 600);
    auto* l = record(list->game_object(), log, true);
    float scrolled = 0;
    l->on_scroll = [&](const PointerEvent& e) { scrolled += e.scroll.y; };
    // The row covers the pointer but has no listener, so the wheel passes up to the list.
    UiScene::image_box(list->game_object(), "row", 0, 0, 600, 100);

    UiInputFrame wheel = pointer_frame({50, 50}, false, false, false);
    wheel.pointers[0].scroll = {0, -2};
    ui.step(wheel);
    EXPECT_FLOAT_EQ(scrolled, -2.0f);

    // A touch that vanishes while dragging ends its press and drag, without a click. The mouse,
    // no longer listed either, leaves.
    log.clear();
    // Pointer 7 gets its own enter although the mouse was already over the list. The mouse is
    // missing from this frame, which gives the first list:exit.
    ui.down({100, 300}, 7);
    ui.drag({100, 360}, 7);
    // An empty frame, with no release for pointer 7. A normal lift would click here, as the list
    // took both press and drag; a lost touch gets up, end and exit only.
    ui.step();
    EXPECT_EQ(log, (std::vector<std::string>{"list:enter", "list:down", "list:exit", "list:begin",
                                             "list:drag 100", "list:up", "list:end", "list:exit"}));
}

}  // namespace
