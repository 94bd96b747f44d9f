/*
 * Assembles the notice popup and the save notice on two canvases of their own and hands the widget
 * pointers to PopupControl and SaveNotice. Presses travel from a button's lambda to a PopupControl
 * method, and the back key takes the same methods as the buttons. The pieces are built while
 * active and hidden at the end, so later code has to show them. The age gate goes on a separate
 * object, with the autopilot beside it when the launch options ask for that.
 */
#include "game/scenes/popup_host.h"

#include "engine/audio/clip_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builders.h"
#include "game/consent/age_gate.h"
#include "game/consent/consent_autopilot.h"
#include "game/consent/link_opener.h"
#include "game/consent/popup_control.h"
#include "game/consent/spinner_turn.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/save_notice.h"
#include "game/scenes/ui_parts.h"

using namespace ui_parts;

namespace {

// The header and body widths follow from this: 1100 gives a header of 1020 and a body of 980, so
// changing it here keeps their side margins.
constexpr float kWindowWidth = 1100.0f;
const glm::vec4 kInk{0.17f, 0.14f, 0.25f, 1.0f};
const glm::vec2 kPopupButton{400, 80};

}  // namespace

// The returned pointer is a component on the popup canvas, so the scene's object holds it and the
// caller must not delete it. Callers may ignore it.
PopupControl* BuildPopupHost(hw::Scene& scene) {
    hw::GameObject* canvas = hw::create_canvas(scene, "PopupCanvas", 100);
    auto* popup = canvas->add_component<PopupControl>();
    popup->sfx_interface2 = hw::LoadClip("Assets/Sounds/sfx_interface2");

    // The backdrop takes every touch meant for the screen below.
    hw::RectTransform* bg = hw::add_ui_child(*canvas, "black_bg");
    bg->stretch_to_parent();
    hw::Image* dim = bg->game_object().add_component<hw::Image>();
    dim->color = {0.0f, 0.0f, 0.0f, 0.72f};
    // Back answers a question with No and dismisses a plain message with Okay. In any other state,
    // such as a popup that is still waiting, neither branch runs and the key does nothing. The
    // handler sits on the backdrop, which is hidden together with the window below.
    bg->game_object().add_component<hw::BackHandler>()->on_back = [popup] {
        if (popup->IsQuestion())
            popup->PressNoOnProcessingResultMessage();
        else if (popup->IsMessage())
            popup->PressOkayOnProcessingResultMessage();
    };
    popup->black_bg = &bg->game_object();

    hw::GameObject& window =
        hw::add_ui_child(*canvas, "popup_window", kCentre, {0, 0}, {kWindowWidth, 420})
            ->game_object();
    popup->popup_window = window.add_component<hw::Image>();
    popup->popup_window->sprite = "panel";
    popup->popup_window->type = hw::Image::Type::Sliced;
    popup->popup_window->color = {1.0f, 0.96f, 0.86f, 1.0f};

    // The header is a tap target (the hidden debug unlock counts taps on it).
    popup->header_text = Label(window, "header", kTop, {0, -14}, {kWindowWidth - 80, 66}, 60);
    popup->header_text->font = "BebasNeue";
    popup->header_text->color = {1.0f, 0.78f, 0.2f, 1.0f};
    popup->header_text->outline_width = 4.0f;
    popup->header_text->raycast_target = true;
    auto* header_tap = popup->header_text->game_object().add_component<hw::Button>();
    header_tap->transition = hw::Selectable::Transition::None;
    header_tap->navigable = false;
    header_tap->on_click.push_back([popup] { popup->PressedPopupHeader(); });

    popup->body_text = Label(window, "body", kTop, {0, -84}, {kWindowWidth - 120, 200}, 40);
    popup->body_text->color = kInk;
    popup->body_text->outline_width = 0.0f;
    popup->body_text->alignment = hw::TextAlignment::Top;
    // The window grows to the body's height instead.
    popup->body_text->shrink_to_fit = false;
    popup->body_text->raycast_target = true;
    popup->body_text->game_object().add_component<LinkOpener>();

    // The spinner, the okay button and the yes/no pair share the same band at the bottom of the
    // window (offsets 14 and 16), so they are alternatives: two shown together would overlap.
    popup->spinner =
        &hw::add_ui_child(window, "spinner", kBottom, {0, 14}, {80, 80})->game_object();
    hw::Image* dots = popup->spinner->add_component<hw::Image>();
    // Gives the image its first frame at once, so it has a picture before SpinnerTurn has run.
    dots->sprite = SpinnerTurn::FrameSprite(0);
    dots->color = {1.0f, 0.62f, 0.2f, 1.0f};
    popup->spinner->add_component<SpinnerTurn>();
    dots->raycast_target = false;

    const glm::vec4 green{0.36f, 0.84f, 0.36f, 1.0f}, red{1.0f, 0.42f, 0.36f, 1.0f};
    popup->ok_button =
        WideButton(window, "ok_button", kBottom, {0, 16}, kPopupButton, green, 46, popup->ok_text);
    popup->ok_button->on_click.push_back([popup] { popup->PressOkayOnProcessingResultMessage(); });

    // The two buttons fit with a gap between them: 880 less two insets of 20 and two widths of 400
    // leaves 40. Wider buttons need a wider group.
    hw::GameObject& pair =
        hw::add_ui_child(window, "yes_no_buttons", kBottom, {0, 16}, {880, 80})->game_object();
    popup->yes_no_buttons = &pair;
    popup->yes_button =
        WideButton(pair, "yes_button", kLeft, {20, 0}, kPopupButton, green, 46, popup->yes_text);
    popup->yes_button->on_click.push_back([popup] { popup->PressYesOnProcessingResultMessage(); });
    popup->no_button =
        WideButton(pair, "no_button", kRight, {-20, 0}, kPopupButton, red, 46, popup->no_text);
    popup->no_button->on_click.push_back([popup] { popup->PressNoOnProcessingResultMessage(); });

    // Hides the two parts but leaves the canvas active, because PopupControl sits on the canvas
    // itself.
    for (hw::GameObject* part : {popup->black_bg, &window}) part->set_active(false);

    // Above the popups too: the player must see it whatever is open.
    hw::GameObject* notice_canvas = hw::create_canvas(scene, "SaveNoticeCanvas", 110);
    auto* notice = notice_canvas->add_component<SaveNotice>();
    hw::GameObject& strip =
        hw::add_ui_child(*notice_canvas, "save_notice", kTop, {0, -16}, {1500, 84})->game_object();
    hw::Image* strip_bg = strip.add_component<hw::Image>();
    strip_bg->sprite = "panel";
    strip_bg->type = hw::Image::Type::Sliced;
    strip_bg->color = {1.0f, 0.42f, 0.36f, 1.0f};
    // The strip lies on the highest canvas, so without this it would take touches meant for
    // whatever is under it.
    strip_bg->raycast_target = false;
    notice->banner = &strip;
    notice->text = Label(strip, "text", kCentre, {0, 0}, {1440, 72}, 34);
    notice->text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    // SaveNotice is on the canvas rather than on the strip, so its own object stays active while
    // the banner is hidden.
    strip.set_active(false);

    hw::GameObject* gate = scene.create("AgeGate");
    gate->add_component<AgeGate>();
    if (LaunchOptions::Current().autopilot) gate->add_component<ConsentAutopilot>();
    return popup;
}
