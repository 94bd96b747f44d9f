/*
 * Opens an SDL window with an OpenGL context and owns both, along with one reference to SDL's
 * video subsystem. create builds them in that order and returns null on failure; the destructor
 * takes down whatever was made, in reverse. The current mode and vsync state are recorded from
 * what SDL accepted, not from what was asked for.
 */
#include "engine/render/gl_window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/sdl_library.h"

namespace hw {
namespace {

// Shared failure exit of create; the null it returns is passed straight on to the caller.
std::unique_ptr<GlWindow> failed(const std::string& what, std::string* error) {
    const std::string text = what + ": " + sdl().GetError();
    log::error(text);
    if (error) *error = text;
    return nullptr;
}

// Mesa unloads its DRI driver with the last context, so a leak check at exit cannot name the
// driver's own allocations and the suppressions for system drivers miss them. Keeping the loaded
// driver mapped for the life of the process costs nothing.
void pin_gl_driver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD loads nothing new: it only finds the library already mapped, and
            // RTLD_NODELETE then keeps it there. Returning 0 goes on to the next library.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::create(const GlWindowOptions& options, std::string* error) {
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) return failed("Could not start SDL video", error);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both. The reset clears values left by an earlier window.
    sdl().GL_ResetAttributes();
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    sdl().GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->window_ = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        // The destructor quits the subsystem only if there is a window, so the successful start is
        // balanced here.
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return failed("Could not create a window", error);
    }
    w->context_ = sdl().GL_CreateContext(w->window_);
    // The error text is built before w is destroyed, and its destructor then removes the window
    // and quits the subsystem.
    if (!w->context_) return failed("Could not create an OpenGL 3.3 core context", error);
    w->fullscreen_ = options.fullscreen;
    // The swap interval and the glGetString calls below act on the current context, and the driver
    // to pin is loaded by now.
    sdl().GL_MakeCurrent(w->window_, w->context_);
    pin_gl_driver();
    if (!w->set_vsync(options.vsync) && options.vsync)
        log::info("No vsync from this display: frames are paced by the game");
    log::info("OpenGL " + std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
              " on " + w->renderer_name());
    return w;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was made for, and the subsystem last.
    if (context_) sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        sdl().DestroyWindow(window_);
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 GlWindow::size() const {
    glm::ivec2 s(0);
    sdl().GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 GlWindow::drawable_size() const {
    glm::ivec2 s(0);
    sdl().GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void GlWindow::swap() {
    sdl().GL_SwapWindow(window_);
}

void GlWindow::make_current() {
    sdl().GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlWindow::set_fullscreen(bool on) {
    if (sdl().SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("Could not change full screen: ") + sdl().GetError());
        return;
    }
    // Reached only on success, so after a refusal toggle_fullscreen tries the same mode again.
    fullscreen_ = on;
}

bool GlWindow::set_vsync(bool on) {
    const bool ok = sdl().GL_SetSwapInterval(on ? 1 : 0) == 0;
    // A driver can accept the call and still report an interval of 0. vsync_ is then false
    // although the result is true.
    vsync_ = on && ok && sdl().GL_GetSwapInterval() != 0;
    return ok;
}

std::string GlWindow::renderer_name() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on an error, which a std::string cannot be built from.
    return s ? s : "";
}

}  // namespace hw
