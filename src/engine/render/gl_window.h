#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace hw {

struct GlWindowOptions {
    std::string title = "Hoardwick";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // tests and off-screen renders
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
};

// An SDL2 window with a current OpenGL 3.3 core context (works with the offscreen video
// driver through EGL, with Xvfb and on desktops).
class GlWindow {
public:
    // Makes the new context current. Nothing (and a logged error, also copied to *error) when
    // no window or context can be made.
    static std::unique_ptr<GlWindow> create(const GlWindowOptions& options = {},
                                            std::string* error = nullptr);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    glm::ivec2 size() const;           // window size in screen units
    glm::ivec2 drawable_size() const;  // framebuffer size in pixels
    void swap();
    void make_current();

    bool fullscreen() const { return fullscreen_; }
    void set_fullscreen(bool on);
    void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
    // False when the driver refuses (off-screen drivers have no vsync).
    bool set_vsync(bool on);
    // Whether swaps wait for the display (else the window loop paces itself).
    bool vsync() const { return vsync_; }

    SDL_Window* sdl_window() const { return window_; }
    std::string renderer_name() const;  // GL_RENDERER

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace hw
