#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/key_code.h"

namespace hw {

enum class PointerPhase { Began, Moved, Stationary, Ended };

// A finger on the screen, or the mouse while its left button is held.
struct Pointer {
    // -1 for the mouse; fingers get the lowest free number from 0 when they land. With the mouse
    // acting as a finger it gets a finger number too.
    int id = 0;
    glm::vec2 position{0.0f};  // pixels, origin at the top left, y down
    glm::vec2 delta{0.0f};     // movement this frame
    // Ended when up at the end of the frame, Began when it landed this frame and is still down.
    PointerPhase phase = PointerPhase::Stationary;
    // Both can be set: a tap within one frame is pressed and released (phase Ended).
    bool pressed_this_frame = false;
    bool released_this_frame = false;
    bool from_mouse = false;
};

// Same order as SDL's game controller buttons, so the translation is a cast.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int kGamepadButtonCount = 15;

// Same order as SDL's game controller axes. Stick axes run -1..1 with y positive downwards, as
// the device reports them; triggers run 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int kGamepadAxisCount = 6;

enum class FingerAction { Down, Move, Up };

// The input state the game reads. Events are pushed as they arrive (from the SDL translation or
// from scripts) and take effect together at the next begin_frame, in arrival order; the state
// then stays fixed for the whole frame. "Went down this frame" therefore means "went down since
// the previous begin_frame": a press and release between two frames reads as down (and up), and
// two taps between two frames read as one press.
class Input {
public:
    // Called with strengths 0..1 for the low- and high-frequency motors and a duration.
    using RumbleHandler = std::function<bool(float low, float high, int ms)>;
    // Called when text input is switched on or off (shows or hides an on-screen keyboard).
    using TextInputHandler = std::function<void(bool on)>;

    Input() = default;

    // The process-wide input the app feeds and the game reads.
    static Input& instance();
    // Back to a fresh state: nothing held, nothing pending, no gamepad, no rumble handler.
    void reset();

    // Applies the events pushed since the previous call. Called once per frame, after the
    // frame's events were pushed and before the game reads input.
    void begin_frame();

    // Event intake.
    void push_key(KeyCode key, bool down, bool repeat = false);  // mouse keys act as buttons
    void push_text(std::string_view utf8);
    void push_mouse_move(glm::vec2 pixels);
    void push_mouse_button(int button, bool down);
    void push_wheel(glm::vec2 delta);
    void push_finger(FingerAction action, int64_t device, int64_t finger, glm::vec2 pixels);
    void push_gamepad_connected(int id);
    void push_gamepad_disconnected(int id);
    void push_gamepad_axis(GamepadAxis axis, float value);
    void push_gamepad_button(GamepadButton button, bool down);
    // Everything held is let go (the window lost focus and will not see the releases).
    void push_release_all();

    // Keys, by code or by name (an unknown name is never held). Mouse keys work here too.
    bool held(KeyCode key) const;
    bool held(std::string_view name) const;
    bool down_this_frame(KeyCode key) const;
    bool down_this_frame(std::string_view name) const;
    bool up_this_frame(KeyCode key) const;
    bool up_this_frame(std::string_view name) const;
    // Presses plus auto-repeats this frame, for editing keys such as Backspace in text fields.
    int typed_count(KeyCode key) const;
    // Any key or mouse button went down this frame.
    bool any_key_down() const { return any_key_down_; }
    // Any key or mouse button is held this frame.
    bool any_key_held() const { return any_key_held_; }
    // The lowest-numbered key other than a mouse button that went down this frame.
    std::optional<KeyCode> first_key_down() const;
    // UTF-8 text typed this frame. Text arrives only while text input is on: an input field
    // switches it on while it has the focus.
    const std::string& text_this_frame() const { return text_; }
    void set_text_input(bool on);
    bool text_input() const { return text_input_; }
    // Installed by the platform layer.
    void set_text_input_handler(TextInputHandler handler) {
        text_input_handler_ = std::move(handler);
    }

    // Mouse buttons: 0 left, 1 right, 2 middle.
    bool mouse_held(int button) const { return held(mouse_key(button)); }
    bool mouse_down_this_frame(int button) const { return down_this_frame(mouse_key(button)); }
    bool mouse_up_this_frame(int button) const { return up_this_frame(mouse_key(button)); }
    glm::vec2 mouse_position() const { return mouse_position_; }  // pixels, y down
    glm::vec2 mouse_position_y_up() const { return to_y_up(mouse_position_); }
    glm::vec2 mouse_delta() const { return mouse_delta_; }
    // Whether the mouse has moved over the window at all; before that it points at nothing.
    bool mouse_seen() const { return mouse_seen_; }
    // Wheel movement this frame; y positive is away from the player.
    glm::vec2 wheel_delta() const { return wheel_; }
    // Touch-screen mode: the left mouse button is a finger, the mouse buttons read as never held.
    void set_mouse_as_touch(bool on) { mouse_as_touch_ = on; }
    bool mouse_as_touch() const { return mouse_as_touch_; }

    // The drawable size in pixels (finger positions arrive relative to it).
    void set_screen_size(glm::ivec2 pixels) { screen_size_ = pixels; }
    glm::ivec2 screen_size() const { return screen_size_; }
    // A y-down pixel position as y-up (origin at the bottom left).
    glm::vec2 to_y_up(glm::vec2 pixels) const;

    // Fingers and the mouse pointer of this frame, by ascending id; pointers that ended this
    // frame are listed with phase Ended and are gone the next frame.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(int id) const;
    // Fingers (ids from 0) listed this frame.
    int touch_count() const;

    // Gamepad: the game reads one gamepad; several connected pads feed the same state.
    bool gamepad_connected() const { return !gamepads_.empty(); }
    // Sticks with the dead zone applied: x right, y up (forward), length at most 1.
    glm::vec2 left_stick() const;
    glm::vec2 right_stick() const;
    float left_trigger() const { return axes_[static_cast<int>(GamepadAxis::TriggerLeft)]; }
    float right_trigger() const { return axes_[static_cast<int>(GamepadAxis::TriggerRight)]; }
    bool gamepad_held(GamepadButton button) const;
    bool gamepad_down_this_frame(GamepadButton button) const;
    bool gamepad_up_this_frame(GamepadButton button) const;
    // Stick deflections up to this length read as zero; beyond it the rest is rescaled to 0..1.
    void set_stick_deadzone(float deadzone);
    float stick_deadzone() const { return deadzone_; }
    // Installed by the platform layer; rumble() calls it only while a gamepad is connected.
    void set_rumble_handler(RumbleHandler handler) { rumble_handler_ = std::move(handler); }
    // Strengths are clamped to 0..1; true when a connected gamepad took the request.
    bool rumble(float low, float high, int ms);

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        int typed = 0;
    };
    struct PointerSource {
        bool mouse = false;
        int64_t device = 0;
        int64_t finger = 0;
        bool operator==(const PointerSource&) const = default;
    };
    struct Track {
        int id = 0;
        PointerSource source;
        bool down = true;
        bool pressed = false;
        bool released = false;
        glm::vec2 position{0.0f};
        glm::vec2 frame_start{0.0f};
    };

    struct KeyEvent {
        KeyCode key;
        bool down;
        bool repeat;
    };
    struct MouseMoveEvent {
        glm::vec2 position;
    };
    struct MouseButtonEvent {
        int button;
        bool down;
    };
    struct FingerEvent {
        FingerAction action;
        PointerSource source;
        glm::vec2 position;
    };
    struct GamepadPlugEvent {
        int id;
        bool connected;
    };
    struct GamepadAxisEvent {
        GamepadAxis axis;
        float value;
    };
    struct GamepadButtonEvent {
        GamepadButton button;
        bool down;
    };
    struct ReleaseAllEvent {};
    using Event =
        std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, FingerEvent, GamepadPlugEvent,
                     GamepadAxisEvent, GamepadButtonEvent, ReleaseAllEvent>;

    void apply(const KeyEvent& e);
    void apply(const MouseMoveEvent& e);
    void apply(const MouseButtonEvent& e);
    void apply(const FingerEvent& e);
    void apply(const GamepadPlugEvent& e);
    void apply(const GamepadAxisEvent& e);
    void apply(const GamepadButtonEvent& e);
    void apply(const ReleaseAllEvent& e);
    void press_pointer(const PointerSource& source, glm::vec2 position);
    void move_pointer(const PointerSource& source, glm::vec2 position);
    void release_pointer(const PointerSource& source, glm::vec2 position);
    Track* find_track(const PointerSource& source);
    int lowest_free_finger_id() const;
    void release_gamepad();
    glm::vec2 stick(GamepadAxis x_axis, GamepadAxis y_axis) const;
    void press(ButtonState& b);
    void release(ButtonState& b);

    std::vector<Event> pending_;
    std::string pending_text_;
    glm::vec2 pending_wheel_{0.0f};

    std::array<ButtonState, kKeyCodeLimit> keys_{};
    // A key or button went down, up or typed since the last frame began: without that, this
    // frame's flags are all clear already.
    bool buttons_touched_ = false;
    bool any_key_down_ = false;
    bool any_key_held_ = false;
    std::string text_;
    bool text_input_ = false;
    TextInputHandler text_input_handler_;

    glm::vec2 mouse_position_{0.0f};
    glm::vec2 mouse_frame_start_{0.0f};
    glm::vec2 mouse_delta_{0.0f};
    bool mouse_seen_ = false;
    glm::vec2 wheel_{0.0f};
    bool mouse_as_touch_ = false;
    glm::ivec2 screen_size_{0};

    std::vector<Track> tracks_;
    std::vector<Pointer> pointers_;

    std::vector<int> gamepads_;
    std::array<float, kGamepadAxisCount> axes_{};
    std::array<ButtonState, kGamepadButtonCount> pad_buttons_{};
    float deadzone_ = 0.2f;
    RumbleHandler rumble_handler_;
};

}  // namespace hw
