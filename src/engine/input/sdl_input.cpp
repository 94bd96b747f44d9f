/*
 * Translates SDL events into push calls on an Input and carries rumble and text input requests
 * back to SDL. Keys pass through one table that ties engine keys to SDL keycodes and scancodes,
 * and that table also serves the reverse lookups. Positions are converted to pixels on the way in,
 * with a scale read from the window or set by hand. Opened controllers are kept in a list keyed by
 * instance id, and the pad used last is remembered so that rumble finds it. The handlers installed
 * on the Input live as long as the SdlInput, so the Input must outlive it.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sdl_library.h"

namespace hw {
namespace {

// One table row: an engine key with the keycode and the US-layout scancode SDL uses for it.
struct SdlKey {
    KeyCode key;
    SDL_Keycode sym;
    SDL_Scancode scancode;
};

// Steps through a run of consecutive enumerators, so offset(KeyCode::A, 2) is C. It is only right
// inside runs that KeyCode numbers without gaps.
KeyCode offset(KeyCode first, int i) {
    return static_cast<KeyCode>(static_cast<int>(first) + i);
}

// Built once on first use and not changed afterwards, so the row pointers handed out by row_of
// stay valid. Lookups scan from the front, so the first matching row wins.
const std::vector<SdlKey>& sdl_keys() {
    static const std::vector<SdlKey> keys = [] {
        std::vector<SdlKey> k = {
            {KeyCode::Backspace, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
            {KeyCode::Tab, SDLK_TAB, SDL_SCANCODE_TAB},
            {KeyCode::Clear, SDLK_CLEAR, SDL_SCANCODE_CLEAR},
            {KeyCode::Return, SDLK_RETURN, SDL_SCANCODE_RETURN},
            {KeyCode::Pause, SDLK_PAUSE, SDL_SCANCODE_PAUSE},
            {KeyCode::Escape, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
            {KeyCode::Space, SDLK_SPACE, SDL_SCANCODE_SPACE},
            {KeyCode::Quote, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE},
            {KeyCode::Comma, SDLK_COMMA, SDL_SCANCODE_COMMA},
            {KeyCode::Minus, SDLK_MINUS, SDL_SCANCODE_MINUS},
            {KeyCode::Period, SDLK_PERIOD, SDL_SCANCODE_PERIOD},
            {KeyCode::Slash, SDLK_SLASH, SDL_SCANCODE_SLASH},
            {KeyCode::Alpha0, SDLK_0, SDL_SCANCODE_0},
            {KeyCode::Semicolon, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON},
            {KeyCode::Less, SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH},
            {KeyCode::Equals, SDLK_EQUALS, SDL_SCANCODE_EQUALS},
            {KeyCode::LeftBracket, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET},
            {KeyCode::Backslash, SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH},
            {KeyCode::RightBracket, SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
            {KeyCode::BackQuote, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},
            {KeyCode::Delete, SDLK_DELETE, SDL_SCANCODE_DELETE},
            {KeyCode::Keypad0, SDLK_KP_0, SDL_SCANCODE_KP_0},
            {KeyCode::KeypadPeriod, SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
            {KeyCode::KeypadDivide, SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
            {KeyCode::KeypadMultiply, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
            {KeyCode::KeypadMinus, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},
            {KeyCode::KeypadPlus, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},
            {KeyCode::KeypadEnter, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
            {KeyCode::KeypadEquals, SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS},
            {KeyCode::UpArrow, SDLK_UP, SDL_SCANCODE_UP},
            {KeyCode::DownArrow, SDLK_DOWN, SDL_SCANCODE_DOWN},
            {KeyCode::RightArrow, SDLK_RIGHT, SDL_SCANCODE_RIGHT},
            {KeyCode::LeftArrow, SDLK_LEFT, SDL_SCANCODE_LEFT},
            {KeyCode::Insert, SDLK_INSERT, SDL_SCANCODE_INSERT},
            {KeyCode::Home, SDLK_HOME, SDL_SCANCODE_HOME},
            {KeyCode::End, SDLK_END, SDL_SCANCODE_END},
            {KeyCode::PageUp, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
            {KeyCode::PageDown, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
            {KeyCode::Numlock, SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR},
            {KeyCode::CapsLock, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
            {KeyCode::ScrollLock, SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK},
            {KeyCode::RightShift, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
            {KeyCode::LeftShift, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
            {KeyCode::RightControl, SDLK_RCTRL, SDL_SCANCODE_RCTRL},
            {KeyCode::LeftControl, SDLK_LCTRL, SDL_SCANCODE_LCTRL},
            {KeyCode::RightAlt, SDLK_RALT, SDL_SCANCODE_RALT},
            {KeyCode::LeftAlt, SDLK_LALT, SDL_SCANCODE_LALT},
            {KeyCode::RightMeta, SDLK_RGUI, SDL_SCANCODE_RGUI},
            {KeyCode::LeftMeta, SDLK_LGUI, SDL_SCANCODE_LGUI},
            {KeyCode::AltGr, SDLK_MODE, SDL_SCANCODE_MODE},
            {KeyCode::Help, SDLK_HELP, SDL_SCANCODE_HELP},
            {KeyCode::Print, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN},
            {KeyCode::SysReq, SDLK_SYSREQ, SDL_SCANCODE_SYSREQ},
            {KeyCode::Menu, SDLK_APPLICATION, SDL_SCANCODE_APPLICATION},
        };
        for (int i = 1; i <= 9; i++) {
            // SDL numbers the digit-row scancodes 1..9 then 0.
            k.push_back({offset(KeyCode::Alpha1, i - 1), SDLK_1 + (i - 1),
                         static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (i - 1))});
            // Keypad digits follow the same order in SDL, 1 to 9 and then 0, which is why Keypad0
            // has its own row above.
            k.push_back({offset(KeyCode::Keypad1, i - 1), SDLK_KP_1 + (i - 1),
                         static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (i - 1))});
        }
        // Letter keycodes are the lowercase ASCII codes, so SDLK_a + i and KeyCode::A + i move
        // together, and the scancodes run from A to Z as well.
        for (int i = 0; i < 26; i++) {
            k.push_back(
                {offset(KeyCode::A, i), SDLK_a + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)});
        }
        for (int i = 0; i < 12; i++) {
            k.push_back({offset(KeyCode::F1, i), SDLK_F1 + i,
                         static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i)});
        }
        // F13 starts a second run because SDL's scancodes do not continue straight on from F12.
        // The engine's codes do, so F13 to F15 are 294 to 296.
        for (int i = 0; i < 3; i++) {
            k.push_back({offset(KeyCode::F13, i), SDLK_F13 + i,
                         static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i)});
        }
        return k;
    }();
    return keys;
}

// Keys whose position has a second scancode on some keyboards.
KeyCode scancode_alias(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_NONUSHASH:
            return KeyCode::Backslash;  // ISO keyboards
        case SDL_SCANCODE_MENU:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// Finds a key's table row by linear search. Mouse buttons and None have no row and give nullptr,
// which callers must check.
const SdlKey* row_of(KeyCode key) {
    for (const SdlKey& k : sdl_keys()) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

// Maps SDL's -32768..32767 to -1..1. Dividing by 32767 makes full positive deflection exactly 1,
// and the max trims -32768, which would otherwise come out slightly below -1.
float axis_unit(Sint16 value) {
    return std::max(-1.0f, static_cast<float>(value) / 32767.0f);
}

}  // namespace

// Tries four sources in order: digit-row position, keycode, scancode, then the alias list. The
// order decides what a key means on layouts other than US, so keep it when adding keys.
KeyCode key_from_sdl(int32_t sdl_keycode, int sdl_scancode) {
    // The digit row must be settled before the keycode lookup. On a French layout the 6 key sends
    // the keycode for minus, which the table would turn into Minus instead of Alpha6.
    if (sdl_scancode >= SDL_SCANCODE_1 && sdl_scancode <= SDL_SCANCODE_9) {
        return offset(KeyCode::Alpha1, sdl_scancode - SDL_SCANCODE_1);
    }
    if (sdl_scancode == SDL_SCANCODE_0) return KeyCode::Alpha0;
    const auto& keys = sdl_keys();
    auto by_sym = std::find_if(keys.begin(), keys.end(),
                               [&](const SdlKey& k) { return k.sym == sdl_keycode; });
    // The keycode goes before the scancode so that letters follow the layout: the key in the US Q
    // position on a French keyboard sends SDLK_a and reads as A.
    if (sdl_keycode != SDLK_UNKNOWN && by_sym != keys.end()) return by_sym->key;
    auto by_scancode = std::find_if(keys.begin(), keys.end(),
                                    [&](const SdlKey& k) { return k.scancode == sdl_scancode; });
    // Reached when the keycode is not in the table. A Cyrillic letter typed at the US Q position
    // is found here by its scancode and reads as Q.
    if (sdl_scancode != SDL_SCANCODE_UNKNOWN && by_scancode != keys.end()) return by_scancode->key;
    return scancode_alias(sdl_scancode);
}

int32_t sdl_keycode_from_key(KeyCode key) {
    const SdlKey* row = row_of(key);
    return row ? row->sym : SDLK_UNKNOWN;
}

int sdl_scancode_from_key(KeyCode key) {
    const SdlKey* row = row_of(key);
    return row ? row->scancode : SDL_SCANCODE_UNKNOWN;
}

// Hooks this object up to the Input in both directions. The rumble handler captures this, which is
// why the destructor has to take it off again.
SdlInput::SdlInput(Input& input) : input_(input) {
    input_.set_rumble_handler(
        [this](float low, float high, int ms) { return rumble(low, high, ms); });
    input_.set_text_input_handler([](bool on) {
        if (on) {
            sdl().StartTextInput();
        } else {
            sdl().StopTextInput();
        }
    });
    // SDL starts with text input on; match the input's state so no input method pops up in play.
    input_.set_text_input(input_.text_input());
}

// The handlers come off first, so the Input cannot call into a half-destroyed object. The
// controllers are closed through SDL, so this must run while SDL is still up.
SdlInput::~SdlInput() {
    input_.set_rumble_handler(nullptr);
    input_.set_text_input_handler(nullptr);
    for (const Pad& pad : pads_) sdl().GameControllerClose(pad.controller);
}

// Reads the size at once, so the scale and the screen size are right before the first resize
// event. A null window leaves both as they were.
void SdlInput::set_window(SDL_Window* window) {
    window_ = window;
    read_window_size();
}

// Compares the window's size in window units with its size in pixels. A window 1280 units wide and
// 2560 pixels wide gives a scale of 2.
void SdlInput::read_window_size() {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    sdl().GetWindowSize(window_, &w, &h);
    sdl().GetWindowSizeInPixels(window_, &pw, &ph);
    // A zero width would divide by zero, so the old scale stays in that case. The screen size is
    // still updated below.
    if (w > 0) set_pixel_scale(static_cast<float>(pw) / static_cast<float>(w));
    input_.set_screen_size({pw, ph});
}

void SdlInput::set_pixel_scale(float scale) {
    // Zero, negative, infinite and NaN scales fall back to 1, so that mouse positions stay usable
    // numbers.
    pixel_scale_ = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

// Handles one event by pushing its translation to the Input, opening or closing a pad, or updating
// the size. Event types without a case are ignored.
void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = key_from_sdl(event.key.keysym.sym, event.key.keysym.scancode);
            if (key != KeyCode::None) {
                // Auto-repeat arrives as further key-down events, so the repeat flag goes along to
                // let the Input tell them from a fresh press.
                input_.push_key(key, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // The buffer is zero-terminated by SDL; bound the read anyway.
            input_.push_text(std::string_view(event.text.text,
                                              strnlen(event.text.text, sizeof(event.text.text))));
            break;
        case SDL_MOUSEMOTION:
            // Touches also arrive as fingers; their mouse copies would press twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // SDL gives mouse positions in window units; the Input works in pixels. At scale 2, x
            // 100 becomes 200.
            input_.push_mouse_move(glm::vec2(event.motion.x, event.motion.y) * pixel_scale_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers left, middle, right; the engine numbers left, right, middle.
            int button = -1;
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    button = 0;
                    break;
                case SDL_BUTTON_RIGHT:
                    button = 1;
                    break;
                case SDL_BUTTON_MIDDLE:
                    button = 2;
                    break;
                default:
                    // The side buttons only shift by one because SDL counts from 1: X1 is 4 and
                    // becomes 3, X2 is 5 and becomes 4.
                    button = event.button.button - 1;
                    break;
            }
            // The event carries its own position, which is pushed first so that the button change
            // happens where the pointer was at that moment.
            input_.push_mouse_move(glm::vec2(event.button.x, event.button.y) * pixel_scale_);
            input_.push_mouse_button(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 delta(event.wheel.preciseX, event.wheel.preciseY);
            // With flipped (natural) scrolling SDL reports the opposite sign, so negating gives
            // the same direction for both settings.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            input_.push_wheel(delta);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers that SDL makes up from the mouse; the mouse already speaks for itself.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            FingerAction action = event.type == SDL_FINGERDOWN ? FingerAction::Down
                                  : event.type == SDL_FINGERUP ? FingerAction::Up
                                                               : FingerAction::Move;
            // Finger positions are fractions of the window, so they are multiplied by the screen
            // size in pixels and not by the pixel scale: x 0.5 on a 1920 wide screen is 960. The
            // screen size has to be known before touches arrive.
            glm::vec2 size(input_.screen_size());
            input_.push_finger(action, event.tfinger.touchId, event.tfinger.fingerId,
                               glm::vec2(event.tfinger.x, event.tfinger.y) * size);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for removed devices and for axis and
            // button events it is the instance id. The two numbers are not interchangeable.
            open_gamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_gamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            int axis = event.caxis.axis;
            // Axis numbers outside the engine's enum are dropped before the cast, and such an
            // event does not make its pad the active one.
            if (axis < 0 || axis >= kGamepadAxisCount) break;
            active_pad_ = event.caxis.which;
            input_.push_gamepad_axis(static_cast<GamepadAxis>(axis), axis_unit(event.caxis.value));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int button = event.cbutton.button;
            if (button < 0 || button >= kGamepadButtonCount) break;
            active_pad_ = event.cbutton.which;
            input_.push_gamepad_button(static_cast<GamepadButton>(button),
                                       event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
                // Reading the window again also refreshes the scale, which can change along with
                // the size.
                read_window_size();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Without a window the event's size is scaled by hand: 800 by 600 at scale 1.5
                // becomes 1200 by 900.
                input_.set_screen_size(glm::ivec2(
                    glm::round(glm::vec2(event.window.data1, event.window.data2) * pixel_scale_)));
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key releases go to another window once focus is lost, so anything still held
                // would otherwise stay down.
                input_.push_release_all();
            }
            break;
        default:
            break;
    }
}

// Opens the controller and stores it under its instance id, which later events use. A failed open
// is logged and leaves the pad list alone.
void SdlInput::open_gamepad(int device_index) {
    SDL_GameController* controller = sdl().GameControllerOpen(device_index);
    if (!controller) {
        log::warning(std::string("Gamepad could not be opened: ") + sdl().GetError());
        return;
    }
    int id = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(controller));
    auto known =
        std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (known != pads_.end()) {
        // Opening again only added a reference.
        sdl().GameControllerClose(controller);
        return;
    }
    pads_.push_back({id, controller});
    // A new pad becomes active right away, so rumble reaches it even before it sends an event.
    active_pad_ = id;
    const char* name = sdl().GameControllerName(controller);
    log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    input_.push_gamepad_connected(id);
}

// Removal of a pad that was never opened here is ignored, so the Input is told only about pads it
// was told had connected.
void SdlInput::close_gamepad(int id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    sdl().GameControllerClose(it->controller);
    pads_.erase(it);
    // Rumble moves on to the first remaining pad, or to none (-1), if the removed one was active.
    if (active_pad_ == id) active_pad_ = pads_.empty() ? -1 : pads_.front().id;
    log::info("Gamepad disconnected");
    input_.push_gamepad_disconnected(id);
}

// Plays on the active pad, or on the first one if the active id is not in the list. Returns false
// when there is no pad or when SDL refuses, for instance because the pad has no rumble.
bool SdlInput::rumble(float low, float high, int ms) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [this](const Pad& p) { return p.id == active_pad_; });
    if (it == pads_.end()) {
        if (pads_.empty()) return false;
        it = pads_.begin();
    }
    // Maps strengths from 0..1 to SDL's 16-bit range: 1 gives 65535, and 0.5 gives 32767.5, which
    // rounds to 32768.
    auto strength = [](float v) { return static_cast<Uint16>(std::lround(v * 65535.0f)); };
    return sdl().GameControllerRumble(it->controller, strength(low), strength(high),
                                      static_cast<Uint32>(ms)) == 0;
}

}  // namespace hw
