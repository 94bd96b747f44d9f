/*
 * Translates between key codes, key names and mouse button numbers. One table built at compile
 * time serves the lookups: key_name searches it by code, key_from_name walks it by name, and
 * all_keys gives out its codes. Its ascending order is checked during the build, because the
 * binary search and the order of all_keys depend on it. Unknown input gives an empty name, no
 * value or KeyCode::None.
 */
#include "engine/input/key_code.h"

#include <algorithm>
#include <array>

namespace hw {
namespace {

struct NamedKey {
    KeyCode key;
    std::string_view name;
};

// The name is the enumerator's spelling, so the two can never drift apart.
#define HW_KEY(k)      \
    NamedKey {         \
        KeyCode::k, #k \
    }

// A new key goes in at its place by code. A key left out has no name, and Input ignores its
// events.
constexpr std::array kNamedKeys = {
    HW_KEY(Backspace),
    HW_KEY(Tab),
    HW_KEY(Clear),
    HW_KEY(Return),
    HW_KEY(Pause),
    HW_KEY(Escape),
    HW_KEY(Space),
    HW_KEY(Quote),
    HW_KEY(Comma),
    HW_KEY(Minus),
    HW_KEY(Period),
    HW_KEY(Slash),
    HW_KEY(Alpha0),
    HW_KEY(Alpha1),
    HW_KEY(Alpha2),
    HW_KEY(Alpha3),
    HW_KEY(Alpha4),
    HW_KEY(Alpha5),
    HW_KEY(Alpha6),
    HW_KEY(Alpha7),
    HW_KEY(Alpha8),
    HW_KEY(Alpha9),
    HW_KEY(Semicolon),
    HW_KEY(Less),
    HW_KEY(Equals),
    HW_KEY(LeftBracket),
    HW_KEY(Backslash),
    HW_KEY(RightBracket),
    HW_KEY(BackQuote),
    HW_KEY(A),
    HW_KEY(B),
    HW_KEY(C),
    HW_KEY(D),
    HW_KEY(E),
    HW_KEY(F),
    HW_KEY(G),
    HW_KEY(H),
    HW_KEY(I),
    HW_KEY(J),
    HW_KEY(K),
    HW_KEY(L),
    HW_KEY(M),
    HW_KEY(N),
    HW_KEY(O),
    HW_KEY(P),
    HW_KEY(Q),
    HW_KEY(R),
    HW_KEY(S),
    HW_KEY(T),
    HW_KEY(U),
    HW_KEY(V),
    HW_KEY(W),
    HW_KEY(X),
    HW_KEY(Y),
    HW_KEY(Z),
    HW_KEY(Delete),
    HW_KEY(Keypad0),
    HW_KEY(Keypad1),
    HW_KEY(Keypad2),
    HW_KEY(Keypad3),
    HW_KEY(Keypad4),
    HW_KEY(Keypad5),
    HW_KEY(Keypad6),
    HW_KEY(Keypad7),
    HW_KEY(Keypad8),
    HW_KEY(Keypad9),
    HW_KEY(KeypadPeriod),
    HW_KEY(KeypadDivide),
    HW_KEY(KeypadMultiply),
    HW_KEY(KeypadMinus),
    HW_KEY(KeypadPlus),
    HW_KEY(KeypadEnter),
    HW_KEY(KeypadEquals),
    HW_KEY(UpArrow),
    HW_KEY(DownArrow),
    HW_KEY(RightArrow),
    HW_KEY(LeftArrow),
    HW_KEY(Insert),
    HW_KEY(Home),
    HW_KEY(End),
    HW_KEY(PageUp),
    HW_KEY(PageDown),
    HW_KEY(F1),
    HW_KEY(F2),
    HW_KEY(F3),
    HW_KEY(F4),
    HW_KEY(F5),
    HW_KEY(F6),
    HW_KEY(F7),
    HW_KEY(F8),
    HW_KEY(F9),
    HW_KEY(F10),
    HW_KEY(F11),
    HW_KEY(F12),
    HW_KEY(F13),
    HW_KEY(F14),
    HW_KEY(F15),
    HW_KEY(Numlock),
    HW_KEY(CapsLock),
    HW_KEY(ScrollLock),
    HW_KEY(RightShift),
    HW_KEY(LeftShift),
    HW_KEY(RightControl),
    HW_KEY(LeftControl),
    HW_KEY(RightAlt),
    HW_KEY(LeftAlt),
    HW_KEY(RightMeta),
    HW_KEY(LeftMeta),
    HW_KEY(AltGr),
    HW_KEY(Help),
    HW_KEY(Print),
    HW_KEY(SysReq),
    HW_KEY(Menu),
    HW_KEY(Mouse0),
    HW_KEY(Mouse1),
    HW_KEY(Mouse2),
    HW_KEY(Mouse3),
    HW_KEY(Mouse4),
    HW_KEY(Mouse5),
    HW_KEY(Mouse6),
};

#undef HW_KEY

constexpr bool in_ascending_order() {
    for (size_t i = 1; i < kNamedKeys.size(); i++) {
        // The test is >= so that a code listed twice fails the build as well as one out of place.
        if (kNamedKeys[i - 1].key >= kNamedKeys[i].key) return false;
    }
    return true;
}
static_assert(in_ascending_order(), "the key table is searched by code and walked in code order");

constexpr std::array<KeyCode, kNamedKeys.size()> key_list() {
    std::array<KeyCode, kNamedKeys.size()> keys{};
    for (size_t i = 0; i < kNamedKeys.size(); i++) keys[i] = kNamedKeys[i].key;
    return keys;
}
// Holds the codes alone in static storage, so the span from all_keys stays valid for the whole
// run.
constexpr auto kKeyList = key_list();

}  // namespace

std::span<const KeyCode> all_keys() {
    return kKeyList;
}

std::string_view key_name(KeyCode key) {
    auto it = std::lower_bound(kNamedKeys.begin(), kNamedKeys.end(), key,
                               [](const NamedKey& k, KeyCode v) { return k.key < v; });
    // For a code that is not listed, lower_bound stops at the next higher entry or at the end, so
    // the match has to be checked.
    return it != kNamedKeys.end() && it->key == key ? it->name : std::string_view{};
}

std::optional<KeyCode> key_from_name(std::string_view name) {
    // The table is not sorted by name, so this is a linear walk. The match is exact, case
    // included: "Space" is found, "space" is not.
    for (const NamedKey& k : kNamedKeys) {
        if (k.name == name) return k.key;
    }
    return std::nullopt;
}

bool is_mouse_key(KeyCode key) {
    // A plain range test, which relies on no other key having a code between these two.
    return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6;
}

KeyCode mouse_key(int button) {
    if (button < 0 || button >= kMouseButtonCount) return KeyCode::None;
    // Button 2 gives Mouse0 + 2, which is Mouse2 as long as the mouse codes are consecutive.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace hw
