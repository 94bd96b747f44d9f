#include "engine/render/gl_window.h"

#include "gl_fixture.h"

TEST(GlWindow, DefaultSizeFullscreenToggleAndSwap) {
    hw::GlWindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = hw::GlWindow::create(options, &error);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 context: " << error;
    pin_gl_driver();
    EXPECT_EQ(window->drawable_size(), glm::ivec2(1280, 720));
    EXPECT_FALSE(window->renderer_name().empty());
    window->toggle_fullscreen();
    window->toggle_fullscreen();
    EXPECT_FALSE(window->fullscreen());
    window->set_vsync(true);
    window->swap();
    // A second window (e.g. a tool preview) coexists; the first becomes current again.
    auto second = hw::GlWindow::create(options, &error);
    ASSERT_TRUE(second) << error;
    second.reset();
    window->make_current();
    window->swap();
}
