/*
 * Checks how key_from_sdl chooses a KeyCode when the keycode and the scancode of an event
 * disagree, as they do on layouts other than QWERTY. Each case gives both values and the key
 * expected from them. A keycode the table knows wins in most cases, and the position decides when
 * the symbol has no key of its own.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/sdl_input.h"

namespace {

using hw::KeyCode;

// What other keyboard layouts send for a key press, and the name it must read as.
TEST(SdlKeys, OtherLayoutsReadAsThePrintedLetterOrPosition) {
    // The digit row is where position beats symbol: '-' has its own KeyCode::Minus, yet on the 6
    // key it must read as Alpha6, or the digits could not be used on AZERTY.
    struct Case {
        const char* what;
        int32_t sym;
        SDL_Scancode scancode;
        KeyCode expected;
    };
    const Case cases[] = {
        {"AZERTY A sits where QWERTY has Q", SDLK_a, SDL_SCANCODE_Q, KeyCode::A},
        {"AZERTY Z sits where QWERTY has W", SDLK_z, SDL_SCANCODE_W, KeyCode::Z},
        {"AZERTY comma sits where QWERTY has M", SDLK_COMMA, SDL_SCANCODE_M, KeyCode::Comma},
        {"AZERTY digit row sends '&' unshifted", SDLK_AMPERSAND, SDL_SCANCODE_1, KeyCode::Alpha1},
        {"AZERTY digit row sends 'e acute'", 0xE9, SDL_SCANCODE_2, KeyCode::Alpha2},
        {"AZERTY digit row sends '-' on 6", SDLK_MINUS, SDL_SCANCODE_6, KeyCode::Alpha6},
        {"Cyrillic letter falls back to the position", 0x444, SDL_SCANCODE_A, KeyCode::A},
        {"German sharp s sits on the minus key", 0xDF, SDL_SCANCODE_MINUS, KeyCode::Minus},
        {"ISO hash key", SDLK_HASH, SDL_SCANCODE_NONUSHASH, KeyCode::Backslash},
        {"German less-than key", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, KeyCode::Less},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {"unknown key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KeyCode::None},
        {"media key outside the table", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, KeyCode::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hw::key_from_sdl(c.sym, c.scancode), c.expected) << c.what;
    }
}

}  // namespace
