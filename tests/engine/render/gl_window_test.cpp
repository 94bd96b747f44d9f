#include "engine/render/gl_window.h"

#include <SDL2/SDL.h>

#include <iterator>

#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/fullscreen_toggle.h"
#include "support/gl_fixture.h"
#include "support/required_check.h"

namespace {

// A hidden window of the default size; skips the test when no context exists.
class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.hidden = true;
        window = hw::GlWindow::create(options, &error);
        if (!window) HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << "No OpenGL 3.3 context: " << error;
    }
    hw::GlWindowOptions options;
    std::string error;
    std::unique_ptr<hw::GlWindow> window;
};

}  // namespace

TEST_F(GlWindowTest, DefaultSizeFullscreenToggleAndSwap) {
    EXPECT_EQ(window->drawable_size(), glm::ivec2(1280, 720));
    EXPECT_FALSE(window->renderer_name().empty());
    // Each toggle changes the SDL window itself, not only the remembered flag.
    auto sdl_fullscreen = [&] {
        return (SDL_GetWindowFlags(window->sdl_window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(sdl_fullscreen());
    window->toggle_fullscreen();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(sdl_fullscreen());
    window->toggle_fullscreen();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(sdl_fullscreen());
    window->set_vsync(true);
    window->swap();
    // A second window (e.g. a tool preview) coexists; the first becomes current again.
    auto second = hw::GlWindow::create(options, &error);
    ASSERT_TRUE(second) << error;
    second.reset();
    window->make_current();
    window->swap();
}

// F11 and Alt+Enter switch full screen and remember it; held keys repeating, a plain Enter and
// other keys are game input.
TEST_F(GlWindowTest, FullscreenKeysToggleAndRememberTheChoice) {
    hw::Harness h;
    auto key = [](SDL_Keycode k, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    };
    struct Step {
        SDL_Event event;
        bool handled;
        bool fullscreen_after;
    };
    const Step steps[] = {
        {key(SDLK_F11), true, true},
        {key(SDLK_F11, KMOD_NONE, 1), false, true},
        {key(SDLK_RETURN), false, true},
        {key(SDLK_RETURN, KMOD_LALT), true, false},
        {key(SDLK_KP_ENTER, KMOD_RALT), true, true},
        {key(SDLK_a), false, true},
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hw::handle_fullscreen_toggle(steps[i].event, *window), steps[i].handled);
        EXPECT_EQ(window->fullscreen(), steps[i].fullscreen_after);
        EXPECT_EQ(hw::PlayerPrefs::Instance().GetInt(hw::kFullscreenPreference, -1),
                  steps[i].fullscreen_after ? 1 : 0);
    }
}
