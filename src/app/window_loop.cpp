#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/fullscreen_toggle.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/launch_options.h"

namespace {

// A long stall (a dragged window, a debugger) must not turn into a burst of physics steps.
constexpr double kMaxFrameTime = 0.25;

}  // namespace

int RunWindowed(const LaunchOptions& o) {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    const bool screenshot = !o.screenshot.empty();
    hw::GlWindowOptions wo;
    wo.width = o.window_width;
    wo.height = o.window_height;
    wo.fullscreen =
        !screenshot &&
        (o.fullscreen || (!o.windowed && prefs.GetInt(hw::kFullscreenPreference, 0) == 1));
    std::string error;
    auto window = hw::GlWindow::create(wo, &error);
    if (!window) {
        hw::log::error("Could not open the game window: " + error);
        return 1;
    }
    hw::log::info("Drawing with " + window->renderer_name());
    hw::SdlInput input;
    input.set_window(window->sdl_window());
    hw::Renderer renderer;
    hw::SceneRenderer scene_renderer(renderer);
    hw::Engine& engine = hw::engine();
    engine.on_render.push_back(
        [&] { scene_renderer.render(engine.scene(), window->drawable_size()); });
    engine.use_virtual_clock(screenshot);

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int code = 0;
    while (!engine.quit_requested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) engine.quit();
            if (!hw::handle_fullscreen_toggle(e, *window)) input.handle(e);
        }
        hw::Ui::set_screen_size(glm::vec2(window->drawable_size()));
        auto now = clock::now();
        double dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameTime);
        last = now;
        engine.step_frame(screenshot ? 1.0 / 60.0 : dt);
        if (screenshot && engine.time() + 1e-9 >= o.after_seconds) {
            if (!renderer.read_back().save_png(o.screenshot)) {
                hw::log::error("Could not write the screenshot " + o.screenshot);
                code = 1;
            }
            break;
        }
        window->swap();
        if (o.seconds && engine.time() + 1e-9 >= *o.seconds) break;
    }
    engine.on_render.clear();
    return code;
}
