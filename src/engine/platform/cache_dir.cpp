#include "engine/platform/cache_dir.h"

#include <cstdlib>

namespace hw {

std::filesystem::path cache_dir() {
    // A relative XDG path is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "hoardwick";
    const char* home = std::getenv("HOME");
    if (home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".cache" / "hoardwick";
    return {};
}

}  // namespace hw
