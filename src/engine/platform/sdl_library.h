#pragma once
#include <SDL.h>

namespace hw {

// The SDL functions the game calls, found in libSDL2 when first needed: SDL brings some fifty
// libraries with it (sound servers, X11, Wayland), about 6 ms of every start, and a headless run
// needs none of them.
// clang-format off
#define HW_SDL_FUNCTIONS(X)                                                                  \
    X(ConvertSurfaceFormat) X(CreateWindow) X(DestroyWindow) X(FreeSurface)                  \
    X(GL_CreateContext) X(GL_DeleteContext) X(GL_GetDrawableSize) X(GL_GetSwapInterval)      \
    X(GL_MakeCurrent) X(GL_ResetAttributes) X(GL_SetAttribute) X(GL_SetSwapInterval)         \
    X(GL_SwapWindow) X(GameControllerClose) X(GameControllerGetJoystick)                     \
    X(GameControllerName) X(GameControllerOpen) X(GameControllerRumble) X(GetError)          \
    X(GetPlatform) X(GetPreferredLocales) X(GetPrefPath) X(GetWindowSize)                    \
    X(GetWindowSizeInPixels) X(InitSubSystem) X(JoystickInstanceID) X(OpenURL) X(PollEvent)  \
    X(QuitSubSystem) X(RWclose) X(RWFromConstMem) X(SetWindowFullscreen) X(StartTextInput)   \
    X(StopTextInput) X(free)
// clang-format on

struct SdlLibrary {
#define HW_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    HW_SDL_FUNCTIONS(HW_SDL_MEMBER)
#undef HW_SDL_MEMBER
};

// Whether libSDL2 and every function above were found; the reason is logged once when not.
bool sdl_loaded();
// The functions; a process that cannot load SDL says why and ends, since it has no window,
// input or platform paths without it.
const SdlLibrary& sdl();

}  // namespace hw
