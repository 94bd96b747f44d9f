/*
 * Turns device events into a per-frame picture of keys, mouse, pointers and gamepad. The push
 * methods only collect; begin_frame clears the last frame's flags, hands each queued event to the
 * apply overload for its type, then derives the mouse delta, the any-key flags and the pointer
 * list. Keys and pad buttons change through press and release, while fingers and the left mouse
 * button also live as tracks, which stay listed for the frame in which they lift. The key, pointer
 * and gamepad queries read that state without changing it.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace hw {

Input& Input::instance() {
    static Input input;
    return input;
}

// Assigning a default-made Input also drops the text input handler and puts the screen size, dead
// zone and touch mode back to their defaults, so they have to be set again afterwards.
void Input::reset() {
    *this = Input();
}

void Input::press(ButtonState& b) {
    buttons_touched_ = true;
    // Counted before the held check, so a second down event without a release between still counts
    // as typing but does not set down again.
    b.typed++;
    if (b.held) return;
    b.held = true;
    b.down = true;
}

void Input::release(ButtonState& b) {
    // A release without a press is ignored. The down flag is left alone, so a press and release
    // within one frame leave both down and up set.
    if (!b.held) return;
    buttons_touched_ = true;
    b.held = false;
    b.up = true;
}

void Input::begin_frame() {
    // Clears only the one-frame flags; held carries over. A frame that follows no button event
    // skips both arrays.
    if (buttons_touched_) {
        for (ButtonState& k : keys_) k.down = k.up = false, k.typed = 0;
        for (ButtonState& b : pad_buttons_) b.down = b.up = false, b.typed = 0;
        buttons_touched_ = false;
    }
    text_ = std::move(pending_text_);
    // A moved-from string has unspecified content, so it is emptied explicitly before new text is
    // appended.
    pending_text_.clear();
    wheel_ = pending_wheel_;
    pending_wheel_ = glm::vec2(0.0f);
    mouse_frame_start_ = mouse_position_;

    // Pointers that lifted last frame have been listed as Ended once. Dropping them before the new
    // events frees their ids for fingers that land now.
    std::erase_if(tracks_, [](const Track& t) { return !t.down; });
    for (Track& t : tracks_) {
        t.pressed = t.released = false;
        t.frame_start = t.position;
    }

    // Swap out first: a handler may push again (the rumble handler never does, but scripts
    // reacting to input might), and those events belong to the next frame.
    std::vector<Event> events;
    events.swap(pending_);
    for (const Event& e : events) {
        // Arrival order matters here: a mouse press takes its position from the move applied
        // before it.
        std::visit([this](const auto& ev) { apply(ev); }, e);
    }

    mouse_delta_ = mouse_position_ - mouse_frame_start_;
    // Keys are held or let go only by this frame's events: without any, both stay as they were.
    any_key_down_ = buttons_touched_ && std::any_of(keys_.begin(), keys_.end(),
                                                    [](const ButtonState& k) { return k.down; });
    if (buttons_touched_)
        any_key_held_ =
            std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.held; });

    pointers_.clear();
    for (const Track& t : tracks_) {
        Pointer p;
        p.id = t.id;
        p.position = t.position;
        p.delta = t.position - t.frame_start;
        p.pressed_this_frame = t.pressed;
        p.released_this_frame = t.released;
        p.from_mouse = t.source.mouse;
        // The state at the end of the frame decides first. A finger that lifts and lands again
        // within the frame is down with pressed set, so it reads as Began with both flags true.
        if (!t.down) {
            p.phase = PointerPhase::Ended;
        } else if (t.pressed) {
            p.phase = PointerPhase::Began;
        } else {
            p.phase = p.delta != glm::vec2(0.0f) ? PointerPhase::Moved : PointerPhase::Stationary;
        }
        pointers_.push_back(p);
    }
    // Tracks are in landing order, and a reused low id can stand after a higher one. The mouse,
    // with id -1, sorts first.
    std::sort(pointers_.begin(), pointers_.end(),
              [](const Pointer& a, const Pointer& b) { return a.id < b.id; });
}

void Input::push_key(KeyCode key, bool down, bool repeat) {
    pending_.push_back(KeyEvent{key, down, repeat});
}

void Input::push_text(std::string_view utf8) {
    pending_text_ += utf8;
}

void Input::push_mouse_move(glm::vec2 pixels) {
    pending_.push_back(MouseMoveEvent{pixels});
}

void Input::push_mouse_button(int button, bool down) {
    pending_.push_back(MouseButtonEvent{button, down});
}

void Input::push_wheel(glm::vec2 delta) {
    // Summed instead of queued: two pushes of (0, 1) before a frame read as (0, 2).
    pending_wheel_ += delta;
}

void Input::push_finger(FingerAction action, int64_t device, int64_t finger, glm::vec2 pixels) {
    pending_.push_back(FingerEvent{action, PointerSource{false, device, finger}, pixels});
}

void Input::push_gamepad_connected(int id) {
    pending_.push_back(GamepadPlugEvent{id, true});
}

void Input::push_gamepad_disconnected(int id) {
    pending_.push_back(GamepadPlugEvent{id, false});
}

void Input::push_gamepad_axis(GamepadAxis axis, float value) {
    pending_.push_back(GamepadAxisEvent{axis, value});
}

void Input::push_gamepad_button(GamepadButton button, bool down) {
    pending_.push_back(GamepadButtonEvent{button, down});
}

void Input::push_release_all() {
    pending_.push_back(ReleaseAllEvent{});
}

void Input::apply(const KeyEvent& e) {
    int code = static_cast<int>(e.key);
    // The range check keeps the index inside keys_, and the name check drops codes that the key
    // table does not list.
    if (code <= 0 || code >= kKeyCodeLimit || key_name(e.key).empty()) return;
    if (is_mouse_key(e.key)) {
        // Mouse keys take the button path, so that Mouse0 moves the pointer state too. Repeats are
        // dropped, as that path would count them as fresh presses.
        if (!e.repeat) apply(MouseButtonEvent{code - static_cast<int>(KeyCode::Mouse0), e.down});
        return;
    }
    ButtonState& k = keys_[code];
    if (!e.down) {
        release(k);
    } else if (e.repeat) {
        // A repeat adds to typed only. The flag must still be set, or the next begin_frame would
        // leave the count standing.
        buttons_touched_ = true;
        k.typed++;
    } else {
        press(k);
    }
}

void Input::apply(const MouseMoveEvent& e) {
    if (!mouse_seen_) mouse_frame_start_ = e.position;  // no jump from the origin on first sight
    mouse_seen_ = true;
    mouse_position_ = e.position;
    move_pointer(PointerSource{true, 0, 0}, e.position);
}

void Input::apply(const MouseButtonEvent& e) {
    KeyCode key = mouse_key(e.button);
    if (key == KeyCode::None) return;
    const PointerSource mouse{true, 0, 0};
    if (mouse_as_touch_) {
        // Only the left button touches; the others do nothing on a touch screen.
        if (e.button != 0) return;
        if (e.down) {
            press_pointer(mouse, mouse_position_);
        } else {
            release_pointer(mouse, mouse_position_);
        }
        return;
    }
    ButtonState& b = keys_[static_cast<int>(key)];
    if (e.down) {
        press(b);
        // Only the left button makes the mouse a pointer; the others change just their key state.
        if (e.button == 0) press_pointer(mouse, mouse_position_);
    } else {
        release(b);
        if (e.button == 0) release_pointer(mouse, mouse_position_);
    }
}

void Input::apply(const FingerEvent& e) {
    switch (e.action) {
        case FingerAction::Down:
            press_pointer(e.source, e.position);
            break;
        case FingerAction::Move:
            move_pointer(e.source, e.position);
            break;
        case FingerAction::Up:
            release_pointer(e.source, e.position);
            break;
    }
}

void Input::apply(const GamepadPlugEvent& e) {
    auto it = std::find(gamepads_.begin(), gamepads_.end(), e.id);
    if (e.connected) {
        // An id announced twice is kept once, so a single disconnect removes it.
        if (it == gamepads_.end()) gamepads_.push_back(e.id);
        return;
    }
    if (it == gamepads_.end()) return;
    gamepads_.erase(it);
    // Connected pads share one set of buttons and axes, so the state is let go only when the last
    // pad leaves.
    if (gamepads_.empty()) release_gamepad();
}

void Input::apply(const GamepadAxisEvent& e) {
    int axis = static_cast<int>(e.axis);
    // A NaN would pass through clamp unchanged, so values that are not finite are dropped and the
    // axis keeps its last reading.
    if (axis < 0 || axis >= kGamepadAxisCount || !std::isfinite(e.value)) return;
    bool trigger = e.axis == GamepadAxis::TriggerLeft || e.axis == GamepadAxis::TriggerRight;
    axes_[axis] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::apply(const GamepadButtonEvent& e) {
    int button = static_cast<int>(e.button);
    if (button < 0 || button >= kGamepadButtonCount) return;
    if (e.down) {
        press(pad_buttons_[button]);
    } else {
        release(pad_buttons_[button]);
    }
}

// Works like real releases: the game sees the up flags and Ended pointers this frame. A release
// event that still arrives later finds nothing held and does nothing.
void Input::apply(const ReleaseAllEvent&) {
    for (ButtonState& k : keys_) release(k);
    for (Track& t : tracks_) {
        if (t.down) t.down = false, t.released = true;
    }
    release_gamepad();
}

void Input::release_gamepad() {
    for (ButtonState& b : pad_buttons_) release(b);
    axes_.fill(0.0f);
}

Input::Track* Input::find_track(const PointerSource& source) {
    // A pointer that went up this frame is still listed; the same finger landing again within
    // the frame continues it rather than adding a second pointer.
    for (Track& t : tracks_) {
        if (t.source == source) return &t;
    }
    return nullptr;
}

// Tries 0, 1, 2 and so on. Tracks that lifted this frame still hold their ids: with 0 and 2
// listed, the next finger gets 1.
int Input::lowest_free_finger_id() const {
    for (int id = 0;; id++) {
        bool used = std::any_of(tracks_.begin(), tracks_.end(),
                                [id](const Track& t) { return t.id == id; });
        if (!used) return id;
    }
}

void Input::press_pointer(const PointerSource& source, glm::vec2 position) {
    if (Track* t = find_track(source)) {
        // A source already down is only moved. Its id and frame_start stay, so the delta still
        // runs from the start of the frame.
        if (!t->down) t->pressed = true;
        t->down = true;
        t->position = position;
        return;
    }
    Track t;
    // The id is chosen once, on landing, so switching touch mode during a press does not renumber
    // the pointer.
    t.id = source.mouse && !mouse_as_touch_ ? -1 : lowest_free_finger_id();
    t.source = source;
    t.pressed = true;
    t.position = t.frame_start = position;
    tracks_.push_back(t);
}

void Input::move_pointer(const PointerSource& source, glm::vec2 position) {
    Track* t = find_track(source);
    // Mouse moves with no button down and moves after a lift are ignored, so an ended pointer
    // stays where it went up.
    if (t && t->down) t->position = position;
}

void Input::release_pointer(const PointerSource& source, glm::vec2 position) {
    Track* t = find_track(source);
    if (!t || !t->down) return;
    t->down = false;
    t->released = true;
    t->position = position;
}

bool Input::held(KeyCode key) const {
    int code = static_cast<int>(key);
    return code > 0 && code < kKeyCodeLimit && keys_[code].held;
}

bool Input::down_this_frame(KeyCode key) const {
    int code = static_cast<int>(key);
    return code > 0 && code < kKeyCodeLimit && keys_[code].down;
}

bool Input::up_this_frame(KeyCode key) const {
    int code = static_cast<int>(key);
    return code > 0 && code < kKeyCodeLimit && keys_[code].up;
}

int Input::typed_count(KeyCode key) const {
    int code = static_cast<int>(key);
    return code > 0 && code < kKeyCodeLimit ? keys_[code].typed : 0;
}

bool Input::held(std::string_view name) const {
    auto key = key_from_name(name);
    return key && held(*key);
}

bool Input::down_this_frame(std::string_view name) const {
    auto key = key_from_name(name);
    return key && down_this_frame(*key);
}

bool Input::up_this_frame(std::string_view name) const {
    auto key = key_from_name(name);
    return key && up_this_frame(*key);
}

std::optional<KeyCode> Input::first_key_down() const {
    // The list runs in ascending code order, so the first match is the lowest.
    for (KeyCode key : all_keys()) {
        if (!is_mouse_key(key) && keys_[static_cast<int>(key)].down) return key;
    }
    return std::nullopt;
}

void Input::set_text_input(bool on) {
    text_input_ = on;
    // Called on every request, even when the setting does not change.
    if (text_input_handler_) text_input_handler_(on);
}

glm::vec2 Input::to_y_up(glm::vec2 pixels) const {
    // On a screen 1080 high, y 100 becomes 980. Until a size is set the height is 0 and y only
    // changes sign.
    return {pixels.x, static_cast<float>(screen_size_.y) - pixels.y};
}

// Null when no pointer has this id. The result points into pointers_, which begin_frame rebuilds,
// so it must not be kept across frames.
const Pointer* Input::pointer(int id) const {
    for (const Pointer& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

int Input::touch_count() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(),
                                          [](const Pointer& p) { return p.id >= 0; }));
}

glm::vec2 Input::stick(GamepadAxis x_axis, GamepadAxis y_axis) const {
    // Up on the device is negative; the game's forward is positive.
    glm::vec2 raw(axes_[static_cast<int>(x_axis)], -axes_[static_cast<int>(y_axis)]);
    float length = glm::length(raw);
    if (length <= deadzone_ || length <= 0.0f) return glm::vec2(0.0f);
    // The dead zone applies to the length, not to each axis, so the direction is kept. With a dead
    // zone of 0.2, raw (0.6, 0) gives 0.4 / 0.8 and returns (0.5, 0). Corners longer than 1 are
    // capped at 1.
    float scaled = std::min(1.0f, (length - deadzone_) / (1.0f - deadzone_));
    return raw * (scaled / length);
}

glm::vec2 Input::left_stick() const {
    return stick(GamepadAxis::LeftX, GamepadAxis::LeftY);
}

glm::vec2 Input::right_stick() const {
    return stick(GamepadAxis::RightX, GamepadAxis::RightY);
}

bool Input::gamepad_held(GamepadButton button) const {
    int b = static_cast<int>(button);
    return b >= 0 && b < kGamepadButtonCount && pad_buttons_[b].held;
}

bool Input::gamepad_down_this_frame(GamepadButton button) const {
    int b = static_cast<int>(button);
    return b >= 0 && b < kGamepadButtonCount && pad_buttons_[b].down;
}

bool Input::gamepad_up_this_frame(GamepadButton button) const {
    int b = static_cast<int>(button);
    return b >= 0 && b < kGamepadButtonCount && pad_buttons_[b].up;
}

// A value that is not finite restores the default of 0.2; others are clamped.
void Input::set_stick_deadzone(float deadzone) {
    // Below 1 so the rescale never divides by zero.
    deadzone_ = std::isfinite(deadzone) ? std::clamp(deadzone, 0.0f, 0.95f) : 0.2f;
}

bool Input::rumble(float low, float high, int ms) {
    if (!gamepad_connected() || !rumble_handler_) return false;
    // Strengths that are not finite become 0, as clamp would let a NaN through to the handler.
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    return rumble_handler_(unit(low), unit(high), std::max(ms, 0));
}

}  // namespace hw
