/*
 * Gives each test its own 64 x 64 window and a renderer with a frame already begun.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "support/required_check.h"

// A hidden window with a GL context and a renderer; skips the test when no context exists.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        hw::GlWindowOptions options;
        options.hidden = true;
        options.width = 64;
        options.height = 64;
        options.vsync = false;
        std::string error;
        window = hw::GlWindow::create(options, &error);
        // This returns from `SetUp`, so the renderer stays null and the test body doesn't run.
        if (!window) HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << "No OpenGL 3.3 context: " << error;
        renderer = std::make_unique<hw::Renderer>();
        renderer->set_screen_size(window->drawable_size());
        renderer->begin_frame();
    }
    void TearDown() override {
        // The renderer goes before the window, whose context its GL objects belong to.
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<hw::GlWindow> window;
    std::unique_ptr<hw::Renderer> renderer;
};
