/*
 * Picks the player's folder on first request, remembers it in one State under a mutex, and tries
 * to make it when missing. set_data_dir only stores a path: the folder is created by the next
 * data_dir, and an empty path makes that call pick the default again.
 */
#include "engine/platform/data_dir.h"

#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/sdl_library.h"

namespace hw {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path chosen;
    std::filesystem::path warned;  // a folder that cannot be made is said once
};

State& state() {
    static State s;
    return s;
}

std::filesystem::path default_dir() {
    if (char* pref = sdl().GetPrefPath("Hoardwick", "Hoardwick")) {
        std::filesystem::path dir(pref);
        // dir holds its own copy, so SDL's string can go back to SDL's allocator.
        sdl().free(pref);
        return dir;
    }
    std::error_code ec;
    std::filesystem::path fallback = std::filesystem::current_path(ec) / "hoardwick-data";
    log::warning(std::string("No preference path from the system (") + sdl().GetError() +
                 "); using " + fallback.string());
    return fallback;
}

}  // namespace

std::filesystem::path data_dir() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.chosen.empty()) s.chosen = default_dir();
    std::error_code ec;
    if (!std::filesystem::is_directory(s.chosen, ec)) {
        std::filesystem::create_directories(s.chosen, ec);
        // Compared with the chosen folder, so a newly set one that fails gets its own warning.
        if (ec && s.warned != s.chosen) {
            log::warning("Could not create the data directory " + s.chosen.string() + ": " +
                         ec.message());
            s.warned = s.chosen;
        }
    }
    return s.chosen;
}

void set_data_dir(const std::filesystem::path& dir) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.chosen = dir;
}

}  // namespace hw
