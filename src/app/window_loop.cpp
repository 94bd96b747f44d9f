#include "app/window_loop.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/sdl_library.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/frame_stats.h"
#include "engine/render/frames_in_flight.h"
#include "engine/render/fullscreen_toggle.h"
#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/target_reader.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/launch_options.h"

namespace {

// A long stall (a dragged window, a debugger) must not turn into a burst of physics steps.
constexpr double kMaxFrameTime = 0.25;
#ifdef __GLIBC__
constexpr double kLongFrame = 0.04;
// A frame whose own work fits in one frame of 60 per second leaves room after it for the driver
// to build one new way of drawing.
constexpr double kRoomyFrame = 1.0 / 60.0;
#endif

std::string SecondsText(double s) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, s, std::chars_format::fixed, 2).ptr;
    return std::string(buf, end) + " s";
}

}  // namespace

int RunWindowed(const LaunchOptions& o, hw::FrameStats& stats) {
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
    hw::WindowMode::SetSwitch([&window](bool on) { window->set_fullscreen(on); });
    hw::SdlInput input;
    input.set_window(window->sdl_window());
    hw::Renderer renderer;
    hw::SceneRenderer scene_renderer(renderer);
    // This renderer draws the whole run: textures need no copy of their pixels once uploaded.
    hw::Texture::keep_pixels_after_upload(false);
    hw::Engine& engine = hw::engine();
    hw::set_target_reader(
        [&](const hw::RenderTarget& target) { return renderer.read_back(&target); });
    engine.on_render.push_back(
        [&] { scene_renderer.render(engine.scene(), window->drawable_size()); });
    engine.use_virtual_clock(screenshot);

    hw::FramesInFlight frames_in_flight;
    // Screenshots run on the virtual clock as fast as they can; without vsync the game holds
    // 60 frames per second itself.
    const bool pace = !screenshot && !window->vsync();
    hw::FramePacer pacer;

    using clock = std::chrono::steady_clock;
    const auto run_start = clock::now();
    auto seconds_since_start = [&] {
        return std::chrono::duration<double>(clock::now() - run_start).count();
    };
    auto last = clock::now();
    double last_present = 0;
    double prepared = 0;  // the time the last way prepared ahead took, which is not drawing
    int code = 0;
    bool shot_taken = false;
    while (!engine.quit_requested()) {
        frames_in_flight.wait_for_slot();
        double slept = 0;
        if (pace) {
            const double wait = pacer.wait_before_frame(seconds_since_start());
            if (wait > 0) {
                const double before = seconds_since_start();
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                slept = seconds_since_start() - before;
            }
        }
        // Screenshots are drawn as fast as the machine goes, so their frame times say nothing
        // of play; they keep the whole resolution and the same picture on every machine.
        scene_renderer.resolution().set_enabled(
            !screenshot && prefs.GetInt(hw::kDynamicResolutionPreference, 1) == 1);
        SDL_Event e;
        while (hw::sdl().PollEvent(&e)) {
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
            shot_taken = true;
            break;
        }
        window->swap();
        frames_in_flight.frame_submitted();
        const double presented = seconds_since_start();
        stats.record(presented - last_present, presented, scene_renderer.last_stats().draw_calls);
        // What the frame cost, without the pacer's wait: the GPU's part shows as the wait for
        // a free frame slot.
        const double work = presented - last_present - slept;
        scene_renderer.resolution().add_frame((work - prepared) * 1000.0);
        // A long frame set something up (a scene, the driver's code for a new way of drawing)
        // and freed its scratch memory: hand those pages back before the next set-up piles on
        // top of them.
#ifdef __GLIBC__
        if (presented - last_present > kLongFrame) malloc_trim(0);
#endif
        last_present = presented;
        // One new way of drawing at a time, after frames that left room for it: never on top of
        // a frame that built its own, and so never several in one frame.
        prepared = 0;
        if (work < kRoomyFrame) {
            const double before = seconds_since_start();
            renderer.prepare_ahead();
            prepared = seconds_since_start() - before;
        }
        if (o.seconds && engine.time() + 1e-9 >= *o.seconds) break;
    }
    engine.on_render.clear();
    hw::Texture::keep_pixels_after_upload(true);
    hw::set_target_reader(nullptr);
    hw::WindowMode::SetSwitch({});
    if (screenshot && !shot_taken) {
        // A run that ends early (the level quit, --seconds) must not pass for a written picture.
        hw::log::error("No screenshot written to " + o.screenshot + ": the run ended at " +
                       SecondsText(engine.time()) + ", before --after-seconds " +
                       SecondsText(o.after_seconds));
        code = 1;
    }
    return code;
}
