/*
 * Builds the level's on-screen layer: counters, clock, action buttons, signs, and the large result
 * and intro panels. BuildLevelHud makes the canvas and passes it through the builders, which
 * create the objects and store pointers to them in GUIController, through which they are reached
 * afterwards. Order matters in two places: the tally component must exist before BuildLevelOver
 * fills it, and dev_buttons before BuildDevButtons adds to it. Clicks go through plain functions
 * that look up the current controller. BuildLevelStick stands apart and returns the touch stick to
 * its caller.
 */
#include "game/scenes/level_hud.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/frontend/translation_control.h"
#include "game/level/anm_commands.h"
#include "game/level/canvas_ratio_scaler.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/pc_detector.h"
#include "game/level/rotate.h"
#include "game/level/touch_controls_view.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"
#include "game/scenes/ui_parts.h"

using namespace ui_parts;

namespace {

// Backings keep every HUD text readable over any part of the store.
constexpr glm::vec4 kBacking{0.09f, 0.07f, 0.15f, 0.72f};
// Opaque, so the store under the screens is neither drawn nor shaded there.
constexpr glm::vec4 kScreenPanel{0.11f, 0.09f, 0.19f, 1.0f};
constexpr glm::vec4 kInk{0.17f, 0.14f, 0.25f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec4 kGreen{0.36f, 0.84f, 0.36f, 1.0f};
constexpr glm::vec4 kSky{0.32f, 0.62f, 1.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

// Returns the text it was given, so it can wrap a Label call and the result can still be assigned
// in one statement. The outline stays as Label made it.
hw::Text* Styled(hw::Text* t, const char* font, glm::vec4 color = kWhite) {
    t->font = font;
    t->color = color;
    return t;
}

// A wide button with a caption; `on_press` runs on a click.
hw::Text* WideButton(hw::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, void (*on_press)(),
                     hw::GameObject** object = nullptr) {
    hw::GameObject* b = Group(parent, name, anchor, position, size);
    // The picture fills the group and takes the pointer, as the group has no graphic of its own.
    hw::Image* bg = Picture(*b, "bg", kCentre, {0, 0}, size, color);
    bg->sprite = "button_wide";
    bg->type = hw::Image::Type::Sliced;
    bg->raycast_target = true;
    hw::Text* caption = Styled(Label(*b, "caption", kCentre, {0, 2}, size, 54), "BebasNeue");
    caption->outline_color = kInk;
    auto* button = b->add_component<hw::Button>();
    button->on_click.push_back(on_press);
    // The return value is the caption, so a caller that also has to show or hide the button gets
    // the group this way. Null means the caller does not need it.
    if (object) *object = b;
    return caption;
}

// Looks the controller up at the click, not when the button is built, so no pointer is kept and
// the function fits WideButton's plain function pointer. With no controller the click does
// nothing. The handlers below follow the same pattern.
void PressNextLevel() {
    if (GameController* gc = GameController::Instance) gc->press_next_level();
}

void PressMenu() {
    if (GameController* gc = GameController::Instance) gc->PressMenuButton();
}

void PressBegin() {
    if (GameController* gc = GameController::Instance) gc->PressBeginGameplay();
}

void PressDevMode() {
    if (DevControl* dev = DevControl::Instance) dev->press_dev_button();
}

void PressDevHide() {
    if (DevControl* dev = DevControl::Instance) dev->press_hide();
}

void PressDevSaveMap() {
    if (DevControl* dev = DevControl::Instance) dev->PressSaveMap();
}

void PressDevEndLevel() {
    if (DevControl* dev = DevControl::Instance) dev->PressEndLevel();
}

// The developer buttons, top right under the store number; GUIController shows them only in a
// development start.
void BuildDevButtons(hw::Scene& scene, GUIController& gui) {
    // Created before the loop, because one of the captions is stored in it.
    auto* dev = scene.create("DevControl")->add_component<DevControl>();
    struct Entry {
        const char* name;
        const char* caption;
        void (*press)();
    };
    const Entry entries[] = {{"dev_mode_button", "EDIT MAP", PressDevMode},
                             {"dev_hide_button", "SHOW DEV OBJ", PressDevHide},
                             {"dev_save_button", "SAVE MAP", PressDevSaveMap},
                             {"dev_end_button", "END LEVEL", PressDevEndLevel}};
    float y = 0.0f;
    for (const Entry& e : entries) {
        hw::Text* caption =
            WideButton(*gui.dev_buttons, e.name, kTop, {0, y}, {200, 64}, kSky, e.press);
        caption->font_size = 30.0f;
        GUIController::SetText(caption, e.caption);
        // Handlers are compared by address to pick out the one caption that DevControl keeps.
        if (e.press == PressDevHide) dev->show_dev_obj_text = caption;
        // A row is 64 for the button and 10 for the gap, so the four stand at 0, -74, -148 and
        // -222.
        y -= 74.0f;
    }
}

// A ring of stars that turns slowly: the party behind a passed level and the tally's sparks.
hw::GameObject* StarRing(hw::GameObject& parent, const char* name, glm::vec2 position, float radius,
                         int count, float star_size, float rate) {
    // The small group is just the centre to turn about: the stars are its children, so turning it
    // carries them round.
    hw::GameObject* ring = Group(parent, name, kCentre, position, {10, 10});
    for (int i = 0; i < count; i++) {
        // Even steps round the circle, in radians: six stars stand 60 degrees apart. A count of
        // zero skips the loop, so the division is not reached.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        // Every second star is drawn in to 78 percent of the radius and made smaller: a radius of
        // 46 gives 46 and 35.88 in turn. An odd count would put two outer stars side by side where
        // the ring closes.
        const float r = radius * (i % 2 == 0 ? 1.0f : 0.78f);
        hw::Image* star = Picture(*ring, "star", kCentre, {r * std::cos(a), r * std::sin(a)},
                                  glm::vec2(star_size * (i % 2 == 0 ? 1.0f : 0.7f)), kGold);
        star->sprite = "star_full";
    }
    auto* spin = ring->add_component<Rotate>();
    spin->rate = rate;
    return ring;
}

// Backings are created ahead of the pictures and texts that lie over them. Positions are relative
// to the enclosing group, so moving or hiding a group takes its contents along.
void BuildTopHud(hw::GameObject& canvas, GUIController& gui) {
    // Counters, top left: banked rolls, what the store needs, golden rolls.
    gui.top_left = Group(canvas, "top_left", kTopLeft, {24, -24}, {470, 196});
    Panel(*gui.top_left, "backing", kTopLeft, {0, 0}, {470, 128}, kBacking);
    Picture(*gui.top_left, "roll", kTopLeft, {14, -10}, {64, 64}, kWhite)->sprite = "icon_roll";
    gui.text_GUI_hoarded = Styled(
        Label(*gui.top_left, "text_GUI_hoarded", kTopLeft, {82, -10}, {190, 64}, 44), "BebasNeue");
    gui.text_GUI_hoarded->alignment = hw::TextAlignment::Left;
    gui.text_bought_count =
        Styled(Label(*gui.top_left, "text_bought_count", kTopLeft, {262, -6}, {196, 70}, 60),
               "BebasNeue", kGold);
    gui.text_bought_count->alignment = hw::TextAlignment::Left;
    // Starts at zero here, while the hoarded and required texts get no wording from this builder.
    gui.text_bought_count->text = "0";
    gui.text_GUI_required =
        Label(*gui.top_left, "text_GUI_required", kTopLeft, {18, -76}, {440, 46}, 34);
    gui.text_GUI_required->alignment = hw::TextAlignment::Left;
    gui.text_GUI_required->color = {1.0f, 0.6f, 0.55f, 1.0f};
    gui.gold_rolls_counter =
        Group(*gui.top_left, "gold_rolls_counter", kTopLeft, {0, -138}, {250, 58});
    Panel(*gui.gold_rolls_counter, "backing", kTopLeft, {0, 0}, {250, 58}, kBacking);
    Picture(*gui.gold_rolls_counter, "roll", kLeft, {10, 0}, {48, 48}, kWhite)->sprite =
        "icon_roll_gold";
    gui.gold_rolls_counter_text = Styled(
        Label(*gui.gold_rolls_counter, "gold_rolls_counter_text", kLeft, {66, 0}, {170, 54}, 44),
        "BebasNeue", kGold);
    gui.gold_rolls_counter_text->alignment = hw::TextAlignment::Left;

    // The store clock, top centre.
    gui.top_center = Group(canvas, "top_center", kTop, {0, -24}, {240, 104});
    Panel(*gui.top_center, "backing", kCentre, {0, 0}, {240, 104}, kBacking);
    gui.time_remaining_text =
        Styled(Label(*gui.top_center, "time_remaining_text", kCentre, {0, 2}, {240, 100}, 80),
               "BebasNeue");

    // The store number, top right.
    gui.level_n = Group(canvas, "level_n", kTopRight, {-24, -24}, {320, 76});
    Panel(*gui.level_n, "backing", kCentre, {0, 0}, {320, 76}, kBacking);
    gui.GUI_levelnumber =
        Styled(Label(*gui.level_n, "GUI_levelnumber", kCentre, {0, 0}, {300, 70}, 52), "BebasNeue");
    gui.top_right = Group(canvas, "top_right", kTopRight, {-24, -110}, {320, 100});
    gui.intro_text = Group(canvas, "intro_text", kCentre, {0, 200}, {800, 100});
    // Left empty at this point; BuildDevButtons adds the buttons as the last step of the build.
    gui.dev_buttons = Group(canvas, "dev_buttons", kTopRight, {-24, -220}, {200, 300});

    // The intro clock and the opening countdown, shown by the intro clip.
    hw::GameObject* clock = Group(canvas, "intro clock", kTop, {0, -150}, {520, 230});
    gui.intro_time_text_bg =
        Panel(*clock, "intro_time_text_bg", kTop, {0, 0}, {260, 110}, kBacking);
    gui.intro_time_text =
        Styled(Label(*clock, "intro_time_text", kTop, {0, -8}, {242, 96}, 84), "BebasNeue", kGold);
    Panel(*clock, "countdown backing", kTop, {0, -126}, {520, 64}, kBacking);
    gui.time_til_open_text = Label(*clock, "time_til_open_text", kTop, {0, -130}, {520, 56}, 38);
    // Switched off once its children are in place. They stay reachable through gui, but the
    // inactive parent hides them all together.
    clock->set_active(false);
    gui.flash_text_seven = Group(canvas, "flash text seven", kTop, {0, -150}, {400, 100});
    AddAnimation(gui.flash_text_seven, {"flash-text-seven"}, false);
}

// The array is taken by reference with its size, so the caller must pass exactly four slots. They
// are filled in the order collect, punch, ram, throw, and the same pointers also go into gui.
void BuildActionButtons(hw::GameObject& canvas, GUIController& gui,
                        VirtualButton* (&action_buttons)[4]) {
    // The movement keys: a key cluster bottom left; above the stick when the stick is shown.
    gui.bottom_left_buttons = Group(canvas, "bottom_left_buttons", kBottomLeft,
                                    {60, GUIController::kKeysAtStick}, {300, 200});
    // With the pivot in the corner, the position given above is the cluster's own bottom left
    // corner, as it is for the stick in BuildLevelStick.
    gui.bottom_left_buttons->get_component<hw::RectTransform>()->pivot = {0, 0};
    // The anchors used below put three keys along the bottom of the cluster and the forward key
    // above the middle one.
    auto key = [&](const char* name, glm::vec2 anchor) {
        hw::GameObject* cap = Group(*gui.bottom_left_buttons, name, anchor, {0, 0}, {96, 90});
        hw::Image* bg = cap->add_component<hw::Image>();
        bg->sprite = "panel";
        bg->type = hw::Image::Type::Sliced;
        bg->color = kBacking;
        // The keys only display bindings, so neither the cap nor its label may catch the pointer.
        bg->raycast_target = false;
        // The key cap and its label are one object, so showing the label shows the cap.
        hw::Text* t = cap->add_component<hw::Text>();
        t->font = "BebasNeue";
        t->font_size = 40;
        t->alignment = hw::TextAlignment::Center;
        t->outline_width = 3.0f;
        t->raycast_target = false;
        // The name of a binding can be longer than one letter, and the cap stays 96 wide.
        t->shrink_to_fit = true;
        return t;
    };
    gui.text_movement_forward = key("text_movement_forward", {0.5f, 1.0f});
    gui.text_movement_left = key("text_movement_left", {0.0f, 0.0f});
    gui.text_movement_back = key("text_movement_back", {0.5f, 0.0f});
    gui.text_movement_right = key("text_movement_right", {1.0f, 0.0f});

    gui.bottom_right_buttons =
        Group(canvas, "bottom_right_buttons", kBottomRight, {-40, 40}, {420, 420});
    AddAnimation(gui.bottom_right_buttons, {"show-gui-buttons", "hide-gui-buttons"}, false);
    gui.anm_gui_buttons = gui.bottom_right_buttons;
    // The names, icons, tints and places are read with one index, so reordering one array means
    // reordering the others and the assignments after the loop.
    const char* const kButtonNames[] = {"button_collect", "button_punch", "button_ram",
                                        "button_throw_tp"};
    const char* const kIcons[] = {"icon_collect", "icon_punch", "icon_ram", "icon_throw"};
    // Collect green, punch red, ram blue (the cart is red), throw orange.
    const glm::vec4 kTints[] = {kGreen, {1.0f, 0.36f, 0.36f, 1}, kSky, {1.0f, 0.62f, 0.2f, 1}};
    // Buttons are 150 across and 170 apart, which leaves 20 between neighbours in the two by two
    // grid.
    const glm::vec2 kButtonPlaces[] = {{-250, 250}, {-80, 250}, {-250, 80}, {-80, 80}};
    for (int i = 0; i < 4; i++) {
        hw::GameObject* b = Group(*gui.bottom_right_buttons, kButtonNames[i], kBottomRight,
                                  kButtonPlaces[i], {150, 150});
        hw::Image* bg = Picture(*b, "bg", kCentre, {0, 0}, {150, 150}, kTints[i]);
        bg->sprite = "button_released";
        bg->raycast_target = true;
        Picture(*b, "icon", kCentre, {0, 2}, {80, 80}, kWhite)->sprite = kIcons[i];
        hw::Text* label = Label(*b, "keybinding", {0.5f, 0.0f}, {0, -8}, {150, 40}, 30);
        // The binding's label starts hidden and takes no room from the icon.
        label->game_object().set_active(false);
        action_buttons[i] = b->add_component<VirtualButton>();
        // The view goes on last, after the VirtualButton and the bg, icon and keybinding children
        // are there.
        b->add_component<VirtualButtonView>();
    }
    gui.button_collect = action_buttons[0];
    gui.button_punch = action_buttons[1];
    gui.button_ram = action_buttons[2];
    gui.button_throw = action_buttons[3];
}

void BuildCartFullSign(hw::GameObject& canvas, GUIController& gui) {
    // The sign's picture has a red band for the upper line and a yellow strip for the lower one.
    gui.overhead_cart_full = Group(canvas, "overhead_cart_full", kCentre, {0, 250}, {512, 192});
    AddAnimation(gui.overhead_cart_full, {"cart-full-bounce"}, false);
    Picture(*gui.overhead_cart_full, "sign", kCentre, {0, 0}, {512, 192}, kWhite)->sprite =
        "cart_full_sign";
    gui.cart_full_upper_text = Styled(
        Label(*gui.overhead_cart_full, "cart_full_upper_text", kTop, {0, -27}, {390, 70}, 54),
        "BebasNeue");
    gui.cart_full_lower_text = Styled(
        Label(*gui.overhead_cart_full, "cart_full_lower_text", kTop, {0, -116}, {390, 44}, 34),
        "BebasNeue", kInk);
    // Dark type on the yellow strip reads without an outline.
    gui.cart_full_lower_text->outline_width = 0;
    gui.cart_full_tp_left =
        Picture(*gui.overhead_cart_full, "cart_full_tp_left", kTop, {-150, -62}, {70, 70}, kWhite);
    gui.cart_full_tp_left->sprite = "icon_roll";
    gui.cart_full_tp_right =
        Picture(*gui.overhead_cart_full, "cart_full_tp_right", kTop, {150, -62}, {70, 70}, kWhite);
    gui.cart_full_tp_right->sprite = "icon_roll";
}

void BuildStoreClosed(hw::GameObject& canvas, GUIController& gui) {
    gui.times_up = Group(canvas, "times_up", kCentre, {0, 60}, {1200, 330});
    Panel(*gui.times_up, "banner", kCentre, {0, 0}, {1200, 330}, {0.86f, 0.2f, 0.2f, 0.97f});
    Panel(*gui.times_up, "stripe", kBottom, {0, 26}, {1120, 70}, kGold);
    // The headline gets no wording here; of the banner's two lines only the smaller one is filled
    // in by this builder.
    gui.times_up_text = Styled(
        Label(*gui.times_up, "times_up_text", kCentre, {0, 40}, {1160, 200}, 150), "Lobster");
    gui.times_up_text->outline_color = kInk;
    gui.times_up_text->outline_width = 6.0f;
    hw::Text* sub = Styled(Label(*gui.times_up, "times_up_sub", kBottom, {0, 30}, {1100, 62}, 44),
                           "BebasNeue", kInk);
    sub->outline_width = 0;
    // Translated once, while the level is built, so a later change of language does not reach this
    // line by itself.
    sub->text = TranslationControl::TranslateMainGame("Put the carts down. Slowly.");
}

// The roll pillar of the tally: a groove the fill rises in, with the requirement marked. Fill
// positions are in the pillar's own units (anm_commands): the fill's top stands at its y.
void BuildPillar(hw::GameObject& parent, anm_commands& tally) {
    hw::GameObject* pillar = Group(parent, "pillar", kCentre, {-20, -10}, {62.5f, 250});
    // One scale enlarges the whole pillar, from 62.5 by 250 to 106.25 by 425, so the children can
    // keep the units that the constants of anm_commands are given in.
    pillar->set_local_scale(glm::vec3(1.7f));
    Picture(*pillar, "pillar", kCentre, {0, 0}, {62.5f, 250}, kWhite)->sprite = "tally_pillar";
    hw::GameObject* groove = Group(*pillar, "groove", kCentre, {0, 0}, {36.5f, 224});
    // Cuts off the part of the fill that lies outside the groove, so a fill standing low shows
    // only its upper end.
    groove->add_component<hw::RectMask>();
    tally.roll_counter_fill = Picture(*groove, "roll_counter_fill", kTop,
                                      {0, anm_commands::kFillEmpty}, {36.5f, 224}, kGold);
    // The fill is as tall as the groove and is moved, not stretched. The pivot has to be on its
    // top edge for y to mean the level it has reached.
    tally.roll_counter_fill->game_object().get_component<hw::RectTransform>()->pivot = {0.5f, 1.0f};
    // A child of the pillar and not of the groove, whose mask would cut the line's 78 units down
    // to 36.5.
    tally.roll_required_line =
        Picture(*pillar, "roll_required_line", kTop,
                {0, anm_commands::kFillRequired + (250 - 224) / 2.0f}, {78, 7}, kWhite);
    // The ring sits inside the scaled pillar, so its radius of 46 comes out as 78.2 on the screen
    // panel.
    tally.particles_roll_tally = StarRing(*pillar, "particles_roll_tally", {0, 70}, 46, 6, 22, 9);
}

void BuildLevelOver(hw::GameObject& canvas, GUIController& gui, anm_commands& tally) {
    gui.level_over_splash = Group(canvas, "level_over_splash", kCentre, {0, 0}, {1400, 900});
    hw::GameObject& s = *gui.level_over_splash;
    Panel(s, "panel", kCentre, {0, 0}, {1400, 900}, kScreenPanel);
    // Shares its centre with the store icon and is created before it. The outer stars stand at
    // 232, beyond the icon's half width of 200, and the inner ones at about 181.
    gui.particles_level_passed =
        StarRing(s, "particles_level_passed", {-420, 60}, 232, 14, 50, 0.8f);
    gui.text_level_number =
        Styled(Label(s, "text_level_number", kTop, {0, -34}, {1200, 80}, 64), "Lobster");
    gui.game_over = Styled(Label(s, "game_over", kTop, {0, -116}, {1200, 100}, 92), "BebasNeue");
    gui.game_over->outline_width = 5.0f;
    gui.round_end_store_icon =
        Picture(s, "round_end_store_icon", kCentre, {-420, 60}, {400, 400}, kWhite);
    // Shown once the store's poster is there, not as a white square before.
    gui.round_end_store_icon->set_enabled(false);

    // The parts of the pillar are stored in the tally component, not in gui.
    BuildPillar(s, tally);

    // Takes two fields of gui by reference and assigns them, so one call sets up a header and its
    // value. The value sits 72 below the header: 200 puts it at 128, and 20 puts it at -52.
    auto column = [&](const char* header_name, const char* value_name, float y, hw::Text*& header,
                      hw::Text*& value) {
        header = Styled(Label(s, header_name, kCentre, {360, y}, {440, 56}, 44), "BebasNeue",
                        {0.8f, 0.82f, 0.9f, 1.0f});
        value = Styled(Label(s, value_name, kCentre, {360, y - 72}, {440, 100}, 96), "BebasNeue");
        value->outline_width = 5.0f;
    };
    column("text_round_over_splash_collected_header", "collected_this_match", 200,
           gui.text_round_over_splash_collected_header, gui.collected_this_match);
    column("text_round_over_splash_required_header", "round_over_required_text", 20,
           gui.text_round_over_splash_required_header, gui.round_over_required_text);
    gui.level_over_gold_rolls_counter =
        Group(s, "level_over_gold_rolls_counter", kCentre, {360, -150}, {300, 64});
    Panel(*gui.level_over_gold_rolls_counter, "backing", kCentre, {0, 0}, {300, 64}, kBacking);
    gui.level_over_gold_rolls_counter_text =
        Styled(Label(*gui.level_over_gold_rolls_counter, "level_over_gold_rolls_counter_text",
                     kCentre, {0, 0}, {290, 60}, 48),
               "BebasNeue", kGold);

    gui.text_clean_for = Label(s, "text_clean_for", kBottom, {0, 190}, {1240, 100}, 40);
    gui.text_clean_for->outline_width = 2.0f;
    // The caption goes into one field and the button object into another through the last
    // argument, so the wording and the visibility can be changed apart.
    gui.text_next_level =
        WideButton(s, "round_over_next_button", kBottom, {GUIController::kNextButtonBesideHome, 40},
                   {380, 120}, kGreen, PressNextLevel, &gui.round_over_next_button);
    hw::Text* home = WideButton(s, "round_over_home_button", kBottom, {-230, 40}, {220, 120}, kSky,
                                PressMenu, &gui.round_over_home_button);
    // The wording is set here for good measure of the build's language, and no field keeps the
    // caption; gui holds only the button object.
    home->text = TranslationControl::TranslateMainGame("MENU");
}

// A second result screen with fields of its own, ending in _devoured, so it can be filled without
// touching the level-over screen. It has no tally and no way to the menu.
void BuildDevoured(hw::GameObject& canvas, GUIController& gui) {
    gui.devoured_splash = Group(canvas, "devoured_splash", kCentre, {0, 0}, {1200, 860});
    hw::GameObject& s = *gui.devoured_splash;
    Panel(s, "panel", kCentre, {0, 0}, {1200, 860}, {0.2f, 0.05f, 0.08f, 0.95f});
    gui.text_level_number_devoured =
        Styled(Label(s, "text_level_number_devoured", kTop, {0, -34}, {1100, 80}, 64), "Lobster");
    gui.game_over_devoured =
        Styled(Label(s, "game_over_devoured", kTop, {0, -116}, {1100, 100}, 92), "BebasNeue");
    gui.round_end_store_icon_devoured =
        Picture(s, "round_end_store_icon_devoured", kCentre, {0, 20}, {380, 380}, kWhite);
    // Retry runs the same handler as the next button on the other screen; which level follows is
    // up to GameController.
    gui.text_next_level_devoured = WideButton(s, "round_over_retry_button", kBottom, {0, 40},
                                              {380, 120}, kGreen, PressNextLevel);
}

// Two sub-screens of the same size share this panel, one for the store and one for the challenger.
// The header and the begin button belong to the panel itself, so switching between the sub-screens
// leaves them in place.
void BuildIntroSplash(hw::GameObject& canvas, GUIController& gui) {
    gui.intro_store_splash = Group(canvas, "intro_store_splash", kCentre, {0, 0}, {1500, 950});
    hw::GameObject& s = *gui.intro_store_splash;
    Panel(s, "panel", kCentre, {0, 0}, {1500, 950}, kScreenPanel);
    gui.intro_header_bg =
        Panel(s, "intro_header_bg", kTop, {0, -26}, {900, 104}, {0.86f, 0.2f, 0.2f, 1.0f});
    gui.intro_store_number =
        Styled(Label(s, "intro_store_number", kTop, {0, -30}, {1400, 96}, 70), "Lobster");
    // The text must stay on one line to fit the red bar behind it, which is 104 high.
    gui.intro_store_number->wrap = false;
    gui.intro_store_number->outline_color = kInk;

    gui.sub_screen_store_intro = Group(s, "sub_screen_store_intro", kCentre, {0, 0}, {1500, 950});
    AddAnimation(gui.sub_screen_store_intro, {"store-splash-reveal"}, false);
    // Lets the whole sub-screen fade as one, without touching the alpha of its pictures.
    gui.store_intro_splash_canvas_group =
        gui.sub_screen_store_intro->add_component<hw::CanvasGroup>();
    gui.store_graphic =
        Picture(*gui.sub_screen_store_intro, "store_graphic", kCentre, {0, 20}, {560, 560}, kWhite);
    // No sprite is set yet, so the picture stays off, as round_end_store_icon does, and does not
    // show as a white square.
    gui.store_graphic->set_enabled(false);

    gui.sub_screen_new_challenger =
        Group(s, "sub_screen_new_challenger", kCentre, {0, 0}, {1500, 950});
    hw::GameObject& c = *gui.sub_screen_new_challenger;
    gui.section_new_challenger_model_bg =
        Group(c, "section_new_challenger_model_bg", kCentre, {0, -8}, {520, 620});
    Panel(*gui.section_new_challenger_model_bg, "spotlight", kCentre, {0, 0}, {520, 620},
          {0.25f, 0.2f, 0.4f, 1.0f});
    gui.section_new_challenger_model =
        Group(c, "section_new_challenger_model", kCentre, {0, -8}, {420, 560});
    // Square: the challenger's portrait is a square picture of the posed figure.
    gui.new_challenger_figure = Picture(*gui.section_new_challenger_model, "new_challenger_model",
                                        kCentre, {0, 0}, {560, 560}, kWhite);
    gui.new_challenger_figure->sprite = "challenger_figure";
    gui.section_new_challenger_lore =
        Group(c, "section_new_challenger_lore", kRight, {-60, 0}, {760, 640});
    // Pinned by its right edge, 60 units in from the panel's, so a change of width moves only the
    // left edge.
    gui.section_new_challenger_lore->get_component<hw::RectTransform>()->pivot = {1.0f, 0.5f};
    gui.text_new_challenger_name =
        Styled(Label(*gui.section_new_challenger_lore, "text_new_challenger_name", kTop, {0, 0},
                     {760, 100}, 80),
               "Lobster", kGold);
    gui.text_new_challenger_body =
        Label(*gui.section_new_challenger_lore, "text_new_challenger_body", kTop, {0, -110},
              {760, 520}, 34);
    gui.text_new_challenger_body->alignment = hw::TextAlignment::TopLeft;
    gui.text_new_challenger_body->outline_width = 2.0f;
    // The type is fitted between 18 and 36, so a short story is set larger and a long one smaller
    // in the same 760 by 520 box.
    gui.text_new_challenger_body->auto_size = true;
    gui.text_new_challenger_body->min_size = 18;
    gui.text_new_challenger_body->max_size = 36;
    // Around the challenger, wherever it stands.
    gui.particles_reveal =
        StarRing(*gui.section_new_challenger_model, "particles_reveal", {0, 0}, 300, 12, 48, 1.5f);
    gui.burning_cart = Group(s, "burning_cart", kCentre, {-420, -20}, {360, 360});
    // The flames are created before the cart, which is placed 100 units lower so that they rise
    // above it.
    Picture(*gui.burning_cart, "flames", kCentre, {0, 60}, {300, 300}, {1.0f, 0.45f, 0.1f, 0.9f})
        ->sprite = "flame";
    Picture(*gui.burning_cart, "cart", kCentre, {0, -40}, {280, 280}, kWhite)->sprite = "icon_ram";

    gui.intro_next_text =
        WideButton(s, "begin_button", kBottom, {0, 40}, {420, 120}, kGreen, PressBegin);
    // WideButton returned the caption, so the button is found by name. The string must match the
    // one in the call above, because the result is used directly.
    hw::GameObject* begin = s.find("begin_button");
    // Covers the picture and the caption together, so one alpha value fades the whole button.
    gui.begin_button_canvas_Group = begin->add_component<hw::CanvasGroup>();
    gui.begin_button = begin->get_component<hw::Button>();
}

}  // namespace

// Fills gui and the array with plain pointers to objects made in the scene, so they are good only
// while those objects live.
void BuildLevelHud(hw::Scene& scene, GUIController& gui, VirtualButton* (&action_buttons)[4]) {
    hw::GameObject* canvas = hw::create_canvas(scene, "Canvas");
    // Clips that concern the screen as a whole sit on the canvas, while single parts such as the
    // cart sign and the action buttons carry their own.
    AddAnimation(canvas,
                 {"intro-gui-anm", "times-up", "leveloversplash", "gui-on-devoured",
                  "leveloverflush", "leveloverflush_devoured"},
                 false);
    // Phones are wider than the 16:9 the HUD is drawn for: a touch larger there, so the
    // counters and buttons keep their size under a thumb.
    auto* scaler = canvas->add_component<AspectRatioCanvasScaler>();
    scaler->scaleIphone = 1.0f;
    scaler->scaleIpad = 0.92f;
    gui.mainCanvas = canvas;
    // Made ahead of the builders because BuildLevelOver passes it on to BuildPillar, which stores
    // the fill, the line and the sparks in it.
    auto* tally = canvas->add_component<anm_commands>();

    // The order of these calls is the order of the siblings on the canvas: counters and buttons
    // first, then the signs, the result screens, and the intro splash after them.
    BuildTopHud(*canvas, gui);
    BuildActionButtons(*canvas, gui, action_buttons);
    BuildCartFullSign(*canvas, gui);
    gui.loading_spinner = Group(*canvas, "loading_spinner", kBottomRight, {-60, 60}, {100, 100});
    hw::Image* spinner =
        Picture(*gui.loading_spinner, "spinner", kCentre, {0, 0}, {100, 100}, kWhite);
    spinner->sprite = "spinner";
    // Negative, so the spinner turns the opposite way to the star rings.
    spinner->game_object().add_component<Rotate>()->rate = -6.0f;
    gui.boss_intro_text_parent =
        Group(*canvas, "boss_intro_text_parent", kCentre, {0, -300}, {1200, 200});
    BuildStoreClosed(*canvas, gui);
    BuildLevelOver(*canvas, gui, *tally);
    BuildDevoured(*canvas, gui);
    BuildIntroSplash(*canvas, gui);
    // Must follow BuildTopHud, which creates the dev_buttons group these buttons are put into.
    BuildDevButtons(scene, gui);
}

VirtualJoystick* BuildLevelStick(hw::GameObject& canvas) {
    hw::GameObject* base = Group(canvas, "joystick", kBottomLeft, {60, 60}, {300, 300});
    base->get_component<hw::RectTransform>()->pivot = {0, 0};
    // The plate's picture is on the same object as the stick, while the knob is a child that can
    // move on its own.
    hw::Image* img = base->add_component<hw::Image>();
    img->sprite = "stick_base";
    Picture(*base, "knob", kCentre, {0, 0}, {150, 150}, kWhite)->sprite = "stick_knob";
    auto* stick = base->add_component<VirtualJoystick>();
    base->add_component<VirtualJoystickView>();
    // On a PC the stick is still built and only switched off, so the returned pointer can be used
    // either way.
    base->set_active(!PcDetector::IsPlayingOnPC());
    return stick;
}
