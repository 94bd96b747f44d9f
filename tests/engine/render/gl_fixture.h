#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/render/gl_window.h"
#include "engine/render/renderer.h"
#include "support/required_check.h"

// Mesa unloads its DRI driver when the last context goes, so the leak checker at exit cannot
// name the driver's own allocations and the driver suppressions miss. Keeping the loaded
// driver mapped for the life of the test process fixes that.
inline void pin_gl_driver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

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
        if (!window) HW_SKIP_UNLESS_REQUIRED("HW_REQUIRE_GL") << "No OpenGL 3.3 context: " << error;
        pin_gl_driver();
        renderer = std::make_unique<hw::Renderer>();
        renderer->set_screen_size(window->drawable_size());
        renderer->begin_frame();
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<hw::GlWindow> window;
    std::unique_ptr<hw::Renderer> renderer;
};
