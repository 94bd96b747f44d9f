/*
 * Checks the key table behind bindings and its mapping to SDL. The name tests walk all_keys() and
 * look each name up again with key_from_name, so a stored binding leads back to the same key. The
 * order test pins the sequence of the enum, and the SDL test sends each keyboard key out to an SDL
 * keycode and scancode and back through key_from_sdl.
 */
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/sdl_input.h"

namespace {

using hw::KeyCode;

TEST(KeyCode, NamesAreUniqueAndRoundTrip) {
    std::set<std::string> names;
    for (KeyCode key : hw::all_keys()) {
        std::string name(hw::key_name(key));
        // An assert, because an empty name cannot be looked up again. The message prints the
        // number, since there is no name to show.
        ASSERT_FALSE(name.empty()) << static_cast<int>(key);
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(hw::key_from_name(name), key) << name;
    }
    EXPECT_EQ(names.size(), hw::all_keys().size());
}

TEST(KeyCode, NamesThePlayerSeesAndBindingsStore) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    for (Case c :
         {Case{"W", KeyCode::W}, Case{"A", KeyCode::A}, Case{"S", KeyCode::S},
          Case{"D", KeyCode::D}, Case{"K", KeyCode::K}, Case{"O", KeyCode::O},
          Case{"P", KeyCode::P}, Case{"Space", KeyCode::Space}, Case{"Alpha1", KeyCode::Alpha1},
          Case{"UpArrow", KeyCode::UpArrow}, Case{"LeftShift", KeyCode::LeftShift},
          Case{"Return", KeyCode::Return}, Case{"Escape", KeyCode::Escape},
          Case{"Backspace", KeyCode::Backspace}, Case{"F12", KeyCode::F12},
          Case{"Keypad7", KeyCode::Keypad7}, Case{"Mouse0", KeyCode::Mouse0}}) {
        EXPECT_EQ(hw::key_from_name(c.name), c.key) << c.name;
        EXPECT_EQ(hw::key_name(c.key), c.name);
    }
}

TEST(KeyCode, InvalidNamesAreRejected) {
    // Lookup is exact: case and trailing spaces count. "Alpha10" and "Mouse7" lie one past the
    // last digit and the last mouse button.
    for (const char* name : {"", "None", "w", "space", "W ", "Unbound", "Alpha10", "Mouse7"}) {
        EXPECT_FALSE(hw::key_from_name(name).has_value()) << "'" << name << "'";
    }
    EXPECT_TRUE(hw::key_name(static_cast<KeyCode>(1000)).empty());
    EXPECT_TRUE(hw::key_name(KeyCode::None).empty());
}

TEST(KeyCode, OrderedForTheRebindingWalk) {
    // Letters and digits come before the modifier keys, and mouse buttons come last.
    EXPECT_LT(KeyCode::Space, KeyCode::Alpha0);
    EXPECT_LT(KeyCode::Alpha9, KeyCode::A);
    EXPECT_LT(KeyCode::Z, KeyCode::LeftShift);
    KeyCode last = hw::all_keys().back();
    EXPECT_EQ(last, KeyCode::Mouse6);
    for (KeyCode key : hw::all_keys()) {
        // is_mouse_key must agree with a plain comparison, so a keyboard key placed after Mouse0
        // in the enum would fail here.
        EXPECT_EQ(hw::is_mouse_key(key), key >= KeyCode::Mouse0) << hw::key_name(key);
    }
    EXPECT_EQ(hw::mouse_key(1), KeyCode::Mouse1);
    EXPECT_EQ(hw::mouse_key(7), KeyCode::None);
    EXPECT_EQ(hw::mouse_key(-1), KeyCode::None);
}

TEST(SdlKeys, EveryKeyRoundTripsThroughSdl) {
    std::set<int32_t> keycodes;
    for (KeyCode key : hw::all_keys()) {
        if (hw::is_mouse_key(key)) {
            // Mouse buttons have no SDL keycode, and 0 says so. The round trip below is skipped
            // for them.
            EXPECT_EQ(hw::sdl_keycode_from_key(key), 0);
            continue;
        }
        int32_t sym = hw::sdl_keycode_from_key(key);
        int scancode = hw::sdl_scancode_from_key(key);
        ASSERT_NE(sym, 0) << hw::key_name(key);
        ASSERT_NE(scancode, 0) << hw::key_name(key);
        // If two keys shared a keycode, the way back could not tell them apart by it.
        EXPECT_TRUE(keycodes.insert(sym).second) << "two keys share an SDL keycode";
        KeyCode back = hw::key_from_sdl(sym, scancode);
        EXPECT_EQ(back, key) << hw::key_name(key);
        EXPECT_EQ(hw::key_from_name(hw::key_name(back)), key);
        EXPECT_EQ(hw::sdl_keycode_from_key(back), sym);
    }
}
}  // namespace
