/*
 * Looks the SDL functions up by name once and keeps the table, with a note of whether it is
 * complete, for the rest of the process. Both public functions read that one result, so a failure
 * is logged a single time however often they are called.
 */
#include "engine/platform/sdl_library.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/shared_library.h"

namespace hw {
namespace {

struct Loaded {
    SdlLibrary functions;
    bool complete = true;
};

Loaded load() {
    static SharedLibrary library("libSDL2-2.0.so.0");
    Loaded l;
    std::string missing;
// Every missing name is collected instead of stopping at the first, giving a log text such as
// "SDL_CreateWindow, SDL_free".
#define HW_SDL_FIND(name)                                                               \
    l.functions.name =                                                                  \
        library.function<std::remove_pointer_t<decltype(&::SDL_##name)>>("SDL_" #name); \
    if (!l.functions.name) missing += missing.empty() ? "SDL_" #name : ", SDL_" #name;
    HW_SDL_FUNCTIONS(HW_SDL_FIND)
#undef HW_SDL_FIND
    if (!missing.empty()) {
        l.complete = false;
        log::error("SDL could not be loaded (" + missing + "): " + library.error());
    }
    return l;
}

const Loaded& loaded() {
    static const Loaded l = load();
    return l;
}

}  // namespace

bool sdl_loaded() {
    return loaded().complete;
}

const SdlLibrary& sdl() {
    if (!sdl_loaded()) std::exit(1);
    return loaded().functions;
}

}  // namespace hw
