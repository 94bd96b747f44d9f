#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace hw {

// The engine's key codes. A key's name is its enumerator's name ("W", "Space", "Alpha1",
// "LeftShift", "UpArrow", "Mouse0"); names are what key bindings store and what players see.
// Values are ordered the way a rebinding walk expects: printable keys by their ASCII code, then
// the keypad, navigation, function and modifier keys, and the mouse buttons last.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Less = 60,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightMeta = 309,
    LeftMeta = 310,
    AltGr = 313,
    Help = 315,
    Print = 316,
    SysReq = 317,
    Menu = 319,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

// One past the largest key code value.
inline constexpr int kKeyCodeLimit = static_cast<int>(KeyCode::Mouse6) + 1;
// Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons, 5 and 6 extra buttons.
inline constexpr int kMouseButtonCount = 7;

// Every named key in ascending code order (None excluded).
std::span<const KeyCode> all_keys();
// The key's name; empty for None and for values that are not keys.
std::string_view key_name(KeyCode key);
// The key with exactly this name; nothing for unknown names (and for "None").
std::optional<KeyCode> key_from_name(std::string_view name);
bool is_mouse_key(KeyCode key);
// Mouse0 + button, or None when the button number is out of range.
KeyCode mouse_key(int button);

}  // namespace hw
