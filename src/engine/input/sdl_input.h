#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/key_code.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;

namespace hw {

// SDL key (layout-dependent keycode plus physical scancode) to engine key. Letters follow the
// layout, so a key reads as the letter printed on it; the digit row reads Alpha0..Alpha9 by
// position whatever the layout puts there; other keys go by keycode, then by scancode for
// keycodes outside the table (non-Latin letters, accented keys). None when the key is unknown.
KeyCode key_from_sdl(int32_t sdl_keycode, int sdl_scancode);
// The SDL keycode and scancode (US layout) of an engine key; 0 for None and mouse keys.
int32_t sdl_keycode_from_key(KeyCode key);
int sdl_scancode_from_key(KeyCode key);

// Feeds SDL events into an Input and owns the opened game controllers. The app calls handle()
// for every polled event and the input's begin_frame() once the frame's events are in.
class SdlInput {
public:
    explicit SdlInput(Input& input = Input::instance());
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event);
    // The game's window: its size in pixels becomes the input's screen size (now and whenever
    // the window is resized) and mouse positions are scaled from window units to pixels.
    void set_window(SDL_Window* window);
    // Pixels per window unit (above 1 on high-density screens); set_window works it out.
    void set_pixel_scale(float scale);

private:
    struct Pad {
        int id;
        _SDL_GameController* controller;
    };

    void read_window_size();
    void open_gamepad(int device_index);
    void close_gamepad(int id);
    bool rumble(float low, float high, int ms);

    Input& input_;
    SDL_Window* window_ = nullptr;
    float pixel_scale_ = 1.0f;
    std::vector<Pad> pads_;
    int active_pad_ = -1;  // the pad that last sent an event takes the rumble
};

}  // namespace hw
