#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/input/key_code.h"

// The eight named key bindings of the game, kept in the preference store ("binding_" + name holds
// the key's name, "bindings_list" the names joined with ",", "bindings_initialized" 1 once the
// defaults were written), and the listen mode through which the settings screen rebinds them.
// One per scene that reads keys; the first one created is `Instance`.
class KeyBindingManager : public hw::ComponentOf<KeyBindingManager> {
public:
    struct DefaultBinding {
        std::string_view name;
        hw::KeyCode key;
    };
    // The bindings in their fixed order, with their first-start keys.
    static constexpr std::array<DefaultBinding, 8> kDefaultBindings{{
        {"forward", hw::KeyCode::W},
        {"left", hw::KeyCode::A},
        {"back", hw::KeyCode::S},
        {"right", hw::KeyCode::D},
        {"punch", hw::KeyCode::K},
        {"ram", hw::KeyCode::O},
        {"throw", hw::KeyCode::P},
        {"collect", hw::KeyCode::Space},
    }};

    static inline KeyBindingManager* Instance = nullptr;

    KeyBindingManager();
    KeyBindingManager(const KeyBindingManager& other);
    ~KeyBindingManager() override;

    // Called once a key was captured in listen mode; the settings scene points it at
    // SettingsControl's RedrawBindingsScreen.
    std::function<void()> redraw_bindings_screen;

    // Writes "bindings_list", the defaults on the first start, then loads the bindings.
    void start() override;
    // The listen step.
    void update() override;

    // The defaults go to the disk in one save, not one per key: a first start saved nine times.
    void TryAutoSetBindings();
    // Like RegisterBinding, but the caller saves.
    void SetBindingIfUnassigned(std::string_view name, hw::KeyCode key);
    // Sets the live binding and stores the key's name under "binding_" + name (saved at once).
    void RegisterBinding(std::string_view name, hw::KeyCode key);
    // Loads every binding named in "bindings_list" whose stored key name is a valid key.
    void LoadBindingsFromPrefs();

    // Held / went down this frame; false for an unbound name.
    bool GetBindingKey(std::string_view name) const;
    bool GetBindingKeyDown(std::string_view name) const;
    // The bound key's name, or UnboundText().
    std::string GetBindingString(std::string_view name) const;
    // "Unbound" in the player's language.
    static std::string UnboundText();

    // The next key (never a mouse button) that goes down is bound to this name.
    void ListenForBinding(std::string_view name);
    void CancelListenForBinding() { _isListening = false; }
    bool IsListening() const { return _isListening; }

    static bool IsMouseKey(hw::KeyCode key) { return hw::is_mouse_key(key); }

private:
    void StoreBinding(std::string_view name, hw::KeyCode key);

    std::map<std::string, hw::KeyCode, std::less<>> _bindings;
    bool _isListening = false;
    std::string _pendingName;
};
