/*
 * Keeps a live map from action name to key in step with the preference store. start() writes the
 * list of names, fills in defaults on a first run, then loads the map from the store; the query
 * methods read only the map. Rebinding runs over several frames: ListenForBinding() records the
 * name, and update() waits for a usable key, stores it and notifies the screen. Queries made
 * before start() find nothing bound unless something was registered earlier.
 */
#include "game/level/key_binding_manager.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/player_prefs.h"
#include "game/frontend/translation_control.h"

namespace {

std::string pref_key(std::string_view name) {
    return "binding_" + std::string(name);
}

}  // namespace

KeyBindingManager::KeyBindingManager() {
    if (!Instance) Instance = this;
}

// Only the callback is carried over. The copy begins with no bindings and not listening, and gets
// its keys from the store when its own start() runs.
KeyBindingManager::KeyBindingManager(const KeyBindingManager& other)
    : hw::ComponentOf<KeyBindingManager>(other),
      redraw_bindings_screen(other.redraw_bindings_screen) {
    if (!Instance) Instance = this;
}

KeyBindingManager::~KeyBindingManager() {
    // A manager that never became Instance must not clear it for the one that did. Other living
    // managers do not take over when the holder goes.
    if (Instance == this) Instance = nullptr;
}

void KeyBindingManager::start() {
    std::string list;
    for (const DefaultBinding& b : kDefaultBindings) {
        if (!list.empty()) list += ',';
        list += b.name;
    }
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    // The batch lives until the end of start(), so it spans the save below as well as the one in
    // TryAutoSetBindings().
    hw::PlayerPrefs::SaveBatch batch(prefs);
    // Every level starts this; the disk is only touched when the list changed.
    if (prefs.GetString("bindings_list") != list) {
        prefs.SetString("bindings_list", list);
        prefs.Save();
    }
    // The order matters: loading walks "bindings_list" and skips names without a stored key, so
    // both the list and the defaults have to be written first.
    TryAutoSetBindings();
    LoadBindingsFromPrefs();
}

void KeyBindingManager::TryAutoSetBindings() {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    if (prefs.GetInt("bindings_initialized") == 1) return;
    // A key already in the store is kept even though the flag is not yet set; only missing names
    // receive their default.
    for (const DefaultBinding& b : kDefaultBindings) SetBindingIfUnassigned(b.name, b.key);
    prefs.SetInt("bindings_initialized", 1);
    prefs.Save();
}

void KeyBindingManager::SetBindingIfUnassigned(std::string_view name, hw::KeyCode key) {
    if (!hw::PlayerPrefs::Instance().HasKey(pref_key(name))) StoreBinding(name, key);
}

void KeyBindingManager::RegisterBinding(std::string_view name, hw::KeyCode key) {
    StoreBinding(name, key);
    hw::PlayerPrefs::Instance().Save();
}

// Updates the map and the store together, so a new key works at once without a reload. It does not
// save, which lets the defaults share one save; the caller must do it.
void KeyBindingManager::StoreBinding(std::string_view name, hw::KeyCode key) {
    _bindings.insert_or_assign(std::string(name), key);
    hw::PlayerPrefs::Instance().SetString(pref_key(name), hw::key_name(key));
}

void KeyBindingManager::LoadBindingsFromPrefs() {
    const hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    std::string list = prefs.GetString("bindings_list");
    size_t begin = 0;
    // Splits on commas. For "left,ram" (8 characters) begin goes 0, 5, 9 and the loop ends. An
    // empty list yields one empty name, which is skipped.
    while (begin <= list.size()) {
        size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(begin, end - begin);
        // Moved on before the checks below, since their continue would otherwise repeat the same
        // name forever.
        begin = end + 1;
        if (name.empty() || !prefs.HasKey(pref_key(name))) continue;
        std::string stored = prefs.GetString(pref_key(name));
        std::optional<hw::KeyCode> key = hw::key_from_name(stored);
        // A mouse button would make the action fire on every click, so a stored one is dropped.
        if (!key || IsMouseKey(*key)) {
            hw::log::warning("Key binding '" + name + "' holds \"" + stored +
                             "\", which is not a bindable key; it stays unbound");
            continue;
        }
        _bindings.insert_or_assign(name, *key);
    }
}

bool KeyBindingManager::GetBindingKey(std::string_view name) const {
    // The map's transparent comparator (std::less<>) lets a string_view be looked up without
    // building a string on each query.
    auto it = _bindings.find(name);
    return it != _bindings.end() && hw::Input::instance().held(it->second);
}

bool KeyBindingManager::GetBindingKeyDown(std::string_view name) const {
    auto it = _bindings.find(name);
    return it != _bindings.end() && hw::Input::instance().down_this_frame(it->second);
}

std::string KeyBindingManager::GetBindingString(std::string_view name) const {
    auto it = _bindings.find(name);
    if (it == _bindings.end()) return UnboundText();
    return std::string(hw::key_name(it->second));
}

std::string KeyBindingManager::UnboundText() {
    return TranslationControl::TranslatePersistent("Unbound");
}

void KeyBindingManager::ListenForBinding(std::string_view name) {
    if (_isListening) hw::log::warning("Already listening \u2013 cancelling previous listen.");
    // A second call replaces the name being waited for, so the next key goes to the latest request
    // and the earlier action keeps its old key.
    _pendingName = name;
    _isListening = true;
}

void KeyBindingManager::update() {
    if (!_isListening) return;
    const hw::Input& input = hw::Input::instance();
    if (!input.any_key_down()) return;
    // Only mouse buttons went down: keep listening.
    std::optional<hw::KeyCode> key = input.first_key_down();
    if (!key) return;
    RegisterBinding(_pendingName, *key);
    // Cleared before the callback runs, so a screen that asks IsListening() while redrawing sees
    // the finished state, and the key is already readable through GetBindingString().
    _isListening = false;
    hw::log::info("Bound '" + _pendingName + "' to " + std::string(hw::key_name(*key)));
    if (redraw_bindings_screen) redraw_bindings_screen();
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    prefs.SetInt("show_key_bindings", 1);
    prefs.Save();
}
